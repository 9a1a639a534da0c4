#pragma once
// Other programs' windows for unit tests: a set of titles that "run", and a
// record of everything posted to them.

#include <map>
#include <string>
#include <vector>

#include "platform/ipc/peer_windows.h"

namespace brev {

class FakePeerWindows final : public IPeerWindows {
public:
    struct Post {
        std::string title;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

    // A window of another program with this title (of class "#32770").
    void AddWindow(const std::string& title) {
        if (!m_handles.count(title)) m_handles[title] = reinterpret_cast<HWND>(kPeerHandleBit | (m_handles.size() + 1));
    }
    void RemoveWindow(const std::string& title) { m_handles.erase(title); }

    HWND FindWindowA(const char* cls, const char* title) override {
        lookups.push_back(std::string(cls ? cls : "(any)") + "|" + (title ? title : ""));
        if (!title || (cls && std::string(cls) != "#32770")) return nullptr;
        auto it = m_handles.find(title);
        return it == m_handles.end() ? nullptr : it->second;
    }

    BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        for (const auto& [title, h] : m_handles) {
            if (h == hwnd) {
                posts.push_back({title, message, wParam, lParam});
                return postResult;
            }
        }
        return FALSE;
    }

    std::vector<std::string> lookups;
    std::vector<Post> posts;
    BOOL postResult = TRUE;

private:
    std::map<std::string, HWND> m_handles;
};

}  // namespace brev
