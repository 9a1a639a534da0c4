#pragma once
// X requests that nothing follows reach the server before the program sleeps.
//
// Qt 6's X11 plugin writes out what is queued on its connection after it has
// handled X events, and the backing store after a paint. A request with
// nothing after it (a window's opacity changed by a fade step, which a
// compositor applies) waits in the buffer until some X event arrives, which
// on a quiet desktop may be never: the popup stays at its last alpha that
// happened to go out. As Qt 5 did, the connection is flushed each time the
// calling thread's event loop is about to wait. Off X11 this does nothing.

namespace brev {

// Call once, on the thread of the event loop, after the application exists.
void FlushX11BeforeEachWait();

// Whether the running application's connection is flushed so: a request
// made from a timer or an event then goes out before the loop next waits,
// in one write with whatever else the same pass queued.
bool X11FlushedBeforeEachWait();

}  // namespace brev
