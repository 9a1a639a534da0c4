// The icon as a StatusNotifierItem of our own on the session bus: the
// properties a host reads (icon pixmaps, tooltip, status), the calls it
// makes (Activate for a click, SecondaryActivate for the middle button,
// ContextMenu, Scroll), and the signals that tell it something changed.
// Where the panel is to show the menu itself (a Wayland session) the item
// names a com.canonical.dbusmenu object as its Menu; elsewhere it names
// none, hosts ask for the context menu with ContextMenu, and the owner opens
// its own.
//
// Served through a QDBusVirtualObject, so the interface is plain code with
// no generated adaptor.

#include <unistd.h>

#include <chrono>
#include <mutex>
#include <utility>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QStyleHints>
#include <QtEndian>

#include "platform/tray/dbus_menu.h"
#include "platform/tray/tray_face.h"

namespace brev::sni {

// One picture of the icon: ARGB32 in network byte order.
struct Pixmap {
    // The size of the image actually drawn, so it always matches `bytes`: width × height × 4
    // bytes, one ARGB word per pixel, row after row.
    int width = 0;
    int height = 0;
    QByteArray bytes;
};
using Pixmaps = QList<Pixmap>;

// Mirrors the ToolTip property's type (sa(iiay)ss); Property fills only the title and description,
// leaving the icon name and pictures empty.
struct ToolTip {
    QString iconName;
    Pixmaps pixmaps;
    QString title;
    QString description;
};

// Writes a Pixmap as the structure (iiay); the field order must match the introspected a(iiay),
// and the reader below mirrors it.
QDBusArgument& operator<<(QDBusArgument& a, const Pixmap& p) {
    a.beginStructure();
    a << p.width << p.height << p.bytes;
    a.endStructure();
    return a;
}
const QDBusArgument& operator>>(const QDBusArgument& a, Pixmap& p) {
    a.beginStructure();
    a >> p.width >> p.height >> p.bytes;
    a.endStructure();
    return a;
}
// Field order iconName, pixmaps, title, description gives (sa(iiay)ss); the pixmaps list goes
// through the Pixmap writer above.
QDBusArgument& operator<<(QDBusArgument& a, const ToolTip& t) {
    a.beginStructure();
    a << t.iconName << t.pixmaps << t.title << t.description;
    a.endStructure();
    return a;
}
const QDBusArgument& operator>>(const QDBusArgument& a, ToolTip& t) {
    a.beginStructure();
    a >> t.iconName >> t.pixmaps >> t.title >> t.description;
    a.endStructure();
    return a;
}

}  // namespace brev::sni

// Lets QVariant::fromValue carry these types; RegisterTypes then tells Qt D-Bus how to marshal
// them.
Q_DECLARE_METATYPE(brev::sni::Pixmap)
Q_DECLARE_METATYPE(brev::sni::ToolTip)

namespace brev {

namespace {

// Both the interface handleMessage dispatches on and the one each signal from Emit is sent on.
constexpr char kItemInterface[] = "org.kde.StatusNotifierItem";
// Used as both the watcher's service name and its interface name in the registration call.
constexpr char kWatcherService[] = "org.kde.StatusNotifierWatcher";
constexpr char kWatcherPath[] = "/StatusNotifierWatcher";
constexpr char kPropertiesInterface[] = "org.freedesktop.DBus.Properties";
constexpr char kItemPath[] = "/StatusNotifierItem";
// The first item's dbusmenu object; any later one gets /MenuBar/<n> from ServeMenu.
constexpr char kMenuPath[] = "/MenuBar";

// Returned unchanged for any path asked about; its property list must stay in step with the names
// in GetAll and the cases in Property.
constexpr char kIntrospection[] = R"xml(  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconThemePath" type="s" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="OverlayIconName" type="s" access="read"/>
    <property name="OverlayIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionIconName" type="s" access="read"/>
    <property name="AttentionIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionMovieName" type="s" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewAttentionIcon"/>
    <signal name="NewOverlayIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus"><arg name="status" type="s"/></signal>
  </interface>
)xml";

// The local static's initializer runs once per process, even if two threads arrive together;
// CreateStatusNotifierFace calls this before any property of these types can be marshalled.
void RegisterTypes() {
    static const bool done = [] {
        qDBusRegisterMetaType<sni::Pixmap>();
        qDBusRegisterMetaType<sni::Pixmaps>();
        qDBusRegisterMetaType<sni::ToolTip>();
        return true;
    }();
    (void)done;
}

// The sizes hosts ask for most; each is drawn from the icon, so a host
// never has to scale a small picture up.
sni::Pixmaps PixmapsOf(const QIcon& icon) {
    // A null icon gives an empty list, and the host gets no picture from IconPixmap.
    sni::Pixmaps out;
    if (icon.isNull()) return out;
    for (const int size : {16, 22, 24, 32, 48}) {
        // In memory each ARGB32 pixel is a host-order 32-bit word 0xAARRGGBB; qToBigEndian below
        // writes it as A, R, G, B, so opaque red 0xFFFF0000 becomes the bytes FF FF 00 00.
        const QImage image = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
        if (image.isNull()) continue;
        // The image may come out smaller than the size asked for, so its own width and height are
        // recorded.
        sni::Pixmap p{image.width(), image.height(), {}};
        // Widened before multiplying; a 48 × 48 picture takes 48 × 48 × 4 = 9216 bytes.
        p.bytes.resize(static_cast<qsizetype>(image.width()) * image.height() * 4);
        auto* dst = reinterpret_cast<uchar*>(p.bytes.data());
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x, dst += 4) qToBigEndian<quint32>(row[x], dst);
        }
        out.push_back(std::move(p));
    }
    return out;
}

// Property reads and calls from hosts may arrive on a thread other than the application's, so the
// state both sides touch sits behind m_mutex and the owner's callbacks are sent back to the
// application's thread.
class StatusNotifierItem final : public QDBusVirtualObject, public ITrayFace {
public:
    // Touches no bus object: nothing is visible until Register succeeds, which is why m_pixmaps
    // and m_tip are set here without the lock.
    StatusNotifierItem(TrayFaceEvents events, const QIcon& icon, const QString& tip, bool menuOnPanel)
        : m_events(std::move(events)), m_bus(QDBusConnection::sessionBus()), m_menuOnPanel(menuOnPanel) {
        m_pixmaps = PixmapsOf(icon);
        m_tip = tip;
    }

    // The menu object leaves the bus first, then the item's path, then its name; each is released
    // only if it was claimed.
    ~StatusNotifierItem() override {
        m_menu.reset();
        if (!m_path.isEmpty()) m_bus.unregisterObject(m_path);
        if (!m_service.isEmpty()) m_bus.unregisterService(m_service);
    }

    // Claims a name and a path and asks the watcher to show the item.
    bool Register() {
        // With no session bus the item is never claimed and CreateStatusNotifierFace returns
        // nothing.
        if (!m_bus.isConnected()) return false;
        // Shared by every item in the process and bumped on each attempt; with pid 4242, the
        // second item asks for org.kde.StatusNotifierItem-4242-2.
        static int instances = 0;
        m_service = QStringLiteral("org.kde.StatusNotifierItem-%1-%2").arg(::getpid()).arg(++instances);
        // Cleared so the destructor does not release a name this item never held.
        if (!m_bus.registerService(m_service)) {
            m_service.clear();
            return false;
        }
        // The well-known path for the first item; a path of its own for any
        // other, announced by path.
        QString announce = m_service;
        m_path = QString::fromLatin1(kItemPath);
        if (!m_bus.registerVirtualObject(m_path, this)) {
            // Takes the same number as the service name, e.g. /StatusNotifierItem/2 for the second
            // item.
            m_path = QStringLiteral("%1/%2").arg(QString::fromLatin1(kItemPath)).arg(instances);
            if (!m_bus.registerVirtualObject(m_path, this)) {
                // m_service stays set, so the destructor still releases the name when the caller
                // drops this item.
                m_path.clear();
                return false;
            }
            announce = m_path;
        }
        // The menu before the watcher hears of the item: a host reads the
        // Menu property as soon as it does.
        if (m_menuOnPanel && !ServeMenu()) return false;
        QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kWatcherService),
                                                           QString::fromLatin1(kWatcherPath),
                                                           QString::fromLatin1(kWatcherService),
                                                           QStringLiteral("RegisterStatusNotifierItem"));
        // The service name when the well-known path was free, otherwise the item's own path.
        call << announce;
        // Not waited for: the watcher shows the item when it can.
        m_bus.asyncCall(call);
        return true;
    }

    void SetIcon(const QIcon& icon) override {
        {
            const std::lock_guard lock(m_mutex);
            m_pixmaps = PixmapsOf(icon);
        }
        // Sent on every call, even for an unchanged icon, unlike the tooltip below.
        Emit("NewIcon");
    }

    void SetToolTip(const QString& tip) override {
        {
            const std::lock_guard lock(m_mutex);
            // An identical tip sends no NewToolTip signal.
            if (m_tip == tip) return;
            m_tip = tip;
        }
        Emit("NewToolTip");
    }

    // Without a served dbusmenu (menuOnPanel off) this is always false.
    [[nodiscard]] bool AwaitsMenu() const override { return m_menu && m_menu->Awaits(); }
    void AnswerMenu(const TrayMenu* menu) override {
        // With no menu object the answer is dropped.
        if (m_menu) m_menu->Answer(menu);
    }

    QString introspect(const QString&) const override { return QString::fromLatin1(kIntrospection); }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QString iface = message.interface();
        const QString member = message.member();
        const QList<QVariant> args = message.arguments();
        if (iface == QLatin1String(kPropertiesInterface)) {
            // Get carries (interface, property); only the property name at index 1 is looked at.
            if (member == QLatin1String("Get") && args.size() == 2) {
                const QVariant value = Property(args.at(1).toString());
                if (!value.isValid()) {
                    connection.send(message.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("no such property")));
                } else {
                    // Wrapped in QDBusVariant so the reply's body is a variant, as Properties.Get
                    // returns.
                    connection.send(message.createReply(QVariant::fromValue(QDBusVariant(value))));
                }
                return true;
            }
            if (member == QLatin1String("GetAll")) {
                QVariantMap all;
                // Every name here is one Property knows, so the map is complete; this list must
                // match kIntrospection.
                for (const char* name : {"Category", "Id", "Title", "Status", "WindowId", "IconThemePath", "IconName",
                                         "IconPixmap", "OverlayIconName", "OverlayIconPixmap", "AttentionIconName",
                                         "AttentionIconPixmap", "AttentionMovieName", "ToolTip", "ItemIsMenu",
                                         "Menu"}) {
                    all.insert(QString::fromLatin1(name), Property(QString::fromLatin1(name)));
                }
                connection.send(message.createReply(all));
                return true;
            }
            // Set and any other Properties call is refused with NotSupported.
            connection.send(message.createErrorReply(QDBusError::NotSupported, QStringLiteral("read-only")));
            return true;
        }
        // A call naming no interface is taken as meant for the item; any other interface is left
        // unhandled.
        if (iface != QLatin1String(kItemInterface) && !iface.isEmpty()) return false;
        if (member == QLatin1String("Activate")) {
            // A host that knows where the icon was clicked says so (one at
            // 0, 0 may not know).
            if (args.size() == 2) {
                // A non-integer argument converts to 0 and counts as an unknown position.
                const int x = args.at(0).toInt();
                const int y = args.at(1).toInt();
                if (x != 0 || y != 0) {
                    // This and Deliver both go through invokeMethod on this object in the same
                    // order, so clickedAt reaches the owner before the activation it belongs to.
                    QMetaObject::invokeMethod(this, [this, x, y] {
                        if (m_events.clickedAt) m_events.clickedAt(x, y);
                    });
                }
            }
            Deliver(Activation());
        } else if (member == QLatin1String("SecondaryActivate")) {
            Deliver(TrayActivation::Middle);
        } else if (member == QLatin1String("ContextMenu")) {
            Deliver(TrayActivation::Context);
        } else if (member == QLatin1String("Scroll") && args.size() == 2) {
            const int delta = args.at(0).toInt();
            // A horizontal wheel has no meaning for a volume.
            if (args.at(1).toString().compare(QLatin1String("vertical"), Qt::CaseInsensitive) == 0) {
                QMetaObject::invokeMethod(this, [this, delta] {
                    if (m_events.wheel) m_events.wheel(delta);
                });
            }
        } else {
            return false;
        }
        // One empty reply for every handled call, including an Activate with the wrong number of
        // arguments.
        connection.send(message.createReply());
        return true;
    }

private:
    bool ServeMenu() {
        // Each lambda checks m_events when it runs, so an empty callback is skipped.
        DBusMenuEvents events{[this] {
                                  if (m_events.menuWanted) m_events.menuWanted();
                              },
                              [this](UINT command) {
                                  if (m_events.command) m_events.command(command);
                              }};
        // The well-known path for the first item's menu, as for the item.
        static int menus = 0;
        m_menu = DBusMenu::Register(m_bus, QString::fromLatin1(kMenuPath), events);
        if (!m_menu) {
            m_menu = DBusMenu::Register(m_bus, QStringLiteral("%1/%2").arg(QString::fromLatin1(kMenuPath)).arg(++menus),
                                        events);
        }
        if (!m_menu) return false;
        // Locked because Property reads m_menuPath from the bus's thread.
        const std::lock_guard lock(m_mutex);
        m_menuPath = m_menu->Path();
        return true;
    }

    // Hosts report every click as Activate: a second one within the
    // desktop's double-click time is the double click.
    TrayActivation Activation() {
        const auto now = std::chrono::steady_clock::now();
        // With a 400 ms interval, activations at 0 ms and 300 ms give Click then DoubleClick; one
        // more at 350 ms is a Click again, since the pair was reset.
        const auto interval = std::chrono::milliseconds(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        const std::lock_guard lock(m_mutex);
        if (m_lastActivate && now - *m_lastActivate <= interval) {
            // Reset so that a third quick activation starts a new pair instead of making a second
            // double click.
            m_lastActivate.reset();
            return TrayActivation::DoubleClick;
        }
        m_lastActivate = now;
        return TrayActivation::Click;
    }

    void Deliver(TrayActivation activation) {
        // Runs the owner's side on the application's thread, whichever
        // thread the bus delivered the call on.
        QMetaObject::invokeMethod(this, [this, activation] {
            // An owner that set no activate callback hears nothing.
            if (m_events.activate) m_events.activate(activation);
        });
    }

    QVariant Property(const QString& name) const {
        const std::lock_guard lock(m_mutex);
        if (name == QLatin1String("Category")) return QStringLiteral("Hardware");
        if (name == QLatin1String("Id")) return QStringLiteral("Brevilune");
        if (name == QLatin1String("Title")) return QStringLiteral("Brevilune");
        if (name == QLatin1String("Status")) return QStringLiteral("Active");
        if (name == QLatin1String("WindowId")) return 0;
        if (name == QLatin1String("IconPixmap")) return QVariant::fromValue(m_pixmaps);
        if (name == QLatin1String("OverlayIconPixmap") || name == QLatin1String("AttentionIconPixmap")) {
            return QVariant::fromValue(sni::Pixmaps{});
        }
        if (name == QLatin1String("IconThemePath") || name == QLatin1String("IconName") ||
            name == QLatin1String("OverlayIconName") || name == QLatin1String("AttentionIconName") ||
            name == QLatin1String("AttentionMovieName")) {
            // Left empty so that only the IconPixmap pictures describe the icon.
            return QString();
        }
        if (name == QLatin1String("ToolTip")) {
            // The tip's first line is the title, the rest its description.
            const qsizetype cut = m_tip.indexOf(QLatin1Char('\n'));
            sni::ToolTip t;
            t.title = cut < 0 ? m_tip : m_tip.left(cut);
            t.description = cut < 0 ? QString() : m_tip.mid(cut + 1);
            return QVariant::fromValue(t);
        }
        if (name == QLatin1String("ItemIsMenu")) return false;
        if (name == QLatin1String("Menu")) {
            // An object path cannot be empty, so a path where no object is served stands for "no
            // menu".
            return QVariant::fromValue(QDBusObjectPath(m_menuPath.isEmpty() ? QStringLiteral("/NO_DBUSMENU") : m_menuPath));
        }
        // An invalid value tells Get the name is unknown.
        return {};
    }

    void Emit(const char* signal) {
        // No path yet (before Register or after it failed): no signal is sent.
        if (m_path.isEmpty()) return;
        m_bus.send(QDBusMessage::createSignal(m_path, QString::fromLatin1(kItemInterface), QString::fromLatin1(signal)));
    }

    TrayFaceEvents m_events;
    QDBusConnection m_bus;
    const bool m_menuOnPanel;
    QString m_service;
    QString m_path;
    std::unique_ptr<DBusMenu> m_menu;
    QString m_menuPath;
    // Guards m_menuPath, m_pixmaps, m_tip and m_lastActivate, which property reads on the bus's
    // thread share with the setters.
    mutable std::mutex m_mutex;
    sni::Pixmaps m_pixmaps;
    QString m_tip;
    // Empty before the first activation and after each double click.
    std::optional<std::chrono::steady_clock::time_point> m_lastActivate;
};

}  // namespace

bool StatusNotifierWatcherRuns() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()) return false;
    // Asks the bus daemon and waits for its answer; a failed call yields false.
    return bus.interface()->isServiceRegistered(QString::fromLatin1(kWatcherService)).value();
}

bool MenuOnPanel(const QString& platform, bool waylandDisplay) {
    // Either clue is enough: Qt's "wayland" or "wayland-egl" platform, or an xcb platform running
    // with WAYLAND_DISPLAY set (XWayland).
    return waylandDisplay || platform.startsWith(QLatin1String("wayland"));
}

std::unique_ptr<ITrayFace> CreateStatusNotifierFace(TrayFaceEvents events, const QIcon& icon, const QString& tip,
                                                    bool menuOnPanel) {
    RegisterTypes();
    auto item = std::make_unique<StatusNotifierItem>(std::move(events), icon, tip, menuOnPanel);
    // On failure the item is destroyed here, and its destructor gives back whatever Register had
    // already claimed.
    if (!item->Register()) return nullptr;
    return item;
}

}  // namespace brev
