// Sent versus posted messages, message tables, PreTranslateMessage, nested
// sends and sends from other threads.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/timer/manual_clock.h"
#include "platform/window/dialog.h"
#include "platform/window/wnd.h"

namespace brev {
namespace {

// Private message numbers above WM_APP. WM_ONLY_BASE is mapped only in CBaseWnd, so a lookup that
// falls through to the base table can be seen.
constexpr UINT WM_PING = WM_APP + 1;
constexpr UINT WM_NEST = WM_APP + 2;
constexpr UINT WM_ONLY_BASE = WM_APP + 3;

// One log is shared by every window in a test, so the order in which handlers ran across windows,
// as in the nested send, can be checked.
struct Log {
    std::vector<std::string> lines;
};

// Maps WM_PING as well, so CTestWnd's own WM_PING entry can be shown to take precedence over this
// one.
class CBaseWnd : public CWnd {
public:
    CBaseWnd(ITimerService& t, Log& log) : CWnd(t), m_log(log) {}
    LRESULT OnOnlyBase(WPARAM w, LPARAM) {
        m_log.lines.push_back("base " + std::to_string(w));
        // The distinct result 7 tells this handler's answer apart from the 0 returned for
        // unhandled messages.
        return 7;
    }
    LRESULT OnPingBase(WPARAM, LPARAM) {
        m_log.lines.push_back("base ping");
        return 1;
    }

protected:
    Log& m_log;
    DECLARE_MESSAGE_MAP()
};

// The second argument names the table searched when no entry here matches, which is how CTestWnd
// reaches OnOnlyBase.
BEGIN_MESSAGE_MAP(CBaseWnd, CWnd)
    ON_MESSAGE(WM_ONLY_BASE, &CBaseWnd::OnOnlyBase)
    ON_MESSAGE(WM_PING, &CBaseWnd::OnPingBase)
END_MESSAGE_MAP()

class CTestWnd : public CBaseWnd {
public:
    using CBaseWnd::CBaseWnd;
    CTestWnd* nestTarget = nullptr;
    bool filterPosted = false;
    std::vector<UINT> preTranslated;

    // Records every message offered, then swallows WM_PING only while filterPosted is set;
    // returning TRUE keeps the message from its handler.
    BOOL PreTranslateMessage(MSG* msg) override {
        preTranslated.push_back(msg->message);
        return filterPosted && msg->message == WM_PING ? TRUE : FALSE;
    }
    LRESULT OnPing(WPARAM w, LPARAM l) {
        m_log.lines.push_back("ping " + std::to_string(w) + " " + std::to_string(l));
        // Returns twice wParam, so SendMessage(WM_PING, 21, 5) yields 42.
        return static_cast<LRESULT>(w * 2);
    }
    LRESULT OnNest(WPARAM w, LPARAM) {
        m_log.lines.push_back("nest enter " + std::to_string(w));
        // Sends to the target while this handler is still running. With w = 10 the inner window
        // gets 11 and returns 22, which becomes this handler's result.
        LRESULT r = nestTarget ? nestTarget->SendMessage(WM_PING, w + 1, 0) : 0;
        m_log.lines.push_back("nest leave " + std::to_string(w));
        return r;
    }
    void OnTimer(UINT_PTR id) { m_log.lines.push_back("timer " + std::to_string(id)); }
    void OnCommand42() { m_log.lines.push_back("command 42"); }
    void OnNotifyCode() { m_log.lines.push_back("notify"); }

    DECLARE_MESSAGE_MAP()
};

// The WM_PING entry here is found before CBaseWnd's, so OnPingBase is not reached for a CTestWnd.
BEGIN_MESSAGE_MAP(CTestWnd, CBaseWnd)
    ON_MESSAGE(WM_PING, &CTestWnd::OnPing)
    ON_MESSAGE(WM_NEST, &CTestWnd::OnNest)
    ON_WM_TIMER()
    ON_COMMAND(42, &CTestWnd::OnCommand42)
END_MESSAGE_MAP()

struct MessageCoreTest : ::testing::Test {
    // Serves as the timer service that every window takes at construction.
    ManualClock clock;
    Log log;
};

TEST_F(MessageCoreTest, SentMessageRunsAtOnceAndReturnsTheHandlersResult) {
    CTestWnd w(clock, log);
    ASSERT_TRUE(w.CreateWindowHandle("Test"));
    // 21 * 2 = 42, and the log is already filled when SendMessage returns.
    EXPECT_EQ(w.SendMessage(WM_PING, 21, 5), 42);
    EXPECT_EQ(log.lines, std::vector<std::string>{"ping 21 5"});
    EXPECT_TRUE(w.preTranslated.empty()) << "sent messages never pass PreTranslateMessage";
}

TEST_F(MessageCoreTest, PostedMessagesWaitForTheQueueAndArriveInOrder) {
    CTestWnd w(clock, log);
    ASSERT_TRUE(w.CreateWindowHandle("Test"));
    EXPECT_TRUE(w.PostMessage(WM_PING, 1, 0));
    EXPECT_TRUE(w.PostMessage(WM_PING, 2, 0));
    // The free PostMessage on the handle feeds the same queue, after the two member posts.
    EXPECT_TRUE(PostMessage(w.GetSafeHwnd(), WM_PING, 3, 0));
    EXPECT_TRUE(log.lines.empty());
    PumpPostedMessages();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"ping 1 0", "ping 2 0", "ping 3 0"}));
    // Each posted message passes PreTranslateMessage once on its target.
    EXPECT_EQ(w.preTranslated, (std::vector<UINT>{WM_PING, WM_PING, WM_PING}));
}

TEST_F(MessageCoreTest, PreTranslateMessageCanSwallowAPostedMessage) {
    CTestWnd w(clock, log);
    w.filterPosted = true;
    ASSERT_TRUE(w.CreateWindowHandle("Test"));
    w.PostMessage(WM_PING, 1, 0);
    PumpPostedMessages();
    // Swallowed by PreTranslateMessage, so OnPing never ran.
    EXPECT_TRUE(log.lines.empty());
    // The same message sent goes straight to the handler.
    w.SendMessage(WM_PING, 1, 0);
    EXPECT_EQ(log.lines, std::vector<std::string>{"ping 1 0"});
}

TEST_F(MessageCoreTest, ParentAndMainWindowSeeTheirChildrensPostedMessages) {
    CTestWnd main(clock, log);
    CTestWnd child(clock, log);
    ASSERT_TRUE(main.CreateWindowHandle("Main"));
    ASSERT_TRUE(child.CreateWindowHandle("Child", &main));
    child.PostMessage(WM_ONLY_BASE, 9, 0);
    PumpPostedMessages();
    EXPECT_EQ(child.preTranslated, std::vector<UINT>{WM_ONLY_BASE});
    // The parent is also offered the child's posted message. WM_ONLY_BASE is used because only the
    // base handler logs it, once.
    EXPECT_EQ(main.preTranslated, std::vector<UINT>{WM_ONLY_BASE});
}

TEST_F(MessageCoreTest, TablesChainToTheBaseClassAndTheDerivedEntryWins) {
    CTestWnd w(clock, log);
    ASSERT_TRUE(w.CreateWindowHandle("Test"));
    // 7 comes from OnOnlyBase through the base table. 3 * 2 = 6 below comes from the derived
    // OnPing, not the base's 1.
    EXPECT_EQ(w.SendMessage(WM_ONLY_BASE, 3, 0), 7);
    EXPECT_EQ(w.SendMessage(WM_PING, 3, 0), 6);
    EXPECT_EQ(w.SendMessage(WM_APP + 99, 3, 0), 0) << "unhandled messages go to DefWindowProc";
    EXPECT_EQ(log.lines, (std::vector<std::string>{"base 3", "ping 3 0"}));
}

TEST_F(MessageCoreTest, CommandsRouteByIdAndCode) {
    CTestWnd w(clock, log);
    ASSERT_TRUE(w.CreateWindowHandle("Test"));
    // MAKEWPARAM puts id 42 in the low word and notification code 0 in the high word; only that
    // pair matches ON_COMMAND(42).
    w.SendMessage(WM_COMMAND, MAKEWPARAM(42, 0), 0);
    w.SendMessage(WM_COMMAND, MAKEWPARAM(43, 0), 0);  // no entry
    w.SendMessage(WM_COMMAND, MAKEWPARAM(42, 5), 0);  // other notification code
    EXPECT_EQ(log.lines, std::vector<std::string>{"command 42"});
}

TEST_F(MessageCoreTest, NestedSendsRunInsideTheOuterHandler) {
    CTestWnd outer(clock, log);
    CTestWnd inner(clock, log);
    ASSERT_TRUE(outer.CreateWindowHandle("Outer"));
    ASSERT_TRUE(inner.CreateWindowHandle("Inner"));
    outer.nestTarget = &inner;
    // Outer sends 11 to inner, inner returns 22, and outer passes it back.
    EXPECT_EQ(outer.SendMessage(WM_NEST, 10, 0), 22);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"nest enter 10", "ping 11 0", "nest leave 10"}));
}

TEST_F(MessageCoreTest, MessagesToADestroyedWindowGoNowhere) {
    CTestWnd w(clock, log);
    ASSERT_TRUE(w.CreateWindowHandle("Test"));
    const HWND h = w.GetSafeHwnd();
    w.PostMessage(WM_PING, 1, 0);
    // The posted WM_PING stays queued past destruction; the pump below must drop it without
    // calling OnPing.
    EXPECT_TRUE(w.DestroyWindow());
    EXPECT_FALSE(IsWindow(h));
    PumpPostedMessages();
    // A send to a dead handle answers 0 without running anything, and a post is refused.
    EXPECT_EQ(SendMessage(h, WM_PING, 1, 0), 0);
    EXPECT_FALSE(PostMessage(h, WM_PING, 1, 0));
    EXPECT_TRUE(log.lines.empty());
    // A second DestroyWindow reports failure.
    EXPECT_FALSE(w.DestroyWindow());
}

TEST_F(MessageCoreTest, SendFromAnotherThreadRunsOnTheOwnerThreadWhileTheCallerWaits) {
    CTestWnd w(clock, log);
    ASSERT_TRUE(w.CreateWindowHandle("Test"));
    const HWND h = w.GetSafeHwnd();
    std::atomic<LRESULT> result{-1};
    std::atomic<bool> finished{false};
    // The sender blocks inside SendMessage, while the handler has to run on this thread.
    std::thread sender([&] {
        result = SendMessage(h, WM_PING, 50, 0);
        finished = true;
    });
    // The handler can only run when this (the owner) thread pumps.
    while (!finished) PumpPostedMessages();
    sender.join();
    EXPECT_EQ(result.load(), 100);
    EXPECT_EQ(log.lines, std::vector<std::string>{"ping 50 0"});
}

TEST_F(MessageCoreTest, ASendToAWindowDestroyedBeforeItRunsIsAnsweredWithZero) {
    // Whether the send is already queued when the window goes or arrives
    // after, the caller gets 0 and is never left waiting.
    CTestWnd w(clock, log);
    ASSERT_TRUE(w.CreateWindowHandle("Test"));
    const HWND h = w.GetSafeHwnd();
    std::atomic<LRESULT> result{-1};
    std::thread sender([&] { result = SendMessage(h, WM_PING, 50, 0); });
    // Destruction may come before or after the send is queued. Either way the sender must be
    // released with 0, or join would hang.
    w.DestroyWindow();
    sender.join();
    EXPECT_EQ(result.load(), 0);
    // Pumping afterwards must not run the dropped send.
    PumpPostedMessages();
    EXPECT_TRUE(log.lines.empty());
}

class CEndingDialog : public CDialog {
public:
    CEndingDialog(ITimerService& t) : CDialog(t) {}
    int initCalls = 0;
    BOOL OnInitDialog() override {
        ++initCalls;
        // Posting from OnInitDialog defers the message until DoModal's loop pumps it, and OnEnd
        // then ends the loop with 77.
        PostMessage(WM_APP + 5, 0, 0);
        return TRUE;
    }
    LRESULT OnEnd(WPARAM, LPARAM) {
        EndDialog(77);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CEndingDialog, CDialog)
    ON_MESSAGE(WM_APP + 5, &CEndingDialog::OnEnd)
END_MESSAGE_MAP()

TEST_F(MessageCoreTest, DoModalRunsUntilEndDialogAndReturnsItsResult) {
    CEndingDialog dlg(clock);
    EXPECT_EQ(dlg.DoModal(), 77);
    EXPECT_EQ(dlg.initCalls, 1);
    // DoModal destroys the window before returning, so the handle reads null.
    EXPECT_EQ(dlg.GetSafeHwnd(), nullptr) << "the window is gone after the modal loop";
}

TEST_F(MessageCoreTest, IdOkAndIdCancelCommandsEndADialog) {
    // A plain CDialog needs no map entry for these. The command is posted before DoModal, handled
    // inside its loop, and its id becomes the result.
    for (int id : {IDOK, IDCANCEL}) {
        CDialog dlg(clock);
        ASSERT_TRUE(dlg.Create());
        dlg.PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
        EXPECT_EQ(dlg.DoModal(), id);
    }
}

}  // namespace
}  // namespace brev
