#pragma once
// The three layer windows above the meters' main window: the left and right
// channel meters and the glass over both. They are skinned popups of the
// meters' kind that let the mouse through to the main window below them.
// A channel meter remembers which frame it shows, so a level that would
// show the same picture again pushes nothing.

#include "common/skin/skin_dialog.h"

namespace brev::meters {

class CMeterLayerDlg : public CSkinDialog {
public:
    CMeterLayerDlg(const SkinContext& context, CWnd* parent);

    // Draws the frame (Frames) or bar width (Meter) for `level`, unless it
    // is already on screen.
    void ShowLevel(int level);
    // The picture changed wholesale (a load): the next level draws anyway.
    void ForgetShownFrame() { m_shownOffset = -1; }
    [[nodiscard]] int ShownOffset() const { return m_shownOffset; }

    // The window's size as the skin sets it: one frame of a strip, or the
    // whole picture.
    int m_nLayerWidth = 0;
    int m_nLayerHeight = 0;
    // From the main window's top-left corner, as the skin's section says.
    POINT m_offset;

private:
    int m_shownOffset = -1;
};

class CLeftMeterDlg final : public CMeterLayerDlg {
public:
    using CMeterLayerDlg::CMeterLayerDlg;
};

class CRightMeterDlg final : public CMeterLayerDlg {
public:
    using CMeterLayerDlg::CMeterLayerDlg;
};

class CGlassDlg final : public CMeterLayerDlg {
public:
    using CMeterLayerDlg::CMeterLayerDlg;
};

}  // namespace brev::meters
