// Power status from UPower over D-Bus, and from /sys/class/power_supply
// while UPower is away.
//
// Nothing here waits: UPower's properties are fetched with asynchronous
// calls, the answer is cached, and GetSystemPowerStatus reads the cache.
// UPower's PropertiesChanged signals (on the daemon for OnBattery, on the
// display device for the battery) start a zero-length timer that fetches
// everything again, so a burst of signals costs one fetch. When UPower
// leaves the bus the kernel's supply files stand in, followed through
// udev's power_supply change events, until it comes back.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QSocketNotifier>
#include <QTimer>
#include <QVariantMap>

#include <memory>

#include "platform/devices/udev_handles.h"
#include "platform/power/power_status.h"
#include "platform/power/power_values.h"
#include "platform/window/wnd.h"

namespace brev {

namespace {

// The daemon object supplies OnBattery. The display device object supplies presence, percentage,
// state and time to empty, as Fetch reads them.
const QString kService = QStringLiteral("org.freedesktop.UPower");
const QString kDaemonPath = QStringLiteral("/org/freedesktop/UPower");
const QString kDisplayPath = QStringLiteral("/org/freedesktop/UPower/devices/DisplayDevice");
const QString kDaemonInterface = QStringLiteral("org.freedesktop.UPower");
const QString kDeviceInterface = QStringLiteral("org.freedesktop.UPower.Device");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
// The kernel folder passed to FromPowerSupplies whenever UPower is not the source.
constexpr char kSupplyRoot[] = "/sys/class/power_supply";

// Keeps one cached SYSTEM_POWER_STATUS that either UPower replies or the kernel supply files fill.
// m_upower decides whether udev events may overwrite it.
class SystemPowerStatus final : public IPowerStatus {
public:
    // The udev monitor is set up before the bus check, so supply changes are followed even without
    // a system bus. With no bus, the supply files give the status and no UPower watching is set
    // up.
    SystemPowerStatus() : m_bus(QDBusConnection::systemBus()) {
        WatchSupplies();
        if (!m_bus.isConnected()) {
            UseSupplies();
            return;
        }
        // Calling start() on a running single-shot timer restarts it, so every signal that arrives
        // before the event loop runs leads to the same single timeout.
        m_refetch.setSingleShot(true);
        m_refetch.setInterval(0);
        QObject::connect(&m_refetch, &QTimer::timeout, &m_refetch, [this] { Fetch(); });
        for (const QString& path : {kDaemonPath, kDisplayPath})
            m_bus.connect(kService, path, kProperties, QStringLiteral("PropertiesChanged"), &m_refetch, SLOT(start()));
        // Registration fetches anew. Unregistration falls back to the supply files.
        m_watcher = std::make_unique<QDBusServiceWatcher>(
            kService, m_bus, QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration);
        QObject::connect(m_watcher.get(), &QDBusServiceWatcher::serviceRegistered, m_watcher.get(),
                         [this] { Fetch(); });
        QObject::connect(m_watcher.get(), &QDBusServiceWatcher::serviceUnregistered, m_watcher.get(), [this] {
            m_upower = false;
            // Bumping the generation makes any reply still in flight from the departed service
            // drop itself, so it cannot set m_upower back to true.
            ++m_generation;
            UseSupplies();
        });
        // Also starts UPower where the bus can activate it.
        Fetch();
    }
    ~SystemPowerStatus() override = default;
    SystemPowerStatus(const SystemPowerStatus&) = delete;
    SystemPowerStatus& operator=(const SystemPowerStatus&) = delete;

    // Never blocks: it copies the cache. A null pointer is ignored and still returns TRUE.
    BOOL GetSystemPowerStatus(SYSTEM_POWER_STATUS* status) override {
        if (status) *status = m_status;
        return TRUE;
    }
    // Set posts WM_POWERBROADCAST to this window on each change; a null handle stops the posts.
    void Watch(HWND hwnd) override { m_hwnd = hwnd; }

private:
    // Properties.GetAll for one interface; this returns the pending call at once, without waiting.
    QDBusPendingCall GetAll(const QString& path, const QString& interface) {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, path, kProperties, QStringLiteral("GetAll"));
        call << interface;
        return m_bus.asyncCall(call);
    }

    // The daemon's properties, then the display device's; an answer to an
    // older fetch is dropped.
    void Fetch() {
        // Each fetch takes a new number, and both replies compare it. For example, if fetch A gets
        // 1 and fetch B gets 2, A's reply arriving afterwards sees 1 != 2 and is dropped.
        const int generation = ++m_generation;
        auto* daemon = new QDBusPendingCallWatcher(GetAll(kDaemonPath, kDaemonInterface));
        QObject::connect(daemon, &QDBusPendingCallWatcher::finished, daemon, [this, generation](QDBusPendingCallWatcher* w) {
            // deleteLater, because the watcher is the object emitting this signal.
            w->deleteLater();
            if (generation != m_generation) return;
            const QDBusPendingReply<QVariantMap> reply = *w;
            if (reply.isError()) {
                // No UPower (or one that does not answer): the kernel's files.
                m_upower = false;
                UseSupplies();
                return;
            }
            // OnBattery is captured by value, since this reply is gone by the time the display
            // device answers.
            const bool onBattery = reply.value().value(QStringLiteral("OnBattery")).toBool();
            auto* display = new QDBusPendingCallWatcher(GetAll(kDisplayPath, kDeviceInterface));
            QObject::connect(display, &QDBusPendingCallWatcher::finished, display,
                             [this, generation, onBattery](QDBusPendingCallWatcher* d) {
                                 d->deleteLater();
                                 // A newer fetch can start between the daemon's reply and the
                                 // display device's, so the check is repeated.
                                 if (generation != m_generation) return;
                                 const QDBusPendingReply<QVariantMap> props = *d;
                                 power::UPowerValues v;
                                 v.onBattery = onBattery;
                                 // When the display device fails, a status is still set from
                                 // OnBattery alone, with the battery fields left at their
                                 // defaults.
                                 if (!props.isError()) {
                                     const QVariantMap& p = props.value();
                                     v.isPresent = p.value(QStringLiteral("IsPresent")).toBool();
                                     v.percentage = p.value(QStringLiteral("Percentage")).toDouble();
                                     v.state = p.value(QStringLiteral("State")).toUInt();
                                     v.timeToEmpty = p.value(QStringLiteral("TimeToEmpty")).toLongLong();
                                 }
                                 // Once set, m_upower makes udev events leave UPower's status
                                 // alone.
                                 m_upower = true;
                                 Set(power::FromUPower(v));
                             });
        });
    }

    // Reads the kernel files synchronously.
    void UseSupplies() { Set(power::FromPowerSupplies(kSupplyRoot)); }

    // The members are assigned only when every step succeeds. On any failure, supply changes
    // simply are not followed.
    void WatchSupplies() {
        udev::Udev u{udev_new()};
        if (!u) return;
        udev::Monitor monitor{udev_monitor_new_from_netlink(u.get(), "udev")};
        if (!monitor || udev_monitor_filter_add_match_subsystem_devtype(monitor.get(), "power_supply", nullptr) < 0 ||
            udev_monitor_enable_receiving(monitor.get()) < 0)
            return;
        m_udev = std::move(u);
        m_monitor = std::move(monitor);
        m_supplyEvents =
            std::make_unique<QSocketNotifier>(udev_monitor_get_fd(m_monitor.get()), QSocketNotifier::Read);
        QObject::connect(m_supplyEvents.get(), &QSocketNotifier::activated, m_supplyEvents.get(), [this] {
            // All queued device events are drained on one wake-up, and the files are read once for
            // the whole batch.
            bool any = false;
            while (udev::Device dev{udev_monitor_receive_device(m_monitor.get())}) any = true;
            if (any && !m_upower) UseSupplies();
        });
    }

    // The comparison comes first, so a refetch with equal values posts no message.
    void Set(const SYSTEM_POWER_STATUS& status) {
        if (status == m_status) return;
        m_status = status;
        if (m_hwnd) PostMessage(m_hwnd, WM_POWERBROADCAST, PBT_APMPOWERSTATUSCHANGE, 0);
    }

    QDBusConnection m_bus;
    QTimer m_refetch;
    std::unique_ptr<QDBusServiceWatcher> m_watcher;
    udev::Udev m_udev;
    udev::Monitor m_monitor;
    // Declared after m_monitor, so it is destroyed before the monitor whose descriptor it watches.
    std::unique_ptr<QSocketNotifier> m_supplyEvents;
    // True after the display device's reply was applied; false after a daemon error or
    // unregistration.
    bool m_upower = false;
    int m_generation = 0;
    SYSTEM_POWER_STATUS m_status;
    HWND m_hwnd = nullptr;
};

}  // namespace

std::unique_ptr<IPowerStatus> CreateSystemPowerStatus() { return std::make_unique<SystemPowerStatus>(); }

}  // namespace brev
