#include "common/skin/skin_picture.h"

#include <cmath>

#include <QFileInfo>
#include <QImageReader>
#include <QString>

namespace brev {

namespace {

// Ratios this close are the same: a screen's ratio comes as a double from a
// division somewhere in the window system.
constexpr double kSameRatio = 1e-6;

bool SameRatio(double a, double b) { return std::abs(a - b) < kSameRatio; }

QString LocalPath(const std::string& path) {
    return QString::fromLocal8Bit(path.data(), static_cast<qsizetype>(path.size()));
}

QImage ReadPremultiplied(const QString& path) {
    QImage image(path);
    if (image.isNull()) return image;
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Qt's reader gives a file named `@2x` a ratio of 2 by itself; here a
    // picture's pixels are handled as pixels, and its scale is kept apart.
    image.setDevicePixelRatio(1.0);
    return image;
}

}  // namespace

double RatioToDrawAt(double screenRatio) {
    if (!(screenRatio > 1.0) || !std::isfinite(screenRatio)) return 1.0;
    return screenRatio;
}

PictureChoice ChoosePicture(double ratio, bool hasTwice) {
    ratio = RatioToDrawAt(ratio);
    if (SameRatio(ratio, 1.0)) return {false, false};
    if (hasTwice) return {true, !SameRatio(ratio, 2.0)};
    return {false, true};
}

std::string TwiceSizePath(const std::string& path) {
    if (path.empty()) return {};
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    // A dot in a folder's name, or none at all: the suffix goes at the end.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1) {
        return path + "@2x";
    }
    return path.substr(0, dot) + "@2x" + path.substr(dot);
}

int DeviceLength(int logical, double ratio) { return static_cast<int>(std::lround(logical * ratio)); }

QSize DeviceSize(QSize logical, double ratio) {
    return {DeviceLength(logical.width(), ratio), DeviceLength(logical.height(), ratio)};
}

QRect DeviceRect(const QRect& logical, double ratio) {
    const int left = DeviceLength(logical.left(), ratio);
    const int top = DeviceLength(logical.top(), ratio);
    const int right = DeviceLength(logical.left() + logical.width(), ratio);
    const int bottom = DeviceLength(logical.top() + logical.height(), ratio);
    return {left, top, right - left, bottom - top};
}

SkinPicture LoadSkinPicture(const std::string& path, double screenRatio, bool flipHorizontal, bool flipVertical) {
    SkinPicture picture;
    picture.ratio = RatioToDrawAt(screenRatio);
    if (path.empty()) return picture;
    const QString file = LocalPath(path);
    const QString twiceFile = LocalPath(TwiceSizePath(path));
    const bool hasTwice = !SameRatio(picture.ratio, 1.0) && QFileInfo(twiceFile).isFile();
    const PictureChoice choice = ChoosePicture(picture.ratio, hasTwice);
    if (choice.twice) {
        // The 1x picture's size is all the skin file measures in; its header
        // tells it without decoding the pixels.
        QImageReader reader(file);
        QSize logical = reader.size();
        if (!logical.isValid()) logical = QImage(file).size();
        QImage twice = logical.isEmpty() ? QImage() : ReadPremultiplied(twiceFile);
        if (!twice.isNull()) {
            // Drawn at any size over the 1x picture's rectangle.
            if (twice.size() != logical * 2) {
                twice = twice.scaled(logical * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            }
            picture.image = std::move(twice);
            picture.scale = 2;
            picture.logical = logical;
        }
    }
    if (picture.image.isNull()) {
        picture.image = ReadPremultiplied(file);
        picture.scale = 1;
        picture.logical = picture.image.size();
    }
    if (!picture.image.isNull() && (flipHorizontal || flipVertical)) {
        picture.image = picture.image.mirrored(flipHorizontal, flipVertical);
    }
    if (picture.image.isNull()) picture.logical = QSize(0, 0);
    return picture;
}

QImage DevicePart(const SkinPicture& picture, const QRect& logical, QSize device) {
    const QRect part = logical.intersected(QRect(QPoint(0, 0), picture.logical));
    if (picture.isNull() || part.isEmpty() || device.isEmpty()) return {};
    const QRect source(part.topLeft() * picture.scale, part.size() * picture.scale);
    if (source == picture.image.rect() && device == source.size()) return picture.image;
    QImage cut = picture.image.copy(source);
    if (cut.size() != device) cut = cut.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return cut;
}

}  // namespace brev
