#pragma once
// The panel's side of the tray menu: a com.canonical.dbusmenu object on the
// session bus (version 3 of that interface), which a StatusNotifierItem
// names as its Menu. The panel reads the menu from it (GetLayout and
// friends), says when it is about to show it (AboutToShow, or the root's
// "opened" event) and reports the item clicked (Event).
//
// A read of the layout and an AboutToShow are answered once the owner has
// built the menu: the object asks for it (events.wanted) and holds the
// call until Answer. What the panel sends is checked against the menu as it
// stands: unknown items, wrong argument types and events other than a
// click or the root's opening are refused or ignored, never acted on.

#include <functional>
#include <memory>

#include <QDBusConnection>
#include <QString>

#include "platform/tray/tray_icon.h"

namespace brev {

struct DBusMenuEvents {
    // The panel wants the menu; Answer is due.
    std::function<void()> wanted;
    // The item with this command was clicked.
    std::function<void(UINT command)> command;
};

class DBusMenu {
public:
    // Serves the menu at `path` on `bus`; nothing when the path is taken.
    static std::unique_ptr<DBusMenu> Register(QDBusConnection bus, const QString& path, DBusMenuEvents events);
    virtual ~DBusMenu() = default;

    [[nodiscard]] virtual QString Path() const = 0;
    // Asked (wanted) and not answered yet.
    [[nodiscard]] virtual bool Awaits() const = 0;
    // The owner's menu (nullptr: none); answers the calls held for it and
    // tells the panel when the menu changed. On the Qt application's thread.
    virtual void Answer(const TrayMenu* menu) = 0;
};

}  // namespace brev
