#pragma once
// The key-combination field of a template dialog (kind HotKey): it records
// one key with the modifiers held, as the virtual-key code and the field's
// HOTKEYF_ flags, and shows it in words ("Ctrl + Shift + F9"). Backspace or
// Delete alone clears it; Tab alone moves on, as in any dialog. While it
// has the focus every other key, shortcuts included, is the user's answer.

#include <cstdint>
#include <functional>
#include <string>

#include <QLineEdit>

#include "platform/win/types.h"

namespace brev::detail {

class HotKeyField final : public QLineEdit {
public:
    explicit HotKeyField(QWidget* parent);

    // The field's value: the key in the low byte, HOTKEYF_ flags above.
    void SetHotKey(UINT vk, UINT fieldFlags);
    [[nodiscard]] WORD GetHotKey() const;
    // The words the field shows for a value; "None" for no key.
    static std::string Text(UINT vk, UINT fieldFlags);
    // The user changed the value.
    std::function<void()> onChanged;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ShowValue();
    UINT m_vk = 0;
    UINT m_flags = 0;
};

// The X keysym a key event stands for: the platform's own when it gives one,
// else worked out from Qt's key code; 0 when there is none.
std::uint32_t KeysymOfEvent(const QKeyEvent& event);

}  // namespace brev::detail
