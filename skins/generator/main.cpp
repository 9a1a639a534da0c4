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

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

const char* const kOwnedFolders[] = {"Skins", "Meter Skins", "Resources"};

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
