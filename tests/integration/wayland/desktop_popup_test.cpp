// The agent's volume popup on each kind of desktop a user may run it on:
// a headless sway natively (layer-shell surfaces) and through XWayland,
// Xvfb under a compositing manager and Xvfb without one.
// On each: once the agent's greeting has passed nothing of it stays on the
// screen, and `BrevVolCtrl -VU 40` shows the popup exactly at its corner,
// reading "Volume 40", until it goes by itself.

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>

#include <xcb/xcb.h>

#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "platform/x11/xcb_handles.h"
#include "tests/support/agent/agent_session.h"
#include "tests/support/xserver/override_window.h"

namespace brev::test {
namespace {

using V = NocturneVolume;
// The popup's corner on the screen ("BottomRight").
constexpr int kLeft = AgentSession::kWidth - V::kWidth;
constexpr int kTop = AgentSession::kHeight - V::kHeight;

enum class Desktop { Xvfb, XvfbComposited, SwayXWayland, SwayNative };

struct DesktopCase {
    Desktop desktop;
    const char* name;
};

void PrintTo(const DesktopCase& c, std::ostream* os) { *os << c.name; }

std::unique_ptr<AgentSession> SessionOn(Desktop d) {
    switch (d) {
        case Desktop::SwayXWayland: {
            // Where the layer shell is offered the programs take it: the
            // user chooses XWayland.
            auto s = std::make_unique<AgentSession>(AgentSession::Sway::WithXWayland);
            s->qtPlatform = "xcb";
            return s;
        }
        case Desktop::SwayNative: return std::make_unique<AgentSession>(AgentSession::Sway::Native);
        default: return std::make_unique<AgentSession>(XServerKind::Xvfb);
    }
}

class DesktopPopupTest : public ::testing::TestWithParam<DesktopCase> {
protected:
    void SetUp() override {
        s = SessionOn(GetParam().desktop);
        ASSERT_TRUE(s->Ready()) << "the private desktop or sound server did not start";
        if (GetParam().desktop == Desktop::XvfbComposited) {
            compositor = std::make_unique<ChildProcess>(std::vector<std::string>{"xcompmgr", "-n"},
                                                        std::map<std::string, std::string>{{"DISPLAY", s->x.display()}});
            // xcompmgr names the window with which it owns _NET_WM_CM_S0.
            ASSERT_TRUE(WaitFor([&] {
                std::string out;
                RunProgram({"xwininfo", "-display", s->x.display(), "-root", "-children"}, {}, &out);
                return out.find("\"xcompmgr\"") != std::string::npos;
            })) << "xcompmgr did not start";
            // It paints the desktop's background only where something
            // changed: a window over all of it, shown by it and gone again,
            // has it paint all.
            const xcb::Connection c{xcb_connect(s->x.display().c_str(), nullptr)};
            ASSERT_EQ(xcb_connection_has_error(c.get()), 0);
            constexpr std::uint32_t kCover = 0x123456u;
            const std::uint32_t cover =
                MapOverrideRedirectWindow(c.get(), 0, 0, AgentSession::kWidth, AgentSession::kHeight, kCover);
            const auto middle = [&] {
                const QImage one = s->ScreenRegion(AgentSession::kWidth / 2, AgentSession::kHeight / 2, 1, 1);
                return one.isNull() ? 0xFFFFFFFFu : (one.pixel(0, 0) & 0xFFFFFFu);
            };
            ASSERT_TRUE(WaitFor([&] { return middle() == kCover; })) << "xcompmgr never showed a window";
            xcb_destroy_window(c.get(), cover);
            xcb_flush(c.get());
            ASSERT_TRUE(WaitFor([&] { return middle() != kCover; })) << "xcompmgr never took a window away";
        }
        // A 5 s stay, so the text is read at full alpha however slowly OCR runs.
        s->WriteSettings("[Settings]\nSkinName=Nocturne.ini\nPosition=BottomRight\nShowTime=50\n");
        // The desktop as it stands once painted (a compositor paints the
        // root's background a moment after it starts).
        ASSERT_TRUE(WaitFor([&] {
            const QImage before = Screen();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            emptyScreen = Screen();
            return !emptyScreen.isNull() && emptyScreen == before;
        })) << "the empty desktop never stood still";
    }

    [[nodiscard]] QImage Screen() const { return s->ScreenRegion(0, 0, AgentSession::kWidth, AgentSession::kHeight); }
    // The screen as it was before the agent: nothing of any popup on it.
    [[nodiscard]] bool ScreenEmpty() const {
        const QImage now = Screen();
        return !now.isNull() && now == emptyScreen;
    }
    // Where the screen differs from the empty one, for a failure's message.
    [[nodiscard]] std::string Stale() const {
        const QImage now = Screen();
        if (now.isNull() || now.size() != emptyScreen.size()) return "the screen could not be read";
        QRect where;
        int count = 0;
        for (int y = 0; y < now.height(); ++y) {
            for (int x = 0; x < now.width(); ++x) {
                if (now.pixel(x, y) == emptyScreen.pixel(x, y)) continue;
                ++count;
                where |= QRect(x, y, 1, 1);
            }
        }
        return std::to_string(count) + " pixels differ within " + std::to_string(where.width()) + "x" +
               std::to_string(where.height()) + " at " + std::to_string(where.x()) + "," + std::to_string(where.y());
    }
    [[nodiscard]] QImage Corner() const { return s->ScreenRegion(kLeft, kTop, V::kWidth, V::kHeight); }
    // The popup's picture stands exactly in the corner: most of its opaque
    // pixels match there (the text and meter drawn over it take the rest),
    // and the strips just outside it are untouched.
    [[nodiscard]] bool ShowsAtItsCorner() const {
        share = AgentSession::MatchShare(Corner(), AgentSession::SkinPicture("Nocturne/volume_back.png"));
        if (share <= 0.6) return false;
        const QImage above = s->ScreenRegion(kLeft - 8, kTop - 8, V::kWidth + 8, 8);
        const QImage left = s->ScreenRegion(kLeft - 8, kTop, 8, V::kHeight);
        outsideClear = !above.isNull() && !left.isNull() &&
                       above == emptyScreen.copy(kLeft - 8, kTop - 8, V::kWidth + 8, 8) &&
                       left == emptyScreen.copy(kLeft - 8, kTop, 8, V::kHeight);
        return outsideClear;
    }
    [[nodiscard]] std::string CornerText() const {
        return AgentSession::ReadText(s->ScreenRegion(kLeft + V::kTextLeft, kTop + V::kTextTop, V::kTextWidth, V::kTextHeight));
    }
    void SaveScreen(const std::string& what) const {
        Screen().save(QString::fromStdString(std::string(BREV_TEST_OUTPUT_FOLDER) + "/desktop-" + GetParam().name +
                                              "-" + what + ".png"));
    }
    // The agent greets with the volume in its corner.
    ::testing::AssertionResult GreetingShown() const {
        if (WaitFor([&] { return ShowsAtItsCorner(); }, std::chrono::seconds(10))) return ::testing::AssertionSuccess();
        SaveScreen("greeting");
        return ::testing::AssertionFailure() << "the greeting never stood in its corner: at best " << share
                                             << " of its picture matched there"
                                             << (outsideClear ? "" : ", and something stood outside it");
    }
    [[nodiscard]] std::string AgentLog() const { return ReadFile(s->install.file("brev.log")); }

    std::unique_ptr<AgentSession> s;
    std::unique_ptr<ChildProcess> compositor;
    QImage emptyScreen;
    // What the last look at the corner saw.
    mutable double share = 0.0;
    mutable bool outsideClear = true;
};

TEST_P(DesktopPopupTest, AfterTheAgentStartsNothingOfItsPopupsStaysOnTheScreen) {
    ASSERT_TRUE(s->StartAgent()) << AgentLog();
    // It greets with the volume in its corner, then fades that out; the
    // battery popup is off and the sink is not muted, so nothing else shows.
    EXPECT_TRUE(GreetingShown());
    const bool cleared = WaitFor([&] { return ScreenEmpty(); }, std::chrono::seconds(20));
    if (!cleared) SaveScreen("stale");
    EXPECT_TRUE(cleared) << "a picture stayed on the screen: " << Stale();
}

TEST_P(DesktopPopupTest, VolCtrlShowsTheVolumeAtItsCornerReadingTheLevelUntilItGoesByItself) {
    ASSERT_TRUE(s->StartAgent()) << AgentLog();
    ASSERT_TRUE(GreetingShown());
    ASSERT_TRUE(WaitFor([&] { return ScreenEmpty(); }, std::chrono::seconds(20))) << "the greeting stayed";
    ASSERT_EQ(s->VolCtrl({"-VU", "40"}), 0);
    EXPECT_TRUE(WaitFor([&] { return s->SinkPercent() == 40; }));
    const bool shown = WaitFor([&] { return ShowsAtItsCorner(); }, std::chrono::seconds(5));
    SaveScreen("volume-40");
    ASSERT_TRUE(shown) << "the volume popup never stood exactly at the bottom-right corner";
    std::string seen;
    EXPECT_TRUE(WaitFor(
        [&] {
            const std::string text = CornerText();
            if (seen.find("\"" + text + "\"") == std::string::npos) seen += " \"" + text + "\"";
            return text == "Volume 40";
        },
        std::chrono::seconds(4)))
        << "the popup read" << seen;
    EXPECT_TRUE(WaitFor([&] { return ScreenEmpty(); }, std::chrono::seconds(15))) << "the popup did not go";
}

// With [Settings] Screen=Active (or Pointer) a Wayland client cannot know
// the monitor: the compositor puts the popup on the output in focus, at the
// skin's corner there, and again on the first once the focus is back.
TEST(NativeScreenChoiceTest, ThePopupStandsAtItsCornerOfTheOutputInFocus) {
    AgentSession s(AgentSession::Sway::Native);
    ASSERT_TRUE(s.Ready()) << "sway or the sound server did not start";
    const std::string second = s.sway->CreateOutput(800, 600);
    ASSERT_FALSE(second.empty());
    for (const char* choice : {"Active", "Pointer"}) {
        SCOPED_TRACE(choice);
        s.WriteSettings(std::string("[Settings]\nSkinName=Nocturne.ini\nPosition=BottomRight\nShowTime=30\nScreen=") +
                        choice + "\n");
        ASSERT_EQ(s.sway->Swaymsg({"focus", "output", second}), 0);
        const QImage picture = AgentSession::SkinPicture("Nocturne/volume_back.png");
        // The second output stands right of the first: 1024 + 800 wide, 600 high.
        const auto onSecond = [&] {
            return AgentSession::MatchShare(s.ScreenRegion(AgentSession::kWidth + 800 - V::kWidth, 600 - V::kHeight,
                                                           V::kWidth, V::kHeight),
                                            picture) > 0.6;
        };
        const auto onFirst = [&] {
            return AgentSession::MatchShare(s.ScreenRegion(kLeft, kTop, V::kWidth, V::kHeight), picture) > 0.6;
        };
        // Gone for good from both corners, not only faded below the match.
        const QImage empty = s.ScreenRegion(0, 0, AgentSession::kWidth + 800, AgentSession::kHeight);
        const auto gone = [&] { return s.ScreenRegion(0, 0, AgentSession::kWidth + 800, AgentSession::kHeight) == empty; };
        ASSERT_TRUE(s.StartAgent());
        // The greeting comes on the output in focus.
        EXPECT_TRUE(WaitFor(onSecond, std::chrono::seconds(10))) << "the greeting is not on " << second;
        EXPECT_FALSE(onFirst());
        ASSERT_TRUE(WaitFor(gone, std::chrono::seconds(20)));
        ASSERT_EQ(s.sway->Swaymsg({"focus", "output", "HEADLESS-1"}), 0);
        ASSERT_EQ(s.VolCtrl({"-VU", "40"}), 0);
        const bool back = WaitFor(onFirst, std::chrono::seconds(5));
        s.sway->Screenshot(std::string(BREV_TEST_OUTPUT_FOLDER) + "/desktop-two-outputs-" + choice + "-first.png");
        EXPECT_TRUE(back) << "the volume did not follow the focus back";
        EXPECT_FALSE(onSecond());
        ASSERT_TRUE(WaitFor(gone, std::chrono::seconds(20)));
        ASSERT_EQ(s.sway->Swaymsg({"focus", "output", second}), 0);
        ASSERT_EQ(s.VolCtrl({"-VU", "30"}), 0);
        const bool there = WaitFor(onSecond, std::chrono::seconds(5));
        s.sway->Screenshot(std::string(BREV_TEST_OUTPUT_FOLDER) + "/desktop-two-outputs-" + choice + "-second.png");
        EXPECT_TRUE(there) << "the volume did not follow the focus to " << second;
        s.agent->Terminate();
        s.agent.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Desktops, DesktopPopupTest,
                         ::testing::Values(DesktopCase{Desktop::Xvfb, "Xvfb"},
                                           DesktopCase{Desktop::XvfbComposited, "XvfbComposited"},
                                           DesktopCase{Desktop::SwayXWayland, "SwayXWayland"},
                                           DesktopCase{Desktop::SwayNative, "SwayNative"}),
                         [](const ::testing::TestParamInfo<DesktopCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace brev::test
