/*
 * Ends the message boxes first, then the dialogs' nested loops, before exit.
 */
#include "platform/signals/modal_exit.h"

#include "platform/msgbox/qt_message_box.h"
#include "platform/window/dialog.h"

namespace brev {

void EndModalWindowsForExit() {
    QtMessageBox::CloseAllForExit();
    CDialog::EndNestedModalLoops();
}

}  // namespace brev
