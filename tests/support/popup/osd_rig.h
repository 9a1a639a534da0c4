#pragma once
// An agent popup's fakes in a unit test: the popup rig, the agent's host and
// the popup family's fake `State`, plus a skin folder the test writes its
// skin file and pictures into. The state's settings file lives beside it.

#include <string>

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include "agent/osd/fake_osd_host.h"
#include "tests/support/images/test_images.h"
#include "tests/support/popup/skin_rig.h"

namespace brev::test {

template <class State>
struct OsdRig : SkinRig {
    FakeOsdHost osd;
    State state;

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
