#pragma once
// The fakes an agent popup needs in a unit test, wired together, plus a skin
// folder the test writes its skin file and pictures into. `State` is the
// popup family's fake state; its settings file lives in the same folder.

#include <string>

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include "agent/osd/fake_osd_host.h"
#include "common/skin/fake_popup_host.h"
#include "common/skin/skin_dialog.h"
#include "platform/layer/fake_layer.h"
#include "platform/screen/screen.h"
#include "platform/timer/manual_clock.h"
#include "tests/support/images/test_images.h"
#include "tests/support/process/temp_dir.h"

namespace brev::test {

template <class State>
struct OsdRig {
    ManualClock clock;
    FakePopupHost host;
    FakeLayerFactory layers;
    // 1024 × 768 with a 40 pixel panel along the bottom.
    FakeScreen screen = FakeScreen::WithPanel(1024, 768, 0, 40);
    SkinContext context{clock, host, layers, screen};
    FakeOsdHost osd;
    State state;
    TempDir dir;

    OsdRig() {
        QDir().mkpath(QString::fromStdString(SkinsFolder()));
        osd.skin.SetFilePath(SkinFile().c_str());
        state.settings.SetFilePath(dir.file("Settings.ini").c_str());
    }

    [[nodiscard]] std::string SkinsFolder() const { return dir.file("Skins"); }
    [[nodiscard]] std::string SkinFile() const { return SkinsFolder() + "/Test.ini"; }

    // Replaces the skin file; the popups read it at their next reload or notice.
    void WriteSkin(const std::string& text) const { WriteFile(SkinFile(), text); }
    void WriteSettings(const std::string& text) const { WriteFile(dir.file("Settings.ini"), text); }

    // Writes `image` as a PNG under the skins folder; `name` is relative to
    // it and may hold subfolders separated by '/'.
    void Picture(const std::string& name, const QImage& image) const {
        const QString path = QString::fromStdString(SkinsFolder() + "/" + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        image.save(path, "PNG");
    }

    // Fires due timers one at a time until none is left or `limit` have fired.
    void RunTimers(int limit = 3000) {
        for (int i = 0; i < limit && clock.FireNext(); ++i) {
        }
    }
};

// Opaque pixels of the first row of a surface, counted from the left edge.
inline int OpaqueRun(const QImage& surface) {
    int n = 0;
    while (n < surface.width() && qAlpha(surface.pixel(n, 0)) == 255) ++n;
    return n;
}

}  // namespace brev::test
