#pragma once
// The meters program on fakes: a manual clock, fake layers, screen, menus,
// peers and audio endpoint, an installation folder with a test meter skin,
// and the main window created without a modal loop.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <QImage>

#include "common/ini/ini.h"
#include "meters/brev_meters_app.h"
#include "meters/brev_meters_dlg.h"
#include "meters/meters_services.h"
#include "platform/audio/fake_endpoint.h"
#include "platform/ipc/fake_peer_windows.h"
#include "platform/layer/fake_layer.h"
#include "platform/menu/fake_popup_menu.h"
#include "platform/msgbox/message_box.h"
#include "platform/screen/screen.h"
#include "platform/timer/manual_clock.h"
#include "tests/support/process/scoped_env.h"
#include "tests/support/process/temp_dir.h"

namespace brev::meters::test {

using brev::test::TempDir;

// The test skin: a 120 × 60 back, a left strip of 30 frames 10 high (frame
// i grey 10 × (i + 1) modulo 256), a right bar of 10 steps 100 wide whose
// column x has red x and green 255 - x, and a glass over the whole back.
inline constexpr int kBackWidth = 120;
inline constexpr int kBackHeight = 60;
inline constexpr POINT kLeftOffset{10, 5};
inline constexpr POINT kRightOffset{10, 30};
inline constexpr POINT kGlassOffset{0, 0};
inline constexpr int kStripFrames = 30;
inline constexpr int kFrameHeight = 10;
inline constexpr int kBarWidth = 100;
inline constexpr int kBarSteps = 10;

// Fake layers that can be looked up by the layer a window holds.
class TracedLayerFactory final : public ILayerFactory {
public:
    std::unique_ptr<ILayer> CreateLayer(const LayerOptions& options) override {
        auto layer = fakes.CreateLayer(options);
        records[layer.get()] = fakes.created.back();
        return layer;
    }
    FakeLayerFactory fakes;
    std::map<const ILayer*, std::shared_ptr<FakeLayerRecord>> records;
};

struct MetersRig {
    ManualClock clock;
    FakePeerWindows peers;
    RecordingMessageBox boxes;
    TracedLayerFactory layers;
    FakeScreen screen = FakeScreen::WithPanel(1024, 768, 0, 40);
    FakePopupMenus menus;
    TempDir install;
    // Titled windows listen in a socket folder of the rig's own.
    brev::test::ScopedEnv runtimeDir{"XDG_RUNTIME_DIR", install.path().c_str()};
    audio::FakeEndpoint* endpoint = nullptr;  // owned by the main window's audio control
    BOOL endpointStarts = TRUE;
    std::vector<float> channelPeaks{0.0f, 0.0f};
    BOOL playing = TRUE;  // whether the device plays when the window starts
    // What the chooser does when "Change Skin..." runs it.
    std::function<int(CBrevMetersApp&)> chooser;
    int chooserRuns = 0;

    MetersServices services;
    std::unique_ptr<CBrevMetersApp> app;
    std::unique_ptr<CBrevMetersDlg> dlg;

    MetersRig();
    ~MetersRig();

    // Writes Settings.ini; "[Meter_Settings]" is prepended.
    void WriteMeterSettings(const std::string& lines) const;
    [[nodiscard]] int ReadMeterSetting(const char* key, int defaultValue = -1) const;
    // Writes a meter skin file under Meter Skins/; the test pictures lie in
    // Meter Skins/Test/.
    void WriteSkin(const std::string& fileName, const std::string& text) const;
    // The standard test skin with `leftMode`/`rightMode` words and the
    // right channel's flip word.
    [[nodiscard]] static std::string TestSkin(const std::string& leftMode = "frames",
                                              const std::string& rightMode = "meter",
                                              const std::string& rightFlip = "FlipHorizontal",
                                              bool glass = true);

    // PrepareStart, then the main window created and initialised. FALSE
    // when the program would have ended before its window.
    bool Start();
    // The same run as the program runs it: the window's modal loop, which
    // must end by itself. Returns its result, or -1 when no window ran.
    std::intptr_t RunModal();
    // The device's channel peaks (0..1) from now on.
    void SetPeaks(float left, float right);
    void SetMono(float peak);
    // Something starts or stops playing: the device's notice, then the
    // messages it posted.
    void SetPlaying(BOOL value);
    // Fires the sampling timer once.
    void Cycle() { clock.Advance(50); }

    // Layers of the windows, by owner.
    [[nodiscard]] FakeLayerRecord* RecordOf(const CSkinDialog& popup) const;
    [[nodiscard]] FakeLayerRecord* Main() const { return RecordOf(*dlg); }
    [[nodiscard]] FakeLayerRecord* Left() const { return RecordOf(dlg->LeftMeter()); }
    [[nodiscard]] FakeLayerRecord* Right() const { return RecordOf(dlg->RightMeter()); }
    [[nodiscard]] FakeLayerRecord* Glass() const { return RecordOf(dlg->GlassLayer()); }

    // Mouse on the main window, at a point inside it.
    void MouseOnMain(LayerMouseEvent::Kind kind, int x, int y, int button = 0) const;
    void Drag(int fromX, int fromY, int toX, int toY) const;
    // Right click on the main window and choose an item of the menu.
    bool ChooseFromMenu(UINT id);
};

// The strip frame a surface shows (its top-left pixel), or -1 when clear.
int ShownFrame(const QImage& surface);
// How many columns of a bar surface's middle row are painted, and where.
struct BarSpan {
    int first = -1;  // -1 when nothing is painted
    int last = -1;
    [[nodiscard]] int Width() const { return first < 0 ? 0 : last - first + 1; }
};
BarSpan PaintedColumns(const QImage& surface);

}  // namespace brev::meters::test
