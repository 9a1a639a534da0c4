#pragma once

#include "platform/screen/screen.h"

namespace brev {

// The primary screen of the running Qt application: its geometry and
// available geometry; the panel is the strip between them. With no screen
// (no application yet, or none attached) every rectangle is empty.
class QtScreen final : public IScreen {
public:
    [[nodiscard]] RECT DesktopRect() const override;
    [[nodiscard]] RECT WorkArea() const override;
    [[nodiscard]] RECT PanelRect() const override;
};

}  // namespace brev
