/*
 * Runs the slider program on fakes inside a temporary installation folder, so tests can drive it
 * without a real desktop or sound device. The constructor writes Settings.ini naming Test.ini and
 * prepares the services bundle; WriteSkin then supplies the skin file and pictures that Start
 * reads. Start builds the application and its background dialog and pumps posted messages. Tick
 * advances the manual clock in 10 ms steps, so timers fire in the order they would. The audio
 * fakes are made only when the program asks for them, so the tuning fields must be set before
 * Start.
 */
#pragma once
// BrevVolume on fakes: an installation folder with a skin carrying the
// slider's sections, the manual clock, fake layers, screen, pointer, message
// boxes, other programs' windows and sound device. The background window is
// made modeless, so the test keeps control.

#include <memory>
#include <string>

#include <QDir>
#include <QImage>

#include "platform/audio/fake_endpoint.h"
#include "platform/audio/fake_mixer.h"
#include "platform/ipc/fake_peer_windows.h"
#include "platform/layer/fake_layer.h"
#include "platform/msgbox/message_box.h"
#include "platform/screen/screen.h"
#include "platform/timer/manual_clock.h"
#include "platform/window/input.h"
#include "slider/brev_volume_app.h"
#include "common/volume_slider/brev_volume_dlg.h"
#include "common/volume_slider/slider_keys.h"
#include "common/volume_slider/volume_slider_dlg.h"
#include "tests/support/process/scoped_env.h"
#include "tests/support/process/temp_dir.h"
#include "tests/unit/slider/slider_rig.h"

namespace brev::test {

inline constexpr QRgb kBackColour = 0xFF183048u;
inline constexpr int kBackWidth = 260;
inline constexpr int kBackHeight = 80;
inline constexpr int kTrackWidth = 200;
inline constexpr int kTrackHeight = 40;

class VolumeRig {
public:
    // Members are built first, so dir already exists and screen already has its panel when the
    // pointer is placed at the bottom-right.
    VolumeRig() {
        QDir().mkpath(QString::fromStdString(dir.file("Skins/Test")));
        WriteFile(dir.file("Settings.ini"), "[Settings]\nSkinName=Test.ini\n");
        screen.SetPointer(POINT{1200, 790});
        // The lambda reads initialScalar, audioStarts and the mixer fields when it is called, not
        // when it is made, so values set after construction but before Start still apply. It also
        // refreshes endpoint and mixer on each call.
        auto makeAudio = [this] {
            audio::AudioBackends b;
            auto e = std::make_unique<audio::FakeEndpoint>();
            e->scalar = initialScalar;
            e->initializeResult = audioStarts;
            endpoint = e.get();
            auto m = std::make_unique<audio::FakeMixer>();
            m->minimum = mixerMinimum;
            m->maximum = mixerMaximum;
            m->volume = mixerVolume;
            // One flag fails both paths: the endpoint through initializeResult and the mixer
            // through openResult.
            if (!audioStarts) m->openResult = audio::MixerOpenResult::Failed;
            mixer = m.get();
            b.endpoint = std::move(e);
            b.mixer = std::move(m);
            return b;
        };
        // The click point starts empty; tests that want a tray position assign
        // services->clickPoint before Start.
        services = std::make_unique<SliderServices>(
            SliderServices{clock, peers, boxes, layers, screen, makeAudio, dir.path(), "BrevVolume", std::nullopt});
    }
    ~VolumeRig() { Stop(); }

    // The skin: a background, a track 200 × 40 (or 40 × 200 when vertical)
    // and a thumb 20 × 40 (40 × 20) with magenta corners; `extra` is added
    // to the skin file as it is.
    void WriteSkin(bool vertical, const std::string& extra = "", bool tickKeys = true) {
        // Vertical skins swap the track's sides, giving 40 × 200 instead of 200 × 40.
        const int tw = vertical ? kTrackHeight : kTrackWidth;
        const int th = vertical ? kTrackWidth : kTrackHeight;
        std::string text = std::string("[Volumebar_back]\nImage=Test/back.png\nVertical=") +
                           (vertical ? "true" : "false") +
                           "\n[Volumebar_track]\nImageActive=Test/active.bmp\nImageNormal=Test/normal.bmp\n"
                           "pos_x=30\npos_y=20\n";
        // The tick keys set the thumb's travel margins per axis; without them the skin relies on
        // the defaults the slider applies.
        if (tickKeys) {
            text += vertical ? "[Volumebar_tick]\nImageNormal=Test/thumb.bmp\nImageActive=Test/thumb_down.bmp\n"
                               "pos_x=0\npos_y=20\nmax_x=0\nmax_y=20\n"
                             : "[Volumebar_tick]\nImageNormal=Test/thumb.bmp\nImageActive=Test/thumb_down.bmp\n"
                               "pos_x=20\npos_y=0\nmax_x=20\nmax_y=0\n";
        } else {
            text += "[Volumebar_tick]\nImageNormal=Test/thumb.bmp\nImageActive=Test/thumb_down.bmp\n";
        }
        WriteFile(dir.file("Skins/Test.ini"), text + extra);
        // The background is transposed too when vertical: 80 wide and 260 high.
        QImage back(vertical ? kBackHeight : kBackWidth, vertical ? kBackWidth : kBackHeight,
                    QImage::Format_ARGB32);
        back.fill(kBackColour);
        back.setPixel(0, 0, 0x00000000u);  // a clear corner
        back.save(QString::fromStdString(dir.file("Skins/Test/back.png")), "PNG");
        WriteBitmap(dir, "Skins/Test/active.bmp", SliderRig::Solid(tw, th, kActiveColour));
        WriteBitmap(dir, "Skins/Test/normal.bmp", SliderRig::Solid(tw, th, kNormalColour));
        const int thumbW = vertical ? 40 : 20;
        const int thumbH = vertical ? 20 : 40;
        WriteBitmap(dir, "Skins/Test/thumb.bmp", WithMagentaCorners(thumbW, thumbH, kThumbColour));
        WriteBitmap(dir, "Skins/Test/thumb_down.bmp", WithMagentaCorners(thumbW, thumbH, kThumbDownColour));
    }

    // Start-up as the program does it, the background window modeless.
    // FALSE when the program ended before showing anything.
    BOOL Start() {
        // PrepareStart returns false when start-up is refused or fails, and then no dialog or
        // layer is made.
        app = std::make_unique<CBrevVolumeApp>(*services);
        if (!app->PrepareStart()) return FALSE;
        // Start::Open with the services' click point makes the dialog place itself at the pointer,
        // or at that point when the pointer cannot be read.
        dlg = std::make_unique<CBrevVolumeDlg>(*app, CBrevVolumeDlg::Start::Open, services->clickPoint);
        app->SetMainDialog(dlg.get());
        app->SetMainWnd(dlg.get());
        dlg->Create();
        PumpPostedMessages();
        // Creating the dialog can end the program, for example on a missing picture, so success is
        // read from HasEnded after the pump.
        return app->HasEnded() ? FALSE : TRUE;
    }
    // The main window is cleared before the dialog is destroyed, and dlg is reset before app,
    // which it was built with. Stop is repeatable because each step checks or resets its pointer.
    void Stop() {
        ReleaseCapture();
        SetFocus(nullptr);
        if (app) app->SetMainWnd(nullptr);
        if (dlg) dlg->DestroyWindow();
        dlg.reset();
        app.reset();
    }

    // Runs the clock `ms` forward, posted messages included.
    void Tick(std::uint64_t ms) {
        // Whole 10 ms steps are taken while the count is below ms: Tick(15) advances 20 ms and
        // Tick(5) advances 10 ms.
        for (std::uint64_t i = 0; i < ms; i += 10) {
            clock.Advance(10);
            PumpPostedMessages();
        }
    }

    [[nodiscard]] CVolumeSliderDlg& Slider() const { return *dlg->SliderWindow(); }
    [[nodiscard]] CBitmapSlider& Control() const { return Slider().Slider(); }
    // Layer 0 is the background's, layer 1 the slider window's.
    [[nodiscard]] FakeLayerRecord& BackLayer() const { return *layers.created.at(0); }
    [[nodiscard]] FakeLayerRecord& SliderLayer() const { return *layers.created.at(1); }
    // Gives -1 before the layer has been given any picture, apart from a real alpha of 0.
    [[nodiscard]] int BackAlpha() const { return BackLayer().Last() ? BackLayer().Last()->alpha : -1; }
    [[nodiscard]] int SliderAlpha() const { return SliderLayer().Last() ? SliderLayer().Last()->alpha : -1; }
    // What the slider window shows now, its constant alpha applied.
    [[nodiscard]] QImage SliderPicture() const {
        const auto* push = SliderLayer().Last();
        return push ? ApplyConstantAlpha(push->surface, push->alpha) : QImage();
    }

    // The pointer in the slider window's layer, in that window's pixels.
    void SliderMouse(LayerMouseEvent::Kind kind, int x, int y, int button = 0, int wheel = 0) {
        SliderLayer().mouse({kind, x, y, button, wheel, 0, 0});
        PumpPostedMessages();
    }
    void BackMouse(LayerMouseEvent::Kind kind, int x, int y) {
        BackLayer().mouse({kind, x, y, 0, 0, 0, 0});
        PumpPostedMessages();
    }
    void Key(UINT vk) {
        SliderLayer().keys({vk});
        PumpPostedMessages();
    }

    TempDir dir;
    // Declared after dir so that the folder exists when its path is read; the variable is set for
    // the rig's lifetime.
    ScopedEnv runtimeDir{"XDG_RUNTIME_DIR", dir.path().c_str()};
    ManualClock clock;
    FakePeerWindows peers;
    RecordingMessageBox boxes;
    FakeLayerFactory layers;
    // A 1280 × 800 screen with a 40-pixel panel leaves a work area whose bottom-right corner is
    // the fallback placement.
    FakeScreen screen = FakeScreen::WithPanel(1280, 800, 0, 40);
    audio::FakeEndpoint* endpoint = nullptr;  // owned by the slider window's volume control
    audio::FakeMixer* mixer = nullptr;
    float initialScalar = 0.5f;
    DWORD mixerMinimum = 0;
    DWORD mixerMaximum = 65535;
    DWORD mixerVolume = 0;
    BOOL audioStarts = TRUE;
    std::unique_ptr<SliderServices> services;
    std::unique_ptr<CBrevVolumeApp> app;
    std::unique_ptr<CBrevVolumeDlg> dlg;
};

}  // namespace brev::test
