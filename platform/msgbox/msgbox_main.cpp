// brev-msgbox CAPTION TEXT [TYPE]: shows one message box and waits for OK.
// Exits 0 once the box was shown and closed, 2 when it could not be shown.

#include <sys/prctl.h>
#include <unistd.h>

#include <QApplication>

#include <csignal>
#include <cstdlib>
#include <string>

#include "platform/msgbox/message_box.h"
#include "platform/msgbox/qt_message_box.h"

int main(int argc, char** argv) {
    // The box speaks for the program that started it and waits for it: when
    // that one ends (asked to by a logout or a kill), the box goes too
    // rather than stay on screen for a program that is gone.
    const pid_t parent = ::getppid();
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) return 2;
    if (argc < 3 || !brev::HasDisplay()) return 2;
    QApplication app(argc, argv);
    const brev::UINT type = argc > 3 ? static_cast<brev::UINT>(std::strtoul(argv[3], nullptr, 10)) : brev::MB_OK;
    brev::QtMessageBox{}.MessageBox(argv[2], argv[1], type);
    return 0;
}
