// Power actions through systemd-logind over D-Bus. Every call is
// asynchronous: the user-interface thread never waits for the login
// manager, and an error answer (polkit said no, an inhibitor holds, no
// logind on the bus) is only written to standard error. Nothing of ours runs
// with privileges: logind decides.

#include <unistd.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include <cstdio>
#include <functional>
#include <memory>

#include "platform/power/display_blanking.h"
#include "platform/power/power_actions.h"
#include "platform/power/logind_bus.h"

namespace brev {

namespace {

using logind::kManager;
using logind::kManagerPath;
using logind::kService;
using logind::kSession;
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// Maps each action to a logind Manager method name. The returned literals last for the whole
// program, which Then relies on because it keeps the pointer until the answer arrives.
const char* MethodOf(SystemPowerAction action) {
    switch (action) {
        case SystemPowerAction::PowerOff: return "PowerOff";
        case SystemPowerAction::Reboot: return "Reboot";
        case SystemPowerAction::Suspend: return "Suspend";
        case SystemPowerAction::Hibernate: return "Hibernate";
        case SystemPowerAction::LogOff: return "TerminateSession";
    }
    return "";
}

void Refused(const char* what, const QDBusError& error) {
    std::fprintf(stderr, "Brev: %s refused: %s: %s\n", what, qPrintable(error.name()), qPrintable(error.message()));
}

// Keeps one connection for the object's life; each request is sent without waiting, and its answer
// is handled by a watcher that deletes itself.
class LogindPowerActions final : public IPowerActions {
public:
    LogindPowerActions(QDBusConnection bus, bool forbidden)
        : m_bus(std::move(bus)), m_forbidden(forbidden), m_display(CreateX11DisplayBlanking()) {}

    BOOL Request(SystemPowerAction action) override {
        // Checked before the connection, because a forbidden bus is also unconnected; this way a
        // test run gets its own message.
        if (m_forbidden) {
            std::fprintf(stderr, "Brev: %s not sent: a test run without a private system bus\n", MethodOf(action));
            return FALSE;
        }
        if (!m_bus.isConnected()) {
            std::fprintf(stderr, "Brev: %s not sent: the system bus cannot be reached\n", MethodOf(action));
            return FALSE;
        }
        // The session id has to be found in two round trips first, so TRUE here only means the
        // chain was started.
        if (action == SystemPowerAction::LogOff) {
            TerminateOwnSession();
            return TRUE;
        }
        // Not interactive: a question from polkit would have nobody to
        // answer it once the countdown has ended.
        QDBusMessage call = ManagerCall(QString::fromLatin1(MethodOf(action)));
        call << false;
        const char* what = MethodOf(action);
        // The follow-up ignores a successful answer; only refusals are written out, by Then.
        Then(m_bus.asyncCall(call), what, [](const QDBusMessage&) {});
        return TRUE;
    }

    // Without an X display nothing is blanked and no other way is tried.
    void MonitorOff() override {
        if (m_display) BlankMonitors(*m_display);
        else std::fprintf(stderr, "Brev: no X display to turn off\n");
    }

private:
    static QDBusMessage ManagerCall(const QString& method) {
        return QDBusMessage::createMethodCall(kService, kManagerPath, kManager, method);
    }

    // Runs `next` with a successful answer; writes an error answer out.
    static void Then(const QDBusPendingCall& pending, const char* what,
                     std::function<void(const QDBusMessage&)> next) {
        // The watcher is the context object of its own connection and deletes itself after it
        // reports, so no caller has to own it.
        auto* watcher = new QDBusPendingCallWatcher(pending);
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                         [what, next = std::move(next)](QDBusPendingCallWatcher* w) {
                             // deleteLater is used because this slot runs inside the watcher's own
                             // signal; the reply can still be read below.
                             w->deleteLater();
                             const QDBusMessage reply = w->reply();
                             if (reply.type() == QDBusMessage::ErrorMessage) {
                                 Refused(what, QDBusError(reply));
                                 return;
                             }
                             // A chained step runs only after a successful answer, so one refusal
                             // ends TerminateOwnSession's chain.
                             next(reply);
                         });
    }

    // The session this process belongs to, by its id, then its end.
    void TerminateOwnSession() {
        QDBusMessage bySession = ManagerCall(QStringLiteral("GetSessionByPID"));
        bySession << static_cast<quint32>(::getpid());
        // The lambdas hold their own copy of the connection handle instead of this, so later steps
        // use no member of the object.
        QDBusConnection bus = m_bus;
        Then(m_bus.asyncCall(bySession), "GetSessionByPID", [bus](const QDBusMessage& reply) {
            const QDBusObjectPath path = reply.arguments().value(0).value<QDBusObjectPath>();
            QDBusMessage get = QDBusMessage::createMethodCall(kService, path.path(), kProperties, QStringLiteral("Get"));
            get << kSession << QStringLiteral("Id");
            Then(bus.asyncCall(get), "the session's Id", [bus](const QDBusMessage& idReply) {
                // Get answers with a variant that wraps the value, so it is unwrapped twice before
                // toString.
                const QString id = idReply.arguments().value(0).value<QDBusVariant>().variant().toString();
                QDBusMessage terminate = ManagerCall(QStringLiteral("TerminateSession"));
                terminate << id;
                Then(bus.asyncCall(terminate), "TerminateSession", [](const QDBusMessage&) {});
            });
        });
    }

    QDBusConnection m_bus;
    bool m_forbidden;
    std::unique_ptr<IDisplayBlanking> m_display;
};

}  // namespace

// A forbidden test run still gets an object; each of its Request calls then answers FALSE, while
// MonitorOff still works.
std::unique_ptr<IPowerActions> CreateSystemPowerActions(const std::string& busAddress) {
    logind::Bus bus = logind::ConnectBus(busAddress, QStringLiteral("brev-power-"));
    return std::make_unique<LogindPowerActions>(std::move(bus.connection), bus.forbidden);
}

}  // namespace brev
