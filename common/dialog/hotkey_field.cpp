/*
 * Implements the key-combination field: a read-only line edit that captures key presses, maps each
 * press to an X keysym and then to a virtual-key code, and stores that code with the HOTKEYF_
 * modifier flags. The value is packed with the key in the low byte and the flags in the high byte,
 * and it is shown as a "Ctrl + Shift + Alt + " prefix followed by the key's name, or as "None".
 * While only modifiers are held the field shows a partial prefix, which a key release or focus
 * loss replaces with the stored value. onChanged fires only after a key press that stores or
 * clears the value.
 */
#include "common/dialog/hotkey_field.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

#include <QKeyEvent>

#include "platform/hotkey/virtual_keys.h"

namespace brev::detail {

namespace {

UINT FlagsOf(Qt::KeyboardModifiers m) {
    UINT flags = 0;
    // The Meta key sets no flag.
    if (m & Qt::ShiftModifier) flags |= HOTKEYF_SHIFT;
    if (m & Qt::ControlModifier) flags |= HOTKEYF_CONTROL;
    if (m & Qt::AltModifier) flags |= HOTKEYF_ALT;
    return flags;
}

std::string Prefix(UINT flags) {
    std::string text;
    // The prefix always reads Ctrl, Shift, Alt in that order.
    if (flags & HOTKEYF_CONTROL) text += "Ctrl + ";
    if (flags & HOTKEYF_SHIFT) text += "Shift + ";
    if (flags & HOTKEYF_ALT) text += "Alt + ";
    return text;
}

bool IsModifierKey(int key) {
    // Lock keys count as modifiers here, so pressing one alone never binds it.
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_Super_L || key == Qt::Key_Super_R || key == Qt::Key_AltGr || key == Qt::Key_CapsLock ||
           key == Qt::Key_NumLock || key == Qt::Key_ScrollLock;
}

}  // namespace

std::uint32_t KeysymOfEvent(const QKeyEvent& event) {
    // On X11, Qt gives the keysym as the native virtual key; the table below serves only when that
    // is 0.
    if (event.nativeVirtualKey() != 0) return event.nativeVirtualKey();
    const int key = event.key();
    // For A–Z and 0–9, Qt's key codes equal their ASCII codes, which are also the X keysyms.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return static_cast<std::uint32_t>(key);
    // Function keys are consecutive in both sets: Key_F5 gives XK_F1 + 4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return XK_F1 + static_cast<std::uint32_t>(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Space: return XK_space;
    case Qt::Key_Backspace: return XK_BackSpace;
    case Qt::Key_Tab: return XK_Tab;
    case Qt::Key_Return: return XK_Return;
    case Qt::Key_Enter: return XK_KP_Enter;
    case Qt::Key_Escape: return XK_Escape;
    case Qt::Key_Insert: return XK_Insert;
    case Qt::Key_Delete: return XK_Delete;
    case Qt::Key_Home: return XK_Home;
    case Qt::Key_End: return XK_End;
    case Qt::Key_PageUp: return XK_Prior;
    case Qt::Key_PageDown: return XK_Next;
    case Qt::Key_Left: return XK_Left;
    case Qt::Key_Up: return XK_Up;
    case Qt::Key_Right: return XK_Right;
    case Qt::Key_Down: return XK_Down;
    case Qt::Key_Print: return XK_Print;
    case Qt::Key_Pause: return XK_Pause;
    case Qt::Key_VolumeUp: return XF86XK_AudioRaiseVolume;
    case Qt::Key_VolumeDown: return XF86XK_AudioLowerVolume;
    case Qt::Key_VolumeMute: return XF86XK_AudioMute;
    default: return 0;
    }
}

HotKeyField::HotKeyField(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    setContextMenuPolicy(Qt::NoContextMenu);
    // With the input method off, keys arrive as key events rather than as composed text.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    ShowValue();
}

void HotKeyField::SetHotKey(UINT vk, UINT fieldFlags) {
    m_vk = vk & 0xFF;
    // Flags are dropped when there is no key, so SetHotKey(0, HOTKEYF_CONTROL) stores an empty
    // value.
    m_flags = m_vk ? fieldFlags & 0xFF : 0;
    ShowValue();
}

// The key goes in bits 0–7 and the flags are shifted into bits 8–15.
WORD HotKeyField::GetHotKey() const { return static_cast<WORD>(m_vk | (m_flags << 8)); }

std::string HotKeyField::Text(UINT vk, UINT fieldFlags) {
    const std::string_view name = VirtualKeyName(vk & 0xFF);
    // A key with no name shows as "None", with no prefix.
    if (name.empty()) return "None";
    return Prefix(fieldFlags) + std::string(name);
}

void HotKeyField::ShowValue() { setText(QString::fromStdString(Text(m_vk, m_flags))); }

bool HotKeyField::event(QEvent* e) {
    // The window's own shortcuts (Ctrl+Tab between pages) must not take a
    // key meant for the field.
    if (e->type() == QEvent::ShortcutOverride) {
        // Accepting the override makes Qt deliver the key to keyPressEvent instead of firing the
        // shortcut.
        e->accept();
        return true;
    }
    return QLineEdit::event(e);
}

void HotKeyField::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    const UINT flags = FlagsOf(e->modifiers());
    if (IsModifierKey(key)) {
        // While only modifiers are held, the field says so.
        setText(QString::fromStdString(flags ? Prefix(flags) : Text(m_vk, m_flags)));
        return;
    }
    if (flags == 0 && (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape || key == Qt::Key_Return ||
                       key == Qt::Key_Enter)) {
        // This skips QLineEdit's handling; QWidget's handler ignores the event, so it passes on to
        // the dialog.
        QWidget::keyPressEvent(e);  // the dialog's: move on, cancel, accept
        return;
    }
    // Only an unmodified Backspace or Delete clears the value; with a modifier they fall through
    // and can be bound.
    if (flags == 0 && (key == Qt::Key_Backspace || key == Qt::Key_Delete)) {
        m_vk = 0;
        m_flags = 0;
    } else if (const std::optional<UINT> vk = VirtualKeyFromKeysym(KeysymOfEvent(*e))) {
        m_vk = *vk;
        m_flags = flags;
    } else {
        // The stored value stays and onChanged is not called; this only clears a prefix left from
        // the modifiers.
        ShowValue();
        return;  // a key the suite cannot bind
    }
    ShowValue();
    if (onChanged) onChanged();
}

// Releasing a key replaces any partial prefix with the stored value.
void HotKeyField::keyReleaseEvent(QKeyEvent*) { ShowValue(); }

void HotKeyField::focusOutEvent(QFocusEvent* e) {
    // Losing focus does the same, so a prefix is never left showing.
    ShowValue();
    QLineEdit::focusOutEvent(e);
}

}  // namespace brev::detail
