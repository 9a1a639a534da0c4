#pragma once

#include "platform/msgbox/message_box.h"

namespace brev {

// A real dialog on a display; needs a QApplication.
class QtMessageBox final : public IMessageBox {
public:
    int MessageBox(const std::string& text, const std::string& caption, UINT type = MB_OK) override;

    // The program is ending (asked to by a signal): every box and Qt dialog
    // open now closes as if its window were closed, and every later box
    // writes its text to standard error and answers OK at once, so no box
    // holds the program up waiting for a click nobody will give.
    static void CloseAllForExit();
};

}  // namespace brev
