/*
 * Helpers that let the brightness tests check the agent from outside: the gamma ramp a brightness
 * must produce, the settings text the agent is started with, key presses sent through xdotool, and
 * captures of the bottom-right corner that are compared with skin pictures, read by OCR, or
 * checked against a snapshot of the bare screen. TakeEmptyScreen has to run once the servers are
 * up and before any popup appears, because CornerEmpty and GreetingPassed compare against the
 * snapshot it stores in emptyScreen.
 */
#include "tests/integration/brightness/brightness_desk.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace brev::test {

// Entry i is i × (brightness + 128), capped at 65535. For 128 that gives i × 256, so entry 255 is
// 65280. For 255 it is i × 383, so entry 171 is 65493 and every entry from 172 on is capped.
std::vector<std::uint16_t> RampOf(int brightness) {
    std::vector<std::uint16_t> ramp(256);
    for (int i = 0; i < 256; ++i)
        ramp[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(std::min(i * (brightness + 128), 65535));
    return ramp;
}

bool BrightnessDesk::TakeEmptyScreen() {
    // If the servers did not start, no snapshot is taken and emptyScreen stays null.
    if (!s.Ready()) return false;
    emptyScreen = s.ScreenRegion(0, 0, AgentSession::kWidth, AgentSession::kHeight);
    return !emptyScreen.isNull();
}

// The lines in `more` come before the [HotKeys] section, so they stay inside [Settings].
std::string BrightnessDesk::Settings(const char* skin, int recent, bool keys, const std::string& more) {
    return std::string("[Settings]\nSkinName=") + skin + "\nPosition=BottomRight\nShowTime=50\nAlpha=255\nRecentBrightness=" +
           std::to_string(recent) + "\nBrightTick=5\n" + more + (keys ? kBrightnessHotKeys : "");
}

// An ASSERT in a void helper only returns from Press; the test that called it carries on after the
// failure is recorded.
void BrightnessDesk::Press(const char* keys) const {
    std::string out;
    ASSERT_EQ(RunProgram({"xdotool", "key", keys}, {{"DISPLAY", s.x.display()}}, &out), 0) << out;
}

bool BrightnessDesk::CornerEmpty(int width, int height) const {
    const int x = AgentSession::kWidth - width;
    const int y = AgentSession::kHeight - height;
    // The same rectangle is cut from the snapshot. A failed capture counts as not empty.
    const QImage now = s.ScreenRegion(x, y, width, height);
    return !now.isNull() && now == emptyScreen.copy(x, y, width, height);
}

bool BrightnessDesk::ScreensHold(const std::vector<std::uint16_t>& ramp, std::string* seen) const {
    // A failed read, or a read that finds no active CRTC, counts as a mismatch rather than a
    // vacuous match.
    const auto crtcs = ReadActiveCrtcGammas(s.x.display());
    if (!crtcs || crtcs->empty()) return false;
    for (const CrtcGamma& c : *crtcs) {
        *seen = "CRTC " + std::to_string(c.crtc) + " of " + std::to_string(c.red.size()) + " entries, top " +
                (c.red.empty() ? std::string("none") : std::to_string(c.red.back()));
        // The vectors must be equal in size as well, so a CRTC whose ramp does not have 256
        // entries never matches. `seen` is rewritten for each CRTC, so on failure it describes the
        // first one that differs.
        if (c.red != ramp || c.green != ramp || c.blue != ramp) return false;
    }
    return true;
}

QImage BrightnessDesk::Corner(const BrightnessLook& look) const {
    const QImage back = AgentSession::SkinPicture(look.back);
    return s.ScreenRegion(AgentSession::kWidth - back.width(), AgentSession::kHeight - back.height(), back.width(),
                          back.height());
}

bool BrightnessDesk::Shows(const BrightnessLook& look) const {
    // A match share above half separates the popup from the bare corner; the reasons are given at
    // Shows in the header.
    return AgentSession::MatchShare(Corner(look), AgentSession::SkinPicture(look.back)) > 0.5;
}

bool BrightnessDesk::CornerEmpty(const BrightnessLook& look) const {
    const QImage back = AgentSession::SkinPicture(look.back);
    return CornerEmpty(back.width(), back.height());
}

bool BrightnessDesk::Reads(const BrightnessLook& look, const std::string& expected, std::string* seen) const {
    seen->clear();
    return WaitFor(
        [&] {
            const QImage corner = Corner(look);
            const std::string text =
                AgentSession::ReadText(corner.copy(look.textLeft, look.textTop, look.textWidth, look.textHeight));
            // Each distinct OCR reading is recorded once, in quotes, so the failure message lists
            // what the popup went through and not every poll.
            if (seen->find("\"" + text + "\"") == std::string::npos) *seen += " \"" + text + "\"";
            return text == expected;
        },
        std::chrono::seconds(6));
}

bool BrightnessDesk::GreetingPassed(const char* volumeBack) const {
    const QImage back = AgentSession::SkinPicture(volumeBack);
    auto share = [&] {
        return AgentSession::MatchShare(
            s.ScreenRegion(AgentSession::kWidth - back.width(), AgentSession::kHeight - back.height(), back.width(),
                           back.height()),
            back);
    };
    // The second wait starts only after the greeting has been seen. If the greeting never appears,
    // the function returns false after 10 s without checking the corner.
    return WaitFor([&] { return share() > 0.6; }, std::chrono::seconds(10)) &&
           WaitFor([&] { return CornerEmpty(back.width(), back.height()); }, std::chrono::seconds(15));
}

}  // namespace brev::test
