#pragma once
// The glass frame of a dialog. While the desktop is composited, a glass
// dialog shows the desktop through the margins it chooses to paint as glass
// (PaintGlassFrame from its WM_PAINT), and the controls standing there are
// drawn readably: text gets a soft light glow, so it reads on any
// wallpaper. Whether to paint glass is decided at each paint from the
// compositor's current state; without composition the dialog and its
// controls draw exactly as usual.
//
//   OnInitDialog:  if (EnableDialogGlass(*this, compositor))
//                      for (int id : {1001, 1056}) SubclassForGlass(*this, id, kGlassAllClasses);
//   WM_PAINT:      PaintDialogBackground(*this, *ps->hdc, client, inner);

#include <QColor>
#include <QRect>
#include <QString>

#include "platform/win/types.h"

class QFont;
class QPainter;

namespace brev {

class CTemplateDialog;
class ICompositor;

// Class mask bits of SubclassForGlass.
inline constexpr UINT kGlassListBox = 0x8;
inline constexpr UINT kGlassStatic = 0x2;
inline constexpr UINT kGlassButton = 0x4;
inline constexpr UINT kGlassEdit = 0x40;
inline constexpr UINT kGlassComboBox = 0x80;
inline constexpr UINT kGlassTrackbar = 0x200;
inline constexpr UINT kGlassUpDown = 0x400;
inline constexpr UINT kGlassAllClasses = 0x7FFE;

// Makes `dialog` a glass dialog, once: a top-level window not yet shown
// gets a surface with an alpha channel when composition is on now. FALSE
// when the dialog has no window or is a glass dialog already.
BOOL EnableDialogGlass(CTemplateDialog& dialog, const ICompositor& compositor);
[[nodiscard]] BOOL IsGlassDialog(const CTemplateDialog& dialog);
// A glass dialog whose window can show glass at this moment.
[[nodiscard]] bool GlassActive(const CTemplateDialog& dialog);

// Control `id` of a glass dialog is drawn for glass while composition is
// on, when its class's bit is in `classMask`: static text and the text of
// check boxes, radio buttons and group boxes get a glow beneath them; push
// buttons draw as usual (they are opaque). FALSE when the dialog is no
// glass dialog, the control is missing, taken already or not selected by
// the mask.
BOOL SubclassForGlass(CTemplateDialog& dialog, int id, UINT classMask);

// The four strips of `client` outside `inner`, as glass: a light veil
// through which the desktop shows, a fine edge around `inner`, and the glow
// beneath each control SubclassForGlass took (painted here, by the dialog,
// so a glow may reach beyond its control's edges).
void PaintGlassFrame(const CTemplateDialog& dialog, QPainter& painter, const QRect& client, const QRect& inner);

// A glass dialog's whole background from its WM_PAINT: while glass shows,
// the window's face inside `inner` (replacing what the surface held, so the
// margins stay see-through) and the glass frame around it; otherwise the
// face over all of `client`.
void PaintDialogBackground(const CTemplateDialog& dialog, QPainter& painter, const QRect& client, const QRect& inner);

inline constexpr int kDefaultGlowSize = 12;

// `text` in `ink` over a soft light glow of `glowSize` pixels, laid out in
// `rect` with Qt alignment and wrapping `flags`.
void DrawGlowText(QPainter& painter, const QRect& rect, int flags, const QString& text, const QFont& font,
                  const QColor& ink, int glowSize = kDefaultGlowSize);

}  // namespace brev
