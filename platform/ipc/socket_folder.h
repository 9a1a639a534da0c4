#pragma once
// Where titled windows listen: one Unix socket per window in a folder only
// this user can enter, named after the window's class and title.

#include <string>
#include <string_view>

namespace brev::ipc {

// The places the folder may go, read from the environment by default.
struct FolderPlaces {
    std::string runtimeDir;  // $XDG_RUNTIME_DIR
    std::string runUserDir;  // /run/user/<uid>
    std::string cacheHome;   // $XDG_CACHE_HOME
    std::string home;        // $HOME, else the user's entry in the password database
    static FolderPlaces FromEnvironment();
};

enum class FolderProblem {
    None,
    CannotCreate,  // it (or the folder it belongs in) cannot be made
    SymbolicLink,
    NotAFolder,
    NotOurs,       // another user owns it
    OpenToOthers,  // others may enter or write it
};

struct SocketFolderState {
    std::string path;  // where the folder is, or would be
    FolderProblem problem = FolderProblem::None;
    int error = 0;            // CannotCreate: the system's error number
    unsigned mode = 0;        // OpenToOthers: the folder's permission bits
    unsigned long owner = 0;  // NotOurs: the owner's user id
    [[nodiscard]] bool Usable() const { return problem == FolderProblem::None; }
};

// The folder, made with mode 0700 when missing, and whether it may be used:
// only a real folder of this user's that no one else can enter is.
//
// Where: $XDG_RUNTIME_DIR/brevilune; without a runtime folder,
// /run/user/<uid>/brevilune when /run/user/<uid> is this user's and closed
// to others; else brevilune in the user's cache folder ($XDG_CACHE_HOME or
// ~/.cache), which no other user can make first (a folder in /tmp could be).
SocketFolderState OpenSocketFolder(const FolderPlaces& places = FolderPlaces::FromEnvironment());

// What is wrong with the folder, as a user reads it: "is open to other
// users (mode 0777)". Empty when nothing is.
std::string DescribeFolderProblem(const SocketFolderState& state);

// The usable folder's path, or empty.
std::string SocketFolder();

// One component of a socket name: readable when short and plain, a stable
// hash when it would not fit a socket address.
std::string EncodeNamePart(std::string_view text);

// File name of the socket of a window of class `cls` titled `title`.
std::string SocketName(std::string_view cls, std::string_view title);

// Connects to a listening window; the descriptor, or -1 (nobody listens).
int ConnectTo(const std::string& path);

}  // namespace brev::ipc
