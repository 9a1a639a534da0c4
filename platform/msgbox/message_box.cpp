/*
 * Message boxes that fall back to standard error. HasDisplay decides whether a window can be shown
 * at all, and HelperProcessMessageBox runs a separate program for the box and waits for it. Any
 * answer from that program other than a clean exit 0 sends the text to standard error instead, so
 * the text is written somewhere either way.
 */
#include "platform/msgbox/message_box.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Passed to posix_spawn so the helper inherits this process's environment, including DISPLAY and
// the Qt platform settings it checks.
extern char** environ;

namespace brev {

bool HasDisplay() {
    const char* qpa = std::getenv("QT_QPA_PLATFORM");
    // A prefix match, so "offscreen" with options after it also counts as no display, even when
    // DISPLAY is set.
    if (qpa && std::strncmp(qpa, "offscreen", 9) == 0) return false;
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

bool StderrIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

int StderrMessageBox::MessageBox(const std::string& text, const std::string& caption, UINT) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    return IDOK;
}

HelperProcessMessageBox::HelperProcessMessageBox(std::string folder) : m_folder(std::move(folder)) {}

int HelperProcessMessageBox::MessageBox(const std::string& text, const std::string& caption, UINT type) {
    if (HasDisplay()) {
        const std::string helper = m_folder + "/brev-msgbox";
        std::string typeText = std::to_string(type);
        std::string captionArg = caption;
        std::string textArg = text;
        // The copies give argv the writable char* it needs without casting away const from the
        // caller's strings.
        char* argv[] = {const_cast<char*>(helper.c_str()), captionArg.data(), textArg.data(), typeText.data(), nullptr};
        pid_t pid = 0;
        if (::posix_spawn(&pid, helper.c_str(), nullptr, nullptr, argv, environ) == 0) {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            // The helper says 0 only when the box was shown and closed.
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return IDOK;
        }
    }
    // Reached with no display, on a spawn failure, on exit 2 from the helper or when a signal
    // ended it.
    return StderrMessageBox{}.MessageBox(text, caption, type);
}

}  // namespace brev
