// BrevVolCtrl as a separate program against a stand-in agent window.

#include <gtest/gtest.h>

#include "tests/integration/ipc/receiver_fixture.h"

namespace brev::test {
namespace {

using VolCtrlIntegrationTest = ReceiverFixture;

TEST_F(VolCtrlIntegrationTest, EachCommandLineDeliversItsMessage) {
    auto receiver = StartReceiver();
    struct Case {
        std::vector<std::string> args;
        unsigned message;
        long long wParam;
    };
    // The expected values encode the tool's parsing. A missing or non-numeric number gives -1,
    // "12abc" gives 12, and switches match in lower case and after leading spaces. -VM and -vum
    // send 0 whatever follows.
    const Case cases[] = {
        {{"-VU"}, 0xC050, -1},      {{"-VU", "10"}, 0xC050, 10}, {{"-VD", "10"}, 0xC055, 10},
        {{"-vu", "abc"}, 0xC050, -1}, {{"-VU", "12abc"}, 0xC050, 12}, {{"-VU", "-1"}, 0xC050, -1},
        {{"-VU", "-5"}, 0xC050, -5}, {{"-VM", "5"}, 0xC060, 0},    {{"-vum"}, 0xC065, 0},
        {{"  -VD"}, 0xC055, -1},
    };
    std::size_t expected = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(RunVolCtrl(c.args), 0) << c.args[0];
        ++expected;
        // The test waits for the running total rather than for any new line, so the last entry
        // belongs to this case. After the third case, the log holds at least three lines and the
        // last is 0xC055 with 10.
        ASSERT_TRUE(WaitForReceived(expected)) << c.args[0];
        const Received r = ReadReceived().back();
        EXPECT_EQ(r.message, c.message) << c.args[0];
        EXPECT_EQ(r.wParam, c.wParam) << c.args[0];
        EXPECT_EQ(r.lParam, 0) << c.args[0];
    }
}

TEST_F(VolCtrlIntegrationTest, UnknownSwitchesPostNothingAndFail) {
    auto receiver = StartReceiver();
    // Each refused switch must exit with 1. The single logged line checked below shows that none
    // of them posted anything.
    for (const char* bad : {"-VUMX", "VU", "-V"}) EXPECT_EQ(RunVolCtrl({bad}), 1) << bad;
    // A final good command proves the ones before would have arrived by now.
    EXPECT_EQ(RunVolCtrl({"-VM"}), 0);
    ASSERT_TRUE(WaitForReceived(1));
    const auto all = ReadReceived();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].message, 0xC060u);
}

TEST_F(VolCtrlIntegrationTest, ANumberThatDoesNotFitIsRefusedAndNothingIsPosted) {
    auto receiver = StartReceiver();
    for (const char* number : {"4294967336", "99999999999999999999", "-4294967296"}) {
        // Numbers that do not fit still exit with 0, so only the log count below shows that they
        // posted nothing.
        EXPECT_EQ(RunVolCtrl({"-VU", number}), 0) << number;
        EXPECT_EQ(RunVolCtrl({"-VD", number}), 0) << number;
    }
    // A final good command proves the ones before would have arrived by now.
    EXPECT_EQ(RunVolCtrl({"-VU", "2147483647"}), 0);
    ASSERT_TRUE(WaitForReceived(1));
    const auto all = ReadReceived();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].message, 0xC050u);
    EXPECT_EQ(all[0].wParam, 2147483647);
}

TEST_F(VolCtrlIntegrationTest, HelpGoesToStandardErrorWithoutADisplay) {
    auto receiver = StartReceiver();
    std::string out;
    EXPECT_EQ(RunVolCtrl({"-HELP"}, &out), 0);
    EXPECT_NE(out.find("Syntax for Using Brev Volume Control"), std::string::npos) << out;
    // rfind from position 0 checks that the output starts with the caption.
    EXPECT_EQ(out.rfind("BrevVolCtrl: ", 0), 0u) << "the caption is the program's name: " << out;
    EXPECT_EQ(RunVolCtrl({}, &out), 1) << "an empty command line shows help and fails";
    EXPECT_NE(out.find("Syntax for Using Brev Volume Control"), std::string::npos) << out;
}

TEST_F(VolCtrlIntegrationTest, WithoutAnAgentItSaysSoAndExitsWithOne) {
    // The test expects even -HELP and the empty command line to fail with the not-found text when
    // no receiver runs.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"-VU", "10"}, {"-HELP"}, {}}) {
        std::string out;
        EXPECT_EQ(RunVolCtrl(args, &out), 1);
        EXPECT_NE(out.find("Couldn't find Brevilune Running in Background!\n\nRun Brev.exe, and then Send Commands..."),
                  std::string::npos)
            << out;
    }
}

TEST_F(VolCtrlIntegrationTest, AnAgentThatDiedLeavesNothingThatAnswers) {
    auto receiver = StartReceiver();
    // SIGKILL ends the receiver without any shutdown, and Wait reaps it, so the tool meets only
    // what the dead process left.
    receiver->Kill(SIGKILL);
    receiver->Wait();
    std::string out;
    EXPECT_EQ(RunVolCtrl({"-VM"}, &out), 1);
    EXPECT_NE(out.find("Couldn't find Brevilune"), std::string::npos) << out;
    // The next agent takes over the name the dead one left behind.
    auto next = StartReceiver();
    EXPECT_EQ(RunVolCtrl({"-VM"}), 0);
    EXPECT_TRUE(WaitForReceived(1));
}

}  // namespace
}  // namespace brev::test
