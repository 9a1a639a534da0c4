#pragma once
// The program's icon in the desktop's notification area, its tooltip, its
// mouse events and the menu it opens. Mouse events reach the owner window as
// its callback message, posted: wParam = the icon's id, low word of lParam =
// WM_LBUTTONDOWN for a click, WM_LBUTTONDBLCLK for a double click (always
// after the WM_LBUTTONDOWN of its first click), WM_RBUTTONUP for a request of
// the context menu, WM_MBUTTONUP for a middle click, WM_MOUSEWHEEL for each
// whole notch the wheel turns over the icon, with +WHEEL_DELTA (away from
// the user) or -WHEEL_DELTA in the high word of lParam (TrayWheelDelta).

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/types.h"

namespace brev {

// Longest tooltip the tray shows, in bytes; longer ones are cut.
inline constexpr std::size_t kTrayTipMax = 127;
// `tip` cut to kTrayTipMax bytes, never inside a UTF-8 sequence.
std::string CutTrayTip(std::string_view tip);

// What the icon shows: the program's own icon, an icon file, or (neither set,
// or a file that cannot be loaded) an empty slot.
struct TrayIconImage {
    bool application = false;
    std::string file;
    friend bool operator==(const TrayIconImage&, const TrayIconImage&) = default;
};

struct TrayIconData {
    HWND hWnd = nullptr;
    UINT uID = 0;
    UINT uCallbackMessage = 0;
    TrayIconImage icon;
    std::string tip;
};

struct TrayMenuItem {
    UINT id = 0;
    std::string text;  // '&' marks the access key
    bool separator = false;
    bool enabled = true;
    bool checked = false;
    friend bool operator==(const TrayMenuItem&, const TrayMenuItem&) = default;
};

struct TrayMenu {
    std::vector<TrayMenuItem> items;
    UINT defaultItem = 0;  // shown in bold; 0 for none
};

class ITrayIcon {
public:
    virtual ~ITrayIcon() = default;

    // FALSE when the window already shows an icon under this id. With no
    // notification area on the desktop these succeed and the icon appears
    // when one does.
    virtual BOOL Add(const TrayIconData& data) = 0;
    // Replaces icon, tooltip and callback message; FALSE when not added.
    virtual BOOL Modify(const TrayIconData& data) = 0;
    virtual BOOL Delete(HWND hwnd, UINT id) = 0;

    // Opens `menu` at the mouse pointer and returns at once; the item chosen
    // comes back as WM_COMMAND (wParam = its id) posted to `owner`. A menu
    // still open is closed first. FALSE when `owner` is no window or the menu
    // has no items.
    virtual BOOL ShowMenu(HWND owner, const TrayMenu& menu) = 0;

    // Where the desktop said the last click on an icon was, in desktop
    // coordinates, when it said so (a StatusNotifierItem host passes the
    // point with Activate; on Wayland nothing else tells a program where
    // the pointer is). Nothing before a click or when it did not say.
    [[nodiscard]] virtual std::optional<POINT> LastClickPoint() const = 0;
};

// The desktop's notification area: a StatusNotifierItem when a
// StatusNotifierWatcher runs on the session bus, else an XEmbed icon in the X
// system tray; the menu is a QMenu. Needs a QApplication on the calling
// thread. On the offscreen platform the icons are only bookkept.
std::unique_ptr<ITrayIcon> CreateDesktopTrayIcon();

}  // namespace brev
