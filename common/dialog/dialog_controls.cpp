/*
 * Implements the handles. Each method first checks for a missing widget and then answers the error
 * value (CB_ERR, LB_ERR, 0 or an empty string). Every change runs under a QSignalBlocker, so the
 * widget's signals, which the dialog turns into notifications, stay silent and only the user's own
 * actions notify. When a list's selection is set, the row is also stored in the kNotifiedRow
 * property, which records which row's selection was last reported.
 */
#include "common/dialog/dialog_controls.h"

#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>

#include "common/dialog/control_codes.h"
#include "common/dialog/control_widgets.h"
#include "common/dialog/hotkey_field.h"

namespace brev {

int CComboBox::AddString(const std::string& text) {
    if (!m_box) return CB_ERR;
    // On an empty box, addItem also makes item 0 current; blocking the signals keeps that from
    // reading as a user's choice.
    const QSignalBlocker quiet(m_box);
    m_box->addItem(QString::fromStdString(text));
    // addItem appends, so the new item is always the last one.
    return m_box->count() - 1;
}

int CComboBox::GetCount() const { return m_box ? m_box->count() : 0; }

int CComboBox::GetCurSel() const {
    // A currentIndex of -1 means nothing is selected, which maps to CB_ERR.
    if (!m_box || m_box->currentIndex() < 0) return CB_ERR;
    return m_box->currentIndex();
}

int CComboBox::SetCurSel(int index) {
    if (!m_box) return CB_ERR;
    const QSignalBlocker quiet(m_box);
    if (index < 0 || index >= m_box->count()) {
        // An out-of-range index clears the selection: SetCurSel(5) on three items leaves none
        // selected and answers CB_ERR.
        m_box->setCurrentIndex(-1);
        return CB_ERR;
    }
    m_box->setCurrentIndex(index);
    return index;
}

std::string CComboBox::GetLBText(int index) const {
    if (!m_box || index < 0 || index >= m_box->count()) return {};
    return m_box->itemText(index).toStdString();
}

void CComboBox::ResetContent() {
    if (!m_box) return;
    const QSignalBlocker quiet(m_box);
    m_box->clear();
}

int CListBox::AddString(const std::string& text) { return InsertString(-1, text); }

int CListBox::InsertString(int index, const std::string& text) {
    if (!m_list) return LB_ERR;
    const QSignalBlocker quiet(m_list);
    // Any negative or past-the-end index appends: InsertString(-1, ...) on four items inserts at 4
    // and returns 4.
    if (index < 0 || index > m_list->count()) index = m_list->count();
    m_list->insertItem(index, QString::fromStdString(text));
    return index;
}

int CListBox::GetCount() const { return m_list ? m_list->count() : 0; }

int CListBox::GetCurSel() const {
    if (!m_list) return LB_ERR;
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    // Reads the selection rather than the current row, because Qt can keep a current row with
    // nothing selected.
    return selected.isEmpty() ? LB_ERR : m_list->row(selected.front());
}

int CListBox::SetCurSel(int index) {
    if (!m_list) return LB_ERR;
    const QSignalBlocker quiet(m_list);
    // The selection and the recorded row are cleared first, so a failed call leaves no selection
    // and no recorded row.
    m_list->clearSelection();
    m_list->setProperty(detail::kNotifiedRow, -1);
    if (index < 0 || index >= m_list->count()) {
        m_list->setCurrentRow(-1);
        return LB_ERR;
    }
    m_list->setCurrentRow(index);
    // The row is selected explicitly so that GetCurSel, which reads the selection, finds it
    // whatever setCurrentRow does under the list's selection mode.
    m_list->item(index)->setSelected(true);
    m_list->setProperty(detail::kNotifiedRow, index);
    // Scrolls the chosen row into view.
    m_list->scrollToItem(m_list->item(index));
    return index;
}

std::string CListBox::GetText(int index) const {
    if (!m_list || index < 0 || index >= m_list->count()) return {};
    return m_list->item(index)->text().toStdString();
}

void CListBox::ResetContent() {
    if (!m_list) return;
    const QSignalBlocker quiet(m_list);
    m_list->clear();
}

void CSliderCtrl::SetRange(int minimum, int maximum) {
    if (!m_slider) return;
    const QSignalBlocker quiet(m_slider);
    m_slider->setRange(minimum, maximum);
    // One tick per step reads as noise on a wide range.
    m_slider->setTickInterval(maximum - minimum > 40 ? (maximum - minimum) / 10 : 1);
}

int CSliderCtrl::GetRangeMin() const { return m_slider ? m_slider->minimum() : 0; }
int CSliderCtrl::GetRangeMax() const { return m_slider ? m_slider->maximum() : 0; }

void CSliderCtrl::SetPos(int position) {
    if (!m_slider) return;
    const QSignalBlocker quiet(m_slider);
    // QSlider clamps the value to its range.
    m_slider->setValue(position);
}

int CSliderCtrl::GetPos() const { return m_slider ? m_slider->value() : 0; }

void CSpinButtonCtrl::SetRange32(int lower, int upper) {
    // Clamping and reversed ranges are handled by UpDownWidget.
    if (m_arrows) m_arrows->SetRange(lower, upper);
}

void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const {
    // With no control, both ends read 0.
    lower = m_arrows ? m_arrows->Lower() : 0;
    upper = m_arrows ? m_arrows->Upper() : 0;
}

void CSpinButtonCtrl::SetPos32(int position) {
    if (m_arrows) m_arrows->SetPos(position);
}

int CSpinButtonCtrl::GetPos32() const { return m_arrows ? m_arrows->Pos() : 0; }

void CHotKeyCtrl::SetHotKey(WORD virtualKey, WORD modifiers) {
    // HotKeyField keeps only the low byte of each value.
    if (m_field) m_field->SetHotKey(virtualKey, modifiers);
}

DWORD CHotKeyCtrl::GetHotKey() const { return m_field ? m_field->GetHotKey() : 0; }

}  // namespace brev
