// The tray menu served over com.canonical.dbusmenu: the layout (one level
// of items under the root), their properties, the events a panel sends,
// and the signal that tells it the menu changed. Served through a
// QDBusVirtualObject, so the interface is plain code with no generated
// adaptor; every call is handled on the Qt application's thread, whichever
// thread the bus delivered it on, so the menu needs no lock.

#include "platform/tray/dbus_menu.h"

#include <utility>
#include <vector>

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QStringList>

#include "platform/tray/panel_menu.h"

namespace brev::dbusmenu {

// An item with its properties and, as variants, its children: (ia{sv}av).
struct LayoutItem {
    int id = 0;
    QVariantMap properties;
    // Sent as one variant per child, matching the av of the layout signature; the layouts built
    // here fill only one level.
    QList<LayoutItem> children;
};

// An item's properties for GetGroupProperties: (ia{sv}).
struct ItemProperties {
    int id = 0;
    QVariantMap properties;
};

// One event of EventGroup: (isvu).
struct Event {
    int id = 0;
    QString eventId;
    // Kept as the caller sent it; the handlers read only id and eventId.
    QDBusVariant data;
    uint timestamp = 0;
};

// Each child is wrapped in its own QDBusVariant, so LayoutItem must be registered with D-Bus
// before a layout is sent. Marshalling a child calls this operator again for its own children.
QDBusArgument& operator<<(QDBusArgument& a, const LayoutItem& item) {
    a.beginStructure();
    a << item.id << item.properties;
    a.beginArray(QMetaType::fromType<QDBusVariant>());
    for (const LayoutItem& child : item.children) a << QDBusVariant(QVariant::fromValue(child));
    a.endArray();
    a.endStructure();
    return a;
}
// Mirrors the writer: each av element is unwrapped with qdbus_cast. children is cleared first, so
// a reused item keeps no old entries.
const QDBusArgument& operator>>(const QDBusArgument& a, LayoutItem& item) {
    a.beginStructure();
    a >> item.id >> item.properties;
    a.beginArray();
    item.children.clear();
    while (!a.atEnd()) {
        QDBusVariant child;
        a >> child;
        item.children.push_back(qdbus_cast<LayoutItem>(child.variant()));
    }
    a.endArray();
    a.endStructure();
    return a;
}
QDBusArgument& operator<<(QDBusArgument& a, const ItemProperties& item) {
    a.beginStructure();
    a << item.id << item.properties;
    a.endStructure();
    return a;
}
const QDBusArgument& operator>>(const QDBusArgument& a, ItemProperties& item) {
    a.beginStructure();
    a >> item.id >> item.properties;
    a.endStructure();
    return a;
}
// The field order must match the (isvu) signature: id, eventId, data, timestamp.
QDBusArgument& operator<<(QDBusArgument& a, const Event& e) {
    a.beginStructure();
    a << e.id << e.eventId << e.data << e.timestamp;
    a.endStructure();
    return a;
}
const QDBusArgument& operator>>(const QDBusArgument& a, Event& e) {
    a.beginStructure();
    a >> e.id >> e.eventId >> e.data >> e.timestamp;
    a.endStructure();
    return a;
}

}  // namespace brev::dbusmenu

// Lets QVariant hold these types; their D-Bus registration is done separately, once, in
// RegisterMenuTypes.
Q_DECLARE_METATYPE(brev::dbusmenu::LayoutItem)
Q_DECLARE_METATYPE(brev::dbusmenu::ItemProperties)
Q_DECLARE_METATYPE(brev::dbusmenu::Event)

namespace brev {

namespace {

using dbusmenu::ItemProperties;
using dbusmenu::LayoutItem;

// handleMessage accepts calls on either of these interfaces, or with no interface, and leaves all
// others to other objects.
constexpr char kMenuInterface[] = "com.canonical.dbusmenu";
constexpr char kMenuPropertiesInterface[] = "org.freedesktop.DBus.Properties";

// Returned as it stands by introspect; the names and signatures here must match the member and
// signature checks in Handle and HandleProperties.
constexpr char kMenuIntrospection[] = R"xml(  <interface name="com.canonical.dbusmenu">
    <property name="Version" type="u" access="read"/>
    <property name="TextDirection" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="IconThemePath" type="as" access="read"/>
    <method name="GetLayout">
      <arg name="parentId" type="i" direction="in"/>
      <arg name="recursionDepth" type="i" direction="in"/>
      <arg name="propertyNames" type="as" direction="in"/>
      <arg name="revision" type="u" direction="out"/>
      <arg name="layout" type="(ia{sv}av)" direction="out"/>
    </method>
    <method name="GetGroupProperties">
      <arg name="ids" type="ai" direction="in"/>
      <arg name="propertyNames" type="as" direction="in"/>
      <arg name="properties" type="a(ia{sv})" direction="out"/>
    </method>
    <method name="GetProperty">
      <arg name="id" type="i" direction="in"/>
      <arg name="name" type="s" direction="in"/>
      <arg name="value" type="v" direction="out"/>
    </method>
    <method name="Event">
      <arg name="id" type="i" direction="in"/>
      <arg name="eventId" type="s" direction="in"/>
      <arg name="data" type="v" direction="in"/>
      <arg name="timestamp" type="u" direction="in"/>
    </method>
    <method name="EventGroup">
      <arg name="events" type="a(isvu)" direction="in"/>
      <arg name="idErrors" type="ai" direction="out"/>
    </method>
    <method name="AboutToShow">
      <arg name="id" type="i" direction="in"/>
      <arg name="needUpdate" type="b" direction="out"/>
    </method>
    <method name="AboutToShowGroup">
      <arg name="ids" type="ai" direction="in"/>
      <arg name="updatesNeeded" type="ai" direction="out"/>
      <arg name="idErrors" type="ai" direction="out"/>
    </method>
    <signal name="ItemsPropertiesUpdated">
      <arg name="updatedProps" type="a(ia{sv})"/>
      <arg name="removedProps" type="a(ias)"/>
    </signal>
    <signal name="LayoutUpdated">
      <arg name="revision" type="u"/>
      <arg name="parent" type="i"/>
    </signal>
    <signal name="ItemActivationRequested">
      <arg name="id" type="i"/>
      <arg name="timestamp" type="u"/>
    </signal>
  </interface>
)xml";

// The function-local static makes the lambda run only on the first call, however many menus
// Register creates.
void RegisterMenuTypes() {
    static const bool done = [] {
        qDBusRegisterMetaType<LayoutItem>();
        qDBusRegisterMetaType<ItemProperties>();
        qDBusRegisterMetaType<QList<ItemProperties>>();
        qDBusRegisterMetaType<dbusmenu::Event>();
        qDBusRegisterMetaType<QList<dbusmenu::Event>>();
        return true;
    }();
    (void)done;
}

// Copies an item's properties into a D-Bus map, keeping only the names in `only` unless it is
// empty. std::string values become QString, and the other alternatives go in as they are. Example:
// only = {"label"} keeps at most the label, so an unknown name gives an empty map.
QVariantMap ToVariantMap(const PanelMenuProperties& props, const QStringList& only) {
    QVariantMap out;
    for (const auto& [name, value] : props) {
        const QString key = QString::fromStdString(name);
        if (!only.isEmpty() && !only.contains(key)) continue;
        std::visit(
            [&](const auto& v) {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
                    out.insert(key, QString::fromStdString(v));
                } else {
                    out.insert(key, v);
                }
            },
            value);
    }
    return out;
}

// Serves one object path. The QDBusVirtualObject side takes calls from panels, and the DBusMenu
// side lets the owner supply the menu. Calls that need the root's items are kept in m_held and
// answered in Answer once the owner has built the menu; the wanted callback is how the owner is
// asked. Every other call is answered as soon as it is handled.
class DBusMenuObject final : public QDBusVirtualObject, public DBusMenu {
public:
    DBusMenuObject(QDBusConnection bus, QString path, DBusMenuEvents events)
        : m_bus(std::move(bus)), m_path(std::move(path)), m_events(std::move(events)) {}

    // Unregisters the path, then answers every call still held with an UnknownObject error.
    ~DBusMenuObject() override {
        m_bus.unregisterObject(m_path);
        // A panel waiting for the menu learns it is gone rather than waiting
        // out its own time limit.
        for (const QDBusMessage& call : std::exchange(m_held, {})) {
            m_bus.send(call.createErrorReply(QDBusError::UnknownObject, QStringLiteral("the menu went away")));
        }
    }

    // False when the bus refuses to register the path; Register then returns null.
    bool Serve() { return m_bus.registerVirtualObject(m_path, this); }

    [[nodiscard]] QString Path() const override { return m_path; }
    [[nodiscard]] bool Awaits() const override { return m_menu.Asking(); }

    // m_menu.Answer's result decides both the held replies and the signal. std::exchange leaves
    // m_held empty, so later calls start a new round, and the held calls are answered in arrival
    // order.
    void Answer(const TrayMenu* menu) override {
        const bool changed = m_menu.Answer(menu);
        for (const QDBusMessage& call : std::exchange(m_held, {})) Reply(call, changed);
        // Panels that read the menu before (at start, or on the root's
        // "opened" event) read it again.
        if (changed) {
            QDBusMessage signal = QDBusMessage::createSignal(m_path, QString::fromLatin1(kMenuInterface),
                                                             QStringLiteral("LayoutUpdated"));
            // The signal carries the revision (u) and the parent whose layout changed (i), always
            // the root here.
            signal << m_menu.Revision() << int(PanelMenu::kRoot);
            m_bus.send(signal);
        }
    }

    QString introspect(const QString&) const override { return QString::fromLatin1(kMenuIntrospection); }

    // May run on whatever thread the bus delivers on, so it only filters by interface and hands
    // the work to Handle. invokeMethod runs Handle in this object's thread: at once when already
    // there, otherwise queued with its own copy of the message. Returning true tells the bus the
    // call is taken; the reply is sent later.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
        const QString iface = message.interface();
        // A call may leave out the interface; it then goes to the menu methods, where the member
        // and signature alone decide.
        if (iface != QLatin1String(kMenuInterface) && iface != QLatin1String(kMenuPropertiesInterface) &&
            !iface.isEmpty()) {
            return false;
        }
        QMetaObject::invokeMethod(this, [this, message] { Handle(message); });
        return true;
    }

private:
    // Dispatches on member and signature together, so a known name with other argument types gets
    // UnknownMethod. Checking the signature first also guarantees the argument count and types
    // that args.at reads below.
    void Handle(const QDBusMessage& message) {
        const QString member = message.member();
        const QString signature = message.signature();
        const QList<QVariant> args = message.arguments();
        if (message.interface() == QLatin1String(kMenuPropertiesInterface)) {
            HandleProperties(message, member, signature, args);
            return;
        }
        // GetLayout is never answered here: a known parent is held, and Reply builds the layout
        // once the owner has answered.
        if (member == QLatin1String("GetLayout") && signature == QLatin1String("iias")) {
            if (!m_menu.Has(args.at(0).toInt())) return Refuse(message, QStringLiteral("no such item"));
            Hold(message);
        } else if (member == QLatin1String("AboutToShow") && signature == QLatin1String("i")) {
            const int id = args.at(0).toInt();
            if (!m_menu.Has(id)) return Refuse(message, QStringLiteral("no such item"));
            // Only the root has items of its own to build.
            if (id == PanelMenu::kRoot) return Hold(message);
            m_bus.send(message.createReply(false));
        } else if (member == QLatin1String("AboutToShowGroup") && signature == QLatin1String("ai")) {
            // A single root id in the group holds the whole call; otherwise it is answered at
            // once, with only unknown ids listed as errors.
            const QList<int> ids = qdbus_cast<QList<int>>(args.at(0));
            if (ids.contains(PanelMenu::kRoot)) return Hold(message);
            Reply(message, false);
        } else if (member == QLatin1String("GetGroupProperties") && signature == QLatin1String("aias")) {
            // An empty id list asks for every item, and unknown ids are left out of the answer.
            m_bus.send(message.createReply(QVariant::fromValue(
                GroupProperties(qdbus_cast<QList<int>>(args.at(0)), args.at(1).toStringList()))));
        } else if (member == QLatin1String("GetProperty") && signature == QLatin1String("is")) {
            const int id = args.at(0).toInt();
            // Filtering on the single name asked for leaves at most one entry, so first() is that
            // property's value.
            const QVariantMap props = ToVariantMap(m_menu.PropertiesOf(id), {args.at(1).toString()});
            if (!m_menu.Has(id) || props.isEmpty()) return Refuse(message, QStringLiteral("no such property"));
            m_bus.send(message.createReply(QVariant::fromValue(QDBusVariant(props.first()))));
        } else if (member == QLatin1String("Event") && signature == QLatin1String("isvu")) {
            const int id = args.at(0).toInt();
            if (!m_menu.Has(id)) return Refuse(message, QStringLiteral("no such item"));
            // The reply goes out before the event is acted on, so a command that takes long, or
            // opens a dialog with its own loop, does not keep the panel waiting.
            m_bus.send(message.createReply());
            OnEvent(id, args.at(1).toString());
        } else if (member == QLatin1String("EventGroup") && signature == QLatin1String("a(isvu)")) {
            QList<int> unknown;
            std::vector<std::pair<int, QString>> known;
            // Each event is checked on its own: unknown ids go back in idErrors, and the known
            // ones still run, after the reply.
            for (const dbusmenu::Event& e : qdbus_cast<QList<dbusmenu::Event>>(args.at(0))) {
                if (m_menu.Has(e.id)) {
                    known.emplace_back(e.id, e.eventId);
                } else {
                    unknown.push_back(e.id);
                }
            }
            m_bus.send(message.createReply(QVariant::fromValue(unknown)));
            for (const auto& [id, eventId] : known) OnEvent(id, eventId);
        } else {
            // Anything else, including a known name with the wrong signature, is UnknownMethod.
            m_bus.send(message.createErrorReply(QDBusError::UnknownMethod,
                                                QStringLiteral("no method %1(%2)").arg(member, signature)));
        }
    }

    void HandleProperties(const QDBusMessage& message, const QString& member, const QString& signature,
                          const QList<QVariant>& args) {
        // The interface's own properties are fixed values: version 3, left-to-right text, normal
        // status and no icon theme path.
        QVariantMap all{{QStringLiteral("Version"), uint(3)},
                        {QStringLiteral("TextDirection"), QStringLiteral("ltr")},
                        {QStringLiteral("Status"), QStringLiteral("normal")},
                        {QStringLiteral("IconThemePath"), QStringList()}};
        if (member == QLatin1String("Get") && signature == QLatin1String("ss")) {
            // Get ignores the interface argument and looks up only the property name.
            const auto it = all.constFind(args.at(1).toString());
            if (it == all.constEnd()) return Refuse(message, QStringLiteral("no such property"));
            m_bus.send(message.createReply(QVariant::fromValue(QDBusVariant(*it))));
        } else if (member == QLatin1String("GetAll") && signature == QLatin1String("s")) {
            m_bus.send(message.createReply(all));
        } else {
            // Set and any other member are refused, since every property is read-only.
            m_bus.send(message.createErrorReply(QDBusError::NotSupported, QStringLiteral("read-only")));
        }
    }

    void Refuse(const QDBusMessage& message, const QString& why) {
        // Every refusal uses InvalidArgs, whatever the reason text says.
        m_bus.send(message.createErrorReply(QDBusError::InvalidArgs, why));
    }

    // Held until the owner has built the menu.
    void Hold(const QDBusMessage& message) {
        // A held call stays unanswered until Answer or the destructor.
        m_held.push_back(message);
        Want();
    }

    void Want() {
        // The owner is asked only when m_menu.Ask() returns true. When no wanted callback is set,
        // held calls wait until Answer is called some other way.
        if (m_menu.Ask() && m_events.wanted) m_events.wanted();
    }

    // "clicked" on an item that has a command runs the owner's command callback. Other event ids,
    // and "opened" on any item but the root, are ignored.
    void OnEvent(int id, const QString& eventId) {
        if (eventId == QLatin1String("clicked")) {
            if (const std::optional<UINT> command = m_menu.CommandFor(id); command && m_events.command) {
                m_events.command(*command);
            }
        } else if (eventId == QLatin1String("opened") && id == PanelMenu::kRoot) {
            // A panel that shows the menu it read before: it is built anew,
            // and a change reaches the panel as LayoutUpdated.
            Want();
        }
    }

    // Answers one held call; `changed` is what m_menu.Answer returned, and the menu is read as it
    // stands now.
    void Reply(const QDBusMessage& call, bool changed) {
        const QString member = call.member();
        if (member == QLatin1String("GetLayout")) {
            const QList<QVariant> args = call.arguments();
            const int parent = args.at(0).toInt();
            // A panel may ask again for an item that no longer is.
            if (!m_menu.Has(parent)) return Refuse(call, QStringLiteral("no such item"));
            const int depth = args.at(1).toInt();
            const QStringList only = args.at(2).toStringList();
            LayoutItem root{parent, ToVariantMap(m_menu.PropertiesOf(parent), only), {}};
            // Depth 0 asks for the parent alone; any other depth, -1 for unlimited included, gets
            // the root's children, which have none of their own. A parent other than the root
            // never gets children.
            if (parent == PanelMenu::kRoot && depth != 0) {
                for (const std::int32_t id : m_menu.Children()) {
                    root.children.push_back({id, ToVariantMap(m_menu.PropertiesOf(id), only), {}});
                }
            }
            QDBusMessage reply = call.createReply();
            // The revision comes first, then the layout struct, matching GetLayout's out arguments
            // (u, (ia{sv}av)).
            reply << m_menu.Revision() << QVariant::fromValue(root);
            m_bus.send(reply);
        } else if (member == QLatin1String("AboutToShow")) {
            m_bus.send(call.createReply(changed));
        } else if (member == QLatin1String("AboutToShowGroup")) {
            QList<int> updates;
            QList<int> errors;
            // Unknown ids become errors, and the root is listed as needing an update only when the
            // menu changed. Example: ids {root, 7}, with 7 unknown and changed true, give updates
            // {root} and errors {7}.
            for (const int id : qdbus_cast<QList<int>>(call.arguments().at(0))) {
                if (!m_menu.Has(id)) {
                    errors.push_back(id);
                } else if (id == PanelMenu::kRoot && changed) {
                    updates.push_back(id);
                }
            }
            QDBusMessage reply = call.createReply();
            reply << QVariant::fromValue(updates) << QVariant::fromValue(errors);
            m_bus.send(reply);
        }
    }

    // Unknown ids are left out rather than reported as errors.
    QList<ItemProperties> GroupProperties(const QList<int>& ids, const QStringList& only) const {
        QList<int> wanted = ids;
        // No ids: every item.
        if (wanted.isEmpty()) {
            wanted.push_back(PanelMenu::kRoot);
            for (const std::int32_t id : m_menu.Children()) wanted.push_back(id);
        }
        QList<ItemProperties> out;
        for (const int id : wanted) {
            if (m_menu.Has(id)) out.push_back({id, ToVariantMap(m_menu.PropertiesOf(id), only)});
        }
        return out;
    }

    QDBusConnection m_bus;
    const QString m_path;
    // Callbacks to the owner: wanted asks for the menu, and command runs a clicked item's command.
    DBusMenuEvents m_events;
    PanelMenu m_menu;
    // Calls waiting for the owner's menu, in the order they arrived.
    std::vector<QDBusMessage> m_held;
};

}  // namespace

// Types are registered before the object exists, because the first layout may be marshalled as
// soon as the path is served. Returns null when the bus refuses the path.
std::unique_ptr<DBusMenu> DBusMenu::Register(QDBusConnection bus, const QString& path, DBusMenuEvents events) {
    RegisterMenuTypes();
    auto menu = std::make_unique<DBusMenuObject>(std::move(bus), path, std::move(events));
    if (!menu->Serve()) return nullptr;
    return menu;
}

}  // namespace brev
