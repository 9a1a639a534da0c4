#pragma once
// Message boxes with one OK button: what the user must know, in the exact
// words the programs give, with the program's name as caption.

#include <string>
#include <vector>

#include "platform/win/types.h"

namespace brev {

class IMessageBox {
public:
    virtual ~IMessageBox() = default;
    // Shows `text` and returns the button pressed (IDOK).
    virtual int MessageBox(const std::string& text, const std::string& caption, UINT type = MB_OK) = 0;
};

// True when a display is there to show windows on.
bool HasDisplay();

// True when standard error is a terminal: someone reads it there, and a box
// on the display could wait for a click that person never sees coming.
bool StderrIsTerminal();

// With no display: the text goes to standard error and the box answers OK.
class StderrMessageBox final : public IMessageBox {
public:
    int MessageBox(const std::string& text, const std::string& caption, UINT type = MB_OK) override;
};

// For programs without a widget toolkit: runs the brev-msgbox program from
// `folder` and waits for it; with no display, or when it cannot run, the
// text goes to standard error.
class HelperProcessMessageBox final : public IMessageBox {
public:
    explicit HelperProcessMessageBox(std::string folder);
    int MessageBox(const std::string& text, const std::string& caption, UINT type = MB_OK) override;

private:
    std::string m_folder;
};

// Remembers every box for tests; answers OK.
class RecordingMessageBox final : public IMessageBox {
public:
    int MessageBox(const std::string& text, const std::string& caption, UINT type = MB_OK) override {
        shown.push_back({text, caption, type});
        return IDOK;
    }
    struct Shown {
        std::string text;
        std::string caption;
        UINT type;
    };
    std::vector<Shown> shown;
};

}  // namespace brev
