#include "common/skin/skin_dialog.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include <QFont>
#include <QFontDatabase>
#include <QPainter>
#include <QString>
#include <QTextOption>

namespace brev {

BEGIN_MESSAGE_MAP(CSkinDialog, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

constexpr int kMaxLayerAlpha = 255;
// What a popup may keep of drawn frames: every frame of a meter the size of
// the shipped ones, while a large strip keeps only its latest frames.
constexpr qsizetype kKeptFrameBytes = 1024 * 1024;

}  // namespace

int MeterStepWidth(int stepWidth) {
    if (stepWidth <= 10) return stepWidth;
    // One significant digit, rounded up: exact in integers, where the same
    // rule done in floating point could land beside a power of ten.
    std::int64_t unit = 1;
    while (stepWidth > 10 * unit) unit *= 10;
    const std::int64_t raised = (stepWidth + unit - 1) / unit * unit;
    return static_cast<int>(std::min<std::int64_t>(raised, INT32_MAX));
}

CSkinDialog::CSkinDialog(const SkinContext& context, CWnd* parent, SkinVariant variant)
    : CDialog(context.timers, parent),
      m_host(context.host),
      m_layers(context.layers),
      m_screen(context.screen),
      m_variant(variant) {}

CSkinDialog::~CSkinDialog() {
    // CWnd's destructor cannot reach our hook any more; release the layer
    // while this object is still whole.
    DestroyWindow();
}

void CSkinDialog::OnHandleCreated() {
    LayerOptions options;
    options.input = m_variant.input;
    if (auto* owner = dynamic_cast<CSkinDialog*>(GetParent())) options.owner = owner->Layer();
    m_layer = m_layers.CreateLayer(options);
    if (m_layer) {
        m_layer->SetFollowsUser(FollowsUser());
        m_layer->Move(m_windowPos.x, m_windowPos.y);
        if (!m_windowShown) m_layer->SetVisible(false);
    }
}

void CSkinDialog::OnHandleDestroying() {
    m_layer.reset();
    // The cycle's timers die with the window. A phase remembered past them
    // would make the next Show believe a cycle runs and start none, and the
    // popup, once its window is made again, would never show.
    ResetCycle();
}

void CSkinDialog::ResetCycle() {
    m_bFadingIn = false;
    m_bFadingOut = false;
    m_bStaying = false;
    m_nFadeLevel = 0;
    m_nStayTicks = 0;
    m_bDoorAction = false;
    m_nDoorSeconds = 0;
    m_nAlpha = 0;
}

// ---------------------------------------------------------------- the layer

void CSkinDialog::UpdateLayer() {
    if (!m_hasSurface) return;
    const QSize size = LogicalSize(m_surface);
    m_windowWidth = size.width();
    m_windowHeight = size.height();
    if (m_layer) m_layer->Push(m_surface, std::clamp(m_nAlpha, 0, kMaxLayerAlpha));
}

void CSkinDialog::SetAlpha(int alpha) {
    m_nAlpha = alpha;
    UpdateLayer();
}

void CSkinDialog::SetFade(int step, int maxAlpha, int stayTicks) {
    // A step below 1 would never finish a fade and a stay count below 1 would
    // never end the stay: the popup would stay up for good. A layer cannot show
    // more than 255, and keeping the level there keeps its arithmetic small.
    m_nFadeStep = std::clamp(step, 1, kMaxLayerAlpha);
    m_nMaxAlpha = std::clamp(maxAlpha, 0, kMaxLayerAlpha);
    m_nStayCount = std::max(stayTicks, 1);
}

void CSkinDialog::EndCycle() {
    for (const UINT_PTR id : {TIMER_FADE_IN, TIMER_STAY, TIMER_FADE_OUT, TIMER_DOOR_CLOSE}) KillTimer(id);
    ResetCycle();
    SetAlpha(0);
}

void CSkinDialog::Show(bool withDoorAction) {
    // Asked here rather than on every tick: a fade tick reads nothing, and a
    // change in the settings still applies from the next notice on. Only a
    // fade-in uses it, and a stay or fade-out asks again before the next
    // one: the peak meter, shown on every 50 ms peak tick while it stays,
    // reads nothing then.
    FollowScreenRatio();
    const bool fadeInAhead = !m_bStaying && !m_bFadingOut;
    if (m_variant.fadeIn == SkinVariant::FadeIn::AskHost && fadeInAhead) m_bFadeInGradual = m_host.UseFade() != FALSE;
    m_bDoorAction = withDoorAction;
    if (withDoorAction) m_nDoorSeconds = 0;
    if (!m_bFadingIn && !m_bFadingOut && !m_bStaying) {
        m_bFadingIn = true;
        SetTimer(TIMER_FADE_IN, kFadeTickMs);
        // The cycle's first step now rather than one tick later: the step
        // after it, 10 ms on, is already the first the user can see. A fade
        // that ends with this step hands over to the stay by itself.
        FadeInTick();
    } else if (m_bStaying && !m_bFadingIn && !m_bFadingOut) {
        m_nStayTicks = 0;
    }
    // Fading in or out: the running cycle carries on with the new content.
}

void CSkinDialog::OnTimer(UINT_PTR id) {
    switch (id) {
        case TIMER_FADE_IN: FadeInTick(); break;
        case TIMER_STAY: StayTick(); break;
        case TIMER_FADE_OUT: FadeOutTick(); break;
        case TIMER_DOOR_CLOSE:
            if (m_variant.doorAction) OnDoorCloseTick();
            break;
        default: break;
    }
}

void CSkinDialog::FadeInTick() {
    m_bFadingIn = true;
    m_bFadingOut = false;
    m_bStaying = false;
    bool gradual = m_variant.fadeIn == SkinVariant::FadeIn::Gradual;
    if (m_variant.fadeIn == SkinVariant::FadeIn::AskHost) gradual = m_bFadeInGradual;
    if (gradual) {
        SetAlpha(m_nFadeLevel);
        m_nFadeLevel += m_nFadeStep;
    } else {
        SetAlpha(m_nMaxAlpha);
        m_nFadeLevel = m_nMaxAlpha;
    }
    if (m_nFadeLevel < m_nMaxAlpha) return;
    if (m_bDoorAction && m_variant.doorAction) {
        OnDoorAction();
        SetTimer(TIMER_DOOR_CLOSE, kDoorTickMs);
    }
    KillTimer(TIMER_FADE_IN);
    m_bFadingIn = false;
    // Held until the first stay tick, so a Show in between changes nothing.
    m_bFadingOut = true;
    SetTimer(TIMER_STAY, kStayTickMs);
}

void CSkinDialog::StayTick() {
    m_bStaying = true;
    m_bFadingIn = false;
    m_bFadingOut = false;
    SetAlpha(m_nMaxAlpha);
    ++m_nStayTicks;
    // At or past the count: a reload may shorten the stay while it runs, and
    // an exact test would then never end it.
    if (m_nStayTicks < m_nStayCount) return;
    m_nStayTicks = 0;
    if (KeepStaying()) return;
    KillTimer(TIMER_STAY);
    m_bStaying = false;
    m_bFadingIn = false;
    m_bFadingOut = true;
    SetTimer(TIMER_FADE_OUT, kFadeTickMs);
}

void CSkinDialog::FadeOutTick() {
    m_bFadingIn = false;
    m_bFadingOut = true;
    SetAlpha(m_nFadeLevel);
    m_nFadeLevel -= m_nFadeStep;
    // Faint popups (the peak meter) must not end the volume display.
    if (m_nMaxAlpha > 100 && m_variant.clearsVolumeDisplay) m_host.ClearVolumeDisplay();
    if (m_nFadeLevel > 0) return;
    m_nFadeLevel = 0;
    m_bFadingIn = false;
    m_bFadingOut = false;
    KillTimer(TIMER_FADE_OUT);
    SetAlpha(0);
    if (m_variant.trimsWorkingSet) m_host.TrimWorkingSet();
    OnFadeOutEnded();
}

void CSkinDialog::ApplyZOrder(int mode) {
    if (mode < 0 || mode >= static_cast<int>(m_variant.zOrder.size())) return;
    m_windowShown = true;
    if (!m_layer) return;
    m_layer->SetZOrder(m_variant.zOrder[static_cast<std::size_t>(mode)]);
    m_layer->SetVisible(true);
}

void CSkinDialog::ShowWindow(int command) {
    m_windowShown = command != SW_HIDE;
    if (m_layer) m_layer->SetVisible(m_windowShown);
}

// ------------------------------------------------------------ placement

TaskbarEdge CSkinDialog::GetTaskbarEdge() const {
    return brev::GetTaskbarEdge(ChooseScreen(m_screen, m_host.PopupScreen()), m_screen.TrayArea());
}

void CSkinDialog::PlaceAt(const std::string& position, int dx, int dy) {
    const PopupSize size{m_nImageWidth, m_nAnimMode == AnimMode::Meter ? m_nImageHeight : m_nFrameSize};
    const ScreenArea area = ChooseScreen(m_screen, m_host.PopupScreen());
    const POINT p = PlaceByWord(area, position, size, dx, dy);
    m_nX = p.x;
    m_nY = p.y;
    // A word naming no place leaves the offsets as desktop coordinates, tied
    // to no monitor.
    if (PlacesOnScreen(position)) m_placedScreen = area.rect;
    else m_placedScreen.reset();
    m_windowPos = {m_nX, m_nY};
    if (m_layer) {
        m_layer->SetFollowsUser(FollowsUser());
        m_layer->Move(m_nX, m_nY);
    }
}

bool CSkinDialog::FollowsUser() const {
    return m_variant.onChosenScreen && m_host.PopupScreen() != ScreenChoice::Primary;
}

BOOL CSkinDialog::ScreenChanged() const {
    if (!m_placedScreen) return FALSE;
    return ChooseScreen(m_screen, m_host.PopupScreen()).rect == *m_placedScreen ? FALSE : TRUE;
}

void CSkinDialog::MoveWindow(int x, int y, int width, int height) {
    m_windowPos = {x, y};
    m_windowWidth = width;
    m_windowHeight = height;
    if (m_layer) {
        m_layer->SetFollowsUser(FollowsUser());
        m_layer->Move(x, y);
    }
}

RECT CSkinDialog::GetWindowRect() const {
    return {m_windowPos.x, m_windowPos.y, m_windowPos.x + m_windowWidth, m_windowPos.y + m_windowHeight};
}

// --------------------------------------------------------------- images

void CSkinDialog::SetFlip(const std::string& word) { m_strFlip = word; }

void CSkinDialog::SetFrames(int count, AnimMode mode) {
    m_nFrames = count;
    m_nAnimMode = mode;
}

bool CSkinDialog::FramesUsable() const {
    if (m_nAnimMode == AnimMode::Frames) return m_nFrames >= 2 && m_nFrames <= 101;
    return m_nFrames >= 1 && m_nFrames <= 100;
}

void CSkinDialog::LoadSkinImage(const std::string& path) {
    m_pImage.reset();
    ForgetKeptFrames();
    m_strImagePath = path;
    m_nImageWidth = 0;
    m_nImageHeight = 0;
    m_nFrameSize = 0;
    if (path.empty()) {
        m_host.MessageBox(kFileNotFoundText, MB_OK);
        return;
    }
    // A missing or undecodable file is an image of 0 × 0, without a word.
    const bool horizontal = m_strFlip == kFlipHorizontal || m_strFlip == kFlipBoth;
    const bool vertical = m_strFlip == kFlipVertical || m_strFlip == kFlipBoth;
    SkinPicture picture = LoadSkinPicture(path, ScreenSurfaceRatio(), horizontal, vertical);
    m_nImageWidth = picture.logical.width();
    m_nImageHeight = picture.logical.height();
    m_pImage = std::move(picture);

    if (m_nAnimMode == AnimMode::Frames) {
        m_nFrameSize = FramesUsable() ? m_nImageHeight / m_nFrames : m_nImageHeight;
    } else {
        m_nFrameSize = FramesUsable() ? MeterStepWidth(m_nImageWidth / m_nFrames) : m_nImageWidth;
    }
}

int CSkinDialog::FrameOffset(int level) const {
    level = std::clamp(level, 0, 100);
    // Counts the arithmetic cannot take show the whole image as one frame.
    if (!FramesUsable()) return m_nAnimMode == AnimMode::Frames ? 0 : m_nImageWidth;
    const int step = m_nAnimMode == AnimMode::Frames ? 100 / (m_nFrames - 1) : 100 / m_nFrames;
    int index = (level * 100 / step) / 100;
    if (m_nAnimMode == AnimMode::Frames) index = std::min(index, m_nFrames - 1);
    return m_nFrameSize * index;
}

void CSkinDialog::NewSurface() {
    // In device pixels: the pictures are drawn into it pixel for pixel, and
    // the ratio is set before the text, which is then laid out in the skin
    // file's pixels and drawn at the screen's resolution.
    m_surface = QImage(DeviceSize(QSize(m_nImageWidth, m_nImageHeight), SurfaceRatio()),
                       QImage::Format_ARGB32_Premultiplied);
    if (!m_surface.isNull()) m_surface.fill(Qt::transparent);
    m_hasSurface = true;
}

double CSkinDialog::ScreenSurfaceRatio() const { return m_layer ? RatioToDrawAt(m_layer->DevicePixelRatio()) : 1.0; }

void CSkinDialog::FollowScreenRatio() {
    if (!m_pImage || m_strImagePath.empty()) return;
    if (ScreenSurfaceRatio() == m_pImage->ratio) return;
    const RenderKey shown = m_rendered;
    LoadSkinImage(m_strImagePath);
    // What the surface showed, drawn again from the new picture; a surface
    // the popup drew itself is its own to draw again.
    if (shown.kind == RenderKey::Kind::Whole) RenderImage();
    else if (shown.kind == RenderKey::Kind::Frame) RenderFrame(shown.offset);
}

bool CSkinDialog::SameAsRendered(const RenderKey& key) {
    // The surface already shows exactly this: drawing it again would only
    // make a new surface the layer has to take in anew.
    if (m_hasSurface && m_rendered == key) return true;
    m_rendered = key;
    return false;
}

CSkinDialog::RenderKey CSkinDialog::CurrentRenderKey(RenderKey::Kind kind, int offset) const {
    RenderKey key;
    key.kind = kind;
    key.image = m_pImage ? m_pImage->image.cacheKey() : 0;
    key.width = m_nImageWidth;
    key.height = m_nImageHeight;
    key.offset = offset;
    key.mode = m_nAnimMode;
    key.frameSize = m_nFrameSize;
    key.ratio = SurfaceRatio();
    key.text = kind == RenderKey::Kind::Whole && m_bText;
    if (key.text) {
        key.textValue = m_strText;
        key.fontName = m_strFontName;
        key.fontSize = m_nFontSize;
        key.fontStyle = m_nFontStyle;
        key.colour = m_clrText;
        key.textX = m_nTextX;
        key.textY = m_nTextY;
    }
    return key;
}

void CSkinDialog::RenderImage() {
    if (SameAsRendered(CurrentRenderKey(RenderKey::Kind::Whole, 0))) {
        UpdateLayer();
        return;
    }
    NewSurface();
    const bool drawn = m_pImage && !m_pImage->isNull() && !m_surface.isNull();
    if (drawn) {
        QPainter p(&m_surface);
        p.drawImage(0, 0, DevicePart(*m_pImage, QRect(0, 0, m_nImageWidth, m_nImageHeight), m_surface.size()));
    }
    m_surface.setDevicePixelRatio(SurfaceRatio());
    if (drawn && m_bText) DrawText(m_surface);
    UpdateLayer();
}

void CSkinDialog::DrawText(QImage& target) const {
    const QString family = QString::fromLocal8Bit(m_strFontName.data(), static_cast<qsizetype>(m_strFontName.size()));
    // No such family, no text: a substitute font would put a stranger's
    // letters on the skin.
    if (family.isEmpty() || !QFontDatabase::hasFamily(family) || m_nFontSize <= 0) return;
    QFont font(family);
    font.setPixelSize(m_nFontSize);
    font.setBold((m_nFontStyle & kFontStyleBold) != 0);
    font.setItalic((m_nFontStyle & kFontStyleItalic) != 0);
    font.setUnderline((m_nFontStyle & kFontStyleUnderline) != 0);
    font.setStrikeOut((m_nFontStyle & kFontStyleStrikeout) != 0);
    font.setStyleStrategy(QFont::PreferAntialias);

    QPainter p(&target);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setFont(font);
    p.setPen(QColor::fromRgba(m_clrText));
    // The box is the image's size from the text's corner, so long text runs
    // on to the surface's edge and is cut there.
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const QRectF box(m_nTextX, m_nTextY, m_nImageWidth, m_nImageHeight);
    p.drawText(box, QString::fromLocal8Bit(m_strText.data(), static_cast<qsizetype>(m_strText.size())), option);
}

void CSkinDialog::RenderFrame(int offset) {
    const RenderKey key = CurrentRenderKey(RenderKey::Kind::Frame, offset);
    if (SameAsRendered(key)) {
        UpdateLayer();
        return;
    }
    if (const QImage* kept = FindKeptFrame(key)) {
        m_surface = *kept;
        m_hasSurface = true;
        UpdateLayer();
        return;
    }
    NewSurface();
    if (m_pImage && !m_pImage->isNull() && !m_surface.isNull()) {
        const QRect whole(QPoint(0, 0), m_pImage->logical);
        QRect source;
        const bool fromRight =
            m_variant.meterFollowsFlip && (m_strFlip == kFlipHorizontal || m_strFlip == kFlipBoth);
        if (m_nAnimMode == AnimMode::Frames) source = QRect(0, offset, m_nImageWidth, m_nFrameSize).intersected(whole);
        else if (offset > 0 && fromRight) source = QRect(m_nImageWidth - offset, 0, offset, m_nImageHeight).intersected(whole);
        else if (offset > 0) source = QRect(0, 0, offset, m_nImageHeight).intersected(whole);
        if (!source.isEmpty()) {
            const int top = m_nAnimMode == AnimMode::Frames ? source.top() - offset : source.top();
            // Cut from the picture in its own pixels, then brought to the
            // surface's: no neighbouring frame bleeds in at any ratio.
            const QRect target = DeviceRect(QRect(QPoint(source.left(), top), source.size()), SurfaceRatio());
            QPainter p(&m_surface);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(target.topLeft(), DevicePart(*m_pImage, source, target.size()));
        }
    }
    m_surface.setDevicePixelRatio(SurfaceRatio());
    KeepFrame(key, m_surface);
    UpdateLayer();
}

const QImage* CSkinDialog::FindKeptFrame(const RenderKey& key) const {
    for (const KeptFrame& f : m_keptFrames) {
        if (f.key == key) return &f.surface;
    }
    return nullptr;
}

void CSkinDialog::KeepFrame(const RenderKey& key, const QImage& surface) {
    const qsizetype bytes = surface.sizeInBytes();
    // As many frames at any ratio as at 1.
    const double ratio = SurfaceRatio();
    const auto most = static_cast<qsizetype>(static_cast<double>(kKeptFrameBytes) * ratio * ratio);
    if (surface.isNull() || bytes > most / 4) return;
    if (m_keptFrameBytes + bytes > most) ForgetKeptFrames();
    m_keptFrames.push_back({key, surface});
    m_keptFrameBytes += bytes;
}

void CSkinDialog::ForgetKeptFrames() {
    m_keptFrames.clear();
    m_keptFrameBytes = 0;
}

void CSkinDialog::SetTextFont(const std::string& name, int size, int style) {
    m_strFontName = name;
    m_nFontSize = size;
    m_nFontStyle = style;
}

void CSkinDialog::SetText(const std::string& text, int x, int y, bool enabled) {
    m_bText = enabled;
    if (!enabled) return;
    m_strText = text;
    m_nTextX = x;
    m_nTextY = y;
    RenderImage();
}

void CSkinDialog::SetTextArgb(std::uint32_t argb) { m_clrText = argb; }

void CSkinDialog::SetSurface(QImage surface) {
    m_surface = std::move(surface);
    m_hasSurface = true;
    // The surface no longer shows a rendering of the skin image.
    m_rendered = {};
    UpdateLayer();
}

}  // namespace brev
