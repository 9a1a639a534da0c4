// The notification-area icon on a Linux desktop: a StatusNotifierItem when
// a StatusNotifierWatcher runs on the session bus (the desktops' own panels,
// or an extension for them), otherwise an XEmbed icon in the X system tray.
// When a watcher comes or goes, every icon moves to the other kind. The
// menu is a QMenu opened at the pointer, except where the panel shows it
// itself (a StatusNotifierItem on a Wayland session, see MenuOnPanel): there
// the panel's wish to show it reaches the owner as a right click, and the
// menu the owner then gives ShowMenu goes to the panel instead.
//
// The menu is opened with popup(), not exec(): the owner learns the choice
// from a posted WM_COMMAND, so there is no reason to run a nested event loop
// inside the caller.

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QStyle>

#include <map>
#include <memory>
#include <utility>

#include "platform/tray/tray_clicks.h"
#include "platform/tray/tray_face.h"
#include "platform/tray/tray_icon.h"
#include "platform/window/wnd.h"

namespace brev {

namespace {

QIcon LoadIcon(const TrayIconImage& image) {
    if (image.application) {
        QIcon own = QApplication::windowIcon();
        if (!own.isNull()) return own;
        return QApplication::style()->standardIcon(QStyle::SP_MediaVolume);
    }
    if (!image.file.empty()) {
        QIcon fromFile(QString::fromStdString(image.file));
        if (!fromFile.availableSizes().isEmpty()) return fromFile;
    }
    // An empty slot keeps the icon's place; a null icon would hide it.
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    return QIcon(blank);
}

// Offscreen and minimal platforms have no desktop at all: no notification
// area will ever appear and a menu could not be seen, so the icons are only
// bookkept.
bool Headless() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

class DesktopTrayIcon final : public ITrayIcon {
public:
    BOOL Add(const TrayIconData& data) override;
    BOOL Modify(const TrayIconData& data) override;
    BOOL Delete(HWND hwnd, UINT id) override;
    BOOL ShowMenu(HWND owner, const TrayMenu& menu) override;
    [[nodiscard]] std::optional<POINT> LastClickPoint() const override { return m_lastClick; }

private:
    using Key = std::pair<HWND, UINT>;
    std::optional<POINT> m_lastClick;
    struct Entry {
        UINT callbackMessage = 0;
        QIcon icon;
        QString tip;
        TrayClickSequence clicks;
        TrayWheel wheel;
        std::unique_ptr<ITrayFace> face;
    };
    void Apply(Entry& entry, const TrayIconData& data);
    std::unique_ptr<ITrayFace> MakeFace(const Key& key, const Entry& entry);
    void WatchForWatcher();
    void Rebuild();
    void Deliver(const Key& key, TrayActivation activation);
    void Turn(const Key& key, int delta);
    void AskForMenu(const Key& key);

    const bool m_headless = Headless();
    const bool m_menuOnPanel =
        MenuOnPanel(QGuiApplication::platformName(), qEnvironmentVariableIsSet("WAYLAND_DISPLAY"));
    // Owns the queued ends of menu requests: none runs after the tray is gone.
    QObject m_context;
    std::map<Key, Entry> m_icons;
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QDBusServiceWatcher> m_watcher;
};

void DesktopTrayIcon::Apply(Entry& entry, const TrayIconData& data) {
    entry.callbackMessage = data.uCallbackMessage;
    if (m_headless) return;
    entry.icon = LoadIcon(data.icon);
    entry.tip = QString::fromStdString(CutTrayTip(data.tip));
    if (entry.face) {
        entry.face->SetIcon(entry.icon);
        entry.face->SetToolTip(entry.tip);
    }
}

std::unique_ptr<ITrayFace> DesktopTrayIcon::MakeFace(const Key& key, const Entry& entry) {
    // Looked up at each event: a Delete from inside the owner's handler must
    // not leave the face reporting to a dead entry.
    TrayFaceEvents events{[this, key](TrayActivation a) { Deliver(key, a); },
                          [this, key](int d) { Turn(key, d); },
                          [this](int x, int y) { m_lastClick = POINT{x, y}; },
                          [this, key] { AskForMenu(key); },
                          [key](UINT command) {
                              PostMessage(key.first, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), 0), 0);
                          }};
    if (StatusNotifierWatcherRuns()) {
        if (auto face = CreateStatusNotifierFace(events, entry.icon, entry.tip, m_menuOnPanel)) return face;
    }
    return CreateXEmbedFace(events, entry.icon, entry.tip);
}

void DesktopTrayIcon::WatchForWatcher() {
    if (m_watcher) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    m_watcher = std::make_unique<QDBusServiceWatcher>(QStringLiteral("org.kde.StatusNotifierWatcher"), bus,
                                                      QDBusServiceWatcher::WatchForOwnerChange);
    QObject::connect(m_watcher.get(), &QDBusServiceWatcher::serviceOwnerChanged, m_watcher.get(),
                     [this](const QString&, const QString&, const QString&) { Rebuild(); });
}

void DesktopTrayIcon::Rebuild() {
    for (auto& [key, entry] : m_icons) {
        entry.face.reset();
        entry.face = MakeFace(key, entry);
    }
}

void DesktopTrayIcon::Deliver(const Key& key, TrayActivation activation) {
    const auto it = m_icons.find(key);
    if (it == m_icons.end()) return;
    const UINT message = it->second.callbackMessage;
    for (const UINT mouse : it->second.clicks.MessagesFor(activation)) {
        PostMessage(key.first, message, key.second, TrayCallbackLParam(mouse));
    }
}

void DesktopTrayIcon::Turn(const Key& key, int delta) {
    const auto it = m_icons.find(key);
    if (it == m_icons.end()) return;
    const int notches = it->second.wheel.NotchesFor(delta);
    const int step = notches > 0 ? WHEEL_DELTA : -WHEEL_DELTA;
    for (int i = 0; i < (notches < 0 ? -notches : notches); ++i) {
        PostMessage(key.first, it->second.callbackMessage, key.second, TrayCallbackLParam(WM_MOUSEWHEEL, step));
    }
}

void DesktopTrayIcon::AskForMenu(const Key& key) {
    // The owner builds its menu on a right click; the menu it gives in
    // answer (ShowMenu) goes to the panel. The owner handles the click in
    // this turn of the queue, so once the turn is over an owner that gave
    // no menu has none to give, and the panel shows none.
    Deliver(key, TrayActivation::Context);
    QMetaObject::invokeMethod(
        &m_context,
        [this, key] {
            const auto it = m_icons.find(key);
            if (it != m_icons.end() && it->second.face && it->second.face->AwaitsMenu()) it->second.face->AnswerMenu(nullptr);
        },
        Qt::QueuedConnection);
}

BOOL DesktopTrayIcon::Add(const TrayIconData& data) {
    const Key key{data.hWnd, data.uID};
    if (m_icons.contains(key)) return FALSE;
    Entry& entry = m_icons[key];
    Apply(entry, data);
    if (m_headless) return TRUE;
    WatchForWatcher();
    entry.face = MakeFace(key, entry);
    return TRUE;
}

BOOL DesktopTrayIcon::Modify(const TrayIconData& data) {
    const auto it = m_icons.find(Key{data.hWnd, data.uID});
    if (it == m_icons.end()) return FALSE;
    Apply(it->second, data);
    return TRUE;
}

BOOL DesktopTrayIcon::Delete(HWND hwnd, UINT id) {
    const auto it = m_icons.find(Key{hwnd, id});
    if (it == m_icons.end()) return FALSE;
    m_icons.erase(it);
    return TRUE;
}

BOOL DesktopTrayIcon::ShowMenu(HWND owner, const TrayMenu& menu) {
    if (!IsWindow(owner) || menu.items.empty()) return FALSE;
    if (m_headless) return TRUE;
    // Asked for by a panel: it shows the menu itself.
    bool toPanel = false;
    for (auto& [key, entry] : m_icons) {
        if (key.first != owner || !entry.face || !entry.face->AwaitsMenu()) continue;
        entry.face->AnswerMenu(&menu);
        toPanel = true;
    }
    if (toPanel) return TRUE;
    if (!m_menu) m_menu = std::make_unique<QMenu>();
    m_menu->close();
    m_menu->clear();
    for (const TrayMenuItem& item : menu.items) {
        if (item.separator) {
            m_menu->addSeparator();
            continue;
        }
        QAction* action = m_menu->addAction(QString::fromStdString(item.text));
        action->setEnabled(item.enabled);
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
        if (item.id == menu.defaultItem) m_menu->setDefaultAction(action);
        const UINT id = item.id;
        QObject::connect(action, &QAction::triggered, m_menu.get(), [owner, id] {
            PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
        });
    }
    m_menu->popup(QCursor::pos());
    m_menu->activateWindow();
    return TRUE;
}

}  // namespace

std::unique_ptr<ITrayIcon> CreateDesktopTrayIcon() { return std::make_unique<DesktopTrayIcon>(); }

}  // namespace brev
