#pragma once
// Handles on the list, combo, trackbar and up-down controls of a template
// dialog, with the operations the dialogs call. A handle does not own its
// control; a handle on no control (an id the template lacks) does nothing
// and answers the "nothing" value. Nothing done through a handle notifies
// the dialog.

#include <string>

#include "platform/win/types.h"

class QComboBox;
class QListWidget;
class QSlider;
class QWidget;

namespace brev {

namespace detail {
class HotKeyField;
class UpDownWidget;
}

class CComboBox {
public:
    explicit CComboBox(QComboBox* box = nullptr) : m_box(box) {}
    int AddString(const std::string& text);  // index of the new item
    [[nodiscard]] int GetCount() const;
    // CB_ERR when nothing is selected.
    [[nodiscard]] int GetCurSel() const;
    // An index outside the items clears the selection and answers CB_ERR.
    int SetCurSel(int index);
    [[nodiscard]] std::string GetLBText(int index) const;
    void ResetContent();

private:
    QComboBox* m_box;
};

class CListBox {
public:
    explicit CListBox(QListWidget* list = nullptr) : m_list(list) {}
    int AddString(const std::string& text);
    // Inserts at `index` (-1: at the end); the index used.
    int InsertString(int index, const std::string& text);
    [[nodiscard]] int GetCount() const;
    [[nodiscard]] int GetCurSel() const;  // LB_ERR when nothing is selected
    int SetCurSel(int index);             // outside the items: no selection, LB_ERR
    [[nodiscard]] std::string GetText(int index) const;
    void ResetContent();

private:
    QListWidget* m_list;
};

class CSliderCtrl {
public:
    explicit CSliderCtrl(QSlider* slider = nullptr) : m_slider(slider) {}
    void SetRange(int minimum, int maximum);
    [[nodiscard]] int GetRangeMin() const;
    [[nodiscard]] int GetRangeMax() const;
    // Kept within the range.
    void SetPos(int position);
    [[nodiscard]] int GetPos() const;

private:
    QSlider* m_slider;
};

// Arrows for the edit placed before them in the template (their buddy),
// which shows the position as decimal text.
class CSpinButtonCtrl {
public:
    explicit CSpinButtonCtrl(detail::UpDownWidget* arrows = nullptr) : m_arrows(arrows) {}
    void SetRange32(int lower, int upper);
    void GetRange32(int& lower, int& upper) const;
    // Kept within the range; the buddy shows it.
    void SetPos32(int position);
    [[nodiscard]] int GetPos32() const;

private:
    detail::UpDownWidget* m_arrows;
};

// The key-combination field: the virtual-key code in the low byte of its
// value, the HOTKEYF_ flags typed with it in the high byte.
class CHotKeyCtrl {
public:
    explicit CHotKeyCtrl(detail::HotKeyField* field = nullptr) : m_field(field) {}
    void SetHotKey(WORD virtualKey, WORD modifiers);
    [[nodiscard]] DWORD GetHotKey() const;

private:
    detail::HotKeyField* m_field;
};

}  // namespace brev
