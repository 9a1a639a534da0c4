// Global hotkeys through the desktop portal's GlobalShortcuts interface, the
// way a Wayland desktop (KDE Plasma, GNOME 48, Hyprland) lets a program have
// keys that work whatever window has focus.
//
// The portal binds a whole set of shortcuts at once, per session, and may ask
// its user about them, so registrations are gathered and the set is bound on
// the next turn of the event loop: the agent's reload (every key released,
// every key registered again) binds nothing when the set did not change, and
// a changed set replaces the session. Every call is asynchronous; the answers
// arrive as the Response signal of a request object, whose path is known
// before the call so the signal cannot be missed. A shortcut the portal says
// was activated is posted as WM_HOTKEY, exactly as an X key grab's press is.
// Whether the desktop honours the preferred triggers is its user's choice:
// RegisterHotKey cannot learn that another program holds a combination.

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QTimer>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/hotkey/hotkeys.h"
#include "platform/hotkey/portal_shortcuts.h"
#include "platform/hotkey/portal_signal_sink.h"
#include "platform/window/wnd.h"

namespace brev {

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kShortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString kSessionInterface = QStringLiteral("org.freedesktop.portal.Session");
// How long the start-up question "does the portal offer global shortcuts?"
// may take before the answer counts as no.
constexpr int kProbeTimeoutMs = 1500;

// One shortcut as BindShortcuts takes it: (id, {description, preferred_trigger}).
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};

QDBusArgument& operator<<(QDBusArgument& arg, const PortalShortcut& s) {
    arg.beginStructure();
    arg << s.id << s.properties;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, PortalShortcut& s) {
    arg.beginStructure();
    arg >> s.id >> s.properties;
    arg.endStructure();
    return arg;
}

}  // namespace
}  // namespace brev

Q_DECLARE_METATYPE(brev::PortalShortcut)

namespace brev {

namespace {

struct Registration {
    HWND hwnd = nullptr;
    UINT modifiers = 0;
    UINT vk = 0;
    std::string description;
    bool operator==(const Registration&) const = default;
};

class PortalHotKeys final : public IHotKeys {
public:
    explicit PortalHotKeys(QDBusConnection bus);
    ~PortalHotKeys() override;
    PortalHotKeys(const PortalHotKeys&) = delete;
    PortalHotKeys& operator=(const PortalHotKeys&) = delete;

    BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT vk) override;
    BOOL UnregisterHotKey(HWND hwnd, int id) override;
    void DescribeHotKey(int id, std::string_view text) override;

private:
    void ScheduleBind();
    void Bind();
    void CloseSession();
    // Calls `method` of the portal with a request token of its own; `then`
    // gets the results of the request's Response when it says success.
    void Request(const QString& method, QList<QVariant> args, QVariantMap options,
                 std::function<void(const QVariantMap&)> then);
    void OnSignal(const QDBusMessage& message);
    void SayOnce(const char* what, const QString& detail);

    QDBusConnection m_bus;
    std::unique_ptr<PortalSignalSink> m_sink;
    std::map<int, Registration> m_wanted;
    std::map<int, Registration> m_bound;
    std::map<int, std::string> m_descriptions;
    QString m_session;
    QString m_pendingRequest;
    std::function<void(const QVariantMap&)> m_pendingThen;
    bool m_bindScheduled = false;
    bool m_saidRefusal = false;
    unsigned m_tokens = 0;
};

PortalHotKeys::PortalHotKeys(QDBusConnection bus)
    : m_bus(std::move(bus)), m_sink(std::make_unique<PortalSignalSink>([this](const QDBusMessage& m) { OnSignal(m); })) {
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
    m_bus.connect(kPortalService, kPortalPath, kShortcutsInterface, QStringLiteral("Activated"), m_sink.get(),
                  SLOT(Received(QDBusMessage)));
    m_bus.connect(kPortalService, QString(), kRequestInterface, QStringLiteral("Response"), m_sink.get(),
                  SLOT(Received(QDBusMessage)));
}

PortalHotKeys::~PortalHotKeys() { CloseSession(); }

BOOL PortalHotKeys::RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT vk) {
    if (!hwnd || PortalTrigger(modifiers, vk).empty()) return FALSE;
    // One shortcut id per hotkey id: a second window registering the id
    // takes it over, as the desktop keeps one trigger per shortcut id.
    m_wanted[id] = Registration{hwnd, modifiers, vk, {}};
    ScheduleBind();
    return TRUE;
}

BOOL PortalHotKeys::UnregisterHotKey(HWND hwnd, int id) {
    const auto it = m_wanted.find(id);
    if (it == m_wanted.end() || it->second.hwnd != hwnd) return FALSE;
    m_wanted.erase(it);
    ScheduleBind();
    return TRUE;
}

void PortalHotKeys::DescribeHotKey(int id, std::string_view text) {
    m_descriptions[id] = std::string(text);
    ScheduleBind();
}

void PortalHotKeys::ScheduleBind() {
    if (m_bindScheduled) return;
    m_bindScheduled = true;
    QTimer::singleShot(0, m_sink.get(), [this] {
        m_bindScheduled = false;
        Bind();
    });
}

void PortalHotKeys::Bind() {
    std::map<int, Registration> wanted = m_wanted;
    for (auto& [id, r] : wanted) {
        const auto d = m_descriptions.find(id);
        r.description = d != m_descriptions.end() ? d->second : PortalShortcutId(id);
    }
    // A request still running binds the set it was given; the set wanted
    // now is bound after it.
    if (!m_pendingRequest.isEmpty() || wanted == m_bound) return;
    CloseSession();
    if (wanted.empty()) return;

    QVariantMap sessionOptions;
    sessionOptions[QStringLiteral("session_handle_token")] = QStringLiteral("brev%1").arg(++m_tokens);
    Request(QStringLiteral("CreateSession"), {}, sessionOptions, [this, wanted](const QVariantMap& results) {
        m_session = results.value(QStringLiteral("session_handle")).value<QDBusObjectPath>().path();
        if (m_session.isEmpty()) m_session = results.value(QStringLiteral("session_handle")).toString();
        if (m_session.isEmpty()) return SayOnce("gave no session", {});
        QList<PortalShortcut> shortcuts;
        for (const auto& [id, r] : wanted) {
            QVariantMap properties;
            properties[QStringLiteral("description")] = QString::fromStdString(r.description);
            properties[QStringLiteral("preferred_trigger")] = QString::fromStdString(PortalTrigger(r.modifiers, r.vk));
            shortcuts.push_back({QString::fromStdString(PortalShortcutId(id)), properties});
        }
        Request(QStringLiteral("BindShortcuts"),
                {QVariant::fromValue(QDBusObjectPath(m_session)), QVariant::fromValue(shortcuts), QString()}, {},
                [this, wanted](const QVariantMap&) {
                    m_bound = wanted;
                    ScheduleBind();  // the set may have changed meanwhile
                });
    });
}

void PortalHotKeys::CloseSession() {
    m_bound.clear();
    if (m_session.isEmpty()) return;
    m_bus.asyncCall(QDBusMessage::createMethodCall(kPortalService, m_session, kSessionInterface, QStringLiteral("Close")));
    m_session.clear();
}

void PortalHotKeys::Request(const QString& method, QList<QVariant> args, QVariantMap options,
                            std::function<void(const QVariantMap&)> then) {
    // The request's object path is the caller's unique name without its
    // colon, dots as underscores, and the token: known before the call.
    const QString token = QStringLiteral("brev%1").arg(++m_tokens);
    QString sender = m_bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    m_pendingRequest = kPortalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
    m_pendingThen = std::move(then);
    options[QStringLiteral("handle_token")] = token;
    args.push_back(options);

    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kShortcutsInterface, method);
    call.setArguments(args);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), m_sink.get());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, m_sink.get(), [this, method, expected = m_pendingRequest](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *w;
        // A Response that came before this reply has ended the request.
        if (m_pendingRequest != expected) return;
        if (reply.isError()) {
            m_pendingRequest.clear();
            SayOnce(method == QStringLiteral("CreateSession") ? "refused a session" : "refused the keys",
                    reply.error().message());
            return;
        }
        // A portal older than the request tokens names its own path.
        m_pendingRequest = reply.value().path();
    });
}

void PortalHotKeys::OnSignal(const QDBusMessage& message) {
    const QList<QVariant> args = message.arguments();
    if (message.interface() == kRequestInterface && message.member() == QStringLiteral("Response")) {
        if (message.path() != m_pendingRequest || args.size() != 2) return;
        m_pendingRequest.clear();
        auto then = std::move(m_pendingThen);
        const uint response = args[0].toUInt();
        if (response != 0) {
            // 1: the user said no; 2: the desktop ended the request.
            SayOnce("did not bind the keys", QStringLiteral("answer %1").arg(response));
            return;
        }
        const QVariantMap results = qdbus_cast<QVariantMap>(args[1]);
        if (then) then(results);
        return;
    }
    if (message.interface() != kShortcutsInterface || message.member() != QStringLiteral("Activated")) return;
    if (args.size() < 2 || m_session.isEmpty()) return;
    if (args[0].value<QDBusObjectPath>().path() != m_session) return;
    const auto id = HotKeyIdFromPortalShortcut(args[1].toString().toStdString());
    if (!id) return;
    const auto it = m_bound.find(*id);
    if (it == m_bound.end()) return;
    const Registration& r = it->second;
    PostMessage(r.hwnd, WM_HOTKEY, static_cast<WPARAM>(static_cast<UINT>(*id)), HotKeyLParam(r.modifiers, r.vk));
}

void PortalHotKeys::SayOnce(const char* what, const QString& detail) {
    if (m_saidRefusal) return;
    m_saidRefusal = true;
    std::fprintf(stderr, "Brevilune: the desktop's shortcut portal %s%s%s; the hotkeys will not work\n", what,
                 detail.isEmpty() ? "" : ": ", detail.toLocal8Bit().constData());
}

}  // namespace

std::unique_ptr<IHotKeys> CreatePortalHotKeys() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return nullptr;
    // Asked once at start-up, before the event loop runs: a desktop without
    // the interface answers at once with an error.
    QDBusMessage get = QDBusMessage::createMethodCall(kPortalService, kPortalPath,
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get.setArguments({kShortcutsInterface, QStringLiteral("version")});
    const QDBusMessage answer = bus.call(get, QDBus::Block, kProbeTimeoutMs);
    if (answer.type() != QDBusMessage::ReplyMessage) return nullptr;
    return std::make_unique<PortalHotKeys>(bus);
}

}  // namespace brev
