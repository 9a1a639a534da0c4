#pragma once
// The settings window on fakes: an installation folder of its own with two
// small skins and the header pictures, a Settings.ini the test writes, and
// fakes for the agent's window, links, boxes, composition and autostart.

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "common/ini/ini.h"
#include "common/settings/settings.h"
#include "platform/autostart/autostart.h"
#include "platform/compositor/compositor.h"
#include "platform/brightness/fake_brightness.h"
#include "platform/gamma/fake_gamma.h"
#include "platform/hotkey/fake_hotkeys.h"
#include "platform/ipc/fake_peer_windows.h"
#include "platform/msgbox/message_box.h"
#include "platform/process/program_launcher.h"
#include "platform/shell/url_opener.h"
#include "platform/timer/manual_clock.h"
#include "settings/brev_settings_app.h"
#include "settings/brev_settings_dlg.h"
#include "tests/support/process/scoped_env.h"
#include "tests/support/process/temp_dir.h"

namespace brev::test {

// A skin file of the shipped kind, with the [About] keys the page reads.
inline std::string SkinIni(const std::string& name, const std::string& website, const std::string& email) {
    std::string text = "[About]\nName=" + name + "\nAuthor=" + name + " Author\nComment=The " + name +
                       " look\nPreview=" + name + "/preview.png\n";
    if (!website.empty()) text += "Website=" + website + "\n";
    if (!email.empty()) text += "Email=" + email + "\n";
    return text;
}

inline void WritePicture(const std::string& path, const QColor& colour, int w = 40, int h = 30) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    image.save(QString::fromStdString(path));
}

class SettingsRig {
public:
    // Header picture colours by page: each page's is told apart by its red.
    static QColor HeaderColour(int page) { return QColor(20 + page * 20, 90, 160); }

    SettingsRig() {
        const std::string f = install.path();
        std::filesystem::create_directories(f + "/Skins");
        WriteFile(f + "/Skins/Nocturne.ini", SkinIni("Nocturne", "https://nocturne.example.org/", "night@example.org"));
        WriteFile(f + "/Skins/Daybreak.ini", SkinIni("Daybreak", "", ""));
        WritePicture(f + "/Skins/Nocturne/preview.png", QColor(10, 20, 40));
        WritePicture(f + "/Skins/Daybreak/preview.png", QColor(250, 200, 120));
        std::filesystem::create_directories(f + "/Skins/Folder.ini");  // a folder, not a skin
        const char* headers[] = {"Home", "Customization", "Brightness", "Monitor", "Hardware", "CD_DVD", "Sounds", "About"};
        for (int i = 0; i < 8; ++i) WritePicture(f + "/Resources/" + headers[i] + ".png", HeaderColour(i), 490, 96);
        WritePicture(f + "/Resources/Donate.png", QColor(240, 160, 60), 90, 30);
    }

    void WriteSettings(const std::string& text) const { WriteFile(install.file("Settings.ini"), text); }
    [[nodiscard]] std::string Read(const char* key) const {
        return CIni(install.file("Settings.ini").c_str()).ReadString(settings::kSectionSettings, key, "(absent)");
    }
    [[nodiscard]] bool Has(const char* key) const {
        return CIni(install.file("Settings.ini").c_str()).HasKey(settings::kSectionSettings, key) != FALSE;
    }

    // The window as the start-up makes it, shown but not run modally.
    CBrevSettingsDlg& Open() {
        app.OpenSettings();
        dlg = std::make_unique<CBrevSettingsDlg>(app);
        app.SetMainWnd(dlg.get());
        EXPECT_TRUE(dlg->Create());
        dlg->Face()->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg->Face()));
        QApplication::processEvents();
        return *dlg;
    }
    CSettingsPage& Page(int index) { return dlg->TabCtrl().Page(index); }
    // The page, shown as a click on its tab shows it.
    CSettingsPage& ShowPage(int index) {
        CMyTabCtrl& tabs = dlg->TabCtrl();
        if (tabs.ShownPage() != index) {
            tabs.SetCurFocus(index);
            tabs.OnLButtonDown();
            QApplication::processEvents();
        }
        return tabs.Page(index);
    }

    TempDir install;
    // The agent's profile (Brev.INI) lives in a folder of the rig's own.
    ScopedEnv config{"XDG_CONFIG_HOME", (install.path() + "/config").c_str()};
    [[nodiscard]] std::string ProfilePath() const { return install.path() + "/config/brevilune/Brev.INI"; }
    void WriteProfile(const std::string& text) const {
        std::filesystem::create_directories(install.path() + "/config/brevilune");
        WriteFile(ProfilePath(), text);
    }
    ManualClock clock;
    FakePeerWindows peers;
    RecordingMessageBox boxes;
    FakeUrlOpener urls;
    FakeCompositor compositor;
    FakeAutoStart autoStart;
    FakeProgramLauncher launcher;
    FakeGamma gamma;
    // No panel backlight and no DDC/CI monitor unless a test gives one.
    FakeBrightness backlight;
    FakeBrightness ddc;
    FakeHotKeys hotkeys;
    // The optical drives "present".
    std::vector<std::string> opticalDrives;
    // The desktop mixers "installed".
    std::set<std::string> installed{"pavucontrol-qt", "kmix"};
    SettingsServices services{clock,
                              peers,
                              boxes,
                              urls,
                              compositor,
                              autoStart,
                              launcher,
                              BrightnessBackends{gamma, backlight, ddc, DesktopSession::X11},
                              &hotkeys,
                              [this](const std::string& program) { return installed.count(program) != 0; },
                              install.path(),
                              "BrevSettings",
                              [this] { return opticalDrives; }};
    CBrevSettingsApp app{services};
    std::unique_ptr<CBrevSettingsDlg> dlg;
};

}  // namespace brev::test
