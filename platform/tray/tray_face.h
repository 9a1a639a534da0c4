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

namespace brev {

// What the user did to the icon, reported on the Qt application's thread.
struct TrayFaceEvents {
    std::function<void(TrayActivation)> activate;
    // A vertical wheel turn over the icon, WHEEL_DELTA a notch, positive
    // away from the user; fractions of a notch as the desktop reports them.
    std::function<void(int delta)> wheel;
    // Where the desktop says a click was, before that click's activate.
    std::function<void(int x, int y)> clickedAt;
};

class ITrayFace {
public:
    virtual ~ITrayFace() = default;
    virtual void SetIcon(const QIcon& icon) = 0;
    virtual void SetToolTip(const QString& tip) = 0;
};

// A StatusNotifierItem registered with the session bus's
// org.kde.StatusNotifierWatcher; nothing when the bus or the watcher cannot
// be reached.
std::unique_ptr<ITrayFace> CreateStatusNotifierFace(TrayFaceEvents events, const QIcon& icon, const QString& tip);
// Whether a StatusNotifierWatcher runs on the session bus now.
bool StatusNotifierWatcherRuns();

// An icon window of our own docked into the X system tray, docking again
// whenever a tray appears; nothing when the application is not on X11.
std::unique_ptr<ITrayFace> CreateXEmbedFace(TrayFaceEvents events, const QIcon& icon, const QString& tip);

}  // namespace brev
