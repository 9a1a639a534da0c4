#include "common/controls/history_edit.h"

#include <QPlainTextEdit>
#include <QScrollBar>

#include "common/dialog/template_dialog.h"

namespace brev {

BOOL CHistoryEdit::SubclassDlgItem(int id, CTemplateDialog& dialog) {
    auto* edit = qobject_cast<QPlainTextEdit*>(dialog.GetDlgItem(id));
    if (!edit || m_edit) return FALSE;
    m_edit = edit;
    SetSelectable(m_selectable);
    return TRUE;
}

void CHistoryEdit::AppendLine(const std::string& text) {
    if (!m_edit) return;
    QString all = m_edit->toPlainText();
    // The platform's edits break lines with "\r\n"; the widget shows breaks
    // as "\n", so that is what stands between lines here.
    if (!all.isEmpty()) all += QLatin1Char('\n');
    all += QString::fromStdString(text);
    m_edit->setPlainText(all);
    m_edit->verticalScrollBar()->setValue(m_edit->verticalScrollBar()->maximum());
}

void CHistoryEdit::SetWindowText(const std::string& text) {
    if (m_edit) m_edit->setPlainText(QString::fromStdString(text));
}

std::string CHistoryEdit::GetWindowText() const {
    return m_edit ? m_edit->toPlainText().toStdString() : std::string();
}

void CHistoryEdit::SetSelectable(bool selectable) {
    m_selectable = selectable;
    if (!m_edit) return;
    // The interaction flags reset the focus policy, so they go first.
    m_edit->setTextInteractionFlags(selectable ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                               : Qt::NoTextInteraction);
    m_edit->setFocusPolicy(selectable ? Qt::StrongFocus : Qt::NoFocus);
    if (!selectable && m_edit->hasFocus()) m_edit->clearFocus();
}

int CHistoryEdit::GetFirstVisibleLine() const { return m_edit ? m_edit->verticalScrollBar()->value() : 0; }

}  // namespace brev
