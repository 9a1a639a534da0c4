#include "platform/msgbox/qt_message_box.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>

namespace brev {

namespace {

// Set once the program is ending; read and written on the GUI thread only.
bool g_ending = false;

}  // namespace

void QtMessageBox::CloseAllForExit() {
    g_ending = true;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    // Closing one may close or delete another (a box over a dialog), so the
    // list is taken first and each one looked at again before it is closed.
    QList<QPointer<QDialog>> open;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible()) open.append(dialog);
    }
    for (const QPointer<QDialog>& guard : open) {
        QDialog* dialog = guard.data();
        if (dialog != nullptr && dialog->isVisible()) dialog->done(QDialog::Rejected);
    }
}

int QtMessageBox::MessageBox(const std::string& text, const std::string& caption, UINT type) {
    if (g_ending || !HasDisplay() || !qobject_cast<QApplication*>(QCoreApplication::instance())) {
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
