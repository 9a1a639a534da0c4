#pragma once
// One icon as a desktop's notification area shows it: a StatusNotifierItem
// on the session bus, or an XEmbed window docked into the system tray. The
// tray backend owns the faces and turns what they report into the owner's
// callback messages.

#include <functional>
#include <memory>

#include <QIcon>
#include <QString>

#include "platform/tray/tray_clicks.h"
#include "platform/tray/tray_icon.h"

namespace brev {

// What the user did to the icon, reported on the Qt application's thread.
struct TrayFaceEvents {
    std::function<void(TrayActivation)> activate;
    // A vertical wheel turn over the icon, WHEEL_DELTA a notch, positive
    // away from the user; fractions of a notch as the desktop reports them.
    std::function<void(int delta)> wheel;
    // Where the desktop says a click was, before that click's activate.
    std::function<void(int x, int y)> clickedAt;
    // A face whose menu the desktop's panel shows wants the owner's menu
    // now (the panel is about to show it); the owner's answer comes back
    // through AnswerMenu.
    std::function<void()> menuWanted;
    // The user chose the item with this command in the panel's menu.
    std::function<void(UINT command)> command;
};

class ITrayFace {
public:
    virtual ~ITrayFace() = default;
    virtual void SetIcon(const QIcon& icon) = 0;
    virtual void SetToolTip(const QString& tip) = 0;
    // Whether the face has asked for the owner's menu (menuWanted) and waits
    // for the answer.
    [[nodiscard]] virtual bool AwaitsMenu() const { return false; }
    // The owner's menu as it stands (nullptr: it gave none); the panel
    // shows it.
    virtual void AnswerMenu(const TrayMenu* /*menu*/) {}
};

// A StatusNotifierItem registered with the session bus's
// org.kde.StatusNotifierWatcher; nothing when the bus or the watcher cannot
// be reached. With `menuOnPanel` its menu is exported over
// com.canonical.dbusmenu for the panel to show; without, the panel asks
// for the context menu (ContextMenu) and the owner opens its own.
std::unique_ptr<ITrayFace> CreateStatusNotifierFace(TrayFaceEvents events, const QIcon& icon, const QString& tip,
                                                    bool menuOnPanel);
// Whether the panel shows the tray's menu itself: on a Wayland session
// (`platform` is Qt's platform, `waylandDisplay` whether WAYLAND_DISPLAY
// is set), where a menu of the program's own can neither learn where the
// pointer is nor take the grab from the panel, native or through XWayland.
[[nodiscard]] bool MenuOnPanel(const QString& platform, bool waylandDisplay);
// Whether a StatusNotifierWatcher runs on the session bus now.
bool StatusNotifierWatcherRuns();

// An icon window of our own docked into the X system tray, docking again
// whenever a tray appears; nothing when the application is not on X11.
std::unique_ptr<ITrayFace> CreateXEmbedFace(TrayFaceEvents events, const QIcon& icon, const QString& tip);

}  // namespace brev
