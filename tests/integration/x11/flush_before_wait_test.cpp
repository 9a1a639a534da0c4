// A window property set with nothing after it reaches the X server while the
// program's event loop waits, as a compositor needs for a fade step.

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/x11/flush_before_wait.h"
#include "platform/x11/xcb_handles.h"
#include "tests/support/xserver/server_before_qt.h"
#include "tests/support/xserver/xvfb_server.h"

namespace brev::test {
namespace {

XvfbServer* g_server = nullptr;

// The window's _NET_WM_WINDOW_OPACITY as another client reads it.
std::optional<std::uint32_t> OpacityOnServer(xcb_connection_t* c, xcb_window_t window) {
    static constexpr char kName[] = "_NET_WM_WINDOW_OPACITY";
    const xcb::Reply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof kName - 1, kName), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE) return std::nullopt;
    const xcb::Reply<xcb_get_property_reply_t> property(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, atom->atom, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    if (!property || xcb_get_property_value_length(property.get()) != 4) return std::nullopt;
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(property.get()));
}

// Runs the event loop for `ms` with nothing else for it to do.
void RunQuietly(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(FlushBeforeWaitTest, AnOpacitySetWithNothingAfterItReachesTheServerWhileTheLoopWaits) {
    ASSERT_NE(g_server, nullptr);
    ASSERT_TRUE(g_server->started()) << "Xvfb did not start";
    QWidget window;
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.setGeometry(10, 10, 40, 30);
    window.show();
    RunQuietly(300);  // mapped, exposed and painted; no X event comes after this
    const auto id = static_cast<xcb_window_t>(window.windowHandle()->winId());

    xcb::Connection reader(xcb_connect(g_server->display().c_str(), nullptr));
    ASSERT_EQ(xcb_connection_has_error(reader.get()), 0);
    // Set from a timer's callback, as a fade step does, and read from another
    // thread while this one's loop sleeps: nothing wakes the loop for X
    // before the value is on the server.
    std::atomic<bool> seen{false};
    std::atomic<bool> set{false};
    std::thread watcher([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!seen && std::chrono::steady_clock::now() < deadline) {
            if (set) {
                const std::optional<std::uint32_t> value = OpacityOnServer(reader.get(), id);
                seen = value && *value > 0x7F000000u && *value < 0x81000000u;
            }
            if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    QEventLoop loop;
    QTimer::singleShot(200, &window, [&] {
        window.setWindowOpacity(0.5);
        set = true;
    });
    QTimer check;
    // Polls a flag only; a timer wakes the loop but sends nothing to X.
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (seen) loop.quit();
    });
    check.start(100);
    QTimer::singleShot(6000, &loop, &QEventLoop::quit);
    loop.exec();
    watcher.join();
    EXPECT_TRUE(seen.load()) << "the opacity stayed in the program's buffer";
}

}  // namespace
}  // namespace brev::test

int main(int argc, char** argv) {
    const auto server = brev::test::StartServerBeforeQt(argc, argv, 200, 150);
    brev::test::g_server = server.get();
    QApplication app(argc, argv);
    brev::FlushX11BeforeEachWait();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
