#include "agent/osd/devices/display_off_meter.h"

#include <algorithm>

#include "common/ini/ini.h"
#include "common/settings/settings.h"
#include "common/skin/skin_keys.h"

namespace brev {

BEGIN_MESSAGE_MAP(CDisplayOffMeter, CSkinDialog)
    ON_MESSAGE(WM_OSD_RELOAD, &CDisplayOffMeter::OnOsdReload)
    ON_MESSAGE(WM_OSD_NOTIFY, &CDisplayOffMeter::OnOsdNotify)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CDisplayOffMeter::CDisplayOffMeter(const SkinContext& context, IOsdHost& osd, IDeviceState& state, CWnd* owner)
    : CAnimationDlg(context, osd, state, owner) {}

LRESULT CDisplayOffMeter::OnOsdReload(WPARAM, LPARAM) {
    LoadAnimation(skin::kPowerState);
    return 0;
}

LRESULT CDisplayOffMeter::OnOsdNotify(WPARAM, LPARAM) {
    m_state.SetCountdown(false);
    Show(false);
    // A notice during a count goes on with the count, on a fresh grid.
    m_paceStartMs = Timers().NowMs();
    m_nPacedTicks = 0;
    ScheduleTick();
    return 0;
}

void CDisplayOffMeter::ScheduleTick() {
    // Tick n is due n × 12.5 ms after the grid's start, rounded: a timer of
    // whole milliseconds, re-aimed at every tick, so no lateness adds up.
    const std::uint64_t due = m_paceStartMs + ((m_nPacedTicks + 1) * 25 + 1) / 2;
    const std::uint64_t now = Timers().NowMs();
    SetTimer(TIMER_COUNTDOWN, due > now ? static_cast<UINT>(due - now) : 1);
}

void CDisplayOffMeter::OnTimer(UINT_PTR id) {
    if (id == TIMER_COUNTDOWN) CountdownTick();
    CSkinDialog::OnTimer(id);
}

void CDisplayOffMeter::CountdownTick() {
    m_glass.Notify();
    m_state.SetCountdown(false);
    Show(false);
    // Read at every tick, as the settings page may change it meanwhile. A
    // length below one second would be an action nobody can cancel: such a
    // countdown lasts one second.
    const int seconds = std::max(1, m_state.Settings().ReadInt(settings::kSectionSettings, settings::kIdleTimer,
                                                                  settings::agent_default::kIdleTimer));
    const int total = seconds * kCountdownPerSecond;
    RenderFrame(FrameOffset(m_nElapsed * 100 / (total - 1)));
    m_nElapsed += kCountdownStep;
    if (m_state.CountdownCancel()) {
        EndCount();
        m_state.SetCountdownCancel(false);
        return;
    }
    if (m_nElapsed >= total) {
        EndCount();
        m_state.RunPowerAction();
        return;
    }
    ++m_nPacedTicks;
    ScheduleTick();
}

void CDisplayOffMeter::EndCount() {
    m_nElapsed = 0;
    KillTimer(TIMER_COUNTDOWN);
    m_state.SetCountdown(true);
    Show(false);
}

void CDisplayOffMeter::OnHandleDestroying() {
    // A count cut off by a reload without the countdown ends here, or the
    // hardware background would wait for it forever.
    KillTimer(TIMER_COUNTDOWN);
    m_nElapsed = 0;
    m_state.SetCountdown(true);
    CAnimationDlg::OnHandleDestroying();
}

}  // namespace brev
