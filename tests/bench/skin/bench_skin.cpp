// Costs of the popup's hot paths: one fade tick (push of the rendered surface
// with a new alpha) and one frame render of a 300 × 100 strip frame. Runs on
// the offscreen platform unless told otherwise.

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "common/skin/fake_popup_host.h"
#include "common/skin/skin_dialog.h"
#include "platform/layer/qt_layer.h"
#include "platform/screen/screen.h"
#include "platform/timer/manual_clock.h"

namespace {

using Clock = std::chrono::steady_clock;

// Median and 95th percentile of a set of timings, in milliseconds.
struct Figures {
    double median = 0;
    double p95 = 0;
};

// Times each step with steady_clock, then sorts the samples. runs must be positive, since both
// indexes read the vector. For 5000 runs, the median is ms[2500] and p95 is ms[4750].
Figures Measure(int runs, const std::function<void(int)>& step) {
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(runs));
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        step(i);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[ms.size() * 95 / 100]};
}

// A popup background: a translucent rounded panel of 300 × 100.
std::string WriteBack(const QTemporaryDir& dir) {
    // The picture starts fully transparent; the rounded panel, with alpha 210, is inset 2 px on
    // each side.
    QImage back(300, 100, QImage::Format_ARGB32);
    back.fill(Qt::transparent);
    QPainter p(&back);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(20, 30, 60, 210));
    p.drawRoundedRect(QRectF(2, 2, 296, 96), 14, 14);
    p.end();
    const QString path = dir.filePath("back.png");
    back.save(path);
    return path.toStdString();
}

// A strip of 11 frames of 300 × 100.
std::string WriteStrip(const QTemporaryDir& dir) {
    constexpr int kFrames = 11;
    // Frames stack vertically: frame i covers rows i*100 to i*100+99. Its white bar is 26*i wide,
    // so frame 0 has none and frame 10 has one 260 px wide.
    QImage strip(300, 100 * kFrames, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < kFrames; ++i) {
        p.setBrush(QColor(40, 120, 220, 200));
        p.drawRoundedRect(QRectF(4, i * 100 + 4, 292, 92), 12, 12);
        p.fillRect(QRect(20, i * 100 + 40, 26 * i, 20), QColor(255, 255, 255, 230));
    }
    p.end();
    const QString path = dir.filePath("strip.png");
    strip.save(path);
    return path.toStdString();
}

}  // namespace

int main(int argc, char** argv) {
    // Offscreen is set only when QT_QPA_PLATFORM is unset, and before QApplication, which reads it
    // when constructed.
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const std::string strip = WriteStrip(dir);

    // With the manual clock, timers fire only on FireNext, so each timed tick performs exactly one
    // scheduled step, independent of wall time.
    brev::ManualClock clock;
    brev::FakePopupHost host;
    brev::QtLayerFactory layers;
    brev::FakeScreen screen;
    brev::SkinContext context{clock, host, layers, screen};

    // The volume text popup's shape: a 300 × 100 picture with text on it.
    brev::CSkinDialog back(context);
    back.Create();
    back.LoadSkinImage(WriteBack(dir));
    back.SetTextFont("DejaVu Sans", 18, brev::kFontStyleBold);
    back.SetTextArgb(0xFFFFFFFF);
    back.SetText("Volume 42", 12, 10, true);
    back.SetAlpha(0);
    back.PlaceAt("Center", 0, 0);
    back.ApplyZOrder(0);
    // Step 1 up to 255 and back: long fades, stays of one tick.
    back.SetFade(1, 255, 1);
    // Let the window be mapped and exposed, so repaints really paint.
    back.Show();
    // Fifty fired timers, each followed by event processing, run before any timing starts.
    for (int i = 0; i < 50; ++i) {
        clock.FireNext();
        app.processEvents();
    }

    constexpr int kTicks = 5000;
    const Figures tick = Measure(kTicks, [&](int) {
        // Once a fade cycle ends the dialog is idle, and Show restarts it, so every timed tick
        // advances a fade. That occasional Show cost falls into the same sample.
        if (back.IsIdle()) back.Show();
        clock.FireNext();
    });
    const Figures paintedTick = Measure(kTicks, [&](int) {
        if (back.IsIdle()) back.Show();
        clock.FireNext();
        // This run adds the layer Flush; the gap between the two figures is the repaint's cost.
        back.Layer()->Flush();
    });

    brev::CSkinDialog meter(context);
    meter.Create();
    meter.SetFrames(11, brev::AnimMode::Frames);
    meter.LoadSkinImage(strip);
    meter.SetAlpha(240);
    constexpr int kRenders = 2000;
    // FrameOffset receives the values 0 to 100 in turn, repeating every 101 renders.
    const Figures frame = Measure(kRenders, [&](int i) { meter.RenderFrame(meter.FrameOffset(i % 101)); });
    // 500 runs alternate between two strings, so every call changes the text; p95 is the 476th
    // sorted sample.
    const Figures text = Measure(kRenders / 4, [&](int i) {
        back.SetText(i % 2 ? "Volume 42" : "Volume 43", 12, 10, true);
    });

    std::printf("skin fade tick: median %.4f ms (%.2f us), p95 %.4f ms (goal < 0.2 ms)\n", tick.median,
                tick.median * 1000.0, tick.p95);
    std::printf("skin fade tick with its repaint: median %.4f ms, p95 %.4f ms\n", paintedTick.median,
                paintedTick.p95);
    std::printf("skin RenderFrame of a 300x100 strip frame: median %.4f ms, p95 %.4f ms\n", frame.median, frame.p95);
    std::printf("skin text redraw of a 300x100 picture: median %.4f ms, p95 %.4f ms\n", text.median, text.p95);
    // The exit status reflects only the fade-tick goal; the other figures are printed, not
    // checked.
    return tick.median < 0.2 ? 0 : 1;
}
