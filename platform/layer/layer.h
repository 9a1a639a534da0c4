#pragma once
// The on-screen face of a popup: a frameless, translucent window without a
// taskbar entry that shows one premultiplied ARGB surface scaled by a
// constant alpha. Fades push the same surface again with another alpha, so a
// push must stay cheap: the surface is shared, never converted or copied.

#include <functional>
#include <memory>
#include <vector>

#include <QImage>

#include "platform/win/types.h"

namespace brev {

// Stacking modes: kept above other windows, among them, or beneath them.
inline constexpr int kLayerOnTop = 0;
inline constexpr int kLayerNormal = 1;
inline constexpr int kLayerBelow = 2;

enum class LayerInput {
    ClickThrough,  // clicks pass to whatever lies below (agent popups)
    Mouse,         // the layer takes the mouse (meters)
    // The layer takes the mouse only on pixels it draws (alpha above 0):
    // clicks on clear pixels reach the window below. A click gives it the
    // keyboard, which it reports. A window with controls (volume slider).
    Controls,
};

struct LayerMouseEvent {
    enum Kind { Move, Press, Release, Enter, Leave, Wheel };
    Kind kind = Move;
    int x = 0;  // in the layer's own pixels (Enter, Leave: where known)
    int y = 0;
    int button = 0;  // 1 left, 2 right, 3 middle; 0 for moves
    int wheel = 0;   // Wheel: eighths of a degree, positive away from the user (120 a notch)
    int screenX = 0;  // the same point on the screen
    int screenY = 0;
};

struct LayerKeyEvent {
    UINT vk = 0;  // the key's virtual-key code; 0 for keys without one
};

class ILayer {
public:
    virtual ~ILayer() = default;
    // Shows `surface` (ARGB32 premultiplied) with every pixel scaled by
    // `alpha` / 255; `alpha` is used as given, 0 to 255. The window takes
    // the surface's logical size (LogicalSize: its pixels over its device
    // pixel ratio) and stays where it is; an empty surface shows nothing. A
    // surface drawn at the ratio DevicePixelRatio() reports shows pixel for
    // pixel; any other is scaled by the window system. The layer keeps a shared reference, so the caller must not
    // paint into the same image afterwards without detaching it. May be
    // called from a worker thread; the window changes on its own thread.
    virtual void Push(const QImage& surface, int alpha) = 0;
    // Where its top-left corner stands, in desktop coordinates.
    virtual void Move(int x, int y) = 0;
    // Whether the layer stands on the monitor the user is on (the pointer's
    // or the focused window's) on a desktop that knows that monitor where the
    // program cannot: there (Wayland) the desktop puts the layer on that
    // monitor, at the place Move gave on another kept relative to the
    // monitor's nearest edges (or its middle). Off by default: the layer
    // stands at the desktop coordinates Move gives. Elsewhere it changes
    // nothing, since the program finds that monitor itself.
    virtual void SetFollowsUser(bool follows) = 0;
    // One of kLayerOnTop, kLayerNormal, kLayerBelow; other values do nothing.
    virtual void SetZOrder(int mode) = 0;
    // Hidden by the window system, as opposed to shown at alpha 0.
    virtual void SetVisible(bool visible) = 0;
    // Mouse layers report to `handler`; click-through layers never call it.
    virtual void SetMouseHandler(std::function<void(const LayerMouseEvent&)> handler) = 0;
    // Controls layers report key presses while they have the keyboard.
    virtual void SetKeyHandler(std::function<void(const LayerKeyEvent&)> handler) = 0;
    // Takes the keyboard for the key handler, as a window brought to the
    // foreground gets it: on X11 held with an active keyboard grab (no
    // window manager focuses an unmanaged window), elsewhere as the platform
    // gives the focus. FALSE when it could not be taken (the layer is not on
    // screen, another program holds the keyboard); asking again is how to
    // keep it.
    virtual BOOL TakeKeyboard() = 0;
    // Gives back what TakeKeyboard took; nothing when it holds nothing.
    virtual void ReleaseKeyboard() = 0;
    // Device pixels per logical pixel on the screen the layer stands on
    // now: the ratio a surface is best drawn at. 1 where the layer shows a
    // surface's pixels as logical ones whatever the screen (the Wayland
    // layers, which set no buffer scale).
    [[nodiscard]] virtual double DevicePixelRatio() const = 0;
    // Paints the last push now rather than at the event loop's next paint.
    virtual void Flush() = 0;
    // What the layer shows: the surface with the constant alpha applied.
    [[nodiscard]] virtual QImage Snapshot() const = 0;
};

struct LayerOptions {
    LayerInput input = LayerInput::ClickThrough;
    // The layer this one belongs to and stays above, or none.
    ILayer* owner = nullptr;
};

class ILayerFactory {
public:
    virtual ~ILayerFactory() = default;
    virtual std::unique_ptr<ILayer> CreateLayer(const LayerOptions& options) = 0;
};

// The size a surface covers on the screen in logical pixels: its pixels
// over its device pixel ratio, rounded.
[[nodiscard]] QSize LogicalSize(const QImage& surface);

// `surface` with every channel scaled by alpha / 255 (alpha limited to
// 0..255), as ARGB32 premultiplied, at the surface's device pixel ratio:
// the picture a layer shows.
QImage ApplyConstantAlpha(const QImage& surface, int alpha);

}  // namespace brev
