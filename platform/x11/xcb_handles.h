#pragma once
// Owning handles for what libxcb hands out. Internal to the X11 backends and
// the X test support; no public header of the suite includes this one.

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace brev::xcb {

struct Disconnect {
    void operator()(xcb_connection_t* c) const noexcept { xcb_disconnect(c); }
};
// A connection of our own. xcb_connect never returns null: test
// xcb_connection_has_error before use.
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

struct Free {
    void operator()(void* p) const noexcept { std::free(p); }
};
// Replies, events, errors and lists: xcb allocates them with malloc.
template <class T>
using Reply = std::unique_ptr<T, Free>;

}  // namespace brev::xcb
