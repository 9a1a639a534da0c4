#pragma once
// The description sections every agent skin writes the same way, and the
// contact sheet tiles they show alike. A skin brings its own pictures, sounds
// and the few file names it calls after its look; the section layout, key
// order and naming live here once, so the shipped skins cannot drift apart.

#include "skins/generator/bundle.h"
#include "skins/generator/compose.h"
#include "skins/generator/formats.h"
#include "skins/generator/skin_parts.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace brev::skingen {

inline constexpr int kPreviewWidth = 240;
inline constexpr int kPreviewHeight = 180;

// The desktop a skin family's pictures are shown on.
struct Backdrop {
    QColor top;
    QColor bottom;
    QSize margin; // room around a picture shown as a contact sheet tile

    QImage tile(const QImage& picture) const;
    QImage preview(const QImage& picture) const;
};

// The About section of a shipped skin; its web page is named after it.
About shippedAbout(const std::string& name, const std::string& comment, const std::string& preview);

// A section that holds one picture, never flipped.
void writePicture(IniDoc& ini, SkinFolder& folder, const std::string& section, const std::string& file,
                  const QImage& image);

// meterImage is a value already written: a skin may show one strip in both popups.
void writeVolumeSections(IniDoc& ini, SkinFolder& folder, const PopupLook& volume, const std::string& meterImage,
                         const std::string& peakFile, const QImage& mute);
void writeBrightnessSections(IniDoc& ini, SkinFolder& folder, const PopupLook& brightness,
                             const std::string& meterImage);

enum class BatteryPicture { NoBattery, Online, Offline, Empty, Full };

// Returns the pictures labelled with their keys, for the contact sheet.
std::vector<SheetTile> writeBatterySection(IniDoc& ini, SkinFolder& folder,
                                           const std::function<QImage(BatteryPicture)>& draw);

// DeviceState or PowerState: a background and an animation strip.
void writeStateSection(IniDoc& ini, SkinFolder& folder, const std::string& section, const PopupLook& look,
                       const std::string& backFile, const std::string& animationFile);

// The pictures of a tray icon, largest first, as each .ico holds them.
inline constexpr int kTrayIconSizes[] = {48, 32, 24, 16};

// count icons run from silence to full volume; the mute icon comes besides.
struct TrayIcons {
    int count = 0;
    std::function<QImage(int size, double level, bool muted)> draw;
};
void writeIconsSection(IniDoc& ini, SkinFolder& folder, const TrayIcons& icons);
void addTrayTiles(SheetGroup& sheet, const TrayIcons& icons, const Backdrop& backdrop);

struct SkinSounds {
    std::vector<std::int16_t> volume;
    std::vector<std::int16_t> brightness;
    std::vector<std::int16_t> pluggedIn;
    std::vector<std::int16_t> pluggedOut;
};
void writeSoundSection(IniDoc& ini, SkinFolder& folder, const SkinSounds& sounds);

struct SkinSlider {
    SliderGeometry geometry;
    QImage back;
    QImage trackActive;
    QImage trackNormal;
    QImage thumb;
    QImage thumbActive;
};
// The active track and thumb carry names of the skin's choosing.
void writeSliderSections(IniDoc& ini, SkinFolder& folder, const SkinSlider& slider, const std::string& trackActiveFile,
                         const std::string& thumbActiveFile);
void addSliderTiles(SheetGroup& sheet, const SkinSlider& slider, std::initializer_list<int> levels, int draggingLevel,
                    const QString& draggingLabel, const Backdrop& backdrop);

} // namespace brev::skingen
