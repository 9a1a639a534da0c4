#pragma once
// CTemplateDialog: a dialog whose controls come from a DialogTemplate. The
// window gets a Qt face (top-level, or a page inside another dialog's
// widget), each row of the template becomes a widget at its pixel place, and
// what the user does with a control reaches the dialog's message table as
// WM_COMMAND / WM_NOTIFY / WM_HSCROLL with the codes of control_codes.h.
// Changes made through the accessors below never notify, as on the platform
// the dialogs were designed for.
//
// Messages the face sends to the dialog (all synchronous, on its thread):
//   WM_PAINT        lParam = PAINTSTRUCT*; default: fill with the face's
//                   background colour
//   WM_NCHITTEST    lParam = MAKELPARAM(screen x, y); default HTCLIENT
//   WM_NCLBUTTONDOWN / WM_NCMOUSEMOVE  when the hit test answered HTCAPTION;
//                   default: start moving the window / the arrow cursor
//   WM_COMMAND IDCANCEL  on Escape and when the window system closes it

#include <memory>
#include <string>

#include <QFont>
#include <QPointer>

#include "common/dialog/control_codes.h"
#include "common/dialog/dialog_controls.h"
#include "common/dialog/dialog_template.h"
#include "platform/window/dialog.h"

class QPainter;
class QWidget;

namespace brev {

struct PAINTSTRUCT {
    QPainter* hdc = nullptr;
    RECT rcPaint;
};

enum class CursorShape { Arrow, Hand };

class CTemplateDialog : public CDialog {
public:
    CTemplateDialog(ITimerService& timers, const DialogTemplate& dialogTemplate, CWnd* parent = nullptr);
    ~CTemplateDialog() override;

    // A page: the window and its controls inside `container`, hidden, then
    // OnInitDialog. FALSE when it exists already.
    BOOL CreateIn(QWidget* container);
    // A top-level window, centred on the screen, shown after OnInitDialog.
    std::intptr_t DoModal() override;

    // The font every template control starts with; its base units size them.
    static QFont DialogFont();
    static DialogBaseUnits BaseUnitsOf(const QFont& font);

    [[nodiscard]] const DialogTemplate& Template() const { return m_template; }
    [[nodiscard]] DialogBaseUnits BaseUnits() const { return m_units; }
    // The dialog's widget; nullptr without a window.
    [[nodiscard]] QWidget* Face() const;
    // The widget of control `id`; nullptr when there is none.
    [[nodiscard]] QWidget* GetDlgItem(int id) const;

    // The window.
    [[nodiscard]] RECT GetClientRect() const;
    // Control `id` in this dialog's client pixels; empty when there is none.
    [[nodiscard]] RECT GetDlgItemRect(int id) const;
    void MoveWindow(const RECT& rect);
    void ShowWindow(int showCommand);
    [[nodiscard]] BOOL IsWindowVisible() const;
    [[nodiscard]] BOOL IsIconic() const;
    void Invalidate();
    void SetFocus();
    void BringToFront();
    void SetCursorShape(CursorShape shape);

    // Controls.
    void CheckDlgButton(int id, UINT check);
    [[nodiscard]] UINT IsDlgButtonChecked(int id) const;
    void SetDlgItemText(int id, const std::string& text);
    [[nodiscard]] std::string GetDlgItemText(int id) const;
    void SetDlgItemInt(int id, int value);
    void EnableDlgItem(int id, BOOL enable);
    [[nodiscard]] BOOL IsDlgItemEnabled(int id) const;
    void ShowDlgItem(int id, BOOL show);
    void SetDlgItemFont(int id, const QFont& font);
    [[nodiscard]] CComboBox GetComboBox(int id) const;
    [[nodiscard]] CListBox GetListBox(int id) const;
    [[nodiscard]] CSliderCtrl GetSliderCtrl(int id) const;
    [[nodiscard]] CSpinButtonCtrl GetSpinButtonCtrl(int id) const;
    [[nodiscard]] CHotKeyCtrl GetHotKeyCtrl(int id) const;

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnHandleCreated() override;
    void OnHandleDestroying() override;
    void OnTitleChanged() override;

private:
    class FaceWidget;
    void BuildControls();
    void ConnectControl(const ControlTemplate& row, QWidget* widget);

    const DialogTemplate& m_template;
    DialogBaseUnits m_units;
    QPointer<QWidget> m_container;
    QPointer<QWidget> m_face;
    struct Controls;
    std::unique_ptr<Controls> m_controls;
};

}  // namespace brev
