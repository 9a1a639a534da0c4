#pragma once
// Where titled windows listen: one Unix socket per window in a folder only
// this user can enter, named after the window's class and title.

#include <optional>
#include <string>
#include <string_view>

namespace brev::ipc {

// $XDG_RUNTIME_DIR/brevilune, or /tmp/brevilune-<uid> without a runtime dir.
// Created with mode 0700; empty when it exists but is not ours and private.
std::string SocketFolder();

// One component of a socket name: readable when short and plain, a stable
// hash when it would not fit a socket address.
std::string EncodeNamePart(std::string_view text);

// File name of the socket of a window of class `cls` titled `title`.
std::string SocketName(std::string_view cls, std::string_view title);

// Connects to a listening window; the descriptor, or -1 (nobody listens).
int ConnectTo(const std::string& path);

}  // namespace brev::ipc
