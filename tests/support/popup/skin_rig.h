#pragma once
// The fakes a popup needs in a unit test, wired together, plus a temporary
// folder for the pictures and files it reads.

#include <string>

#include <QImage>

#include "common/skin/fake_popup_host.h"
#include "common/skin/skin_dialog.h"
#include "platform/layer/fake_layer.h"
#include "platform/screen/screen.h"
#include "platform/timer/manual_clock.h"
#include "tests/support/images/test_images.h"
#include "tests/support/process/temp_dir.h"

namespace brev::test {

struct SkinRig {
    ManualClock clock;
    FakePopupHost host;
    FakeLayerFactory layers;
    // 1024 × 768 with a 40 pixel panel along the bottom.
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

}  // namespace brev::test
