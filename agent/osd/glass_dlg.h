#pragma once
// CGlassDlg: the picture a skin may lay over a meter or animation popup. It
// belongs to that popup (its owner), sits at the skin's offset from the
// anchor rectangle and fades with its owner, which forwards its notices.

#include "agent/osd/osd_host.h"
#include "common/skin/skin_dialog.h"

namespace brev {

class CGlassDlg : public CSkinDialog {
public:
    CGlassDlg(const SkinContext& context, IOsdHost& osd, CWnd* owner);

    BOOL OnInitDialog() override;

    // The owner's part, at the end of its own reload: create and show the
    // glass window when the skin names a glass image, reload it when it
    // exists, destroy it when the skin names none.
    void FollowSkin();
    // The owner's notice: show the glass with it, if the window exists.
    void Notify();

    DECLARE_MESSAGE_MAP()

private:
    LRESULT OnOsdReload(WPARAM, LPARAM);
    LRESULT OnOsdNotify(WPARAM, LPARAM);

    IOsdHost& m_osd;
};

}  // namespace brev
