/*
 * Starts Xvfb, or Xorg with the dummy driver, as a child process and hands it the write end of a
 * pipe through -displayfd. The server writes its display number there once it accepts clients, and
 * the constructor reads it within 20 seconds to fill m_display, which started() tests. For the
 * dummy kind, DummyXorgCommand first writes a config into a temporary folder that lives as long as
 * the object. Grab opens a connection for each call and turns the root window's 32-bit pixels into
 * 0xRRGGBB; PixelAt and Screenshot are built on it.
 */
#include "tests/support/xserver/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QImage>
#include <QString>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include "platform/x11/xcb_handles.h"

namespace brev::test {

namespace {

// Closes its descriptor when it leaves scope. Close lets a descriptor be shut early, and resets fd
// to -1 so the destructor does not close it a second time.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    void Close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

// Reads the display number Xvfb writes once it is ready, or -1.
int ReadDisplayNumber(int fd, std::chrono::milliseconds timeout) {
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // A negative poll timeout would wait forever, so the time left is kept at 1 ms or more. A
        // poll that times out or is interrupted just loops until the deadline passes.
        if (::poll(&p, 1, static_cast<int>(std::max<long long>(left.count(), 1))) <= 0) continue;
        char buf[32];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        // A read of 0 bytes is end of file: no process holds the write end open any more.
        if (n <= 0) return -1;  // the server ended before it was ready
        text.append(buf, static_cast<std::size_t>(n));
        if (text.find('\n') != std::string::npos) break;
    }
    // Text without a newline, including nothing at all by the deadline, is an incomplete report
    // and gives -1.
    if (text.empty() || text.find('\n') == std::string::npos) return -1;
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    // For "12\n" strtol gives 12. Text that starts with no digit leaves end at the start and gives
    // -1.
    return end == text.c_str() ? -1 : static_cast<int>(number);
}

}  // namespace

std::vector<std::string> XvfbServer::DummyXorgCommand(int displayFd) {
    // The folder is made here because the constructor then puts stderr.log into it, so this must
    // run before that.
    m_configDir = std::make_unique<TempDir>();
    // One mode of exactly the asked size, at 60 Hz; the dummy driver keeps
    // its frame buffer in memory, so the video memory must hold a screen.
    // Blanking wider than reduced blanking, which the server would refuse
    // for a monitor that does not claim it.
    const int hTotal = m_width + 320;
    const int vTotal = m_height + 30;
    // For 1024 × 768: hTotal = 1344, vTotal = 798, and the clock is 1344 × 798 × 60 / 1e6 = 64.35
    // MHz.
    const double clock = static_cast<double>(hTotal) * vTotal * 60.0 / 1e6;
    const std::string mode = std::to_string(m_width) + "x" + std::to_string(m_height);
    char modeline[256];
    // The fields follow Xorg's Modeline order: name, clock, then horizontal display, sync start,
    // sync end and total, then the same four values for the vertical.
    std::snprintf(modeline, sizeof modeline, "    Modeline \"%s\" %.2f %d %d %d %d %d %d %d %d\n", mode.c_str(), clock,
                  m_width, m_width + 64, m_width + 160, hTotal, m_height, m_height + 3, m_height + 9, vTotal);
    // Four bytes per pixel plus 4096 KB to spare. For 1024 × 768 that is 3072 + 4096 = 7168 KB.
    const long videoRamKb = static_cast<long>(m_width) * m_height * 4 / 1024 + 4096;
    // AutoAddDevices off keeps the server from adding the machine's input devices. The test's
    // pointer comes from XTest instead.
    const std::string config = "Section \"ServerFlags\"\n"
                               "    Option \"AutoAddDevices\" \"false\"\n"
                               "    Option \"DontVTSwitch\" \"true\"\n"
                               "EndSection\n"
                               "Section \"Device\"\n"
                               "    Identifier \"dummy\"\n"
                               "    Driver \"dummy\"\n"
                               "    VideoRam " + std::to_string(videoRamKb) + "\n"
                               "EndSection\n"
                               "Section \"Monitor\"\n"
                               "    Identifier \"monitor\"\n"
                               "    HorizSync 5.0 - 1000.0\n"
                               "    VertRefresh 5.0 - 200.0\n" + modeline +
                               "EndSection\n"
                               "Section \"Screen\"\n"
                               "    Identifier \"screen\"\n"
                               "    Device \"dummy\"\n"
                               "    Monitor \"monitor\"\n"
                               "    DefaultDepth 24\n"
                               "    SubSection \"Display\"\n"
                               "        Depth 24\n"
                               "        Modes \"" + mode + "\"\n"
                               "        Virtual " + std::to_string(m_width) + " " + std::to_string(m_height) + "\n"
                               "    EndSubSection\n"
                               "EndSection\n";
    WriteFile(m_configDir->file("xorg.conf"), config);
    // -noreset keeps the server running when its last client disconnects, so tests can connect and
    // leave many times.
    return {"Xorg", "-displayfd", std::to_string(displayFd), "-config", m_configDir->file("xorg.conf"), "-logfile",
            m_configDir->file("Xorg.log"), "-nolisten", "tcp", "-noreset", "-novtswitch", "-sharevts"};
}

XvfbServer::XvfbServer(int width, int height, XServerKind kind) : m_width(width), m_height(height) {
    // With no server, m_display stays empty and started() is false.
    if (kind == XServerKind::None) return;
    int fds[2];
    if (::pipe(fds) != 0) return;
    Fd readEnd{fds[0]};
    Fd writeEnd{fds[1]};
    // Only the write end goes to the server.
    ::fcntl(readEnd.fd, F_SETFD, FD_CLOEXEC);
    // Used only for Xvfb, for example "1024x768x24".
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    if (kind == XServerKind::DummyXorg) {
        // Xorg chats on standard error at every start; its file keeps it.
        const std::vector<std::string> command = DummyXorgCommand(writeEnd.fd);
        m_process = ChildProcess(command, {}, m_configDir->file("stderr.log"));
    } else {
        std::vector<std::string> command{"Xvfb", "-displayfd", std::to_string(writeEnd.fd), "-screen", "0", screen,
                                         "-nolisten", "tcp", "-noreset"};
        // Xvfb's "-extension NAME" turns that extension off.
        if (kind == XServerKind::XvfbWithoutComposite) command.insert(command.end(), {"-extension", "Composite"});
        if (kind == XServerKind::XvfbWithoutRandr) command.insert(command.end(), {"-extension", "RANDR"});
        m_process = ChildProcess(command);
    }
    // The parent's copy of the write end must close. Otherwise a server that dies before writing
    // would not give end of file, and ReadDisplayNumber would wait the full 20 seconds.
    writeEnd.Close();
    if (!m_process.started()) return;
    const int number = ReadDisplayNumber(readEnd.fd, std::chrono::seconds(20));
    // A server that did not report in time is ended, and m_display stays empty.
    if (number < 0) {
        m_process.Terminate();
        return;
    }
    m_display = ":" + std::to_string(number);
}

XvfbServer::~XvfbServer() { m_process.Terminate(); }

std::optional<RootImage> XvfbServer::Grab(int x, int y, int width, int height) const {
    // Called on a server that never started, or with an empty size, it returns nothing without
    // connecting.
    if (!started() || width <= 0 || height <= 0) return std::nullopt;
    xcb::Connection c(xcb_connect(m_display.c_str(), nullptr));
    if (!c || xcb_connection_has_error(c.get())) return std::nullopt;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c.get())).data;
    if (!screen) return std::nullopt;
    const auto cookie = xcb_get_image(c.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, static_cast<int16_t>(x),
                                      static_cast<int16_t>(y), static_cast<uint16_t>(width),
                                      static_cast<uint16_t>(height), ~0u);
    xcb::Reply<xcb_get_image_reply_t> reply(xcb_get_image_reply(c.get(), cookie, nullptr));
    if (!reply) return std::nullopt;
    const auto length = static_cast<std::size_t>(xcb_get_image_data_length(reply.get()));
    const std::uint8_t* data = xcb_get_image_data(reply.get());
    // 24-bit screens keep 32 bits per pixel, blue first.
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // The data must hold 4 bytes for each pixel asked for. A 2 × 3 grab needs 24 bytes, and a
    // shorter reply gives nothing rather than reading past its end.
    if (reply->depth != 24 || length < count * 4) return std::nullopt;
    RootImage image{width, height, std::vector<std::uint32_t>(count)};
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = data + i * 4;
        // The bytes 0x10, 0x20, 0x30 at p[0..2] become 0x302010. The fourth byte is dropped.
        image.pixels[i] = static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0];
    }
    return image;
}

std::optional<std::uint32_t> XvfbServer::PixelAt(int x, int y) const {
    // A 1 × 1 grab at (x, y), so each call makes its own connection.
    const auto image = Grab(x, y, 1, 1);
    if (!image) return std::nullopt;
    return image->At(0, 0);
}

bool XvfbServer::Screenshot(const std::string& pngPath) const {
    const auto screen = Grab(0, 0, m_width, m_height);
    if (!screen) return false;
    QImage image(m_width, m_height, QImage::Format_RGB32);
    for (int y = 0; y < m_height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // The grabbed pixels carry no alpha, so it is set to 0xFF to give the 0xFFRRGGBB that
        // Format_RGB32 expects.
        for (int x = 0; x < m_width; ++x) line[x] = 0xFF000000u | screen->At(x, y);
    }
    return image.save(QString::fromStdString(pngPath), "PNG");
}

}  // namespace brev::test
