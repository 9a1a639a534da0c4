#pragma once
// The meter skin file and the meters' own settings: section and key names
// spelled as the files write them, and their defaults. Section and key names
// compare without regard to case (the INI store's rule); value words such as
// "meter" and "frames" compare exactly.

#include <cstddef>

namespace brev::meters {

// Meter skins lie in this folder under the installation folder, one ".ini"
// each; their pictures are named relative to it.
inline constexpr char kMeterSkinsFolder[] = "Meter Skins";
inline constexpr char kMeterSkinExtension[] = ".ini";
// The chooser lists at most this many skins.
inline constexpr std::size_t kMaxListedSkins = 260;

// Sections of a meter skin.
inline constexpr char kChannelsBack[] = "Channels_Back";
inline constexpr char kLeftChannel[] = "Left_Channel";
inline constexpr char kRightChannel[] = "Right_Channel";
inline constexpr char kChannelsGlass[] = "Channels_Glass";

// Keys of those sections.
inline constexpr char kImage[] = "Image";
inline constexpr char kFlip[] = "Flip";
inline constexpr char kAnimation[] = "animation";
inline constexpr char kFrames[] = "frames";
inline constexpr char kPosX[] = "pos_x";
inline constexpr char kPosY[] = "pos_y";

// [Meter_Settings] of Settings.ini: everything the meters program keeps.
inline constexpr char kSkinName[] = "SkinName";
inline constexpr char kSkinCurSel[] = "SkinCurSel";
inline constexpr char kOutputType[] = "OutputType";
inline constexpr char kAlpha[] = "Alpha";
inline constexpr char kSetWinPos[] = "SetWinPos";
inline constexpr char kLock[] = "Lock";
inline constexpr char kStickTaskbar[] = "StickTaskbar";
inline constexpr char kAutoHide[] = "AutoHide";
inline constexpr char kMeterPosX[] = "Meter_PosX";
inline constexpr char kMeterPosY[] = "Meter_PosY";

namespace meter_default {
inline constexpr int kSkinCurSel = 0;
inline constexpr int kOutputType = 0;
inline constexpr int kAlpha = 255;
inline constexpr int kSetWinPos = 0;
inline constexpr int kLock = 0;
inline constexpr int kStickTaskbar = 0;
inline constexpr int kAutoHide = 0;
inline constexpr int kMeterPos = 0;
inline constexpr int kFrames = 0;
inline constexpr int kPos = 0;
}  // namespace meter_default

// OutputType values.
inline constexpr int kOutputStereo = 0;
inline constexpr int kOutputPeak = 1;

}  // namespace brev::meters
