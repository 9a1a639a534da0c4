#pragma once
// The fakes a popup needs in a unit test, wired together, plus small image
// fixtures written to a temporary folder.

#include <string>
#include <vector>

#include <QImage>

#include "tests/support/images/test_images.h"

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

}  // namespace brev::test
