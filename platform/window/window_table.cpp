/*
 * A process-wide map from handle number to Entry, guarded by g_mutex, records each window's
 * object, owning thread, and that thread's ThreadQueue, a QObject created lazily per thread. Post
 * and cross-thread Send wrap a MSG in a Qt event posted to the owner's queue; ThreadQueue::event
 * runs it on the owning thread, pre-translating posted messages and completing a SendState for
 * sent ones. A same-thread Send calls WindowProc directly. Unregister answers still-pending sends
 * with 0, as does SentEvent's destructor. SetTitle attaches a WindowListener whose incoming
 * messages become posts to the window.
 */
#include "platform/window/window_table.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/ipc/window_listener.h"
#include "platform/window/wnd.h"

namespace brev::window_table {

namespace {

// A send waiting for another thread to run it.
struct SendState {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    LRESULT result = 0;

    // Only the first call takes effect, so the 0 from SentEvent's destructor never overwrites a
    // real answer.
    void Complete(LRESULT r) {
        {
            std::lock_guard lock(m);
            if (done) return;
            done = true;
            result = r;
        }
        cv.notify_all();
    }
    // Blocks the sender until Complete runs: from the event handler, from Unregister, or from the
    // event's destruction.
    LRESULT Wait() {
        std::unique_lock lock(m);
        cv.wait(lock, [this] { return done; });
        return result;
    }
    bool IsDone() {
        std::lock_guard lock(m);
        return done;
    }
};

// Each type is registered once, on first use, and the same value serves the rest of the process.
QEvent::Type PostedType() {
    static const auto t = static_cast<QEvent::Type>(QEvent::registerEventType());
    return t;
}
QEvent::Type SentType() {
    static const auto t = static_cast<QEvent::Type>(QEvent::registerEventType());
    return t;
}

struct PostedEvent final : QEvent {
    explicit PostedEvent(const MSG& m) : QEvent(PostedType()), msg(m) {}
    MSG msg;
};

struct SentEvent final : QEvent {
    SentEvent(const MSG& m, std::shared_ptr<SendState> s) : QEvent(SentType()), msg(m), state(std::move(s)) {}
    // An event dropped unrun (its queue went away) must not leave the sender
    // waiting for ever.
    ~SentEvent() override { state->Complete(0); }
    SentEvent(const SentEvent&) = delete;
    SentEvent& operator=(const SentEvent&) = delete;
    MSG msg;
    std::shared_ptr<SendState> state;
};

// pending counts events posted to this queue and not yet handled; PumpPostedMessages stops when it
// reaches zero.
class ThreadQueue final : public QObject {
public:
    bool event(QEvent* e) override;
    CWnd* mainWindow = nullptr;
    std::atomic<int> pending{0};
};

// topLevel is fixed at registration by whether the window had a parent; only top-level windows get
// a listener or are found by FindLocal. pendingSends lets Unregister answer senders still waiting.
struct Entry {
    CWnd* wnd = nullptr;
    ThreadQueue* queue = nullptr;
    QThread* thread = nullptr;
    std::string className;
    std::string title;
    bool topLevel = true;
    std::vector<std::shared_ptr<SendState>> pendingSends;
    std::unique_ptr<WindowListener> listener;
};

std::mutex g_mutex;
std::unordered_map<std::uintptr_t, Entry>& Table() {
    static std::unordered_map<std::uintptr_t, Entry> table;
    return table;
}
// Numbers start at 1 and only grow, so 0 is never a handle and a lower number means an older
// window.
std::atomic<std::uintptr_t> g_nextHandle{1};

thread_local std::unique_ptr<ThreadQueue> t_queue;

ThreadQueue* CurrentQueue() {
    if (!t_queue) t_queue = std::make_unique<ThreadQueue>();
    return t_queue.get();
}

std::uintptr_t Key(HWND h) { return reinterpret_cast<std::uintptr_t>(h); }

// Walks from the target up through its parents; the first PreTranslateMessage returning TRUE stops
// dispatch. The main window gets one extra call only if it was not in that chain and still has a
// handle, so it never sees a message twice.
BOOL RunPreTranslate(CWnd* target, MSG& msg, CWnd* mainWindow) {
    bool mainSeen = false;
    for (CWnd* w = target; w; w = w->GetParent()) {
        if (w == mainWindow) mainSeen = true;
        if (w->PreTranslateMessage(&msg)) return TRUE;
    }
    if (!mainSeen && mainWindow && mainWindow->GetSafeHwnd()) return mainWindow->PreTranslateMessage(&msg);
    return FALSE;
}

// Once its event runs, the send is taken off the list, so Unregister will not also complete it.
void RemoveSend(HWND hwnd, const std::shared_ptr<SendState>& state) {
    std::lock_guard lock(g_mutex);
    auto it = Table().find(Key(hwnd));
    if (it == Table().end()) return;
    std::erase(it->second.pendingSends, state);
}

bool ThreadQueue::event(QEvent* e) {
    if (e->type() == PostedType()) {
        // Decremented before dispatch, so a handler that posts again raises the count and keeps
        // PumpPostedMessages running.
        --pending;
        MSG msg = static_cast<PostedEvent*>(e)->msg;
        CWnd* wnd = Lookup(msg.hwnd);
        // The window was unregistered after the post: the message is dropped.
        if (!wnd) return true;
        if (!RunPreTranslate(wnd, msg, mainWindow)) wnd->WindowProc(msg.message, msg.wParam, msg.lParam);
        return true;
    }
    if (e->type() == SentType()) {
        --pending;
        auto* sent = static_cast<SentEvent*>(e);
        RemoveSend(sent->msg.hwnd, sent->state);
        // Unregister already answered 0 and removed the window, so there is nothing to run.
        if (sent->state->IsDone()) return true;  // answered already: the window went away
        LRESULT result = 0;
        if (CWnd* wnd = Lookup(sent->msg.hwnd)) result = wnd->WindowProc(sent->msg.message, sent->msg.wParam, sent->msg.lParam);
        sent->state->Complete(result);
        return true;
    }
    return QObject::event(e);
}

}  // namespace

// The entry starts with no title and no listener; SetTitle adds them.
HWND Register(CWnd* wnd, const std::string& className) {
    const auto h = g_nextHandle.fetch_add(1);
    Entry e;
    e.wnd = wnd;
    e.queue = CurrentQueue();
    e.thread = QThread::currentThread();
    e.className = className;
    e.topLevel = wnd->GetParent() == nullptr;
    std::lock_guard lock(g_mutex);
    Table().emplace(h, std::move(e));
    return reinterpret_cast<HWND>(h);
}

// Sends and the listener are moved out under the lock and released after it, so waking waiters and
// destroying the listener never run while g_mutex is held.
void Unregister(HWND hwnd) {
    std::vector<std::shared_ptr<SendState>> sends;
    std::unique_ptr<WindowListener> listener;
    {
        std::lock_guard lock(g_mutex);
        auto it = Table().find(Key(hwnd));
        if (it == Table().end()) return;
        sends = std::move(it->second.pendingSends);
        listener = std::move(it->second.listener);
        Table().erase(it);
    }
    for (auto& s : sends) s->Complete(0);
}

CWnd* Lookup(HWND hwnd) {
    std::lock_guard lock(g_mutex);
    auto it = Table().find(Key(hwnd));
    return it == Table().end() ? nullptr : it->second.wnd;
}

// A listener is made only for a top-level window with a non-empty title; otherwise the old one is
// dropped and none replaces it. The new listener is built outside the lock and attached only if
// the window still exists; its callback posts by handle, so Post refuses messages that arrive
// after Unregister.
void SetTitle(HWND hwnd, const std::string& title) {
    std::unique_ptr<WindowListener> old;
    std::string cls;
    bool listen = false;
    {
        std::lock_guard lock(g_mutex);
        auto it = Table().find(Key(hwnd));
        if (it == Table().end()) return;
        it->second.title = title;
        old = std::move(it->second.listener);
        cls = it->second.className;
        listen = it->second.topLevel && !title.empty();
    }
    old.reset();  // give up the old name before taking the new one
    if (!listen) return;
    auto listener = std::make_unique<WindowListener>(cls, title, [hwnd](UINT m, WPARAM w, LPARAM l) { Post(hwnd, m, w, l); });
    std::lock_guard lock(g_mutex);
    auto it = Table().find(Key(hwnd));
    if (it != Table().end()) it->second.listener = std::move(listener);
}

BOOL IsReachableByTitle(HWND hwnd) {
    std::lock_guard lock(g_mutex);
    auto it = Table().find(Key(hwnd));
    return it != Table().end() && it->second.listener && it->second.listener->IsListening() ? TRUE : FALSE;
}

std::string ListenProblem(HWND hwnd) {
    std::lock_guard lock(g_mutex);
    auto it = Table().find(Key(hwnd));
    return it != Table().end() && it->second.listener ? it->second.listener->Problem() : std::string{};
}

// A null title finds nothing and a null class matches any class. The lowest handle number wins:
// with windows 3 and 7 both titled "X", 3 is returned; with no match, nullptr.
HWND FindLocal(const char* cls, const char* title) {
    if (!title) return nullptr;
    std::lock_guard lock(g_mutex);
    std::uintptr_t best = 0;
    for (const auto& [h, e] : Table()) {
        if (!e.topLevel || e.title != title) continue;
        if (cls && e.className != cls) continue;
        if (best == 0 || h < best) best = h;  // the oldest window first, as a z-order walk would
    }
    return reinterpret_cast<HWND>(best);
}

// An unknown handle gives 0. On the owner's thread WindowProc runs directly, after the lock is
// released so the handler may use the table; from another thread the event goes at high priority
// and the caller blocks in Wait.
LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* direct = nullptr;
    ThreadQueue* queue = nullptr;
    auto state = std::make_shared<SendState>();
    {
        std::lock_guard lock(g_mutex);
        auto it = Table().find(Key(hwnd));
        if (it == Table().end()) return 0;
        if (it->second.thread == QThread::currentThread()) {
            direct = it->second.wnd;
        } else {
            queue = it->second.queue;
            it->second.pendingSends.push_back(state);
            ++queue->pending;
            QCoreApplication::postEvent(queue, new SentEvent({hwnd, message, wParam, lParam}, state), Qt::HighEventPriority);
        }
    }
    if (direct) return direct->WindowProc(message, wParam, lParam);
    return state->Wait();
}

// FALSE for an unknown handle; otherwise the message runs later on the owning thread.
BOOL Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    std::lock_guard lock(g_mutex);
    auto it = Table().find(Key(hwnd));
    if (it == Table().end()) return FALSE;
    ++it->second.queue->pending;
    QCoreApplication::postEvent(it->second.queue, new PostedEvent({hwnd, message, wParam, lParam}));
    return TRUE;
}

void SetThreadMainWindow(CWnd* wnd) { CurrentQueue()->mainWindow = wnd; }

// Touches only the calling thread's queue and never creates one.
void ForgetMainWindow(CWnd* wnd) {
    if (t_queue && t_queue->mainWindow == wnd) t_queue->mainWindow = nullptr;
}

// Event type 0 delivers every kind of event queued for q. A handler that keeps posting stops the
// loop after 1000 rounds with messages still pending.
void PumpPostedMessages() {
    ThreadQueue* q = CurrentQueue();
    // Handlers may post more; run until the queue is quiet, within reason.
    for (int round = 0; round < 1000 && q->pending.load() > 0; ++round) QCoreApplication::sendPostedEvents(q, 0);
}

}  // namespace brev::window_table
