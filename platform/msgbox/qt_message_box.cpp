#include "platform/msgbox/qt_message_box.h"

#include <QApplication>
#include <QMessageBox>

namespace brev {

int QtMessageBox::MessageBox(const std::string& text, const std::string& caption, UINT type) {
    if (!HasDisplay() || !qobject_cast<QApplication*>(QCoreApplication::instance())) {
        return StderrMessageBox{}.MessageBox(text, caption, type);
    }
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    if ((type & 0xF0) == MB_ICONERROR) icon = QMessageBox::Critical;
    else if ((type & 0xF0) == MB_ICONWARNING) icon = QMessageBox::Warning;
    else if ((type & 0xF0) == MB_ICONINFORMATION) icon = QMessageBox::Information;
    QMessageBox box(icon, QString::fromLocal8Bit(caption), QString::fromLocal8Bit(text), QMessageBox::Ok);
    box.exec();
    return IDOK;
}

}  // namespace brev
