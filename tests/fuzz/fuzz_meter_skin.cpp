// Meter skin files as users may write them: each section read as the meters
// read it, and the folder listed as the chooser lists it.

#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "common/ini/ini.h"
#include "meters/skin/meter_skin.h"
#include "meters/skin/meter_skin_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    const std::string install = dir.path().toStdString();
    const std::string folder = brev::meters::MeterSkinsFolder(install);
    static const bool made = std::system(("mkdir -p '" + folder + "'").c_str()) == 0;
    if (!made) std::abort();
    const std::string file = brev::meters::MeterSkinFilePath(install, "Fuzz.ini");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const brev::CIni skin(file.c_str());
    for (const char* section : {brev::meters::kLeftChannel, brev::meters::kRightChannel})
        (void)brev::meters::ReadChannelSkin(skin, section);
    (void)brev::meters::ReadBackSkin(skin);
    (void)brev::meters::ReadGlassSkin(skin);
    const auto listed = brev::meters::ListMeterSkins(folder);
    if (listed.size() != 1 || listed[0].fileName != "Fuzz.ini") std::abort();
    return 0;
}
