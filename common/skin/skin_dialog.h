#pragma once
// CSkinDialog: the base of every skinned popup. It owns the skin image, the
// surface rendered from it (whole picture, one frame of a strip, or the
// picture with a line of text), the layer that shows that surface, the
// fade-in / stay / fade-out cycle on window timers, the placement by a
// position word, and the stacking mode.
//
// Rendering happens on reload and on a value change; a fade tick only pushes
// the surface already rendered with a new constant alpha, and reads nothing:
// whether the fade-in is gradual is asked at each Show.
//
// Surfaces are drawn at the device pixel ratio of the screen the layer
// stands on (see skin_picture.h), text included; every place, size and
// offset stays in the skin file's pixels. The ratio is asked when a picture
// is loaded and again at each Show, where a changed ratio (the popup placed
// on another screen, the screen's scale changed) loads the picture for the
// new one and draws the surface again.
//
// The agent, the meters program and the volume slider share this class; what
// differs between them is a SkinVariant handed to the constructor plus a few
// virtual hooks (door action, stay extension, end of fade-out).

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "common/placement/placement.h"
#include "common/skin/popup_host.h"
#include "common/skin/skin_picture.h"
#include "common/skin/skin_messages.h"
#include "platform/layer/layer.h"
#include "platform/screen/screen.h"
#include "platform/window/dialog.h"

namespace brev {

enum class AnimMode { Frames = 0, Meter = 1 };

// Font style bits of the text layer.
inline constexpr int kFontStyleRegular = 0;
inline constexpr int kFontStyleBold = 1;
inline constexpr int kFontStyleItalic = 2;
inline constexpr int kFontStyleBoldItalic = 3;
inline constexpr int kFontStyleUnderline = 4;
inline constexpr int kFontStyleStrikeout = 8;

// Flip words applied by LoadSkinImage.
inline constexpr char kFlipHorizontal[] = "FlipHorizontal";
inline constexpr char kFlipVertical[] = "FlipVertical";
inline constexpr char kFlipBoth[] = "FlipBoth";

inline constexpr char kFileNotFoundText[] = "ERROR: File not Found ...\nor invalid path name..";

// How one program's popups differ from the agent's.
struct SkinVariant {
    enum class FadeIn {
        AskHost,  // gradual unless the host's UseFade is 0 (agent)
        Gradual,  // always gradual (meters)
        Instant,  // first tick jumps to the maximum (volume slider)
    };
    FadeIn fadeIn = FadeIn::AskHost;
    // Stacking mode of the settings file → the layer's stacking.
    std::array<int, 3> zOrder = {kLayerOnTop, kLayerNormal, kLayerBelow};
    bool doorAction = true;         // door action and door-close timer
    bool clearsVolumeDisplay = true;
    bool trimsWorkingSet = true;
    LayerInput input = LayerInput::ClickThrough;
    // A meter picture mirrored left to right grows from its right edge, so
    // a mirrored twin of a left meter fills towards the left.
    bool meterFollowsFlip = false;
    // Every layer stands on the monitor [Settings] Screen chooses, whether
    // placed by a position word or beside one so placed (the agent's
    // popups); FALSE: at its desktop coordinates alone (the meters where
    // they were put, the slider at the pointer).
    bool onChosenScreen = true;

    static SkinVariant Agent() { return {}; }
    static SkinVariant Meters() {
        return {FadeIn::Gradual, {kLayerNormal, kLayerOnTop, kLayerBelow}, false, false, false, LayerInput::Mouse, true,
                false};
    }
    static SkinVariant Slider() {
        return {FadeIn::Instant, {kLayerOnTop, kLayerNormal, kLayerBelow}, false, false, false, LayerInput::Controls, false,
                false};
    }
};

// The services a popup is built on, handed in by the program (or a test).
struct SkinContext {
    ITimerService& timers;
    IPopupHost& host;
    ILayerFactory& layers;
    const IScreen& screen;
};

class CSkinDialog : public CDialog {
public:
    explicit CSkinDialog(const SkinContext& context, CWnd* parent = nullptr,
                         SkinVariant variant = SkinVariant::Agent());
    ~CSkinDialog() override;

    // The layer and the display cycle.
    void UpdateLayer();
    void SetAlpha(int alpha);
    void Show(bool withDoorAction = false);
    void SetFade(int step, int maxAlpha, int stayTicks);
    // Stops the display cycle where it stands and hides the popup (alpha
    // 0): its timers stop, and the next Show starts a cycle anew.
    void EndCycle();
    void ApplyZOrder(int mode);
    // The taskbar edge of the monitor the popups use now.
    [[nodiscard]] TaskbarEdge GetTaskbarEdge() const;
    // Places the popup by a position word on the monitor the host's screen
    // choice names now (see PlaceByWord), plus the offsets.
    void PlaceAt(const std::string& position, int dx, int dy);
    // TRUE when the popup was last placed by a position word on a monitor
    // other than the one its screen choice names now (the pointer moved to
    // another monitor, a monitor came or went): the owner then places its
    // popups again before showing them.
    [[nodiscard]] BOOL ScreenChanged() const;
    // Moves the window; its size is the surface's at the next push.
    void MoveWindow(int x, int y, int width, int height);
    // Whether the layer follows the user's monitor where the desktop rather
    // than the program knows it (ILayer::SetFollowsUser): for popups on the
    // chosen monitor when that is the pointer's or the focused window's.
    [[nodiscard]] bool FollowsUser() const;
    [[nodiscard]] RECT GetWindowRect() const;
    // SW_SHOW or SW_HIDE through the window system; a popup normally stays
    // shown and hides at alpha 0.
    void ShowWindow(int command);
    // FALSE once hidden by the window system, until shown again (ShowWindow
    // or a stacking change, which shows the window).
    [[nodiscard]] bool IsWindowVisible() const { return m_windowShown; }

    // The skin image, its frames and the text layer.
    void SetFlip(const std::string& word);
    void LoadSkinImage(const std::string& path);
    void SetFrames(int count, AnimMode mode);
    [[nodiscard]] int FrameOffset(int level) const;
    void RenderImage();
    void RenderFrame(int offset);
    void SetTextFont(const std::string& name, int size, int style);
    void SetText(const std::string& text, int x, int y, bool enabled);
    void SetTextArgb(std::uint32_t argb);
    // A picture the popup drew itself (ARGB32 premultiplied) becomes the
    // surface, shown at once with the current alpha.
    void SetSurface(QImage surface);

    // Read access for owners, programs and tests.
    [[nodiscard]] int Alpha() const { return m_nAlpha; }
    [[nodiscard]] int X() const { return m_nX; }
    [[nodiscard]] int Y() const { return m_nY; }
    [[nodiscard]] int ImageWidth() const { return m_nImageWidth; }
    [[nodiscard]] int ImageHeight() const { return m_nImageHeight; }
    [[nodiscard]] int FrameCount() const { return m_nFrames; }
    [[nodiscard]] int FrameSize() const { return m_nFrameSize; }
    [[nodiscard]] AnimMode Mode() const { return m_nAnimMode; }
    [[nodiscard]] bool HasImage() const { return m_pImage.has_value(); }
    // The device pixel ratio the picture was loaded for and the surfaces are
    // drawn at (1 without a layer or a picture).
    [[nodiscard]] double SurfaceRatio() const { return m_pImage ? m_pImage->ratio : 1.0; }
    [[nodiscard]] const std::string& ImagePath() const { return m_strImagePath; }
    [[nodiscard]] const QImage& Surface() const { return m_surface; }
    [[nodiscard]] const std::string& Text() const { return m_strText; }
    [[nodiscard]] int FadeLevel() const { return m_nFadeLevel; }
    [[nodiscard]] int MaxAlpha() const { return m_nMaxAlpha; }
    [[nodiscard]] int FadeStep() const { return m_nFadeStep; }
    [[nodiscard]] int StayCount() const { return m_nStayCount; }
    [[nodiscard]] bool IsFadingIn() const { return m_bFadingIn; }
    [[nodiscard]] bool IsFadingOut() const { return m_bFadingOut; }
    [[nodiscard]] bool IsStaying() const { return m_bStaying; }
    [[nodiscard]] bool IsIdle() const { return !m_bFadingIn && !m_bFadingOut && !m_bStaying; }
    [[nodiscard]] const SkinVariant& Variant() const { return m_variant; }
    [[nodiscard]] ILayer* Layer() const { return m_layer.get(); }

protected:
    void OnTimer(UINT_PTR id);

    // Hooks for the variants and the derived popups.
    // The pending door action, at the end of a fade-in started by Show(true).
    virtual void OnDoorAction() {}
    // Each TIMER_DOOR_CLOSE tick.
    virtual void OnDoorCloseTick() {}
    // At the end of the stay: TRUE starts the stay over instead of fading out.
    virtual BOOL KeepStaying() { return FALSE; }
    // When the fade-out has reached 0.
    virtual void OnFadeOutEnded() {}

    void OnHandleCreated() override;
    // Releases the layer and returns the popup to the idle state. A derived
    // popup with timers of its own resets its own phase here too, then
    // calls this.
    void OnHandleDestroying() override;

    [[nodiscard]] IPopupHost& Host() const { return m_host; }
    [[nodiscard]] const IScreen& Screen() const { return m_screen; }

    // Fields, in the order the popups were designed around.
    bool m_bText = false;
    std::optional<SkinPicture> m_pImage;  // already flipped, for the screen's ratio
    QImage m_surface;
    std::string m_strImagePath;
    int m_nAlpha = 255;
    int m_nX = 0;
    int m_nY = 0;
    int m_nDoorSeconds = 0;
    bool m_bDoorAction = false;
    std::string m_strFlip;
    int m_nTextX = 0;
    int m_nTextY = 0;
    int m_nFontSize = 10;
    int m_nFontStyle = 0;
    std::string m_strText;
    std::string m_strFontName = "Arial";
    std::uint32_t m_clrText = 0xFF000000u;
    int m_nFadeLevel = 0;
    int m_nStayTicks = 0;
    bool m_bFadingIn = false;
    bool m_bFadingOut = false;
    bool m_bStaying = false;
    int m_nImageWidth = 0;
    int m_nImageHeight = 0;
    int m_nMaxAlpha = 240;
    int m_nStayCount = 10;
    int m_nFadeStep = 8;
    int m_nFrames = 1;
    AnimMode m_nAnimMode = AnimMode::Meter;
    int m_nFrameSize = 0;

    DECLARE_MESSAGE_MAP()

private:
    void ResetCycle();
    void FadeInTick();
    void StayTick();
    void FadeOutTick();
    // What the surface was drawn from; a render of the same again is skipped.
    struct RenderKey {
        enum class Kind { None, Whole, Frame };
        Kind kind = Kind::None;
        qint64 image = 0;
        int width = 0;
        int height = 0;
        int offset = 0;
        AnimMode mode = AnimMode::Meter;
        int frameSize = 0;
        double ratio = 1.0;
        bool text = false;
        std::string textValue;
        std::string fontName;
        int fontSize = 0;
        int fontStyle = 0;
        std::uint32_t colour = 0;
        int textX = 0;
        int textY = 0;
        friend bool operator==(const RenderKey&, const RenderKey&) = default;
    };
    [[nodiscard]] RenderKey CurrentRenderKey(RenderKey::Kind kind, int offset) const;
    // TRUE when the surface already shows `key`; otherwise remembers it.
    bool SameAsRendered(const RenderKey& key);
    void NewSurface();
    // The screen's ratio where the layer stands, as a surface is drawn at it.
    [[nodiscard]] double ScreenSurfaceRatio() const;
    // Loads the picture anew and draws the surface again when the screen's
    // ratio is no longer the one the picture was loaded for.
    void FollowScreenRatio();
    void DrawText(QImage& target) const;
    // The frame arithmetic needs 2..101 frames (Frames) or 1..100 (Meter);
    // outside that the whole image is one frame.
    [[nodiscard]] bool FramesUsable() const;

    IPopupHost& m_host;
    ILayerFactory& m_layers;
    const IScreen& m_screen;
    SkinVariant m_variant;
    std::unique_ptr<ILayer> m_layer;
    bool m_hasSurface = false;
    POINT m_windowPos;
    int m_windowWidth = 0;
    int m_windowHeight = 0;
    bool m_windowShown = true;
    bool m_bFadeInGradual = true;  // the host's UseFade at the last Show before a fade-in
    RenderKey m_rendered;
    // Frames drawn since the image was loaded. A meter walks up and down the
    // same few frames many times a second: a frame met again is the same
    // surface, neither drawn nor taken in by the layer anew.
    struct KeptFrame {
        RenderKey key;
        QImage surface;
    };
    [[nodiscard]] const QImage* FindKeptFrame(const RenderKey& key) const;
    void KeepFrame(const RenderKey& key, const QImage& surface);
    void ForgetKeptFrames();
    std::vector<KeptFrame> m_keptFrames;
    qsizetype m_keptFrameBytes = 0;
    // The monitor of the last placement by a position word, if it was one.
    std::optional<RECT> m_placedScreen;
};

// The meter step width: image width / steps raised to one significant digit
// (11 → 20, 101 → 200, 100 → 100); exposed for the frame tables.
[[nodiscard]] int MeterStepWidth(int stepWidth);

}  // namespace brev
