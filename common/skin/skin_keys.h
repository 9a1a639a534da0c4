#pragma once
// The agent's skin file: section and key names, defaults and value words,
// spelled as skin files write them. Section and key names compare without
// regard to case (the INI store's rule); value words compare exactly.

namespace brev::skin {

// Each skin is one file with this extension (common/paths finds them).
inline constexpr char kSkinFileExtension[] = ".ini";

// Sections.
inline constexpr char kVolumeBack[] = "Volume_Back";
inline constexpr char kVolumeText[] = "Volume_Text";
inline constexpr char kVolumeMeter[] = "Volume_Meter";
inline constexpr char kVolumePeakMeter[] = "Volume_Peak_Meter";
inline constexpr char kVolumeMute[] = "Volume_Mute";
inline constexpr char kBrightnessBack[] = "Brightness_Back";
inline constexpr char kBrightnessText[] = "Brightness_Text";
inline constexpr char kBrightnessMeter[] = "Brightness_Meter";
inline constexpr char kGlass[] = "Glass";
inline constexpr char kCdBack[] = "CD_Back";
inline constexpr char kBattery[] = "Battery";
inline constexpr char kDeviceState[] = "DeviceState";
inline constexpr char kPowerState[] = "PowerState";
inline constexpr char kIcons[] = "Icons";
inline constexpr char kSound[] = "Sound";
inline constexpr char kAbout[] = "About";

// Keys of the display sections.
inline constexpr char kImage[] = "Image";
inline constexpr char kFlip[] = "Flip";
inline constexpr char kAnimation[] = "Animation";
inline constexpr char kFrames[] = "Frames";
inline constexpr char kPosX[] = "pos_x";
inline constexpr char kPosY[] = "pos_y";
inline constexpr char kAlpha[] = "Alpha";
inline constexpr char kAnimationFile[] = "animation_file";

// Keys of the text sections (Volume_Text, Brightness_Text).
inline constexpr char kTextFormat[] = "TextFormat";
inline constexpr char kFont[] = "Font";
inline constexpr char kSize[] = "Size";
inline constexpr char kStyle[] = "Style";
inline constexpr char kTextColor[] = "TextColor";

// Keys of [Battery].
inline constexpr char kImageAC[] = "Image_AC";
inline constexpr char kImageOnline[] = "Image_Online";
inline constexpr char kImageOffline[] = "Image_Offline";
inline constexpr char kImageEmpty[] = "Image_Empty";
inline constexpr char kImageFull[] = "Image_Full";

// Keys of [Icons].
inline constexpr char kPath[] = "Path";
inline constexpr char kTotalIcons[] = "TotalIcons";
inline constexpr char kMuteIcon[] = "MuteIcon";
inline constexpr char kIconExtension[] = ".ico";

// Keys of [Sound].
inline constexpr char kSoundFile[] = "Sound_file";
inline constexpr char kBrightnessFile[] = "Brightness_file";
inline constexpr char kBatteryPlugedIn[] = "BatteryPluged-In";
inline constexpr char kBatteryPlugedOut[] = "BatteryPluged-Out";

// Keys of [About], the description the skin choosers show.
inline constexpr char kName[] = "Name";
inline constexpr char kAuthor[] = "Author";
inline constexpr char kComment[] = "Comment";
inline constexpr char kPreview[] = "Preview";
inline constexpr char kWebsite[] = "Website";
inline constexpr char kEmail[] = "Email";
inline constexpr char kNameLabel[] = "Skin Name: ";
inline constexpr char kAuthorLabel[] = "Author: ";
inline constexpr char kCommentLabel[] = "Comment: ";
inline constexpr char kMailtoPrefix[] = "mailto:";

// Defaults.
inline constexpr int kSizeDefault = 10;
inline constexpr int kTextAlphaDefault = 255;
inline constexpr int kPeakAlphaDefault = 80;
inline constexpr int kFramesDefault = 0;
inline constexpr int kPosDefault = 0;
inline constexpr int kTotalIconsDefault = 0;

// Animation words.
inline constexpr char kAnimMeter[] = "meter";
inline constexpr char kAnimFrames[] = "frames";

// Style words.
inline constexpr char kStyleRegular[] = "Regular";
inline constexpr char kStyleBold[] = "Bold";
inline constexpr char kStyleItalic[] = "Italic";
inline constexpr char kStyleBoldItalic[] = "BoldItalic";
inline constexpr char kStyleUnderline[] = "Underline";
inline constexpr char kStyleStrikeout[] = "Strikeout";

// Text patterns: the label, a blank, the number right-aligned in two columns.
inline constexpr char kVolumeTextPattern[] = "%s %2d";
inline constexpr char kBrightnessTextPattern[] = "%s %2d%%";

}  // namespace brev::skin
