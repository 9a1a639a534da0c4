/*
 * Builds the meters program on fakes for tests. The constructor lays out a temporary installation
 * with a Test meter skin, its four pictures and a settings file naming it, and hands the fakes to
 * MetersServices. Start or RunModal then builds a fresh program object and main window on those
 * services. The audio endpoint is only made when the program asks for its backends, so
 * endpointStarts, channelPeaks and playing must be set before that. SetPeaks, SetMono and
 * SetPlaying then drive it through endpoint, while the mouse and menu helpers feed events into the
 * main window's fake layer.
 */
#include "tests/unit/meters/meters_rig.h"

#include <sys/stat.h>

#include "common/settings/settings.h"
#include "meters/skin/meter_skin.h"
#include "meters/skin/meter_skin_keys.h"
#include "platform/window/wnd.h"
#include "tests/support/images/test_images.h"

namespace brev::meters::test {

namespace {

// A kBarWidth × 10 picture whose column x has red x and green 255 - x, so a painted pixel's red
// tells which column it came from; with kBarWidth 100, red runs 0..99 and never wraps.
QImage Bar() {
    QImage image(kBarWidth, 10, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgba(x, 255 - x, 0, 255));
    return image;
}

}  // namespace

MetersRig::MetersRig()
    : services{clock,
               peers,
               boxes,
               layers,
               screen,
               menus,
               [this] {
                   // Runs when the program asks for its audio backends: the fake copies
                   // endpointStarts, channelPeaks and playing as they stand then. endpoint keeps a
                   // raw pointer while ownership moves into the returned backends, which hold no
                   // second backend.
                   auto fake = std::make_unique<audio::FakeEndpoint>();
                   fake->initializeResult = endpointStarts;
                   fake->channelPeaks = channelPeaks;
                   fake->playing = playing;
                   endpoint = fake.get();
                   return audio::AudioBackends{std::move(fake), nullptr};
               },
               install.path(),
               "BrevMeters",
               [this](CWnd&) {
                   // Counts every run of the skin chooser; with no chooser set it answers
                   // IDCANCEL.
                   ++chooserRuns;
                   return chooser ? chooser(*app) : IDCANCEL;
               }} {
    // mkdir results are not checked; the picture saves and the skin write below need both folders
    // to exist.
    const std::string folder = MeterSkinsFolder(install.path());
    ::mkdir(folder.c_str(), 0755);
    ::mkdir((folder + "/Test").c_str(), 0755);
    brev::test::Solid(kBackWidth, kBackHeight, qRgba(20, 30, 90, 255)).save(QString::fromStdString(folder + "/Test/back.png"));
    brev::test::Strip(20, kFrameHeight, kStripFrames).save(QString::fromStdString(folder + "/Test/strip.png"));
    Bar().save(QString::fromStdString(folder + "/Test/bar.png"));
    // The glass is white at alpha 40, so the meters show through it.
    brev::test::Solid(kBackWidth, kBackHeight, qRgba(255, 255, 255, 40)).save(QString::fromStdString(folder + "/Test/glass.png"));
    // The default TestSkin is written as Test.ini and chosen by SkinName, so a rig started without
    // further setup shows it.
    WriteSkin("Test.ini", TestSkin());
    WriteMeterSettings("SkinName=Test.ini\n");
}

MetersRig::~MetersRig() {
    // The window was built on a reference to the program object, so it goes first, and both go
    // before the fakes and the temporary folder they use.
    dlg.reset();
    app.reset();
}

std::string MetersRig::TestSkin(const std::string& leftMode, const std::string& rightMode, const std::string& rightFlip,
                                bool glass) {
    // Pictures are named with backslashes relative to the skins folder; the left strip is cut into
    // 30 frames and the right bar into 10, placed at kLeftOffset and kRightOffset.
    std::string text =
        "[Channels_Back]\nImage=Test\\back.png\n"
        "[Left_Channel]\nanimation=" + leftMode + "\nframes=30\nImage=Test\\strip.png\npos_x=10\npos_y=5\n"
        "[Right_Channel]\nanimation=" + rightMode + "\nframes=10\nFlip=" + rightFlip +
        "\nImage=Test\\bar.png\npos_x=10\npos_y=30\n";
    if (glass) text += "[Channels_Glass]\nImage=Test\\glass.png\npos_x=0\npos_y=0\n";
    text += "[About]\nName=Test\n";
    return text;
}

void MetersRig::WriteMeterSettings(const std::string& lines) const {
    // Replaces the whole settings file, so any key missing from lines is gone.
    brev::test::WriteFile(settings::SettingsFilePath(install.path()), "[Meter_Settings]\n" + lines);
}

int MetersRig::ReadMeterSetting(const char* key, int defaultValue) const {
    // Reads the file afresh on each call, so it sees what the program last wrote to disk; a
    // missing key gives defaultValue.
    const CIni ini(settings::SettingsFilePath(install.path()).c_str());
    return ini.ReadInt(settings::kSectionMeterSettings, key, defaultValue);
}

void MetersRig::WriteSkin(const std::string& fileName, const std::string& text) const {
    brev::test::WriteFile(MeterSkinFilePath(install.path(), fileName), text);
}

bool MetersRig::Start() {
    // Each call makes a new program object; the window is built only when PrepareStart succeeds
    // and is set as the main window before Create runs.
    app = std::make_unique<CBrevMetersApp>(services);
    if (!app->PrepareStart()) return false;
    dlg = std::make_unique<CBrevMetersDlg>(*app);
    app->SetMainWnd(dlg.get());
    return dlg->Create() != FALSE;
}

std::intptr_t MetersRig::RunModal() {
    // Same steps as Start, but ends in DoModal and returns its result; -1 marks a failed
    // PrepareStart.
    app = std::make_unique<CBrevMetersApp>(services);
    if (!app->PrepareStart()) return -1;
    dlg = std::make_unique<CBrevMetersDlg>(*app);
    app->SetMainWnd(dlg.get());
    return dlg->DoModal();
}

void MetersRig::SetPeaks(float left, float right) {
    // Needs Start or RunModal first, since endpoint is set only when the backends are made. The
    // overall peak is the louder channel: (0.3, 0.8) gives 0.8.
    endpoint->channelPeaks = {left, right};
    endpoint->peak = std::max(left, right);
}

void MetersRig::SetPlaying(BOOL value) {
    // The endpoint's change posts messages to the window; pumping them lets the caller check the
    // response at once.
    endpoint->SetPlaying(value);
    PumpPostedMessages();
}

void MetersRig::SetMono(float peak) {
    endpoint->channelPeaks = {peak};
    endpoint->peak = peak;
}

FakeLayerRecord* MetersRig::RecordOf(const CSkinDialog& popup) const {
    // A window without a layer gives nullptr, as does a layer the factory never recorded.
    const auto it = layers.records.find(popup.Layer());
    return popup.Layer() && it != layers.records.end() ? it->second.get() : nullptr;
}

void MetersRig::MouseOnMain(LayerMouseEvent::Kind kind, int x, int y, int button) const {
    const RECT r = dlg->GetWindowRect();
    // Event points are window-relative, and screen points add the window's top-left: (5, 5) on a
    // window at (100, 200) is screen (105, 205).
    Main()->mouse({kind, x, y, button, 0, r.left + x, r.top + y});
}

void MetersRig::Drag(int fromX, int fromY, int toX, int toY) const {
    // The pointer keeps its place in the window while the window follows it.
    const RECT start = dlg->GetWindowRect();
    Main()->mouse({LayerMouseEvent::Press, fromX, fromY, 1, 0, start.left + fromX, start.top + fromY});
    // The target screen point is fixed from the start rectangle, and the rectangle is read again
    // before each later event because a movable window moves on Move. For a window at (100, 100),
    // Drag(20, 20, 70, 50) aims at screen (170, 150). If the window followed to (150, 130), the
    // release lands at window point (20, 20).
    const int screenX = start.left + toX;
    const int screenY = start.top + toY;
    const RECT now = dlg->GetWindowRect();
    Main()->mouse({LayerMouseEvent::Move, screenX - now.left, screenY - now.top, 0, 0, screenX, screenY});
    const RECT end = dlg->GetWindowRect();
    Main()->mouse({LayerMouseEvent::Release, screenX - end.left, screenY - end.top, 1, 0, screenX, screenY});
}

bool MetersRig::ChooseFromMenu(UINT id) {
    // Button 2 opens the menu. The method gives false when no menu opened or the item could not be
    // chosen; posted messages are pumped so the choice has taken effect before it returns.
    MouseOnMain(LayerMouseEvent::Press, 5, 5, 2);
    if (!menus.Open() || !menus.Choose(id)) return false;
    PumpPostedMessages();
    return true;
}

// Only the top-left pixel is read; a null surface or a transparent pixel gives -1.
int ShownFrame(const QImage& surface) {
    if (surface.isNull()) return -1;
    const QRgb p = surface.pixel(0, 0);
    if (qAlpha(p) == 0) return -1;
    // Example: red 30 gives frame 2; red 14 is no multiple of 10, so (14 + 256) / 10 - 1 = 26.
    const int v = qRed(p);
    // Frames 0..24 are 10..250; frames 25..29 wrapped to 4..44.
    return v % 10 == 0 ? v / 10 - 1 : (v + 256) / 10 - 1;
}

BarSpan PaintedColumns(const QImage& surface) {
    BarSpan span;
    if (surface.isNull()) return span;
    // Only the middle row is scanned; transparent columns between painted ones still count inside
    // first..last.
    const int y = surface.height() / 2;
    for (int x = 0; x < surface.width(); ++x) {
        if (qAlpha(surface.pixel(x, y)) == 0) continue;
        if (span.first < 0) span.first = x;
        span.last = x;
    }
    return span;
}

}  // namespace brev::meters::test
