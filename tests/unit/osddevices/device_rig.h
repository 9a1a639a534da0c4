#pragma once
// The fakes the battery, CD/DVD and hardware popups need, wired together,
// plus a skin folder the test writes its skin file and pictures into.

#include <string>

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include "agent/osd/devices/fake_device_state.h"
#include "agent/osd/fake_osd_host.h"
#include "common/skin/fake_popup_host.h"
#include "common/skin/skin_dialog.h"
#include "platform/layer/fake_layer.h"
#include "platform/screen/screen.h"
#include "platform/timer/manual_clock.h"
#include "tests/support/images/test_images.h"
#include "tests/support/process/temp_dir.h"

namespace brev::test {

struct DeviceRig {
    ManualClock clock;
    FakePopupHost host;
    FakeLayerFactory layers;
    // 1024 × 768 with a 40 pixel panel along the bottom.
    FakeScreen screen = FakeScreen::WithPanel(1024, 768, 0, 40);
    SkinContext context{clock, host, layers, screen};
    FakeOsdHost osd;
    FakeDeviceState state;
    TempDir dir;

    DeviceRig() {
        QDir().mkpath(QString::fromStdString(SkinsFolder()));
        osd.skin.SetFilePath(SkinFile().c_str());
        state.settings.SetFilePath(dir.file("Settings.ini").c_str());
        state.profile.SetFilePath(dir.file("Brev.INI").c_str());
    }

    [[nodiscard]] std::string SkinsFolder() const { return dir.file("Skins"); }
    [[nodiscard]] std::string SkinFile() const { return SkinsFolder() + "/Test.ini"; }
    void WriteSkin(const std::string& text) const { WriteFile(SkinFile(), text); }
    void WriteSettings(const std::string& text) const { WriteFile(dir.file("Settings.ini"), text); }
    void WriteProfile(const std::string& text) const { WriteFile(dir.file("Brev.INI"), text); }

    void Picture(const std::string& name, const QImage& image) const {
        const QString path = QString::fromStdString(SkinsFolder() + "/" + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        image.save(path, "PNG");
    }

    // Fires due timers one at a time, up to `limit`.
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
