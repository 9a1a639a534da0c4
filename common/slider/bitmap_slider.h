#pragma once
// CBitmapSlider: a slider drawn entirely from bitmap files, a channel (the
// track) in two pictures and a thumb in two. It maps the thumb's pixel to an
// integer position in a range, follows the mouse while the left button is
// held, takes the arrow, Home, End, Page Up and Page Down keys, and posts
// WM_SLIDER_POSITION_CHANGING / WM_SLIDER_POSITION_CHANGED to its parent.
//
// The control is a child window without a face of its own: it paints into
// its parent's picture (Paint) at its place there, and a change of its look
// invalidates the parent. Mouse points in its messages are in its own pixels.

#include <functional>
#include <string>

#include <QImage>

#include "platform/window/wnd.h"

class QPainter;

namespace brev {

// Posted to the parent; wParam is the control's id, lParam the new position.
inline constexpr UINT WM_SLIDER_POSITION_CHANGING = WM_USER + 9425;  // 0x28D1
inline constexpr UINT WM_SLIDER_POSITION_CHANGED = WM_USER + 9426;   // 0x28D2

inline constexpr char kStaticClass[] = "Static";

class CBitmapSlider : public CWnd {
public:
    explicit CBitmapSlider(ITimerService& timers);
    ~CBitmapSlider() override;

    // Makes the control's window: a child of `parent` with the id `id`,
    // covering `rect` of the parent's pixels until a channel gives its size.
    BOOL Create(CWnd& parent, int id, const RECT& rect);
    [[nodiscard]] int GetDlgCtrlID() const { return m_id; }
    // The control's place in its parent's pixels.
    [[nodiscard]] RECT GetRect() const;

    void SetRange(int minimum, int maximum);
    void SetPosition(int position);
    [[nodiscard]] int GetPosition() const { return m_nPos; }
    [[nodiscard]] int GetRangeMin() const { return m_nMin; }
    [[nodiscard]] int GetRangeMax() const { return m_nMax; }
    void SetVertical(BOOL vertical);
    void SetMargins(int left, int top, int right, int bottom);
    // Windows bitmap files only. A normal channel that does not load leaves
    // no channel and answers TRUE; an active one that does not load, FALSE.
    BOOL SetChannelBitmaps(const std::string& normalPath, const std::string& activePath);
    // An active thumb that does not load leaves no thumb and answers TRUE; a
    // normal one that does not load, FALSE. With `transparent`, pixels of
    // exactly `transparentColor` let the channel show through.
    BOOL SetThumbBitmaps(const std::string& normalPath, const std::string& activePath, BOOL transparent,
                         COLORREF transparentColor);
    // WM_MOUSEHOVER sets the flag and WM_MOUSELEAVE clears it; null: none.
    void SetHoverFlag(bool* flag) { m_hoverFlag = flag; }

    // The pixel of the thumb's centre along the travel for a position, and
    // the position under a pixel. An empty range or a travel of no length
    // puts the thumb at the start margin and every pixel at the minimum.
    [[nodiscard]] int PositionToPixel(int position) const;
    [[nodiscard]] int PixelToPosition(int pixel) const;

    // Draws the control at its place; the painter works in the parent's pixels.
    void Paint(QPainter& painter) const;

    [[nodiscard]] bool IsButtonDown() const { return m_bButtonDown; }
    [[nodiscard]] int Width() const { return m_nWidth; }
    [[nodiscard]] int Height() const { return m_nHeight; }
    [[nodiscard]] bool HasChannel() const { return m_bChannelLoaded; }
    [[nodiscard]] bool HasThumb() const { return m_bThumbLoaded; }

protected:
    LRESULT OnEraseBkgnd(WPARAM, LPARAM) { return TRUE; }
    LRESULT OnLButtonDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseMove(WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonUp(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetDlgCode(WPARAM wParam, LPARAM lParam);
    LRESULT OnKeyDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnFocusChange(WPARAM wParam, LPARAM lParam);
    LRESULT OnDestroy(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseHover(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);

    void OnHandleDestroying() override;

    DECLARE_MESSAGE_MAP()

private:
    // Asks the parent, which shows the picture, to draw it again.
    void Invalidate();
    void PostToParent(UINT message);
    void DeleteBitmaps();
    // Start margin, end margin, control length and thumb length along the travel.
    [[nodiscard]] int StartMargin() const { return m_bVertical ? m_nMarginTop : m_nMarginLeft; }
    [[nodiscard]] int EndMargin() const { return m_bVertical ? m_nMarginBottom : m_nMarginRight; }
    [[nodiscard]] int Length() const { return m_bVertical ? m_nHeight : m_nWidth; }
    [[nodiscard]] int ThumbLength() const { return m_bVertical ? m_nThumbHeight : m_nThumbWidth; }
    [[nodiscard]] int Clamp(long long position) const;

    // Fields in the order the control was designed around.
    int m_nMax = 100;
    int m_nMin = 0;
    int m_nPos = 0;
    int m_nPage = 20;
    RECT m_rect{};  // the control's place in its parent
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nThumbWidth = 0;
    int m_nThumbHeight = 0;
    int m_nMarginLeft = 0;
    int m_nMarginRight = 0;
    int m_nMarginTop = 0;
    int m_nMarginBottom = 0;
    int m_nThumbBgX = 0;  // grab offset
    bool m_bVertical = false;
    bool m_bTransparentThumb = false;
    bool m_bThumbLoaded = false;
    bool m_bChannelLoaded = false;
    bool m_bButtonDown = false;
    QImage m_bmChannel;
    QImage m_bmChannelActive;
    // The masks are folded into the thumbs: the transparent colour becomes
    // alpha 0 once, when they are set, so a paint only blends.
    QImage m_bmThumb;
    QImage m_bmThumbActive;

    int m_id = 0;
    bool* m_hoverFlag = nullptr;
};

}  // namespace brev
