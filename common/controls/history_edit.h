#pragma once
// CHistoryEdit: a read-only, multi-line edit to which lines are appended;
// it scrolls so the last line shows. Until it is made selectable it refuses
// the keyboard focus, so a page opens with the focus elsewhere.

#include <string>

#include "platform/win/types.h"

class QPlainTextEdit;

namespace brev {

class CTemplateDialog;

class CHistoryEdit {
public:
    CHistoryEdit() = default;
    // Takes over edit `id` of `dialog` (a HistoryEdit row); FALSE otherwise.
    BOOL SubclassDlgItem(int id, CTemplateDialog& dialog);
    // The current text, a line break when it is not empty, then `text`.
    void AppendLine(const std::string& text);
    void SetWindowText(const std::string& text);
    [[nodiscard]] std::string GetWindowText() const;
    void SetSelectable(bool selectable);
    [[nodiscard]] bool IsSelectable() const { return m_selectable; }
    // The first line scrolled into view (0 at the top).
    [[nodiscard]] int GetFirstVisibleLine() const;

private:
    QPlainTextEdit* m_edit = nullptr;  // the dialog's control, owned by its face
    bool m_selectable = false;
};

}  // namespace brev
