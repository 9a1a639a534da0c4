/*
 * A slider control drawn from bitmap files. A channel picture is shown in its active form on one
 * side of the thumb and its normal form on the other, and a thumb picture may be keyed to a
 * transparent colour. The control is a child window but paints through a painter handed to Paint
 * at its stored rectangle, so each repaint request goes to the parent. Positions map to the
 * thumb's centre pixel along the travel between the margins. Drags and keys move the position and
 * post it to the parent with the control's id.
 */
#include "common/slider/bitmap_slider.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <QPainter>
#include <QString>

#include "platform/window/input.h"

namespace brev {

// WM_SETFOCUS and WM_KILLFOCUS share one handler that only asks for a repaint.
BEGIN_MESSAGE_MAP(CBitmapSlider, CWnd)
    ON_MESSAGE(WM_ERASEBKGND, &CBitmapSlider::OnEraseBkgnd)
    ON_MESSAGE(WM_LBUTTONDOWN, &CBitmapSlider::OnLButtonDown)
    ON_MESSAGE(WM_MOUSEMOVE, &CBitmapSlider::OnMouseMove)
    ON_MESSAGE(WM_LBUTTONUP, &CBitmapSlider::OnLButtonUp)
    ON_MESSAGE(WM_GETDLGCODE, &CBitmapSlider::OnGetDlgCode)
    ON_MESSAGE(WM_KEYDOWN, &CBitmapSlider::OnKeyDown)
    ON_MESSAGE(WM_SETFOCUS, &CBitmapSlider::OnFocusChange)
    ON_MESSAGE(WM_KILLFOCUS, &CBitmapSlider::OnFocusChange)
    ON_MESSAGE(WM_DESTROY, &CBitmapSlider::OnDestroy)
    ON_MESSAGE(WM_MOUSEHOVER, &CBitmapSlider::OnMouseHover)
    ON_MESSAGE(WM_MOUSELEAVE, &CBitmapSlider::OnMouseLeave)
END_MESSAGE_MAP()

namespace {

// LoadImage of a bitmap file: only the Windows bitmap format is read, so a
// skin naming a PNG here gets no picture, as it would on the original system.
QImage LoadBitmapFile(const std::string& path) {
    QImage image;
    if (path.empty()) return image;
    if (!image.load(QString::fromLocal8Bit(path.data(), static_cast<qsizetype>(path.size())), "BMP")) return {};
    // RGB32 makes every pixel of a loaded bitmap opaque, whatever the file held.
    return image.convertToFormat(QImage::Format_RGB32);
}

// The thumb with its mask applied: pixels of the transparent colour drawn
// as nothing, every other pixel opaque.
QImage Masked(const QImage& bitmap, COLORREF key) {
    QImage out = bitmap.convertToFormat(QImage::Format_ARGB32);
    const QRgb keyRgb = qRgb(GetRValue(key), GetGValue(key), GetBValue(key));
    for (int y = 0; y < out.height(); ++y) {
        auto* px = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // Only the colour bits are compared, so a pixel matches the key whatever its alpha;
            // each match becomes fully transparent.
            if ((px[x] & 0x00FFFFFFu) == (keyRgb & 0x00FFFFFFu)) px[x] = 0;
        }
    }
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

CBitmapSlider::CBitmapSlider(ITimerService& timers) : CWnd(timers) {}

// Clearing the bitmaps here as well drops them whether or not destruction passed through
// OnDestroy.
CBitmapSlider::~CBitmapSlider() {
    DestroyWindow();
    DeleteBitmaps();
}

// The size taken here holds until a channel bitmap is loaded, which replaces it; the rectangle's
// origin stays.
BOOL CBitmapSlider::Create(CWnd& parent, int id, const RECT& rect) {
    // On failure nothing is stored, so the id and rectangle keep their previous values.
    if (!CreateWindowHandle(kStaticClass, &parent)) return FALSE;
    m_id = id;
    m_rect = rect;
    m_nWidth = rect.right - rect.left;
    m_nHeight = rect.bottom - rect.top;
    return TRUE;
}

// Built from the stored origin and the current size, so after SetChannelBitmaps it gives the
// channel's size, not the rectangle given to Create.
RECT CBitmapSlider::GetRect() const {
    return {m_rect.left, m_rect.top, m_rect.left + m_nWidth, m_rect.top + m_nHeight};
}

void CBitmapSlider::OnHandleDestroying() {
    // WM_DESTROY: default handling, then the bitmaps go.
    SendMessage(WM_DESTROY);
}

LRESULT CBitmapSlider::OnDestroy(WPARAM, LPARAM) {
    DeleteBitmaps();
    return 0;
}

void CBitmapSlider::DeleteBitmaps() {
    m_bmThumb = QImage();
    m_bmThumbActive = QImage();
    m_bmChannel = QImage();
    m_bmChannelActive = QImage();
}

// ---------------------------------------------------------------- the owner's calls

void CBitmapSlider::SetRange(int minimum, int maximum) {
    // The current position is left as it is; the next SetPosition, drag or key clamps it into the
    // new range.
    m_nMin = minimum;
    m_nMax = maximum;
}

// Taking long long lets callers pass a position plus or minus a page without int overflow.
int CBitmapSlider::Clamp(long long position) const {
    // Upper bound first: in a range given upside down the minimum wins.
    position = std::min<long long>(position, m_nMax);
    // With min 10 and max 0, 5 becomes min(5, 0) = 0 and then max(0, 10) = 10.
    position = std::max<long long>(position, m_nMin);
    return static_cast<int>(position);
}

void CBitmapSlider::SetPosition(int position) {
    // A repaint is asked for even when the position does not change.
    m_nPos = Clamp(position);
    Invalidate();
}

// Only the orientation flag changes; no repaint is asked for.
void CBitmapSlider::SetVertical(BOOL vertical) { m_bVertical = vertical != FALSE; }

void CBitmapSlider::SetMargins(int left, int top, int right, int bottom) {
    m_nMarginLeft = left;
    m_nMarginTop = top;
    m_nMarginRight = right;
    m_nMarginBottom = bottom;
}

BOOL CBitmapSlider::SetChannelBitmaps(const std::string& normalPath, const std::string& activePath) {
    QImage normal = LoadBitmapFile(normalPath);
    QImage active = LoadBitmapFile(activePath);
    // Without a normal picture the channel is cleared and the call still succeeds; with a normal
    // but no active picture it is cleared and the call fails.
    if (normal.isNull()) {
        m_bmChannel = QImage();
        m_bmChannelActive = QImage();
        m_bChannelLoaded = false;
        return TRUE;
    }
    if (active.isNull()) {
        m_bmChannel = QImage();
        m_bmChannelActive = QImage();
        m_bChannelLoaded = false;
        return FALSE;
    }
    m_bmChannel = std::move(normal);
    m_bmChannelActive = std::move(active);
    // The control takes the channel's size, staying where it is.
    m_nWidth = m_bmChannel.width();
    m_nHeight = m_bmChannel.height();
    m_bChannelLoaded = true;
    Invalidate();
    return TRUE;
}

BOOL CBitmapSlider::SetThumbBitmaps(const std::string& normalPath, const std::string& activePath, BOOL transparent,
                                    COLORREF transparentColor) {
    QImage normal = LoadBitmapFile(normalPath);
    QImage active = LoadBitmapFile(activePath);
    // The active picture decides first: without one the thumb is cleared and the call succeeds;
    // with one but no normal picture the call fails and the old thumb stays.
    if (active.isNull()) {
        m_bmThumb = QImage();
        m_bmThumbActive = QImage();
        m_bThumbLoaded = false;
        return TRUE;
    }
    if (normal.isNull()) return FALSE;
    m_bmThumb = transparent ? Masked(normal, transparentColor) : normal;
    m_bmThumbActive = transparent ? Masked(active, transparentColor) : active;
    // Only the normal thumb sets the thumb size; the active one is drawn at the same point
    // whatever its size.
    m_nThumbWidth = m_bmThumb.width();
    m_nThumbHeight = m_bmThumb.height();
    // Without a channel the control keeps the size it was made with.
    m_bTransparentThumb = transparent != FALSE;
    m_bThumbLoaded = true;
    Invalidate();
    return TRUE;
}

// ---------------------------------------------------------------- geometry

int CBitmapSlider::PositionToPixel(int position) const {
    const int s = StartMargin();
    const int t = ThumbLength();
    // The travel is the length less both margins and one thumb length, and the result is the
    // thumb's centre. With Length 100, both margins 5, ThumbLength 10 and range 0..100, the span
    // is 80, and position 50 gives 5 + 40 + 5 = 50.
    const int span = Length() - EndMargin() - t - s;
    const long long range = static_cast<long long>(m_nMax) - m_nMin;
    // Nothing to divide by: the thumb rests at the start of its travel.
    if (range <= 0 || span <= 0) return s + t / 2;
    const double along = (static_cast<double>(position) - m_nMin) / static_cast<double>(range) * span;
    // Truncation toward zero: position 33 over 80 pixels gives 26.4, drawn at offset 26.
    return static_cast<int>(s + std::trunc(along) + t / 2);
}

int CBitmapSlider::PixelToPosition(int pixel) const {
    const int s = StartMargin();
    const int t = ThumbLength();
    const int span = Length() - EndMargin() - t - s;
    const long long range = static_cast<long long>(m_nMax) - m_nMin;
    if (range <= 0 || span <= 0) return m_nMin;
    // The inverse of PositionToPixel over the same span: pixel 50 in the example above gives (50 −
    // 5 − 5) / 80 × 100 = 50. The t / 2 is integer division, so a thumb of 11 counts as 5.
    const double value =
        (static_cast<double>(pixel) - t / 2 - s) / span * static_cast<double>(range) + static_cast<double>(m_nMin);
    // Far outside the travel the value may not fit an int; the caller clamps.
    return static_cast<int>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

// ---------------------------------------------------------------- painting

void CBitmapSlider::Invalidate() {
    // The control paints inside its parent, so the parent's window is what gets invalidated; with
    // no parent nothing repaints.
    if (CWnd* parent = GetParent()) InvalidateWindow(parent->GetSafeHwnd());
}

void CBitmapSlider::Paint(QPainter& painter) const {
    painter.save();
    painter.translate(m_rect.left, m_rect.top);
    // Drawing happens in the control's own coordinates, clipped to its current size.
    painter.setClipRect(0, 0, m_nWidth, m_nHeight);
    const int p = PositionToPixel(m_nPos);
    if (m_bChannelLoaded) {
        // The channel is copied as it is, its transparent colour included.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        if (m_bVertical) {
            // The split is the thumb's centre pixel clamped into the control, so both source
            // rectangles stay within the control's size; vertically the active part lies above it.
            const int below = std::clamp(p, 0, m_nHeight);
            painter.drawImage(QPoint(0, below), m_bmChannel, QRect(0, below, m_nWidth, m_nHeight - below));
            painter.drawImage(QPoint(0, 0), m_bmChannelActive, QRect(0, 0, m_nWidth, below));
        } else {
            const int right = std::clamp(p, 0, m_nWidth);
            painter.drawImage(QPoint(right, 0), m_bmChannel, QRect(right, 0, m_nWidth - right, m_nHeight));
            painter.drawImage(QPoint(0, 0), m_bmChannelActive, QRect(0, 0, right, m_nHeight));
        }
    }
    if (m_bThumbLoaded) {
        // The active thumb shows only while the button is held, not on focus or hover.
        const QImage& thumb = m_bButtonDown ? m_bmThumbActive : m_bmThumb;
        // The thumb is centred on the pixel along the travel and set at the start margin across
        // it.
        const QPoint at = m_bVertical ? QPoint(m_nMarginLeft, p - m_nThumbHeight / 2)
                                      : QPoint(p - m_nThumbWidth / 2, m_nMarginTop);
        painter.setCompositionMode(m_bTransparentThumb ? QPainter::CompositionMode_SourceOver
                                                       : QPainter::CompositionMode_Source);
        painter.drawImage(at, thumb);
    }
    painter.restore();
}

// ---------------------------------------------------------------- mouse and keys

void CBitmapSlider::PostToParent(UINT message) {
    // No parent: the post goes nowhere, silently.
    if (CWnd* parent = GetParent()) parent->PostMessage(message, static_cast<WPARAM>(m_id), m_nPos);
}

LRESULT CBitmapSlider::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    // Capture keeps moves coming here while the button is held, even outside the control; the
    // focus lets keys reach OnKeyDown.
    SetCapture(GetSafeHwnd());
    SetFocus(GetSafeHwnd());
    m_bButtonDown = true;
    const int along = m_bVertical ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam);
    const int d = along - PositionToPixel(m_nPos);
    // On the thumb it is held where it was taken; off it, it jumps to centre
    // on the pointer.
    m_nThumbBgX = std::abs(d) <= ThumbLength() / 2 ? d : 0;
    // Handled as a move at once, so a press off the thumb moves it there and notifies the parent.
    OnMouseMove(wParam, lParam);
    Invalidate();
    return DefWindowProc(WM_LBUTTONDOWN, wParam, lParam);
}

LRESULT CBitmapSlider::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    TRACKMOUSEEVENT track{TME_HOVER | TME_LEAVE, GetSafeHwnd(), 1};
    // Tracking is renewed on every move so hover and leave keep arriving.
    TrackMouseEvent(&track);
    if (!m_bButtonDown) return DefWindowProc(WM_MOUSEMOVE, wParam, lParam);
    // The grab offset is taken off so the point held stays under the pointer.
    int q = (m_bVertical ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam)) - m_nThumbBgX;
    if (m_bVertical) {
        // The thumb's centre is kept within its travel. Vertically the lower bound is applied last
        // and horizontally the upper one, so in a control too short for its thumb that bound wins.
        q = std::min(q, m_nHeight - m_nThumbHeight / 2 - m_nMarginBottom);
        q = std::max(q, m_nThumbHeight / 2 + m_nMarginTop);
    } else {
        q = std::max(q, m_nMarginLeft + m_nThumbWidth / 2);
        q = std::min(q, m_nWidth - m_nMarginRight - m_nThumbWidth / 2);
    }
    // Pixels are compared, not positions, so a move that keeps the thumb's current pixel posts
    // nothing.
    if (q != PositionToPixel(m_nPos)) {
        // Clamp brings back into range whatever PixelToPosition returns.
        m_nPos = Clamp(PixelToPosition(q));
        Invalidate();
        // Posted even when the position came out the same: the pixel moved.
        PostToParent(WM_SLIDER_POSITION_CHANGING);
    }
    return DefWindowProc(WM_MOUSEMOVE, wParam, lParam);
}

LRESULT CBitmapSlider::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    ReleaseCapture();
    m_bButtonDown = false;
    Invalidate();
    // Posted on every release, even when the press did not move the thumb.
    PostToParent(WM_SLIDER_POSITION_CHANGED);
    return DefWindowProc(WM_LBUTTONUP, wParam, lParam);
}

LRESULT CBitmapSlider::OnGetDlgCode(WPARAM wParam, LPARAM lParam) {
    // lParam is the key message at hand; with Tab the dialog keeps the key,
    // so Tab still moves the focus out of the control.
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_TAB) return DefWindowProc(WM_GETDLGCODE, wParam, lParam);
    // Every other key, the arrows included, comes to the control instead of the dialog's
    // navigation.
    return DLGC_WANTALLKEYS;
}

LRESULT CBitmapSlider::OnKeyDown(WPARAM wParam, LPARAM lParam) {
    long long next = 0;
    // Left and Up step down by one and Right and Down step up whatever the orientation; Page Up
    // and Page Down step by m_nPage.
    switch (static_cast<UINT>(wParam)) {
        case VK_PRIOR: next = static_cast<long long>(m_nPos) - m_nPage; break;
        case VK_NEXT: next = static_cast<long long>(m_nPos) + m_nPage; break;
        case VK_END: next = m_nMax; break;
        case VK_HOME: next = m_nMin; break;
        case VK_LEFT:
        case VK_UP: next = static_cast<long long>(m_nPos) - 1; break;
        case VK_RIGHT:
        case VK_DOWN: next = static_cast<long long>(m_nPos) + 1; break;
        default: return DefWindowProc(WM_KEYDOWN, wParam, lParam);
    }
    // The sum is formed in long long and clamped, so a page past the int range cannot overflow;
    // Home and End go to the range's ends.
    SetPosition(Clamp(next));
    // Posted even when the key leaves the position unchanged, as Home does at the minimum.
    PostToParent(WM_SLIDER_POSITION_CHANGED);
    return DefWindowProc(WM_KEYDOWN, wParam, lParam);
}

LRESULT CBitmapSlider::OnFocusChange(WPARAM, LPARAM) {
    // Nothing in Paint depends on focus; this only asks for a repaint.
    Invalidate();
    return 0;
}

LRESULT CBitmapSlider::OnMouseHover(WPARAM, LPARAM) {
    // With no flag pointer set, hover and leave change nothing.
    if (m_hoverFlag) *m_hoverFlag = true;
    return 0;
}

LRESULT CBitmapSlider::OnMouseLeave(WPARAM, LPARAM) {
    if (m_hoverFlag) *m_hoverFlag = false;
    return 0;
}

}  // namespace brev
