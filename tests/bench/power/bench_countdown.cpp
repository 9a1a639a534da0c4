// How long the power-action countdown lasts in wall time on the event loop,
// from its notice to the action, for IDLE Timer 1 to 3: it should be IDLE
// Timer seconds. Runs on the offscreen platform unless told otherwise.

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <string>

#include "agent/osd/devices/display_off_meter.h"
#include "agent/osd/devices/fake_device_state.h"
#include "agent/osd/fake_osd_host.h"
#include "common/skin/fake_popup_host.h"
#include "platform/layer/qt_layer.h"
#include "platform/screen/screen.h"
#include "platform/timer/qt_timer_service.h"

namespace {

using Clock = std::chrono::steady_clock;

// Does nothing, and reports nothing, if the file cannot be opened.
void Write(const std::string& path, const std::string& text) {
    if (std::FILE* f = std::fopen(path.c_str(), "w")) {
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    // One opaque 100 × 8 strip serves both as the popup image and as the 100-frame meter animation
    // named in Test.ini.
    QImage strip(100, 8, QImage::Format_ARGB32);
    strip.fill(qRgba(255, 200, 0, 255));
    strip.save(QString::fromStdString(folder + "/count.png"));
    Write(folder + "/Test.ini", "[PowerState]\nImage=count.png\nanimation_file=count.png\nAnimation=meter\nFrames=100\n");

    brev::QtTimerService timers;
    brev::FakePopupHost host;
    brev::QtLayerFactory layers;
    brev::FakeScreen screen = brev::FakeScreen::WithPanel(1024, 768, 0, 40);
    brev::SkinContext context{timers, host, layers, screen};
    brev::FakeOsdHost osd;
    osd.skin.SetFilePath((folder + "/Test.ini").c_str());
    brev::FakeDeviceState state;
    state.settings.SetFilePath((folder + "/Settings.ini").c_str());
    state.deviceMode = false;

    brev::CDisplayOffMeter countdown(context, osd, state, nullptr);
    if (!countdown.Create()) return 1;
    int status = 0;
    for (int seconds = 1; seconds <= 3; ++seconds) {
        // Settings.ini is rewritten before each notice, so each round expects the countdown to use
        // IDLE Timer 1, then 2, then 3.
        Write(folder + "/Settings.ini", "[Settings]\nIDLE Timer=" + std::to_string(seconds) + "\n");
        const int before = state.powerActions;
        const auto start = Clock::now();
        // After the notice, events are processed, blocking between them, until the fake device
        // counts one more power action; the countdown's Qt timers fire only inside this loop.
        countdown.SendMessage(brev::WM_OSD_NOTIFY);
        while (state.powerActions == before) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        const double goal = seconds * 1000.0;
        // The tolerance is ±5 %: for IDLE Timer 2, anything from 1900 to 2100 ms counts as met.
        const bool met = ms >= goal * 0.95 && ms <= goal * 1.05;
        std::printf("countdown, IDLE Timer %d: %.1f ms from notice to action (goal %.0f ms ± 5 %%) %s\n", seconds, ms,
                    goal, met ? "met" : "MISSED");
        // A missed round sets exit 1, but the remaining rounds still run.
        if (!met) status = 1;
    }
    return status;
}
