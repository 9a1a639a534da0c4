// The real agent on a desktop whose X server keeps gamma ramps: a brightness
// key pressed on the keyboard changes the ramp of every screen, as the test
// reads it back through RandR itself, and the skin's brightness popup shows
// the new brightness where the settings place it; a skin change brings the
// other skin's popup.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/messages/program_messages.h"
#include "tests/support/agent/agent_session.h"
#include "tests/support/xserver/randr_gamma.h"

namespace brev::test {
namespace {

// Keys every X keymap has, with Ctrl+Shift (modifiers 2 + 4) so the X
// server keeps none of them for itself: F5 up, F6 down, F7 default.
constexpr char kHotKeys[] =
    "[HotKeys]\nBRIGHTUP HOTKEY=116\nBRIGHTUP MODIFIER=6\nBRIGHTDN HOTKEY=117\nBRIGHTDN MODIFIER=6\n"
    "BRIGHTDEF HOTKEY=118\nBRIGHTDEF MODIFIER=6\n";

struct Look {
    const char* back;  // the background picture
    int textLeft, textTop, textWidth, textHeight;  // the line of text in it
};
constexpr Look kNocturne{"Nocturne/brightness_back.png", 76, 10, 214, 36};
constexpr Look kDaybreak{"Daybreak/brightness_back.png", 30, 160, 170, 36};

// The ramp every 256-entry CRTC must hold for `brightness`, worked out here:
// entry i = i × (brightness + 128), at most 65535.
std::vector<std::uint16_t> RampOf(int brightness) {
    std::vector<std::uint16_t> ramp(256);
    for (int i = 0; i < 256; ++i) ramp[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(std::min(i * (brightness + 128), 65535));
    return ramp;
}

struct BrightnessIntegrationTest : ::testing::Test {
    AgentSession s{XServerKind::DummyXorg};
    QImage emptyScreen;  // the screen before any popup

    void SetUp() override {
        ASSERT_TRUE(s.Ready()) << "Xorg with the dummy driver or the sound server did not start";
        ASSERT_TRUE(ResetCrtcGammas(s.x.display()));
        emptyScreen = s.ScreenRegion(0, 0, AgentSession::kWidth, AgentSession::kHeight);
        ASSERT_FALSE(emptyScreen.isNull());
    }

    // The bottom-right corner of `width` × `height` looks as before any popup.
    bool CornerEmpty(int width, int height) const {
        const int x = AgentSession::kWidth - width;
        const int y = AgentSession::kHeight - height;
        const QImage now = s.ScreenRegion(x, y, width, height);
        return !now.isNull() && now == emptyScreen.copy(x, y, width, height);
    }

    // With `keys` false no brightness hotkey is set.
    std::string Settings(const char* skin, int recent, bool keys = true) const {
        return std::string("[Settings]\nSkinName=") + skin + "\nPosition=BottomRight\nShowTime=50\nAlpha=255\nRecentBrightness=" +
               std::to_string(recent) + "\nBrightTick=5\n" + (keys ? kHotKeys : "");
    }

    void Press(const char* keys) const {
        std::string out;
        ASSERT_EQ(RunProgram({"xdotool", "key", keys}, {{"DISPLAY", s.x.display()}}, &out), 0) << out;
    }

    // Every active CRTC holds `ramp` in all three channels.
    bool ScreensHold(const std::vector<std::uint16_t>& ramp, std::string* seen) const {
        const auto crtcs = ReadActiveCrtcGammas(s.x.display());
        if (!crtcs || crtcs->empty()) return false;
        for (const CrtcGamma& c : *crtcs) {
            *seen = "CRTC " + std::to_string(c.crtc) + " of " + std::to_string(c.red.size()) + " entries, top " +
                    (c.red.empty() ? std::string("none") : std::to_string(c.red.back()));
            if (c.red != ramp || c.green != ramp || c.blue != ramp) return false;
        }
        return true;
    }

    // The bottom-right corner, the size of `look`'s background.
    QImage Corner(const Look& look) const {
        const QImage back = AgentSession::SkinPicture(look.back);
        return s.ScreenRegion(AgentSession::kWidth - back.width(), AgentSession::kHeight - back.height(), back.width(),
                              back.height());
    }
    // Most of the background's opaque pixels: the text and a full meter
    // cover up to about two fifths of Nocturne's; a corner without the
    // popup matches under a tenth (its darkest pixels are near black).
    bool Shows(const Look& look) const {
        return AgentSession::MatchShare(Corner(look), AgentSession::SkinPicture(look.back)) > 0.5;
    }
    bool CornerEmpty(const Look& look) const {
        const QImage back = AgentSession::SkinPicture(look.back);
        return CornerEmpty(back.width(), back.height());
    }
    // True once the popup's line of text reads `expected`; what OCR read
    // meanwhile goes into `seen`.
    bool Reads(const Look& look, const std::string& expected, std::string* seen) const {
        seen->clear();
        return WaitFor(
            [&] {
                const QImage corner = Corner(look);
                const std::string text =
                    AgentSession::ReadText(corner.copy(look.textLeft, look.textTop, look.textWidth, look.textHeight));
                if (seen->find("\"" + text + "\"") == std::string::npos) *seen += " \"" + text + "\"";
                return text == expected;
            },
            std::chrono::seconds(6));
    }
    // Both skins greet with their volume display at the same corner; it has
    // to pass before a brightness popup can be told from it.
    bool GreetingPassed(const char* volumeBack) const {
        const QImage back = AgentSession::SkinPicture(volumeBack);
        auto share = [&] {
            return AgentSession::MatchShare(s.ScreenRegion(AgentSession::kWidth - back.width(),
                                                           AgentSession::kHeight - back.height(), back.width(),
                                                           back.height()),
                                            back);
        };
        return WaitFor([&] { return share() > 0.6; }, std::chrono::seconds(10)) &&
               WaitFor([&] { return CornerEmpty(back.width(), back.height()); }, std::chrono::seconds(15));
    }
};

TEST_F(BrightnessIntegrationTest, TheDownKeyDimsEveryScreenAndThePopupShowsTheNewBrightness) {
    s.WriteSettings(Settings("Nocturne.ini", 128));
    ASSERT_TRUE(s.StartAgent()) << ReadFile(s.install.file("brev.log"));
    ASSERT_TRUE(GreetingPassed("Nocturne/volume_back.png"));
    std::string seen;
    ASSERT_TRUE(ScreensHold(RampOf(128), &seen)) << "the agent set a ramp at start: " << seen;

    Press("ctrl+shift+F6");
    EXPECT_TRUE(WaitFor([&] { return ScreensHold(RampOf(123), &seen); })) << seen;
    EXPECT_TRUE(WaitFor([&] { return Shows(kNocturne); }, std::chrono::seconds(5)))
        << "the brightness popup never stood at the bottom-right corner";
    EXPECT_TRUE(Reads(kNocturne, "Brightness 48%", &seen)) << "the popup read" << seen;
    s.x.Screenshot(std::string(BREV_TEST_OUTPUT_FOLDER) + "/brightness_nocturne.png");

    // Two more steps down, then the default: the ramp follows each press.
    Press("ctrl+shift+F6");
    Press("ctrl+shift+F6");
    EXPECT_TRUE(WaitFor([&] { return ScreensHold(RampOf(113), &seen); })) << seen;
    EXPECT_TRUE(Reads(kNocturne, "Brightness 44%", &seen)) << "the popup read" << seen;
    Press("ctrl+shift+F7");
    EXPECT_TRUE(WaitFor([&] { return ScreensHold(RampOf(128), &seen); })) << seen;
    EXPECT_TRUE(Reads(kNocturne, "Brightness 50%", &seen)) << "the popup read" << seen;
}

// What a desktop shortcut bound to BrevVolCtrl -KEY does, with no key set
// on the settings pages: the same ramps and popup as the keys above.
TEST_F(BrightnessIntegrationTest, VolCtrlKeyStepsTheBrightnessAsTheKeyDoes) {
    s.WriteSettings(Settings("Nocturne.ini", 128, false));
    ASSERT_TRUE(s.StartAgent()) << ReadFile(s.install.file("brev.log"));
    ASSERT_TRUE(GreetingPassed("Nocturne/volume_back.png"));
    std::string seen;
    ASSERT_TRUE(ScreensHold(RampOf(128), &seen)) << seen;
    ASSERT_EQ(s.VolCtrl({"-KEY", "brightdn"}), 0);
    EXPECT_TRUE(WaitFor([&] { return ScreensHold(RampOf(123), &seen); })) << seen;
    EXPECT_TRUE(Reads(kNocturne, "Brightness 48%", &seen)) << "the popup read" << seen;
    ASSERT_EQ(s.VolCtrl({"-KEY", "BrightUp"}), 0);
    ASSERT_EQ(s.VolCtrl({"-KEY", "BRIGHTUP"}), 0);
    EXPECT_TRUE(WaitFor([&] { return ScreensHold(RampOf(133), &seen); })) << seen;
    EXPECT_TRUE(Reads(kNocturne, "Brightness 52%", &seen)) << "the popup read" << seen;
    ASSERT_EQ(s.VolCtrl({"-KEY", "brightdef"}), 0);
    EXPECT_TRUE(WaitFor([&] { return ScreensHold(RampOf(128), &seen); })) << seen;
}

TEST_F(BrightnessIntegrationTest, ASkinChangeAndReloadBringTheOtherSkinsBrightnessPopup) {
    s.WriteSettings(Settings("Nocturne.ini", 250));
    ASSERT_TRUE(s.StartAgent()) << ReadFile(s.install.file("brev.log"));
    ASSERT_TRUE(GreetingPassed("Nocturne/volume_back.png"));
    Press("ctrl+shift+F5");
    std::string seen;
    EXPECT_TRUE(WaitFor([&] { return ScreensHold(RampOf(255), &seen); })) << seen;
    EXPECT_TRUE(WaitFor([&] { return Shows(kNocturne); }, std::chrono::seconds(5)));
    s.x.Screenshot(std::string(BREV_TEST_OUTPUT_FOLDER) + "/brightness_nocturne_full.png");
    EXPECT_TRUE(Reads(kNocturne, "Brightness 100%", &seen)) << "the popup read" << seen;

    s.WriteSettings(Settings("Daybreak.ini", 60));
    ASSERT_TRUE(s.PostToAgent(WM_AGENT_RELOAD));
    ASSERT_TRUE(GreetingPassed("Daybreak/volume_back.png"));
    EXPECT_TRUE(CornerEmpty(kDaybreak));
    // The reload took the stored brightness and applied nothing.
    EXPECT_TRUE(ScreensHold(RampOf(255), &seen)) << seen;
    Press("ctrl+shift+F5");
    EXPECT_TRUE(WaitFor([&] { return ScreensHold(RampOf(65), &seen); })) << seen;
    const bool daybreakShown = WaitFor([&] { return Shows(kDaybreak); }, std::chrono::seconds(5));
    s.x.Screenshot(std::string(BREV_TEST_OUTPUT_FOLDER) + "/brightness_daybreak.png");
    EXPECT_TRUE(daybreakShown) << "the Daybreak brightness popup never stood at the corner";
    EXPECT_TRUE(Reads(kDaybreak, "Brightness 25%", &seen)) << "the popup read" << seen;
}

}  // namespace
}  // namespace brev::test
