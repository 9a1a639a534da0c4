#pragma once
// A bitmap slider in a parent window on the manual clock, with its bitmaps
// written as Windows bitmap files into a temporary folder. The parent keeps
// the slider's notices and counts its paints, and draws the picture the
// user would see: magenta where nothing is drawn.

#include <string>
#include <utility>
#include <vector>

#include <QImage>
#include <QPainter>

#include "common/slider/bitmap_slider.h"
#include "common/slider/control_input.h"
#include "platform/timer/manual_clock.h"
#include "platform/window/input.h"
#include "tests/support/process/temp_dir.h"

namespace brev::test {

inline constexpr QRgb kMagenta = 0xFFFF00FFu;
inline constexpr QRgb kNormalColour = 0xFF2040A0u;   // channel beyond the thumb
inline constexpr QRgb kActiveColour = 0xFF30C060u;   // channel before the thumb
inline constexpr QRgb kThumbColour = 0xFFE0E0E0u;
inline constexpr QRgb kThumbDownColour = 0xFFFFC000u;
inline constexpr int kSliderId = 1005;

// Writes a picture as a Windows bitmap file; returns its path.
inline std::string WriteBitmap(const TempDir& dir, const std::string& name, const QImage& image) {
    const std::string path = dir.file(name);
    image.convertToFormat(QImage::Format_RGB32).save(QString::fromStdString(path), "BMP");
    return path;
}

// A solid picture whose four corner pixels are magenta.
inline QImage WithMagentaCorners(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    for (const auto& [x, y] : {std::pair{0, 0}, {width - 1, 0}, {0, height - 1}, {width - 1, height - 1}})
        image.setPixel(x, y, kMagenta);
    return image;
}

class SliderParent final : public CWnd {
public:
    explicit SliderParent(ITimerService& timers) : CWnd(timers) { CreateWindowHandle("#32770"); }
    ~SliderParent() override { DestroyWindow(); }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PAINT) {
            ValidateWindow(GetSafeHwnd());
            ++paints;
        } else if (message == WM_SLIDER_POSITION_CHANGING || message == WM_SLIDER_POSITION_CHANGED) {
            notices.push_back({GetSafeHwnd(), message, wParam, lParam});
        }
        return 0;
    }
    // Runs what has been posted, then hands over the notices that arrived.
    std::vector<MSG> Take() {
        PumpPostedMessages();
        return std::exchange(notices, {});
    }

    std::vector<MSG> notices;
    int paints = 0;
};

struct SliderRig {
    ManualClock clock;
    TempDir dir;
    SliderParent parent{clock};
    CBitmapSlider slider{clock};
    ControlInput input{parent};
    bool hover = false;

    // A horizontal slider 200 × 40 at (10, 5) of its parent, a thumb 20 × 40,
    // margins 20 on every side, range 0..100.
    SliderRig() {
        slider.Create(parent, kSliderId, {10, 5, 60, 25});
        input.AddControl(slider, [this] { return slider.GetRect(); });
        slider.SetHoverFlag(&hover);
    }
    ~SliderRig() {
        ReleaseCapture();
        SetFocus(nullptr);
    }

    void LoadBitmaps(int width, int height, int thumbWidth, int thumbHeight) {
        const std::string normal = WriteBitmap(dir, "normal.bmp", Solid(width, height, kNormalColour));
        const std::string active = WriteBitmap(dir, "active.bmp", Solid(width, height, kActiveColour));
        slider.SetChannelBitmaps(normal, active);
        const std::string thumb = WriteBitmap(dir, "thumb.bmp", WithMagentaCorners(thumbWidth, thumbHeight, kThumbColour));
        const std::string down =
            WriteBitmap(dir, "thumb_down.bmp", WithMagentaCorners(thumbWidth, thumbHeight, kThumbDownColour));
        slider.SetThumbBitmaps(thumb, down, TRUE, RGB(0xFF, 0x00, 0xFF));
    }
    void Horizontal() {
        LoadBitmaps(200, 40, 20, 40);
        slider.SetRange(0, 100);
        slider.SetMargins(20, 0, 20, 0);
        parent.Take();
    }
    void Vertical() {
        LoadBitmaps(40, 200, 40, 20);
        slider.SetVertical(TRUE);
        slider.SetRange(0, 100);
        slider.SetMargins(0, 20, 0, 20);
        parent.Take();
    }

    static QImage Solid(int width, int height, QRgb colour) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }

    // The parent's picture: magenta, with the control painted at its place.
    [[nodiscard]] QImage Picture() const {
        QImage picture(240, 240, QImage::Format_ARGB32_Premultiplied);
        picture.fill(kMagenta);
        QPainter p(&picture);
        slider.Paint(p);
        p.end();
        return picture;
    }
    // A pixel of the control, in its own coordinates.
    [[nodiscard]] QRgb At(int x, int y) const { return Picture().pixel(10 + x, 5 + y); }

    // Mouse events in the parent's layer, given in the control's pixels.
    void Mouse(LayerMouseEvent::Kind kind, int x, int y, int button = 0) {
        input.OnMouse({kind, x + 10, y + 5, button, 0, 0, 0});
    }
    void Press(int x, int y) { Mouse(LayerMouseEvent::Press, x, y, 1); }
    void MoveTo(int x, int y) { Mouse(LayerMouseEvent::Move, x, y); }
    void Release(int x, int y) { Mouse(LayerMouseEvent::Release, x, y, 1); }
    void Key(UINT vk) { input.OnKey({vk}); }
};

}  // namespace brev::test

namespace brev {
// Found by argument lookup, so it lives beside MSG.
inline bool operator==(const MSG& a, const MSG& b) {
    return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam;
}
}  // namespace brev
