#include "common/brightness/brightness.h"

#include <algorithm>

namespace brev {

CBrightness::CBrightness(const BrightnessBackends& backends)
    : m_gammaService(backends.gamma), m_gamma(backends.gamma), m_backlight(backends.backlight), m_ddc(backends.ddc), m_session(backends.session) {}

BrightnessWay CBrightness::Choose(BrightnessMethod method) {
    // A connection of its own, closed at once: the ramp's own still opens
    // at the first brightness set, as it always did.
    const bool randrGamma =
        method == BrightnessMethod::Auto && m_session == DesktopSession::X11 && m_gammaService.Open() != nullptr;
    m_way = ChooseBrightnessWay(method, m_session, randrGamma);
    return m_way;
}

BOOL CBrightness::SetBrightness(int value) {
    if (m_way == BrightnessWay::Gamma) return m_gamma.SetBrightness(static_cast<WORD>(value));
    const int v = std::clamp(value, 0, kBrightnessScaleMax);
    // Both are asked, whatever the first answers: a laptop with a monitor
    // beside it dims both screens.
    const bool panel = m_backlight.SetBrightness(v);
    const bool monitors = m_ddc.SetBrightness(v);
    return panel || monitors ? TRUE : FALSE;
}

void CBrightness::Refresh() {
    m_readBackTaken = false;
    if (m_way == BrightnessWay::Gamma) return;
    m_backlight.Refresh();
    m_ddc.Refresh();
}

std::optional<int> CBrightness::TakeReadBack() {
    if (m_way == BrightnessWay::Gamma || m_readBackTaken) return std::nullopt;
    std::optional<int> level = m_backlight.ReadBack();
    if (!level) level = m_ddc.ReadBack();
    if (level) m_readBackTaken = true;
    return level;
}

std::string CBrightness::Describe() const {
    if (m_way == BrightnessWay::Gamma) return "the gamma ramps";
    std::string text = m_backlight.Describe();
    const std::string monitors = m_ddc.Describe();
    if (!monitors.empty()) text += (text.empty() ? "" : ", ") + monitors;
    return text;
}

}  // namespace brev
