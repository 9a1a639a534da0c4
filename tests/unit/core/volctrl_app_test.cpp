// What the tool posts, shows and answers for each command line, against a
// fake set of peer windows.

#include <gtest/gtest.h>

#include <optional>

#include "common/messages/hotkey_ids.h"
#include "common/messages/program_messages.h"
#include "platform/ipc/fake_peer_windows.h"
#include "volctrl/volctrl_app.h"

namespace brev {
namespace {

// Runs CBrevVolCtrlApp::InitInstance on one command line at a time against FakePeerWindows, which
// records lookups and posted messages, and RecordingMessageBox, which records each box shown.
// Every run first looks for the agent's window. Once the window is found, the switch decides
// whether a message is posted and with which wParam, or whether the help or a problem box is
// shown. Without the window, each line, help included, ends in the same not-found box and FALSE.
constexpr WPARAM kMinusOne = static_cast<WPARAM>(-1);

// message is empty when nothing may be posted, wParam is the level (kMinusOne when none was read),
// and help says whether the help box must be the one box shown.
struct Expect {
    const char* line;
    std::optional<UINT> message;
    WPARAM wParam;
    BOOL result;
    bool help;
};

TEST(VolCtrlAppTest, EachCommandLinePostsItsMessageOrNothing) {
    // A level that overflows an int posts nothing yet still returns TRUE, while -VM ignores its
    // level and posts anyway. Negative levels reach wParam converted to unsigned, so -1 cannot be
    // told from no level. Unknown switches return FALSE with no box, and an empty line shows help
    // and returns FALSE.
    const Expect cases[] = {
        {"-VU", WM_AGENT_VOLUME_UP, kMinusOne, TRUE, false},
        {"-VU 10", WM_AGENT_VOLUME_UP, 10, TRUE, false},
        {"-VD 10", WM_AGENT_VOLUME_DOWN, 10, TRUE, false},
        {"-VD", WM_AGENT_VOLUME_DOWN, kMinusOne, TRUE, false},
        {"-VU abc", WM_AGENT_VOLUME_UP, kMinusOne, TRUE, false},
        {"-VU 12abc", WM_AGENT_VOLUME_UP, 12, TRUE, false},
        {"-VU -1", WM_AGENT_VOLUME_UP, kMinusOne, TRUE, false},
        {"-VU -5", WM_AGENT_VOLUME_UP, static_cast<WPARAM>(-5), TRUE, false},
        {"-VM 5", WM_AGENT_MUTE, 0, TRUE, false},
        // Refused like -5, but here: nothing is posted, nothing changes.
        {"-VU 4294967336", std::nullopt, 0, TRUE, false},
        {"-VD 99999999999999999999", std::nullopt, 0, TRUE, false},
        {"-VM 99999999999999999999", WM_AGENT_MUTE, 0, TRUE, false},
        {"-vum", WM_AGENT_UNMUTE, 0, TRUE, false},
        {"  -VD", WM_AGENT_VOLUME_DOWN, kMinusOne, TRUE, false},
        {"-VUMX", std::nullopt, 0, FALSE, false},
        {"VU", std::nullopt, 0, FALSE, false},
        {"-V", std::nullopt, 0, FALSE, false},
        {"-HELP", std::nullopt, 0, TRUE, true},
        {"-help", std::nullopt, 0, TRUE, true},
        {"", std::nullopt, 0, FALSE, true},
    };
    for (const Expect& c : cases) {
        FakePeerWindows peers;
        peers.AddWindow("Brev3.0");
        RecordingMessageBox box;
        CBrevVolCtrlApp app(peers, box, "BrevVolCtrl", c.line);
        EXPECT_EQ(app.InitInstance(), c.result) << '"' << c.line << '"';
        // There is one lookup per run, for the agent's title, whatever the line.
        ASSERT_EQ(peers.lookups, std::vector<std::string>{"(any)|Brev3.0"});
        if (c.message) {
            ASSERT_EQ(peers.posts.size(), 1u) << c.line;
            EXPECT_EQ(peers.posts[0].message, *c.message) << c.line;
            EXPECT_EQ(peers.posts[0].wParam, c.wParam) << c.line;
            // lParam is 0 in every case here.
            EXPECT_EQ(peers.posts[0].lParam, 0) << c.line;
        } else {
            EXPECT_TRUE(peers.posts.empty()) << c.line;
        }
        if (c.help) {
            ASSERT_EQ(box.shown.size(), 1u) << c.line;
            EXPECT_EQ(box.shown[0].text, kVolCtrlHelpText);
            EXPECT_EQ(box.shown[0].caption, "BrevVolCtrl");
        } else {
            EXPECT_TRUE(box.shown.empty()) << c.line;
        }
    }
}

TEST(VolCtrlAppTest, WithoutTheAgentEveryLineSaysSoAndFails) {
    // The lookup comes first, so help, an empty line and a bad -KEY name all get the not-found box
    // instead of their own.
    for (const char* line : {"-VU 10", "-HELP", "", "-VM", "-KEY Mute", "-KEY nonsense"}) {
        FakePeerWindows peers;
        RecordingMessageBox box;
        CBrevVolCtrlApp app(peers, box, "BrevVolCtrl", line);
        EXPECT_FALSE(app.InitInstance()) << line;
        EXPECT_TRUE(peers.posts.empty());
        ASSERT_EQ(box.shown.size(), 1u);
        EXPECT_EQ(box.shown[0].text,
                  "Couldn't find Brevilune Running in Background!\n\nRun Brev.exe, and then Send Commands...\n\nNow "
                  "Exitting...");
    }
}

// The tool run once on `line` with the agent's window there.
struct ToolRun {
    // peers and box are members, so they outlive the app that is local to this constructor and
    // stay open to inspection.
    explicit ToolRun(const std::string& line) {
        peers.AddWindow("Brev3.0");
        CBrevVolCtrlApp app(peers, box, "BrevVolCtrl", line);
        result = app.InitInstance();
    }
    FakePeerWindows peers;
    RecordingMessageBox box;
    BOOL result = FALSE;
};

// -KEY posts WM_HOTKEY with the hotkey's id, as a pressed key arrives.
TEST(VolCtrlAppTest, KeyPostsTheHotKeyOfThatNameInAnyLetterCase) {
    struct Case {
        const char* line;
        int id;
    };
    // Blanks before, after and between the words, tabs included, and any letter case of either
    // word all lead to the same post.
    const Case cases[] = {
        {"-KEY BRIGHTUP", HOTKEY_BRIGHTUP},
        {"-key brightdn", HOTKEY_BRIGHTDN},
        {"-Key BrightDef", HOTKEY_BRIGHTDEF},
        {"-KEY POWERDOWN", HOTKEY_POWERDOWN},
        {"-KEY cd1", HOTKEY_CD1},
        {"-KEY Cd3", HOTKEY_CD3},
        {"-KEY CD5", HOTKEY_CD5},
        {"-KEY Volup", HOTKEY_VOLUP},
        {"-KEY Voldn", HOTKEY_VOLDN},
        {"-KEY Mute", HOTKEY_MUTE},
        {"  -KEY\tmute  ", HOTKEY_MUTE},
        // A word after the name is ignored, as after a volume level.
        {"-KEY MUTE 5", HOTKEY_MUTE},
    };
    for (const Case& c : cases) {
        const ToolRun run(c.line);
        EXPECT_TRUE(run.result) << '"' << c.line << '"';
        ASSERT_EQ(run.peers.posts.size(), 1u) << c.line;
        EXPECT_EQ(run.peers.posts[0].message, WM_HOTKEY) << c.line;
        EXPECT_EQ(run.peers.posts[0].wParam, static_cast<WPARAM>(c.id)) << c.line;
        EXPECT_EQ(run.peers.posts[0].lParam, 0) << c.line;
        EXPECT_TRUE(run.box.shown.empty()) << c.line;
    }
    // Every action of the agent's table has its name.
    for (const HotKeyRow& row : kHotKeyTable) {
        // Every table row is driven through the command line, so an action with no matching name
        // fails here.
        const ToolRun run(std::string("-KEY ") + row.action);
        EXPECT_TRUE(run.result) << row.action;
        ASSERT_EQ(run.peers.posts.size(), 1u) << row.action;
        EXPECT_EQ(run.peers.posts[0].wParam, static_cast<WPARAM>(row.id)) << row.action;
    }
}

TEST(VolCtrlAppTest, KeyWithoutANameOrWithAnUnknownOneSaysWhichNamesThereAreAndFails) {
    struct Case {
        const char* line;
        const char* says;
    };
    // Names must match whole, so a prefix, a longer word, a digit or a comma list is unknown, and
    // the name is quoted as written; a missing or blank name has its own sentence.
    const Case cases[] = {
        {"-KEY", "-KEY needs the name of a hotkey."},
        {"-key   ", "-KEY needs the name of a hotkey."},
        {"-KEY brightness", "No hotkey is named \"brightness\"."},
        {"-KEY CD6", "No hotkey is named \"CD6\"."},
        {"-KEY CD", "No hotkey is named \"CD\"."},
        {"-KEY MUTED", "No hotkey is named \"MUTED\"."},
        {"-KEY 5", "No hotkey is named \"5\"."},
        {"-KEY VOLUP,MUTE", "No hotkey is named \"VOLUP,MUTE\"."},
    };
    for (const Case& c : cases) {
        const ToolRun run(c.line);
        EXPECT_FALSE(run.result) << '"' << c.line << '"';
        EXPECT_TRUE(run.peers.posts.empty()) << c.line;
        ASSERT_EQ(run.box.shown.size(), 1u) << c.line;
        EXPECT_EQ(run.box.shown[0].caption, "BrevVolCtrl");
        const std::string& text = run.box.shown[0].text;
        // rfind from position 0 can only match at the start, so this checks that the message opens
        // with the expected sentence.
        EXPECT_EQ(text.rfind(c.says, 0), 0u) << text;
        for (const HotKeyRow& row : kHotKeyTable)
            EXPECT_NE(text.find(row.action), std::string::npos) << row.action << " missing from: " << text;
    }
    // The text is the sentence, a blank line, a line saying letter case does not matter, and then
    // the names joined by comma and space, ending in a full stop.
    EXPECT_EQ(KeyNameProblemText("x"),
              "No hotkey is named \"x\".\n\nThe names are (in any letter case):\nCD1, CD2, CD3, CD4, CD5, VOLUP, "
              "VOLDN, MUTE, BRIGHTUP, BRIGHTDN, BRIGHTDEF, POWERDOWN.");
}

TEST(VolCtrlAppTest, TheHelpBoxNamesEveryHotKey) {
    const std::string help = kVolCtrlHelpText;
    EXPECT_NE(help.find("\n-KEY name ("), std::string::npos) << help;
    for (const HotKeyRow& row : kHotKeyTable)
        EXPECT_NE(help.find(row.action), std::string::npos) << row.action << " missing from the help box";
}

TEST(VolCtrlAppTest, AFailedPostMakesTheResultFalse) {
    FakePeerWindows peers;
    peers.AddWindow("Brev3.0");
    // The fake's post now reports failure; the app returns FALSE and shows no box.
    peers.postResult = FALSE;
    RecordingMessageBox box;
    CBrevVolCtrlApp app(peers, box, "BrevVolCtrl", "-VM");
    EXPECT_FALSE(app.InitInstance());
    EXPECT_TRUE(box.shown.empty()) << "a failed post is not reported";
}

TEST(VolCtrlAppTest, HelpTextKeepsItsExactLayout) {
    const std::string help = kVolCtrlHelpText;
    // The help opens with a 43-dash rule, the title, another rule and a blank line, and it ends in
    // 't' with no trailing newline.
    const std::string dashes(43, '-');
    EXPECT_EQ(help.rfind(dashes + "\nSyntax for Using Brev Volume Control\n" + dashes + "\n\n", 0), 0u);
    EXPECT_NE(help.find("\n-VU  (Increase"), std::string::npos);
    EXPECT_NE(help.find("\n-VUM (Un-Mute"), std::string::npos);
    EXPECT_NE(help.find("BrevVolCtrl -VU     <----"), std::string::npos);
    EXPECT_NE(help.find("BrevVolCtrl -VU 10   <---- Increases the volume 10 Point"), std::string::npos);
    EXPECT_EQ(help.back(), 't');
}

}  // namespace
}  // namespace brev
