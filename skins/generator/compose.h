#pragma once
// Puts a popup together the way the agent shows it (background with its text,
// meter frame, glass), so previews and the contact sheet show what users see.

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>

#include <optional>
#include <string>

namespace brev::skingen {

enum class Anim { Frames, Meter };

// A strip or meter picture and how a level picks its part.
struct Strip {
    QImage image; // as stored in the file, before any flip
    Anim mode = Anim::Meter;
    int count = 1; // frames (Frames) or meter steps (Meter)
    std::string flip;
    QPoint pos;   // offset from the background's top-left
};

// The text settings of a Volume_Text or Brightness_Text section.
struct TextLook {
    std::string label;
    int size = 10;
    std::string style = "Regular";
    QColor colour;
    int alpha = 255;
    QPoint pos;
    bool percent = false;

    QString textFor(int value) const;
};

QImage flipped(const QImage& image, const std::string& flip);

// The frame size and offset rules of the skinned popups.
int frameSize(const QImage& image, Anim mode, int count);
int frameOffset(Anim mode, int count, int size, int level);

// The surface a meter popup shows for a level: one frame, or the left part.
QImage meterSurface(const Strip& strip, int level);

// The background with the text drawn in its box.
QImage withText(const QImage& back, const TextLook& text, int value);

struct PopupLook {
    QImage back;
    std::string backFlip;
    std::optional<TextLook> text;
    std::optional<Strip> meter;
    std::optional<Strip> peak;
    int peakAlpha = 80;
    std::optional<Strip> glass; // count and mode unused
};

// Composite at one level (and peak level), at the popups' full alpha.
QImage composePopup(const PopupLook& look, int level, int peakLevel);

// A desktop-like backdrop with the picture centred on it.
QImage onBackdrop(const QImage& picture, int width, int height, const QColor& top, const QColor& bottom);

} // namespace brev::skingen
