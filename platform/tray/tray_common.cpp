#include "platform/tray/tray_clicks.h"
#include "platform/tray/tray_icon.h"

namespace brev {

std::string CutTrayTip(std::string_view tip) {
    if (tip.size() <= kTrayTipMax) return std::string(tip);
    std::size_t end = kTrayTipMax;
    // Back up over continuation bytes so the cut falls between characters.
    while (end > 0 && (static_cast<unsigned char>(tip[end]) & 0xC0) == 0x80) --end;
    return std::string(tip.substr(0, end));
}

std::vector<UINT> TrayClickSequence::MessagesFor(TrayActivation activation) {
    switch (activation) {
    case TrayActivation::Click:
        m_clickPending = true;
        return {WM_LBUTTONDOWN};
    case TrayActivation::DoubleClick: {
        const bool hadClick = m_clickPending;
        m_clickPending = false;
        if (hadClick) return {WM_LBUTTONDBLCLK};
        return {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK};
    }
    case TrayActivation::Context:
        m_clickPending = false;
        return {WM_RBUTTONUP};
    case TrayActivation::Other:
        break;
    }
    return {};
}

}  // namespace brev
