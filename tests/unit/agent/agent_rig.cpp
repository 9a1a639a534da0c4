/*
 * Wires the rig's fakes by reference into an AgentServices bundle, and lets tests lay down a small
 * skin, write settings, start and stop the app with its main dialog, and send sound device
 * reports. Two audio factories create fake endpoints only when the agent calls them, and leave
 * non-owning pointers in endpoint, sliderEndpoint and mixer, so these are null until then.
 * WriteSkin rewrites Test.ini from scratch, while AddBrightnessToSkin and AddSliderToSkin append
 * to it, so WriteSkin must come first. Calling WriteSkin again drops the added sections.
 */
#include "tests/unit/agent/agent_rig.h"

#include <QDir>
#include <QImage>

#include <cstdio>

#include "tests/support/images/test_images.h"

namespace brev::test {

namespace {

// Image paths are relative to Skins/, so "Test/back.png" is the back.png that WriteSkin saves into
// SkinFolder(). Each pos_x/pos_y places an element inside the 200 × 60 background.
constexpr char kSkinText[] =
    "[Volume_Back]\nImage=Test/back.png\n"
    "[Volume_Text]\nTextFormat=Vol\nFont=DejaVu Sans\nSize=12\nTextColor=255,255,255\npos_x=4\npos_y=4\n"
    "[Volume_Meter]\nImage=Test/meter.png\nAnimation=meter\nFrames=10\npos_x=10\npos_y=30\n"
    "[Volume_Peak_Meter]\nImage=Test/peak.png\nAnimation=meter\nFrames=10\nAlpha=80\npos_x=10\npos_y=44\n"
    "[Volume_Mute]\nImage=Test/mute.png\n"
    "[Icons]\nPath=Test/Tray/\nTotalIcons=10\nMuteIcon=Test/Tray/mute.ico\n"
    "[Sound]\nSound_file=Test/change.wav\nBrightness_file=Test/bright.wav\n";

}  // namespace

AgentRig::AgentRig() {
    // mkpath also creates Skins/ and Skins/Test, so WriteSkin can save straight into them.
    QDir().mkpath(QString::fromStdString(SkinFolder() + "/Tray"));
    // initialVolume and audioStarts are read when the agent calls the factory, not here, so a test
    // can change them before Start.
    auto makeAudio = [this] {
        audio::AudioBackends b;
        auto e = std::make_unique<audio::FakeEndpoint>();
        e->scalar = initialVolume;
        e->initializeResult = audioStarts;
        // The pointer is kept before ownership moves into the backends. Afterwards the rig only
        // observes the endpoint, which the agent owns.
        endpoint = e.get();
        auto m = std::make_unique<audio::FakeMixer>();
        mixer = m.get();
        b.endpoint = std::move(e);
        b.mixer = std::move(m);
        return b;
    };
    auto makeSliderAudio = [this] {
        audio::AudioBackends b;
        auto e = std::make_unique<audio::FakeEndpoint>();
        e->scalar = initialVolume;
        sliderEndpoint = e.get();
        b.endpoint = std::move(e);
        // The slider's mixer is not kept, so tests reach only its endpoint.
        b.mixer = std::make_unique<audio::FakeMixer>();
        return b;
    };
    services = std::make_unique<AgentServices>(AgentServices{clock, peers, boxes, launcher, workingSet, layers, screen,
                                                             hotkeys, tray, sounds, devices, cdDrives,
                                                             BrightnessBackends{gamma, backlight, ddc, session}, power,
                                                             powerActions,
                                                             makeAudio, dir.path(), "Brev",
                                                             [this](const std::string& program) {
                                                                 // Looks up installed when called, so a test may
                                                                 // change the set after construction.
                                                                 return installed.count(program) != 0;
                                                             },
                                                             makeSliderAudio});
}

// Stop takes down the dialog and the app before the fakes they refer to are destroyed.
AgentRig::~AgentRig() { Stop(); }

void AgentRig::WriteSkin() {
    WriteFile(dir.file("Skins/Test.ini"), kSkinText);
    // The sizes match the skin text. The 100-pixel meters at x = 10 fit inside the 200 × 60
    // background.
    Solid(200, 60, qRgba(20, 30, 40, 255)).save(QString::fromStdString(SkinFolder() + "/back.png"));
    Solid(100, 10, qRgba(0, 200, 255, 255)).save(QString::fromStdString(SkinFolder() + "/meter.png"));
    Solid(100, 4, qRgba(255, 255, 255, 255)).save(QString::fromStdString(SkinFolder() + "/peak.png"));
    Solid(200, 60, qRgba(120, 20, 20, 255)).save(QString::fromStdString(SkinFolder() + "/mute.png"));
    // The sounds and the mute icon get only short text bodies, not real media.
    WriteFile(SkinFolder() + "/change.wav", "RIFF");
    WriteFile(SkinFolder() + "/bright.wav", "RIFF");
    WriteFile(SkinFolder() + "/Tray/mute.ico", "ico");
}

void AgentRig::AddBrightnessToSkin(bool withMeter) {
    // This is a read-modify-write of Test.ini, so the file must already exist, and calling it
    // twice adds the sections twice.
    std::string text = ReadFile(dir.file("Skins/Test.ini"));
    text += "[Brightness_Back]\nImage=Test/bright_back.png\n"
            "[Brightness_Text]\nTextFormat=Light\nFont=DejaVu Sans\nSize=11\nTextColor=255,255,255\npos_x=6\npos_y=4\n";
    if (withMeter) text += "[Brightness_Meter]\nImage=Test/bright_meter.png\nAnimation=meter\nFrames=10\npos_x=10\npos_y=28\n";
    WriteFile(dir.file("Skins/Test.ini"), text);
    Solid(160, 40, qRgba(40, 30, 10, 255)).save(QString::fromStdString(SkinFolder() + "/bright_back.png"));
    // The meter picture is saved even when its section is left out of the skin.
    Solid(100, 8, qRgba(255, 200, 0, 255)).save(QString::fromStdString(SkinFolder() + "/bright_meter.png"));
}

void AgentRig::AddSliderToSkin() {
    std::string text = ReadFile(dir.file("Skins/Test.ini"));
    text += "[Volumebar_back]\nImage=Test/slider_back.png\n"
            "[Volumebar_track]\nImageActive=Test/track_active.bmp\nImageNormal=Test/track.bmp\npos_x=20\npos_y=10\n"
            "[Volumebar_tick]\nImageNormal=Test/thumb.bmp\nImageActive=Test/thumb.bmp\npos_x=2\npos_y=0\nmax_x=2\nmax_y=0\n";
    WriteFile(dir.file("Skins/Test.ini"), text);
    Solid(240, 40, qRgba(10, 60, 90, 255)).save(QString::fromStdString(SkinFolder() + "/slider_back.png"));
    Solid(200, 20, qRgba(0, 0, 200, 255)).save(QString::fromStdString(SkinFolder() + "/track.bmp"), "BMP");
    Solid(200, 20, qRgba(0, 200, 0, 255)).save(QString::fromStdString(SkinFolder() + "/track_active.bmp"), "BMP");
    Solid(10, 20, qRgba(230, 230, 230, 255)).save(QString::fromStdString(SkinFolder() + "/thumb.bmp"), "BMP");
}

void AgentRig::WriteSettings(const std::string& text) const { WriteFile(dir.file("Settings.ini"), text); }

// A failed removal, such as of a file that is missing, is ignored.
void AgentRig::RemoveSkinFile(const std::string& name) const { std::remove((SkinFolder() + "/" + name).c_str()); }

BOOL AgentRig::Start() {
    app = std::make_unique<CBrevApp>(*services);
    // When start-up preparation fails, no dialog is made and the rig holds only the app.
    if (!app->PrepareStart()) return FALSE;
    dlg = std::make_unique<CBrevDlg>(*app);
    // The dialog is registered as both the main dialog and the main window before Create, so the
    // app knows it from the start.
    app->SetMainDialog(dlg.get());
    app->SetMainWnd(dlg.get());
    dlg->Create();
    return dlg->GetSafeHwnd() != nullptr ? TRUE : FALSE;
}

void AgentRig::Stop() {
    // The app drops its main window before that window is destroyed. The dialog is released before
    // the app it was built on. A second call finds both pointers null and does nothing.
    if (app) app->SetMainWnd(nullptr);
    if (dlg) dlg->DestroyWindow();
    dlg.reset();
    app.reset();
}

void AgentRig::DeviceReports(bool muted, float volume) {
    // The fake's state is set before Notify, so anything the notification reads back sees the new
    // values. This needs makeAudio to have run, or endpoint is null.
    endpoint->muted = muted ? TRUE : FALSE;
    endpoint->scalar = volume;
    endpoint->Notify(muted ? TRUE : FALSE, volume);
}

}  // namespace brev::test
