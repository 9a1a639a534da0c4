#pragma once
// A private X server for integration tests: Xvfb on a display number it picks
// itself (no clash with other servers or parallel tests), stopped with the
// object. Screenshots and pixels are read back from the root window.
//
// Xvfb reports gamma ramps but answers every read of one with junk; where a
// test must read back the ramp a program set, the server is Xorg with the
// dummy video driver instead, which keeps ramps and starts with the identity.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/process/child_process.h"
#include "tests/support/process/temp_dir.h"

namespace brev::test {

struct RootImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row by row

    [[nodiscard]] std::uint32_t At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

enum class XServerKind {
    Xvfb,
    // Xvfb without the Composite extension: no 32-bit visual, so a window
    // keeps no pixels of its own and what another covered must be drawn again.
    XvfbWithoutComposite,
    // Xvfb without RandR: an X server with no gamma ramps at all.
    XvfbWithoutRandr,
    DummyXorg,  // Xorg with the dummy driver: one monitor, gamma ramps kept
    // No X server at all: a session whose desktop is a Wayland compositor.
    None,
};

class XvfbServer {
public:
    // Starts the server with one screen of width × height at 24 bits and
    // waits until it accepts clients; started() tells whether that worked.
    XvfbServer(int width, int height, XServerKind kind = XServerKind::Xvfb);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    [[nodiscard]] bool started() const { return !m_display.empty(); }
    // ":N", for DISPLAY.
    [[nodiscard]] const std::string& display() const { return m_display; }

    // The screen as the root window shows it, or nothing when unreadable.
    [[nodiscard]] std::optional<RootImage> Grab(int x, int y, int width, int height) const;
    // One pixel of the screen as 0xRRGGBB.
    [[nodiscard]] std::optional<std::uint32_t> PixelAt(int x, int y) const;
    // Writes the whole screen as a PNG file; TRUE on success. Read through
    // the server's framebuffer like Grab: xwd's own reading of the root
    // window drops windows of other depths, such as translucent popups.
    bool Screenshot(const std::string& pngPath) const;

    [[nodiscard]] int width() const { return m_width; }
    [[nodiscard]] int height() const { return m_height; }

private:
    [[nodiscard]] std::vector<std::string> DummyXorgCommand(int displayFd);

    std::unique_ptr<TempDir> m_configDir;  // the dummy server's config and log
    ChildProcess m_process;
    std::string m_display;
    int m_width = 0;
    int m_height = 0;
};

}  // namespace brev::test
