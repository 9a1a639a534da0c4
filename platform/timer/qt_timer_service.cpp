#include "platform/timer/qt_timer_service.h"

#include <QElapsedTimer>
#include <QTimer>

#include <limits>
#include <optional>
#include <utility>

#include "platform/timer/timer_queue.h"

namespace brev {

// One single-shot QTimer, always aimed at the earliest due time of the
// queue: timers due together run in one pass of the event loop, which wakes
// once for them all.
struct QtTimerService::Impl {
    TimerQueue queue;
    QElapsedTimer clock;
    std::unique_ptr<QTimer> wake;
    std::optional<std::uint64_t> armedFor;

    [[nodiscard]] std::uint64_t NowMs() const { return static_cast<std::uint64_t>(clock.elapsed()); }

    void Aim() {
        const std::optional<std::uint64_t> next = queue.NextDue();
        if (!next) {
            if (wake) wake->stop();
            armedFor.reset();
            return;
        }
        if (wake && armedFor == next && wake->isActive()) return;
        if (!wake) {
            // Made on first use, so it belongs to the thread that runs the timers.
            wake = std::make_unique<QTimer>();
            wake->setSingleShot(true);
            wake->setTimerType(Qt::PreciseTimer);
            QObject::connect(wake.get(), &QTimer::timeout, wake.get(), [this] { Fire(); });
        }
        // Rounded up, so the wake never comes before the due time it is for.
        const qint64 nowNs = clock.nsecsElapsed();
        const qint64 dueNs = static_cast<qint64>(*next) * 1000000;
        const qint64 waitMs = dueNs > nowNs ? (dueNs - nowNs + 999999) / 1000000 : 0;
        wake->start(static_cast<int>(std::min<qint64>(waitMs, std::numeric_limits<int>::max())));
        armedFor = next;
    }

    void Fire() {
        armedFor.reset();
        // One moment for the whole pass: a timer fires at most once in it even
        // when its callbacks take longer than its period, so the loop still
        // paints and reads input between passes.
        const std::uint64_t now = NowMs();
        while (ITimerService::Callback fire = queue.TakeDue(now)) {
            // Aimed before each callback: one that runs a nested event loop
            // (a modal dialog) leaves the other timers running meanwhile.
            Aim();
            fire();
        }
        Aim();
    }
};

QtTimerService::QtTimerService() : m_impl(std::make_unique<Impl>()) { m_impl->clock.start(); }

QtTimerService::~QtTimerService() = default;

void QtTimerService::Start(TimerKey key, UINT intervalMs, Callback fire) {
    m_impl->queue.Start(key, intervalMs, std::move(fire), m_impl->NowMs());
    m_impl->Aim();
}

BOOL QtTimerService::Stop(TimerKey key) {
    const BOOL stopped = m_impl->queue.Stop(key);
    if (stopped) m_impl->Aim();
    return stopped;
}

void QtTimerService::StopAll(HWND hwnd) {
    m_impl->queue.StopAll(hwnd);
    m_impl->Aim();
}

std::uint64_t QtTimerService::NowMs() const { return m_impl->NowMs(); }

}  // namespace brev
