#pragma once
// The listening side of a titled window: accepts posts from other programs of
// the same user and hands each well-formed record to the window's queue.

#include <functional>
#include <memory>
#include <string>

#include "platform/win/types.h"

namespace brev {

class WindowListener {
public:
    using Deliver = std::function<void(UINT message, WPARAM wParam, LPARAM lParam)>;

    // Listens for the window of class `cls` titled `title`. When a live
    // program already listens under that name, this one stays deaf (the
    // first window keeps the name); a socket left by a dead one is replaced.
    WindowListener(const std::string& cls, const std::string& title, Deliver deliver);
    ~WindowListener();
    WindowListener(const WindowListener&) = delete;
    WindowListener& operator=(const WindowListener&) = delete;

    [[nodiscard]] bool IsListening() const;
    [[nodiscard]] const std::string& Path() const;
    // Why this window cannot listen, in words for the user (the folder or
    // the name, and what is wrong with it). Empty while it listens, and when
    // a live window of another program holds the name: that one simply came
    // first.
    [[nodiscard]] const std::string& Problem() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace brev
