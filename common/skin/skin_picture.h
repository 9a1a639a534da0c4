#pragma once
// A skin's picture on a screen of any pixel density. A skin file names
// `name.png` and measures everything in that picture's pixels (logical
// pixels); it may ship `name@2x.png` beside it, the same picture drawn at
// twice the size. On a screen of more device pixels than logical ones the
// popups draw their surfaces at the screen's own resolution: from the @2x
// picture when there is one, else from the 1x picture scaled smoothly, so
// curves stay smooth where a plain doubling of every pixel made them jagged.
//
// Every picture choice of the popups is made here, and every cut of a frame
// strip: the cut is taken in the loaded picture's own pixels (whole pixels at
// 1x and at 2x) and only then scaled to the screen's ratio, so a frame at a
// ratio like 1.5 never takes in a row of its neighbour.

#include <string>

#include <QImage>
#include <QRect>
#include <QSize>

namespace brev {

// Which file a picture is drawn from at a device pixel ratio.
struct PictureChoice {
    bool twice = false;   // the @2x file
    bool scaled = false;  // scaled smoothly to the ratio (else pixel for pixel)
    friend bool operator==(const PictureChoice&, const PictureChoice&) = default;
};

// At a ratio of 1 or less the 1x picture as it is (a screen of fewer device
// pixels is left to the window system); above 1 the @2x picture when the
// skin has one, else the 1x one; scaled unless its own scale is the ratio.
[[nodiscard]] PictureChoice ChoosePicture(double ratio, bool hasTwice);

// The ratio a surface is drawn at on a screen of `screenRatio`: never below
// 1, and a ratio that is not a number counts as 1.
[[nodiscard]] double RatioToDrawAt(double screenRatio);

// `dir/name@2x.ext` for `dir/name.ext`; empty for an empty path.
[[nodiscard]] std::string TwiceSizePath(const std::string& path);

// Device pixels of a logical length, size or rectangle at `ratio` (each edge
// rounded, so rectangles side by side stay side by side).
[[nodiscard]] int DeviceLength(int logical, double ratio);
[[nodiscard]] QSize DeviceSize(QSize logical, double ratio);
[[nodiscard]] QRect DeviceRect(const QRect& logical, double ratio);

// A skin picture as loaded for one ratio.
struct SkinPicture {
    QImage image;    // ARGB32 premultiplied, in its file's pixels (1x or 2x)
    int scale = 1;   // 2 for the @2x file
    QSize logical;   // the 1x picture's size: what the skin file measures in
    double ratio = 1.0;  // the surface ratio it was chosen for
    [[nodiscard]] bool isNull() const { return image.isNull(); }
};

// The picture `path` names, chosen for `screenRatio` (see ChoosePicture);
// `flipHorizontal` / `flipVertical` mirror it. A missing or undecodable 1x
// file gives a null picture of size 0 × 0, as it always did; a broken @2x
// file is passed over for the 1x one. The @2x file is used at any size, drawn
// over the 1x picture's rectangle.
[[nodiscard]] SkinPicture LoadSkinPicture(const std::string& path, double screenRatio, bool flipHorizontal = false,
                                          bool flipVertical = false);

// The part `logical` (in the skin file's pixels, within the picture) of
// `picture` at `device` pixels: cut from the loaded file in its own pixels,
// then scaled smoothly when that is not already the size. The whole picture
// at its own size is the loaded image itself, shared, not copied.
[[nodiscard]] QImage DevicePart(const SkinPicture& picture, const QRect& logical, QSize device);

}  // namespace brev
