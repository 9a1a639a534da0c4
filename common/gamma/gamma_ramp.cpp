/*
 * Builds brightness ramps and passes them to a display device that is opened on demand. Every get
 * and set first calls IsGammaAvailable, which opens a device from the service only while none is
 * held, so an open that failed is tried again on the next call.
 */
#include "common/gamma/gamma_ramp.h"

namespace brev {

GammaRamp BrightnessRamp(WORD brightness) {
    GammaRamp ramp;
    const std::uint32_t factor = static_cast<std::uint32_t>(brightness) + 128;
    for (std::uint32_t i = 0; i < kGammaRampEntries; ++i) {
        const std::uint32_t v = i * factor;
        const auto entry = static_cast<WORD>(v <= 65535 ? v : 65535);
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = entry;
    }
    return ramp;
}

CGammaRamp::CGammaRamp(IGammaService& service) : m_service(service) {}

CGammaRamp::~CGammaRamp() = default;

BOOL CGammaRamp::LoadGammaFunctions() {
    // The old connection is released before the new one is opened, so two are never held at once.
    m_device.reset();
    m_device = m_service.Open();
    return m_device ? TRUE : FALSE;
}

BOOL CGammaRamp::IsGammaAvailable() {
    if (!m_device) LoadGammaFunctions();
    return m_device ? TRUE : FALSE;
}

BOOL CGammaRamp::GetRamp(GammaRamp& ramp) {
    if (!IsGammaAvailable()) return FALSE;
    return m_device->GetRamp(ramp);
}

BOOL CGammaRamp::SetRamp(const GammaRamp& ramp) {
    if (!IsGammaAvailable()) return FALSE;
    return m_device->SetRamp(ramp);
}

BOOL CGammaRamp::SetBrightness(WORD brightness) { return SetRamp(BrightnessRamp(brightness)); }

}  // namespace brev
