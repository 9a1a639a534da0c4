// brev_skingen: draws the suite's skins, icons, sounds and settings artwork
// and writes them, with their description files, into an installation folder.
//
//   brev_skingen <installation folder> [--contact-sheet <file.png>]
//                [--icon-theme <folder>]
//
// The folders Skins, Meter Skins and Resources under the installation folder
// are replaced as a whole; so is hicolor/ under the icon theme folder, which
// gets the application icon at the theme's sizes. The output is the same, byte for byte, every run.

#include "skins/generator/art.h"
#include "skins/generator/bundle.h"
#include "skins/generator/contact_sheet.h"
#include "skins/generator/formats.h"
#include "skins/generator/skins.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

const char* const kOwnedFolders[] = {"Skins", "Meter Skins", "Resources"};

bool endsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Adds to `bundle` the @2x twin of every skin picture it holds, from the
// same skins drawn at twice the size: the PNG pictures of Skins and Meter
// Skins other than the previews (which the chooser shows as they are). The
// slider's bitmaps stay 1x: the slider reads no twins. Each twin must be
// exactly twice its picture, or the skin would be drawn out of place.
bool addTwiceSizePictures(brev::skingen::Bundle& bundle, const brev::skingen::Bundle& twice)
{
    using namespace brev::skingen;
    std::vector<std::pair<std::string, QByteArray>> twins;
    for (const auto& [path, bytes] : bundle.files()) {
        const bool skin = path.rfind("Skins/", 0) == 0 || path.rfind("Meter Skins/", 0) == 0;
        if (!skin || !endsWith(path, ".png") || endsWith(path, "/preview.png"))
            continue;
        const auto found = twice.files().find(path);
        if (found == twice.files().end()) {
            std::fprintf(stderr, "brev_skingen: %s was not drawn at twice the size\n", path.c_str());
            return false;
        }
        QImage one = QImage::fromData(bytes, "PNG");
        QImage two = QImage::fromData(found->second, "PNG");
        if (two.size() != one.size() * 2) {
            std::fprintf(stderr, "brev_skingen: %s at twice the size is %dx%d, not twice %dx%d\n", path.c_str(),
                         two.width(), two.height(), one.width(), one.height());
            return false;
        }
        twins.emplace_back(path.substr(0, path.size() - 4) + "@2x.png", found->second);
    }
    for (auto& [path, bytes] : twins)
        bundle.add(path, std::move(bytes));
    return true;
}

int usage()
{
    std::fprintf(stderr, "usage: brev_skingen <installation folder> [--contact-sheet <file.png>] "
                         "[--icon-theme <folder>]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    using namespace brev::skingen;

    std::string outDir;
    std::string sheetPath;
    std::string iconDir;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--contact-sheet" && i + 1 < argc)
            sheetPath = argv[++i];
        else if (arg == "--icon-theme" && i + 1 < argc)
            iconDir = argv[++i];
        else if (!arg.empty() && arg[0] != '-' && outDir.empty())
            outDir = arg;
        else
            return usage();
    }
    if (outDir.empty())
        return usage();

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (!QFontDatabase::families().contains(QString::fromLatin1(kFontFamily))) {
        std::fprintf(stderr, "brev_skingen: font family \"%s\" is not installed\n", kFontFamily);
        return 1;
    }

    Bundle bundle;
    buildNocturne(bundle);
    buildDaybreak(bundle);
    buildMeterSkins(bundle);
    buildResources(bundle);
    // The same skins drawn at twice the size, for screens of more device
    // pixels: each picture a skin names gets its @2x twin beside it.
    Bundle twice;
    {
        const DrawScale scale(2);
        buildNocturne(twice);
        buildDaybreak(twice);
        buildMeterSkins(twice);
    }
    if (!addTwiceSizePictures(bundle, twice))
        return 1;
    Bundle icons;
    buildIconTheme(icons, bundle);

    const fs::path root(outDir);
    std::error_code ec;
    for (const char* folder : kOwnedFolders) {
        fs::remove_all(root / folder, ec);
        if (ec) {
            std::fprintf(stderr, "brev_skingen: cannot clear %s: %s\n", (root / folder).c_str(), ec.message().c_str());
            return 1;
        }
    }
    for (const auto& [path, bytes] : bundle.files()) {
        if (!writeFile(root / path, bytes)) {
            std::fprintf(stderr, "brev_skingen: cannot write %s\n", (root / path).c_str());
            return 1;
        }
    }
    if (!iconDir.empty()) {
        const fs::path iconRoot(iconDir);
        fs::remove_all(iconRoot / "hicolor", ec);
        if (ec) {
            std::fprintf(stderr, "brev_skingen: cannot clear %s: %s\n", (iconRoot / "hicolor").c_str(),
                         ec.message().c_str());
            return 1;
        }
        for (const auto& [path, bytes] : icons.files()) {
            if (!writeFile(iconRoot / path, bytes)) {
                std::fprintf(stderr, "brev_skingen: cannot write %s\n", (iconRoot / path).c_str());
                return 1;
            }
        }
    }
    if (!sheetPath.empty() && !writeFile(sheetPath, encodePng(contactSheet(bundle)))) {
        std::fprintf(stderr, "brev_skingen: cannot write %s\n", sheetPath.c_str());
        return 1;
    }
    return 0;
}
