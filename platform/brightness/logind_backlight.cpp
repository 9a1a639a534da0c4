// The panel's backlight: found and read with libudev, set through
// systemd-logind, which writes the device's brightness file on behalf of
// the user of an active session: no privileges, no udev rule of ours.
//
// Nothing waits: the session is looked up with asynchronous calls at the
// first use, a level asked for before the answer is sent after it, and
// while one SetBrightness call is on its way only the newest level waits
// behind it, so a burst of presses ends at the last one without queueing
// every step.

#include <unistd.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QObject>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/brightness/backlight_choice.h"
#include "platform/brightness/brightness_backend.h"
#include "platform/brightness/brightness_scale.h"
#include "platform/devices/udev_handles.h"
#include "platform/power/logind_bus.h"

namespace brev {

namespace {

using logind::kManager;
using logind::kManagerPath;
using logind::kService;
using logind::kSession;
constexpr char kSubsystem[] = "backlight";

int Number(const char* text) {
    if (!text) return -1;
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (end == text || n < 0 || n > 0x7FFFFFFF) return -1;
    return static_cast<int>(n);
}

std::vector<BacklightDevice> ListBacklights(struct udev* u) {
    std::vector<BacklightDevice> found;
    const udev::Enumerate e(udev_enumerate_new(u));
    if (!e || udev_enumerate_add_match_subsystem(e.get(), kSubsystem) < 0 || udev_enumerate_scan_devices(e.get()) < 0)
        return found;
    for (udev_list_entry* entry = udev_enumerate_get_list_entry(e.get()); entry; entry = udev_list_entry_get_next(entry)) {
        const udev::Device d(udev_device_new_from_syspath(u, udev_list_entry_get_name(entry)));
        if (!d) continue;
        found.push_back({udev::Text(udev_device_get_sysname(d.get())), udev::Text(udev_device_get_sysattr_value(d.get(), "type")),
                         Number(udev_device_get_sysattr_value(d.get(), "max_brightness"))});
    }
    return found;
}

// The device's "brightness" file as it reads now: a new device object, as
// libudev keeps the values an object has read.
std::optional<int> ReadLevel(const std::string& name) {
    const udev::Udev u(udev_new());
    if (!u) return std::nullopt;
    const udev::Device d(udev_device_new_from_subsystem_sysname(u.get(), kSubsystem, name.c_str()));
    if (!d) return std::nullopt;
    const int level = Number(udev_device_get_sysattr_value(d.get(), "brightness"));
    if (level < 0) return std::nullopt;
    return level;
}

class LogindBacklight final : public IBrightnessBackend {
public:
    LogindBacklight(QDBusConnection bus, bool forbidden) : m_bus(std::move(bus)), m_forbidden(forbidden) {}

    bool SetBrightness(int value) override {
        Start();
        if (!m_device) return false;
        m_wanted = LevelForBrightness(value, m_device->maximum);
        SendWanted();
        return true;
    }

    std::optional<int> ReadBack() override {
        Start();
        if (!m_device || !m_read) return std::nullopt;
        return BrightnessForLevel(*m_read, m_device->maximum);
    }

    void Refresh() override {
        if (!m_started) {
            Start();
            return;
        }
        if (m_device) m_read = ReadLevel(m_device->name);
    }

    [[nodiscard]] std::string Describe() const override {
        return m_device ? "the backlight " + m_device->name : std::string();
    }

private:
    void Start() {
        if (m_started) return;
        m_started = true;
        const udev::Udev u(udev_new());
        if (u) m_device = ChooseBacklight(ListBacklights(u.get()));
        if (m_device) m_read = ReadLevel(m_device->name);
    }

    // Runs `done` with the answer, unless this object is gone by then: the
    // watchers are its children.
    void Then(const QDBusPendingCall& pending, std::function<void(const QDBusMessage&)> done) {
        auto* watcher = new QDBusPendingCallWatcher(pending, &m_calls);
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                         [done = std::move(done)](QDBusPendingCallWatcher* w) {
                             w->deleteLater();
                             done(w->reply());
                         });
    }

    void Say(const std::string& text) {
        if (m_said) return;
        m_said = true;
        std::fprintf(stderr, "Brev: the backlight %s is not set: %s\n", m_device->name.c_str(), text.c_str());
    }

    void SendWanted() {
        if (!m_wanted || m_inFlight || m_lost) return;
        if (m_forbidden) return Say("a test run without a private system bus");
        if (!m_bus.isConnected()) return Say("the system bus cannot be reached");
        if (m_sessionPath.isEmpty()) return FindSession();
        QDBusMessage call = QDBusMessage::createMethodCall(kService, m_sessionPath, kSession, QStringLiteral("SetBrightness"));
        call << QString::fromLatin1(kSubsystem) << QString::fromStdString(m_device->name) << static_cast<quint32>(*m_wanted);
        m_wanted.reset();
        m_inFlight = true;
        Then(m_bus.asyncCall(call), [this](const QDBusMessage& reply) {
            m_inFlight = false;
            if (reply.type() == QDBusMessage::ErrorMessage) {
                std::fprintf(stderr, "Brev: SetBrightness refused: %s: %s\n", qPrintable(reply.errorName()),
                             qPrintable(reply.errorMessage()));
            }
            SendWanted();
        });
    }

    // The session this process belongs to; a process the desktop started
    // outside any session (a systemd user service) takes the user's
    // graphical one, which logind calls "auto".
    void FindSession() {
        m_inFlight = true;
        QDBusMessage byPid = QDBusMessage::createMethodCall(kService, kManagerPath, kManager, QStringLiteral("GetSessionByPID"));
        byPid << static_cast<quint32>(::getpid());
        Then(m_bus.asyncCall(byPid), [this](const QDBusMessage& reply) {
            if (reply.type() != QDBusMessage::ErrorMessage) return Found(reply);
            QDBusMessage get = QDBusMessage::createMethodCall(kService, kManagerPath, kManager, QStringLiteral("GetSession"));
            get << QStringLiteral("auto");
            Then(m_bus.asyncCall(get), [this](const QDBusMessage& autoReply) {
                if (autoReply.type() == QDBusMessage::ErrorMessage) {
                    m_inFlight = false;
                    m_lost = true;
                    Say("no login session: " + autoReply.errorMessage().toStdString());
                    return;
                }
                Found(autoReply);
            });
        });
    }

    void Found(const QDBusMessage& reply) {
        m_inFlight = false;
        m_sessionPath = reply.arguments().value(0).value<QDBusObjectPath>().path();
        if (m_sessionPath.isEmpty()) {
            m_lost = true;
            return Say("logind named no session");
        }
        SendWanted();
    }

    QDBusConnection m_bus;
    bool m_forbidden;
    bool m_started = false;
    std::optional<BacklightDevice> m_device;
    std::optional<int> m_read;    // the level read at the start or the last refresh
    std::optional<int> m_wanted;  // the level to send next
    bool m_inFlight = false;      // a call to logind awaits its answer
    bool m_lost = false;          // no session to send to
    bool m_said = false;
    QString m_sessionPath;
    QObject m_calls;  // the parent of the calls awaiting an answer
};

}  // namespace

std::unique_ptr<IBrightnessBackend> CreateLogindBacklight(const std::string& systemBus) {
    logind::Bus bus = logind::ConnectBus(systemBus, QStringLiteral("brev-backlight-"));
    return std::make_unique<LogindBacklight>(std::move(bus.connection), bus.forbidden);
}

}  // namespace brev
