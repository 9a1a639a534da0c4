#include "platform/tray/tray_clicks.h"

#include <cstdint>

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
    case TrayActivation::Middle:
        m_clickPending = false;
        return {WM_MBUTTONUP};
    case TrayActivation::Other:
        break;
    }
    return {};
}

int TrayWheel::NotchesFor(int delta) {
    // A turn the other way drops what was left of the last one, so a wheel
    // nudged back and forth does not step on its own.
    if ((delta > 0 && m_rest < 0) || (delta < 0 && m_rest > 0)) m_rest = 0;
    const long long sum = static_cast<long long>(m_rest) + delta;
    const long long notches = sum / WHEEL_DELTA;
    m_rest = static_cast<int>(sum - notches * WHEEL_DELTA);
    return static_cast<int>(notches);
}

LPARAM TrayCallbackLParam(UINT mouse, int wheelDelta) {
    const auto high = static_cast<WORD>(static_cast<std::int16_t>(wheelDelta));
    return static_cast<LPARAM>(MAKEWPARAM(static_cast<WORD>(mouse), high));
}

int TrayWheelDelta(LPARAM lParam) {
    return static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(lParam)));
}

}  // namespace brev
