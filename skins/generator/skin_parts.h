#pragma once
// Pieces every skin description shares: writing strip, text and description
// sections, colour-keyed slider bitmaps and the slider preview.

#include "skins/generator/bundle.h"
#include "skins/generator/compose.h"
#include "skins/generator/formats.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QSize>

#include <string>

namespace brev::skingen {

// The colour the slider window and the thumb treat as see-through.
inline const QColor kColourKey{255, 0, 255};

// Animation, Frames, Flip (when withFlip), pos_x, pos_y of a strip section.
// lowerCaseKeys writes "animation"/"frames" as meter skins spell them.
void writeStrip(IniDoc::Section& section, const Strip& strip, bool withFlip, bool lowerCaseKeys = false);

void writeText(IniDoc::Section& section, const std::string& fontFamily, const TextLook& text);

struct About {
    std::string name;
    std::string author;
    std::string comment;
    std::string preview;
    std::string website;
    std::string email;
};
void writeAbout(IniDoc& doc, const About& about);

std::string colourValue(const QColor& c);

// Where the slider pieces sit and how the thumb travels (pixels).
struct SliderGeometry {
    QPoint trackPos;  // slider window offset inside the background
    QSize track;      // size of both track bitmaps
    QSize thumb;      // size of both thumb bitmaps
    int marginLeft = 0;
    int marginTop = 0;
    int marginRight = 0;
    int marginBottom = 0;
    bool vertical = false;
};

// Thumb centre pixel along the travel for a position 0..100.
int sliderPixel(const SliderGeometry& g, int position);

// Turns antialiased art into an opaque bitmap: where the art has no coverage
// the pixel is the colour key; elsewhere the art is blended over what lies
// beneath (under, flattened), so edges carry no magenta fringe.
QImage keyedBitmap(const QImage& art, const QImage& under);

// The slider as it looks at a volume (0..100), drawn over its background.
QImage composeSlider(const QImage& back, const QImage& trackActive, const QImage& trackNormal,
                     const QImage& thumb, const SliderGeometry& g, int volume);

// A few frames of a strip side by side, for the contact sheet.
QImage stripSampler(const Strip& strip, std::initializer_list<int> levels);

} // namespace brev::skingen
