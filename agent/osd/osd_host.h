#pragma once
// What the agent's popups read besides the shared popup state: the current
// skin file, the fade values of the agent's last settings load, and the
// stacking mode.

#include <string>

#include "common/settings/settings.h"

namespace brev {

class CIni;

struct FadeSettings {
    int fadeSpeed = settings::agent_default::kFadeSpeed;
    int alpha = settings::agent_default::kAlpha;
    int showTime = settings::agent_default::kShowTime;
};

class IOsdHost {
public:
    virtual ~IOsdHost() = default;
    // The current skin file (an object without a file when there is none).
    [[nodiscard]] virtual const CIni& Skin() const = 0;
    // FadeSpeed, Alpha and ShowTime as the agent read them last.
    [[nodiscard]] virtual FadeSettings Fade() const = 0;
    // [Settings] SetWinPos, read from the settings file now.
    [[nodiscard]] virtual int SetWinPos() const = 0;
};

}  // namespace brev
