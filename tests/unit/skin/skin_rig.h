#pragma once
// The fakes a popup needs in a unit test, wired together, plus small image
// fixtures written to a temporary folder.

#include <string>
#include <vector>

#include <QImage>

#include "common/skin/fake_popup_host.h"
#include "common/skin/skin_dialog.h"
#include "platform/layer/fake_layer.h"
#include "platform/screen/screen.h"
#include "platform/timer/manual_clock.h"
#include "tests/support/process/temp_dir.h"

namespace brev::test {

struct SkinRig {
    ManualClock clock;
    FakePopupHost host;
    FakeLayerFactory layers;
    FakeScreen screen = FakeScreen::WithPanel(1024, 768, 0, 40);
    SkinContext context{clock, host, layers, screen};
    TempDir dir;

    // The newest layer's record; a test asks only after a window exists.
    FakeLayerRecord& Layer() const { return *layers.created.back(); }

    // Writes `image` as a PNG file and returns its path.
    std::string WriteImage(const std::string& name, const QImage& image) const {
        const std::string path = dir.file(name);
        image.save(QString::fromStdString(path), "PNG");
        return path;
    }
};

// A popup with counters on every hook; the window is created at once.
class TestPopup : public CSkinDialog {
public:
    explicit TestPopup(const SkinContext& context, SkinVariant variant = SkinVariant::Agent(), CWnd* parent = nullptr)
        : CSkinDialog(context, parent, variant) {}

    int doorActions = 0;
    int doorTicks = 0;
    int fadeOutEnds = 0;
    int keepStaying = 0;  // stays to start over before fading out

    using CSkinDialog::m_nStayTicks;

protected:
    void OnDoorAction() override { ++doorActions; }
    void OnDoorCloseTick() override { ++doorTicks; }
    BOOL KeepStaying() override {
        if (keepStaying <= 0) return FALSE;
        --keepStaying;
        return TRUE;
    }
    void OnFadeOutEnded() override { ++fadeOutEnds; }
};

// A solid image of one colour (ARGB, unpremultiplied).
inline QImage Solid(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// A vertical strip of `frames` frames, each `frameHeight` high, frame i
// filled with grey level 10 * (i + 1), opaque.
inline QImage Strip(int width, int frameHeight, int frames) {
    QImage image(width, frameHeight * frames, QImage::Format_ARGB32);
    for (int i = 0; i < frames; ++i) {
        const int v = 10 * (i + 1) % 256;
        for (int y = 0; y < frameHeight; ++y)
            for (int x = 0; x < width; ++x) image.setPixel(x, i * frameHeight + y, qRgba(v, v, v, 255));
    }
    return image;
}

}  // namespace brev::test
