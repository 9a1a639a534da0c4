#pragma once
// Whether the desktop is composited: a compositing manager blends windows
// with what lies beneath, so clear parts of a translucent window show the
// desktop instead of black. On X11 that is whoever owns the selection
// _NET_WM_CM_S<screen>; asked each time, since one may start or stop while
// a window is open.

#include <memory>

namespace brev {

class ICompositor {
public:
    virtual ~ICompositor() = default;
    [[nodiscard]] virtual bool IsCompositionEnabled() const = 0;
};

// Asks the X server of the running Qt application; false without X11.
std::unique_ptr<ICompositor> CreateX11Compositor();

class FakeCompositor final : public ICompositor {
public:
    explicit FakeCompositor(bool on = false) : enabled(on) {}
    [[nodiscard]] bool IsCompositionEnabled() const override { return enabled; }
    bool enabled;
};

}  // namespace brev
