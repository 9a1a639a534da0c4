#pragma once
// The agent's hotkey registrations and the [HotKeys] keys they come from;
// the ids and names are in common/messages/hotkey_ids.h.

#include "common/messages/hotkey_ids.h"
#include "platform/win/types.h"

namespace brev {
class CIni;
class IHotKeys;
}

namespace brev::agent {

// Registers every row from [HotKeys] "<ACTION> HOTKEY" and "<ACTION> MODIFIER"
// (decimal, default 0). Results are not checked: a combination someone else
// holds, or a key of 0, simply never arrives. Returns how many rows have a
// key set.
int RegisterAllHotKeys(IHotKeys& hotkeys, HWND owner, const CIni& settings);
void ReleaseAllHotKeys(IHotKeys& hotkeys, HWND owner);

}  // namespace brev::agent
