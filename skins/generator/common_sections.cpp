/*
 * Writes the description sections shared by the agent skins into an IniDoc, saving each picture,
 * icon and sound through SkinFolder and using the value it returns as the key's value. Keys are
 * set in call order, so each section keeps the same layout for every skin. The same pictures are
 * also composed onto a Backdrop as contact-sheet tiles.
 */
#include "skins/generator/common_sections.h"

#include "skins/generator/art.h"

#include <QPainter>

#include <algorithm>
#include <cctype>

namespace brev::skingen {

namespace {

// Returns the section so callers can add keys after the strip's, as Volume_Peak_Meter does with
// Alpha.
IniDoc::Section& writeStripSection(IniDoc& ini, const std::string& section, const std::string& image,
                                   const Strip& strip)
{
    auto& s = ini.section(section);
    s.set("Image", image);
    writeStrip(s, strip, true);
    return s;
}

void writeLevelPopup(IniDoc& ini, SkinFolder& folder, const std::string& prefix, const std::string& backFile,
                     const PopupLook& look, const std::string& meterImage)
{
    writePicture(ini, folder, prefix + "_Back", backFile, look.back);
    writeText(ini.section(prefix + "_Text"), kFontFamily, *look.text);
    writeStripSection(ini, prefix + "_Meter", meterImage, *look.meter);
}

// Spreads the icons evenly over 0..1: with count 5, icon 2 gets level 0.5.
double iconLevel(const TrayIcons& icons, int i) { return static_cast<double>(i) / (icons.count - 1); }

// One picture per entry of kTrayIconSizes, in that order, largest first.
std::vector<QImage> iconSizes(const TrayIcons& icons, double level, bool muted)
{
    std::vector<QImage> pictures;
    for (int size : kTrayIconSizes)
        pictures.push_back(icons.draw(size, level, muted));
    return pictures;
}

} // namespace

QImage Backdrop::tile(const QImage& picture) const
{
    // The tile is the picture's size plus the margin, with the picture centred.
    return onBackdrop(picture, picture.width() + margin.width(), picture.height() + margin.height(), top, bottom);
}

QImage Backdrop::preview(const QImage& picture) const
{
    // Previews have a fixed size, so larger pictures are scaled down to fit.
    return onBackdrop(picture, kPreviewWidth, kPreviewHeight, top, bottom);
}

About shippedAbout(const std::string& name, const std::string& comment, const std::string& preview)
{
    // The web page path uses the name in lower case, so "Glass" becomes "glass".
    std::string page = name;
    std::transform(page.begin(), page.end(), page.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return About{name, "Brevilune team", comment, preview, "https://brevilune.example/skins/" + page,
                 "skins@brevilune.example"};
}

void writePicture(IniDoc& ini, SkinFolder& folder, const std::string& section, const std::string& file,
                  const QImage& image)
{
    // The Flip key is written with an empty value.
    ini.section(section).set("Image", folder.png(file, image)).set("Flip", "");
}

void writeVolumeSections(IniDoc& ini, SkinFolder& folder, const PopupLook& volume, const std::string& meterImage,
                         const std::string& peakFile, const QImage& mute)
{
    writeLevelPopup(ini, folder, "Volume", "volume_back.png", volume, meterImage);
    // volume.peak is dereferenced, so the peak strip must be set; its Alpha key comes from
    // peakAlpha.
    writeStripSection(ini, "Volume_Peak_Meter", folder.png(peakFile, volume.peak->image), *volume.peak)
        .set("Alpha", volume.peakAlpha);
    writePicture(ini, folder, "Volume_Mute", "mute.png", mute);
}

void writeBrightnessSections(IniDoc& ini, SkinFolder& folder, const PopupLook& brightness,
                             const std::string& meterImage)
{
    writeLevelPopup(ini, folder, "Brightness", "brightness_back.png", brightness, meterImage);
}

std::vector<SheetTile> writeBatterySection(IniDoc& ini, SkinFolder& folder,
                                           const std::function<QImage(BatteryPicture)>& draw)
{
    struct Entry {
        const char* key;
        const char* file;
        BatteryPicture picture;
    };
    // The table's order fixes both the key order in the section and the order of the returned
    // tiles.
    constexpr Entry entries[] = {
        {"Image_AC", "battery_ac.png", BatteryPicture::NoBattery},
        {"Image_Online", "battery_online.png", BatteryPicture::Online},
        {"Image_Offline", "battery_offline.png", BatteryPicture::Offline},
        {"Image_Empty", "battery_empty.png", BatteryPicture::Empty},
        {"Image_Full", "battery_full.png", BatteryPicture::Full},
    };
    auto& section = ini.section("Battery");
    std::vector<SheetTile> pictures;
    for (const auto& e : entries) {
        pictures.push_back({QString::fromLatin1(e.key), draw(e.picture)});
        // Each picture is drawn once and used both for the tile and for the saved file.
        section.set(e.key, folder.png(e.file, pictures.back().image));
    }
    return pictures;
}

void writeStateSection(IniDoc& ini, SkinFolder& folder, const std::string& section, const PopupLook& look,
                       const std::string& backFile, const std::string& animationFile)
{
    auto& s = ini.section(section);
    s.set("Image", folder.png(backFile, look.back));
    // look.meter must be set; its picture becomes the animation file.
    s.set("animation_file", folder.png(animationFile, look.meter->image));
    writeStrip(s, *look.meter, false);
}

void writeIconsSection(IniDoc& ini, SkinFolder& folder, const TrayIcons& icons)
{
    auto& section = ini.section("Icons");
    section.set("Path", folder.folderValue("Tray"));
    section.set("TotalIcons", icons.count);
    // The icons are found by number in the folder, so only the mute icon is named.
    for (int i = 0; i < icons.count; ++i)
        folder.ico("Tray/" + std::to_string(i) + ".ico", iconSizes(icons, iconLevel(icons, i), false));
    // The mute icon is drawn at level 0 with muted set.
    section.set("MuteIcon", folder.ico("Tray/mute.ico", iconSizes(icons, 0.0, true)));
}

void addTrayTiles(SheetGroup& sheet, const TrayIcons& icons, const Backdrop& backdrop)
{
    for (int size : kTrayIconSizes) {
        // One slot per icon plus the mute icon, each size + 6 wide: 10 icons at 16px give a row 11
        // × 22 = 242 wide.
        QImage row = canvas((icons.count + 1) * (size + 6), size);
        QPainter p(&row);
        for (int i = 0; i < icons.count; ++i)
            p.drawImage(i * (size + 6), 0, icons.draw(size, iconLevel(icons, i), false));
        p.drawImage(icons.count * (size + 6), 0, icons.draw(size, 0, true));
        // The painter is ended before the row is read by backdrop.tile.
        p.end();
        sheet.tiles.push_back({QStringLiteral("tray %1px").arg(size), backdrop.tile(row)});
    }
}

void writeSoundSection(IniDoc& ini, SkinFolder& folder, const SkinSounds& sounds)
{
    auto& section = ini.section("Sound");
    // The sound files have fixed names under Sounds/.
    section.set("Sound_file", folder.wav("Sounds/volume.wav", sounds.volume));
    section.set("Brightness_file", folder.wav("Sounds/brightness.wav", sounds.brightness));
    section.set("BatteryPluged-In", folder.wav("Sounds/plugged_in.wav", sounds.pluggedIn));
    section.set("BatteryPluged-Out", folder.wav("Sounds/plugged_out.wav", sounds.pluggedOut));
}

void writeSliderSections(IniDoc& ini, SkinFolder& folder, const SkinSlider& slider, const std::string& trackActiveFile,
                         const std::string& thumbActiveFile)
{
    const SliderGeometry& g = slider.geometry;
    // Vertical is written as the strings "true" or "false".
    ini.section("Volumebar_back")
        .set("Image", folder.png("slider_back.png", slider.back))
        .set("Vertical", g.vertical ? "true" : "false");
    ini.section("Volumebar_track")
        .set("ImageActive", folder.bmp(trackActiveFile, slider.trackActive))
        .set("ImageNormal", folder.bmp("slider_track.bmp", slider.trackNormal))
        .set("pos_x", g.trackPos.x())
        .set("pos_y", g.trackPos.y());
    // The thumb's margins are written as pos_x, pos_y, max_x and max_y.
    ini.section("Volumebar_tick")
        .set("ImageNormal", folder.bmp("slider_thumb.bmp", slider.thumb))
        .set("ImageActive", folder.bmp(thumbActiveFile, slider.thumbActive))
        .set("pos_x", g.marginLeft)
        .set("pos_y", g.marginTop)
        .set("max_x", g.marginRight)
        .set("max_y", g.marginBottom);
}

void addSliderTiles(SheetGroup& sheet, const SkinSlider& slider, std::initializer_list<int> levels, int draggingLevel,
                    const QString& draggingLabel, const Backdrop& backdrop)
{
    // Composes the slider at a level with the given thumb and puts the result on the backdrop.
    const auto at = [&](const QImage& thumb, int level) {
        return backdrop.tile(
            composeSlider(slider.back, slider.trackActive, slider.trackNormal, thumb, slider.geometry, level));
    };
    for (int level : levels)
        sheet.tiles.push_back({QStringLiteral("slider %1").arg(level), at(slider.thumb, level)});
    // The last tile shows the active thumb at draggingLevel.
    sheet.tiles.push_back({draggingLabel, at(slider.thumbActive, draggingLevel)});
}

} // namespace brev::skingen
