#include "meters/meter_layers.h"

namespace brev::meters {

namespace {

SkinVariant LayerVariant() {
    // Clicks pass through to the main window, which carries the menu and
    // the drag.
    SkinVariant v = SkinVariant::Meters();
    v.input = LayerInput::ClickThrough;
    return v;
}

}  // namespace

CMeterLayerDlg::CMeterLayerDlg(const SkinContext& context, CWnd* parent)
    : CSkinDialog(context, parent, LayerVariant()) {}

void CMeterLayerDlg::ShowLevel(int level) {
    const int offset = FrameOffset(level);
    if (offset == m_shownOffset) return;
    RenderFrame(offset);
    m_shownOffset = offset;
}

}  // namespace brev::meters
