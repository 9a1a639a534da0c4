#include "platform/timer/qt_timer_service.h"

#include <QElapsedTimer>
#include <QTimer>

#include <map>
#include <utility>

namespace brev {

namespace {
using Key = std::pair<HWND, UINT_PTR>;
}

struct QtTimerService::Impl {
    std::map<Key, std::unique_ptr<QTimer>> timers;
    QElapsedTimer clock;
};

QtTimerService::QtTimerService() : m_impl(std::make_unique<Impl>()) { m_impl->clock.start(); }

QtTimerService::~QtTimerService() = default;

void QtTimerService::Start(TimerKey key, UINT intervalMs, Callback fire) {
    auto& slot = m_impl->timers[{key.hwnd, key.id}];
    // A fresh QTimer rather than restarting the old one: the old callback may
    // be the one running right now, and it must not be destroyed under itself.
    if (slot) {
        slot->stop();
        slot.release()->deleteLater();
    }
    slot = std::make_unique<QTimer>();
    slot->setTimerType(Qt::PreciseTimer);
    slot->setInterval(static_cast<int>(intervalMs));
    QObject::connect(slot.get(), &QTimer::timeout, slot.get(), std::move(fire));
    slot->start();
}

BOOL QtTimerService::Stop(TimerKey key) {
    auto it = m_impl->timers.find({key.hwnd, key.id});
    if (it == m_impl->timers.end()) return FALSE;
    it->second->stop();
    it->second.release()->deleteLater();
    m_impl->timers.erase(it);
    return TRUE;
}

void QtTimerService::StopAll(HWND hwnd) {
    auto it = m_impl->timers.lower_bound({hwnd, 0});
    while (it != m_impl->timers.end() && it->first.first == hwnd) {
        it->second->stop();
        it->second.release()->deleteLater();
        it = m_impl->timers.erase(it);
    }
}

std::uint64_t QtTimerService::NowMs() const { return static_cast<std::uint64_t>(m_impl->clock.elapsed()); }

}  // namespace brev
