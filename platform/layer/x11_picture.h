#pragma once
// A layer window's pixels drawn by the X server from pictures it keeps.
// Painting through Qt's backing store costs a paint and an upload of the
// whole window at every change, though a popup shows the same few pictures
// over and over at another alpha: each fade step of a volume popup, each
// frame of a meter going up and down. Here each picture goes to the server
// once, as a pixmap with a RENDER picture on it, and showing it at an alpha
// is one Composite request onto the window (the picture through a solid
// alpha, replacing what the window showed), a few dozen bytes on the socket.

#include <cstdint>
#include <memory>

#include <QImage>
#include <QWidget>

namespace brev {

// True when the application runs on X11 and its server can draw a layer
// this way: the RENDER extension with solid fills, and 32-bit ARGB pixmaps
// in the byte order of this machine. Asked once.
bool X11PicturesAvailable();

// Sends the requests written so far now rather than at the event loop's
// next flush.
void FlushX11Requests();

class X11LayerPictures {
public:
    // The pictures of one layer; made on the layer window's thread.
    X11LayerPictures();
    // Frees every pixmap and picture it made, while the connection lasts.
    ~X11LayerPictures();
    X11LayerPictures(const X11LayerPictures&) = delete;
    X11LayerPictures& operator=(const X11LayerPictures&) = delete;

    // Replaces what `window` shows with `surface` (premultiplied ARGB), every
    // pixel scaled by `alpha` / 255 (0 to 255), from its top-left corner;
    // `scale` device pixels to a picture pixel (the window's device pixel
    // ratio over the surface's: 1 for a surface drawn at the screen's). The surface is uploaded when first met; the latest ones are
    // kept. Sent at once, with whatever was written before it; no answer
    // awaited.
    void Show(WId window, const QImage& surface, int alpha, double scale = 1.0);

    // Keeps only the latest surface on the server: a layer gone from the
    // screen may come back with it, hardly with the others.
    void KeepOnlyLatest();

    // Surfaces kept on the server and their bytes, for tests.
    [[nodiscard]] std::size_t KeptCount() const;
    [[nodiscard]] std::size_t KeptBytes() const;
    // Surfaces uploaded since the layer began, for tests.
    [[nodiscard]] std::uint64_t Uploads() const;

private:
    struct State;
    std::unique_ptr<State> m;
};

}  // namespace brev
