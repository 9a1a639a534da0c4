/*
 * Routes the layer's events through a ControlInput and keeps the program's shared hover flag up to
 * date from mouse messages.
 */
#include "common/volume_slider/hover_dialog.h"

#include "platform/window/input.h"

namespace brev {

BEGIN_MESSAGE_MAP(CHoverSkinDialog, CSkinDialog)
    ON_MESSAGE(WM_MOUSEMOVE, &CHoverSkinDialog::OnMouseMove)
    ON_MESSAGE(WM_MOUSEHOVER, &CHoverSkinDialog::OnMouseHover)
    ON_MESSAGE(WM_MOUSELEAVE, &CHoverSkinDialog::OnMouseLeave)
END_MESSAGE_MAP()

CHoverSkinDialog::CHoverSkinDialog(const SkinContext& context, bool& hover, CWnd* parent)
    : CSkinDialog(context, parent, SkinVariant::Slider()), m_hover(hover), m_input(*this) {}

void CHoverSkinDialog::TakeLayerInput() {
    ILayer* layer = Layer();
    if (!layer) return;
    // The handlers capture this, so the window must outlive the layer's use of them. With no
    // layer, nothing is connected.
    layer->SetMouseHandler([this](const LayerMouseEvent& e) { m_input.OnMouse(e); });
    layer->SetKeyHandler([this](const LayerKeyEvent& e) { m_input.OnKey(e); });
}

LRESULT CHoverSkinDialog::OnMouseMove(WPARAM, LPARAM) {
    // Each move renews the tracking request with a hover time of 1. The flag is set as soon as the
    // request succeeds, before any WM_MOUSEHOVER arrives.
    TRACKMOUSEEVENT track{TME_HOVER | TME_LEAVE, GetSafeHwnd(), 1};
    m_hover = TrackMouseEvent(&track) != FALSE;
    return 0;
}

LRESULT CHoverSkinDialog::OnMouseHover(WPARAM, LPARAM) {
    m_hover = true;
    return 0;
}

LRESULT CHoverSkinDialog::OnMouseLeave(WPARAM, LPARAM) {
    m_hover = false;
    return 0;
}

}  // namespace brev
