#pragma once
// A popup with counters on every hook, on the shared rig of fakes.

#include <string>
#include <vector>

#include <QImage>

#include "common/skin/skin_dialog.h"
#include "tests/support/popup/skin_rig.h"

namespace brev::test {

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
