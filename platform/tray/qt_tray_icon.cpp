// The notification-area icon through QSystemTrayIcon (StatusNotifierItem or
// XEmbed, whichever the desktop offers) and its menu through QMenu.
//
// The menu is opened with popup(), not exec(): the owner learns the choice
// from a posted WM_COMMAND, so there is no reason to run a nested event loop
// inside the caller.

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QStyle>
#include <QSystemTrayIcon>

#include <map>
#include <memory>
#include <utility>

#include "platform/tray/tray_clicks.h"
#include "platform/tray/tray_icon.h"
#include "platform/window/wnd.h"

namespace brev {

namespace {

TrayActivation FromReason(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Trigger: return TrayActivation::Click;
    case QSystemTrayIcon::DoubleClick: return TrayActivation::DoubleClick;
    case QSystemTrayIcon::Context: return TrayActivation::Context;
    case QSystemTrayIcon::MiddleClick: return TrayActivation::Middle;
    default: return TrayActivation::Other;
    }
}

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
// bookkept. On a real desktop without a notification area (yet), Qt keeps
// watching and shows the icon once one appears.
bool Headless() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

class QtTrayIcon final : public ITrayIcon {
public:
    BOOL Add(const TrayIconData& data) override;
    BOOL Modify(const TrayIconData& data) override;
    BOOL Delete(HWND hwnd, UINT id) override;
    BOOL ShowMenu(HWND owner, const TrayMenu& menu) override;

private:
    using Key = std::pair<HWND, UINT>;
    struct Entry {
        std::unique_ptr<QSystemTrayIcon> icon;
        UINT callbackMessage = 0;
        TrayClickSequence clicks;
    };
    void Apply(Entry& entry, const TrayIconData& data);

    const bool m_headless = Headless();
    std::map<Key, Entry> m_icons;
    std::unique_ptr<QMenu> m_menu;
};

void QtTrayIcon::Apply(Entry& entry, const TrayIconData& data) {
    entry.callbackMessage = data.uCallbackMessage;
    if (!entry.icon) return;
    entry.icon->setIcon(LoadIcon(data.icon));
    entry.icon->setToolTip(QString::fromStdString(CutTrayTip(data.tip)));
}

BOOL QtTrayIcon::Add(const TrayIconData& data) {
    const Key key{data.hWnd, data.uID};
    if (m_icons.contains(key)) return FALSE;
    Entry& entry = m_icons[key];
    if (m_headless) {
        Apply(entry, data);
        return TRUE;
    }
    entry.icon = std::make_unique<QSystemTrayIcon>();
    Apply(entry, data);
    // Looked up at each activation: a Delete from inside the owner's handler
    // must not leave this lambda holding a dead entry.
    QObject::connect(entry.icon.get(), &QSystemTrayIcon::activated, entry.icon.get(),
                     [this, key](QSystemTrayIcon::ActivationReason reason) {
                         const auto it = m_icons.find(key);
                         if (it == m_icons.end()) return;
                         const UINT message = it->second.callbackMessage;
                         for (const UINT mouse : it->second.clicks.MessagesFor(FromReason(reason))) {
                             PostMessage(key.first, message, key.second, TrayCallbackLParam(mouse));
                         }
                     });
    entry.icon->show();
    return TRUE;
}

BOOL QtTrayIcon::Modify(const TrayIconData& data) {
    const auto it = m_icons.find(Key{data.hWnd, data.uID});
    if (it == m_icons.end()) return FALSE;
    Apply(it->second, data);
    return TRUE;
}

BOOL QtTrayIcon::Delete(HWND hwnd, UINT id) {
    const auto it = m_icons.find(Key{hwnd, id});
    if (it == m_icons.end()) return FALSE;
    if (it->second.icon) {
        it->second.icon->hide();
        // Deleted later: Delete may run inside this icon's own activation
        // signal. Cut off now, so nothing it still reports can reach us.
        QObject::disconnect(it->second.icon.get(), nullptr, nullptr, nullptr);
        it->second.icon.release()->deleteLater();
    }
    m_icons.erase(it);
    return TRUE;
}

BOOL QtTrayIcon::ShowMenu(HWND owner, const TrayMenu& menu) {
    if (!IsWindow(owner) || menu.items.empty()) return FALSE;
    if (m_headless) return TRUE;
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

std::unique_ptr<ITrayIcon> CreateQtTrayIcon() { return std::make_unique<QtTrayIcon>(); }

}  // namespace brev
