#pragma once
// What a popup needs from the program that runs it. The agent's application
// object answers for the agent's popups; the meters and slider programs, and
// tests, bring their own.

#include <string>

#include "common/placement/placement.h"
#include "platform/win/types.h"

namespace brev {

class IPopupHost {
public:
    virtual ~IPopupHost() = default;

    // [Settings] UseFade, read from the settings file now (a Show that may
    // fade in asks again, so a change in the settings program applies at the
    // next notice).
    [[nodiscard]] virtual BOOL UseFade() = 0;

    // [Settings] Screen, read now: the monitor the popups go to. A host
    // without the setting keeps them on the primary monitor.
    [[nodiscard]] virtual ScreenChoice PopupScreen() { return ScreenChoice::Primary; }

    // One screen rectangle shared by all popups: background popups store
    // their window rectangle, overlays place themselves from its corner.
    [[nodiscard]] virtual RECT GetAnchorRect() const = 0;
    virtual void SetAnchorRect(const RECT& rect) = 0;

    // Set while the volume is being shown; fading popups clear it.
    [[nodiscard]] virtual BOOL IsVolumeDisplayed() const = 0;
    virtual void ClearVolumeDisplay() = 0;

    // Returns memory to the system; called when a popup has faded out.
    virtual void TrimWorkingSet() = 0;

    // A message box with one OK button, captioned with the program's name.
    virtual int MessageBox(const std::string& text, UINT type) = 0;
};

}  // namespace brev
