#pragma once
// A pointer device of the tests' own on a Wayland compositor (wlroots'
// virtual pointer protocol): moved to layout coordinates, its buttons
// pressed and released, its wheel turned. Each call returns once the
// compositor has handled it. Its presence gives the seat a pointer, which
// a headless compositor without input devices lacks.

#include <memory>
#include <string>

namespace brev::test {

class VirtualPointer {
public:
    // On the compositor at `display` (a socket's full path), whose layout
    // spans width × height from its top-left corner.
    VirtualPointer(const std::string& display, int width, int height);
    ~VirtualPointer();
    VirtualPointer(const VirtualPointer&) = delete;
    VirtualPointer& operator=(const VirtualPointer&) = delete;

    [[nodiscard]] bool ready() const;
    bool MoveTo(int x, int y);
    enum class Button { Left, Right };
    bool Press(Button button = Button::Left);
    bool Release(Button button = Button::Left);
    // Notches of the wheel, positive away from the user.
    bool Wheel(int notches);

    struct Connection;

private:
    std::unique_ptr<Connection> m_c;
    int m_width;
    int m_height;
};

}  // namespace brev::test
