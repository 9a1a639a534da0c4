#pragma once
// CDisplayOffMeter: the power-action countdown, laid over the hardware
// background in power mode. Its strip advances from the first picture
// towards the last while the count runs; at the end the agent performs the
// chosen power action, unless Escape cancelled the count first.

#include <cstdint>

#include "agent/osd/devices/animation_dlg.h"

namespace brev {

inline constexpr UINT_PTR TIMER_COUNTDOWN = 1;
// The count grows by 5 a tick up to IDLE Timer × 400, so a second of IDLE
// Timer is 80 ticks; they come 12.5 ms apart on average (13 and 12 in
// turn), so IDLE Timer is the countdown's length in seconds of wall time.
inline constexpr int kCountdownStep = 5;
inline constexpr int kCountdownPerSecond = 400;
inline constexpr int kCountdownTicksPerSecond = kCountdownPerSecond / kCountdownStep;

class CDisplayOffMeter : public CAnimationDlg {
public:
    static constexpr UINT IDD = 141;

    CDisplayOffMeter(const SkinContext& context, IOsdHost& osd, IDeviceState& state, CWnd* owner);

    [[nodiscard]] int Elapsed() const { return m_nElapsed; }

    DECLARE_MESSAGE_MAP()

protected:
    LRESULT OnOsdReload(WPARAM, LPARAM);
    LRESULT OnOsdNotify(WPARAM, LPARAM);
    void OnTimer(UINT_PTR id);
    void OnHandleDestroying() override;

private:
    void CountdownTick();
    // Starts timer 1 for the next tick, due at its place on the 12.5 ms grid
    // that began at the last notice.
    void ScheduleTick();
    // The count is over, by its end or by Escape.
    void EndCount();

    int m_nElapsed = 0;
    std::uint64_t m_paceStartMs = 0;
    std::uint64_t m_nPacedTicks = 0;
};

}  // namespace brev
