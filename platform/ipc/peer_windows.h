#pragma once
// Windows of other programs of this user, found by title and posted to.

#include <mutex>
#include <string>
#include <vector>

#include "platform/win/types.h"

namespace brev {

class IPeerWindows {
public:
    virtual ~IPeerWindows() = default;
    // The first live window titled `title` (and of class `cls` when given),
    // or nullptr.
    virtual HWND FindWindowA(const char* cls, const char* title) = 0;
    // Queues the message in the window's program as a posted message.
    virtual BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

// Handles of other programs' windows carry this bit, so they never collide
// with the handles of this program's own windows.
inline constexpr std::uintptr_t kPeerHandleBit = std::uintptr_t{1} << (sizeof(std::uintptr_t) * 8 - 2);
inline bool IsPeerHandle(HWND h) { return (reinterpret_cast<std::uintptr_t>(h) & kPeerHandleBit) != 0; }

// The real thing: one socket per titled window in the private socket folder.
class SocketPeerWindows final : public IPeerWindows {
public:
    HWND FindWindowA(const char* cls, const char* title) override;
    BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    HWND HandleFor(const std::string& path);
    std::mutex m_mutex;
    std::vector<std::string> m_paths;  // handle n names m_paths[n - 1]
};

}  // namespace brev
