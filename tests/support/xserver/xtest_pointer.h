#pragma once
// The pointer of a private X server moved and clicked through XTest on a
// connection of its own, as a user's hand would: the server delivers the
// events to whatever window is under the pointer. Quicker than starting
// xdotool for each click, so a benchmark's clock starts at the click.

#include <string>

struct xcb_connection_t;

namespace brev::test {

class XTestPointer {
public:
    explicit XTestPointer(const std::string& display);
    ~XTestPointer();
    XTestPointer(const XTestPointer&) = delete;
    XTestPointer& operator=(const XTestPointer&) = delete;

    // Whether the server takes XTest input.
    [[nodiscard]] bool Ready() const { return m_ready; }
    // Moves the pointer to (x, y) of the screen; TRUE once the server did.
    bool MoveTo(int x, int y);
    // Presses and releases `button` where the pointer is; TRUE once the
    // server has taken both.
    bool Click(int button = 1);

private:
    bool Sync();

    xcb_connection_t* m_c;
    unsigned m_root = 0;
    bool m_ready = false;
};

}  // namespace brev::test
