#include "meters/brev_meters_dlg.h"

#include <utility>

#include "common/messages/program_messages.h"
#include "common/placement/placement.h"
#include "common/settings/settings.h"
#include "meters/brev_meters_app.h"
#include "meters/meters_menu.h"
#include "meters/meters_texts.h"
#include "meters/skin/meter_skin.h"
#include "meters/skin/meter_skin_keys.h"
#include "meters/reposition.h"
#include "platform/menu/popup_menu.h"
#include "platform/window/find_window.h"

namespace brev::meters {

BEGIN_MESSAGE_MAP(CBrevMetersDlg, CSkinDialog)
    ON_WM_TIMER()
    ON_MESSAGE(WM_WINDOWPOSCHANGING, &CBrevMetersDlg::OnWindowPosChanging)
    ON_MESSAGE(WM_WINDOWPOSCHANGED, &CBrevMetersDlg::OnWindowPosChanged)
    ON_MESSAGE(WM_RBUTTONDOWN, &CBrevMetersDlg::OnRButtonDown)
    ON_MESSAGE(WM_NCHITTEST, &CBrevMetersDlg::OnNcHitTest)
    ON_MESSAGE(DM_REPOSITION, &CBrevMetersDlg::OnReposition)
    ON_MESSAGE(WM_METERS_PLAYING, &CBrevMetersDlg::OnPlaying)
    ON_COMMAND(ID_STAY_ON_TOP, &CBrevMetersDlg::OnStayOnTop)
    ON_COMMAND(ID_LOCK_POSITION, &CBrevMetersDlg::OnLockPosition)
    ON_COMMAND(ID_STICK_TASKBAR, &CBrevMetersDlg::OnStickTaskbar)
    ON_COMMAND(ID_FADE_WHEN_SILENT, &CBrevMetersDlg::OnFadeWhenSilent)
    ON_COMMAND(ID_STEREO_CHANNELS, &CBrevMetersDlg::OnStereoChannels)
    ON_COMMAND(ID_PEAK_OUTPUT, &CBrevMetersDlg::OnPeakOutput)
    ON_COMMAND(ID_CHANGE_SKIN, &CBrevMetersDlg::OnChangeSkin)
    ON_COMMAND(ID_CLOSE, &CBrevMetersDlg::OnCloseMeters)
END_MESSAGE_MAP()

namespace {

constexpr const char* kSection = settings::kSectionMeterSettings;
// A position word that names no corner: PlaceAt then uses the offsets alone.
constexpr char kNoCorner[] = "None";

int ReadSetting(const CIni& settings, const char* key, int defaultValue) {
    return settings.ReadInt(kSection, key, defaultValue);
}

}  // namespace

CBrevMetersDlg::CBrevMetersDlg(CBrevMetersApp& app)
    : CSkinDialog(app.Context(), nullptr, SkinVariant::Meters()),
      m_app(app),
      m_leftDlg(app.Context(), this),
      m_rightDlg(app.Context(), this),
      m_glassDlg(app.Context(), this),
      m_volume(app.Services().makeAudio(), VolumeAPIOptions{AudioPath::Endpoint, MixerVolumeUnits::Points}),
      m_nOutputType(ReadSetting(app.m_settings, kOutputType, meter_default::kOutputType)),
      m_nMovable(ReadSetting(app.m_settings, kLock, meter_default::kLock)),
      m_nSetWinPos(ReadSetting(app.m_settings, kSetWinPos, meter_default::kSetWinPos)),
      m_nStickTaskbar(ReadSetting(app.m_settings, kStickTaskbar, meter_default::kStickTaskbar)),
      m_nAutoHide(ReadSetting(app.m_settings, kAutoHide, meter_default::kAutoHide)) {}

CBrevMetersDlg::~CBrevMetersDlg() {
    // No notice may reach this object once it is gone.
    m_volume.GetNotification().SetPlayingHandler(nullptr);
    StopSampling();
    DestroyWindow();
}

void CBrevMetersDlg::OnHandleCreated() {
    CSkinDialog::OnHandleCreated();
    if (ILayer* layer = Layer()) layer->SetMouseHandler([this](const LayerMouseEvent& e) { OnMouse(e); });
}

void CBrevMetersDlg::OnHandleDestroying() {
    StopSampling();
    EndDrag();
    m_glassDlg.DestroyWindow();
    m_rightDlg.DestroyWindow();
    m_leftDlg.DestroyWindow();
    CSkinDialog::OnHandleDestroying();
}

BOOL CBrevMetersDlg::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    SetWindowText(kMetersTitle);
    // The cycle rests in silence; the first peaks of a new sound must still
    // come as soon as for a cycle that never rested.
    m_volume.KeepPeaksReady();
    if (!m_volume.Initialize(this)) {
        m_app.MessageBox(kNoAudioText, MB_OK);
        TellAgentToToggle();
        OnCancel();
        return TRUE;
    }
    const HWND self = GetSafeHwnd();
    m_volume.GetNotification().SetPlayingHandler([self](BOOL playing) {
        if (playing) ::brev::PostMessage(self, WM_METERS_PLAYING);
    });
    LoadBackLayer();
    LoadChannelLayers();
    SendMessage(DM_REPOSITION);
    StartSampling();
    return TRUE;
}

BOOL CBrevMetersDlg::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_METERS_CLOSE) {
        OnCancel();
        return TRUE;
    }
    if (msg->message == WM_BRING_FORWARD && msg->hwnd == GetSafeHwnd()) {
        ApplyZOrderToAll();
        return TRUE;
    }
    return CSkinDialog::PreTranslateMessage(msg);
}

void CBrevMetersDlg::OnCancel() {
    StopSampling();
    // Closed in the middle of a drag: the place reached so far is kept.
    EndDrag();
    CSkinDialog::OnCancel();
}

// ------------------------------------------------------------ loading

void CBrevMetersDlg::LoadBackLayer() {
    const CIni& settings = m_app.m_settings;
    const PictureSkin back = ReadBackSkin(m_app.m_meterSkin);
    SetFlip(back.flip);
    LoadSkinImage(back.image);
    // The picture first: sticking with the panel needs the window's size.
    RenderImage();
    SetAlpha(ReadSetting(settings, kAlpha, meter_default::kAlpha));
    m_savedPos = {ReadSetting(settings, kMeterPosX, meter_default::kMeterPos),
                  ReadSetting(settings, kMeterPosY, meter_default::kMeterPos)};
    m_place = m_savedPos;
    SetWindowPos(m_savedPos.x, m_savedPos.y);
    ApplyZOrder(m_nSetWinPos);
    m_app.SetAnchorRect(GetWindowRect());

    const CIni& skin = m_app.m_meterSkin;
    const std::pair<const char*, CMeterLayerDlg*> layers[] = {
        {kLeftChannel, &m_leftDlg}, {kRightChannel, &m_rightDlg}, {kChannelsGlass, &m_glassDlg}};
    for (const auto& [section, layerPtr] : layers) {
        CMeterLayerDlg& layer = *layerPtr;
        const bool wanted = skin.HasSection(section) != FALSE;
        if (wanted && !layer.GetSafeHwnd()) {
            layer.Create(this);
            layer.ShowWindow(SW_SHOW);
        } else if (!wanted && layer.GetSafeHwnd()) {
            layer.DestroyWindow();
        }
    }
}

void CBrevMetersDlg::LoadChannelLayers() {
    const CIni& skin = m_app.m_meterSkin;
    if (skin.HasSection(kLeftChannel)) LoadChannel(m_leftDlg, kLeftChannel);
    if (skin.HasSection(kRightChannel)) LoadChannel(m_rightDlg, kRightChannel);
    if (skin.HasSection(kChannelsGlass)) {
        const PictureSkin glass = ReadGlassSkin(skin);
        m_glassDlg.LoadSkinImage(glass.image);
        m_glassDlg.m_nLayerWidth = m_glassDlg.ImageWidth();
        m_glassDlg.m_nLayerHeight = m_glassDlg.ImageHeight();
        m_glassDlg.m_offset = glass.offset;
        const RECT anchor = m_app.GetAnchorRect();
        m_glassDlg.PlaceAt(kNoCorner, anchor.left + glass.offset.x, anchor.top + glass.offset.y);
        m_glassDlg.RenderImage();
        m_glassDlg.SetAlpha(ReadSetting(m_app.m_settings, kAlpha, meter_default::kAlpha));
    }
    // The glass lies over both meters, whatever order the windows came in.
    ApplyZOrderToAll();
}

void CBrevMetersDlg::LoadChannel(CMeterLayerDlg& layer, const char* section) {
    const ChannelSkin c = ReadChannelSkin(m_app.m_meterSkin, section);
    if (c.mode) layer.SetFrames(c.frames, *c.mode);
    layer.SetFlip(c.flip);
    layer.LoadSkinImage(c.image);
    // An unknown mode word keeps the old mode: the size follows that mode
    // on the new picture, so it never describes a picture no longer shown.
    layer.m_nLayerWidth = layer.ImageWidth();
    layer.m_nLayerHeight = layer.Mode() == AnimMode::Frames ? layer.FrameSize() : layer.ImageHeight();
    layer.m_offset = c.offset;
    const RECT anchor = m_app.GetAnchorRect();
    layer.PlaceAt(kNoCorner, anchor.left + c.offset.x, anchor.top + c.offset.y);
    layer.RenderImage();
    layer.SetAlpha(ReadSetting(m_app.m_settings, kAlpha, meter_default::kAlpha));
    layer.ForgetShownFrame();
}

void CBrevMetersDlg::ApplyZOrderToAll() {
    // Layers stay above the window they belong to: each is stacked after it.
    ApplyZOrder(m_nSetWinPos);
    for (CMeterLayerDlg* layer : {static_cast<CMeterLayerDlg*>(&m_leftDlg), static_cast<CMeterLayerDlg*>(&m_rightDlg),
                                  static_cast<CMeterLayerDlg*>(&m_glassDlg)}) {
        if (layer->GetSafeHwnd()) layer->ApplyZOrder(m_nSetWinPos);
    }
}

// ------------------------------------------------------------ moving

void CBrevMetersDlg::SetWindowPos(int x, int y) {
    const RECT now = GetWindowRect();
    WINDOWPOS pos{GetSafeHwnd(), x, y, now.right - now.left, now.bottom - now.top, 0};
    SendMessage(WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    MoveWindow(pos.x, pos.y, pos.cx, pos.cy);
    SendMessage(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
}

LRESULT CBrevMetersDlg::OnWindowPosChanging(WPARAM, LPARAM lParam) {
    auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
    if (!pos) return 0;
    // Stuck with the panel, a move may only slide along it; settling that
    // here moves the window once, where it ends up.
    if (m_nStickTaskbar != 0) {
        const POINT stuck = StickToTaskbar(Screen(), {pos->cx, pos->cy}, {pos->x, pos->y});
        pos->x = stuck.x;
        pos->y = stuck.y;
    }
    // The layers go where the window is going, not where it was.
    const RECT anchor{pos->x, pos->y, pos->x + pos->cx, pos->y + pos->cy};
    m_app.SetAnchorRect(anchor);
    PlaceLayers(anchor);
    m_place = {pos->x, pos->y};
    if (!m_dragging) {
        SavePlace();
    } else if (m_place.x != m_savedPos.x || m_place.y != m_savedPos.y) {
        // A drag moves the window at every motion event: the place is kept
        // here and written when the drag ends, or half a second after the
        // first move not yet written.
        if (!m_savePending) {
            m_savePending = true;
            SetTimer(TIMER_SAVE_PLACE, kSavePlaceMs);
        }
    }
    return 0;
}

void CBrevMetersDlg::SavePlace() {
    if (m_savePending) {
        m_savePending = false;
        KillTimer(TIMER_SAVE_PLACE);
    }
    if (m_savedPos.x == m_place.x && m_savedPos.y == m_place.y) return;
    WriteSetting(kMeterPosX, m_place.x);
    WriteSetting(kMeterPosY, m_place.y);
    // Kept even when the file refused it: the window stays where it was
    // put, and the same place is not offered to the file again and again.
    m_savedPos = m_place;
}

void CBrevMetersDlg::EndDrag() {
    if (!m_dragging) return;
    m_dragging = false;
    SavePlace();
}

LRESULT CBrevMetersDlg::OnWindowPosChanged(WPARAM, LPARAM) { return 0; }

void CBrevMetersDlg::PlaceLayers(const RECT& anchor) {
    for (CMeterLayerDlg* layer : {static_cast<CMeterLayerDlg*>(&m_leftDlg), static_cast<CMeterLayerDlg*>(&m_rightDlg),
                                  static_cast<CMeterLayerDlg*>(&m_glassDlg)}) {
        if (!layer->GetSafeHwnd()) continue;
        layer->MoveWindow(anchor.left + layer->m_offset.x, anchor.top + layer->m_offset.y, layer->m_nLayerWidth,
                          layer->m_nLayerHeight);
    }
}

LRESULT CBrevMetersDlg::OnReposition(WPARAM, LPARAM) {
    const RECT r = GetWindowRect();
    const POINT inside = RepositionInside(Screen(), r);
    if (inside.x != r.left || inside.y != r.top) SetWindowPos(inside.x, inside.y);
    return 0;
}

// ------------------------------------------------------------ the mouse

void CBrevMetersDlg::OnMouse(const LayerMouseEvent& e) {
    const RECT r = GetWindowRect();
    switch (e.kind) {
    case LayerMouseEvent::Move:
        if (m_dragging) {
            SetWindowPos(e.screenX - m_dragGrip.x, e.screenY - m_dragGrip.y);
        } else {
            SendMessage(WM_NCHITTEST, 0, MAKELPARAM(e.screenX, e.screenY));
        }
        break;
    case LayerMouseEvent::Press:
        if (e.button == 1 && SendMessage(WM_NCHITTEST, 0, MAKELPARAM(e.screenX, e.screenY)) == HTCAPTION) {
            m_dragging = true;
            m_dragGrip = {e.screenX - r.left, e.screenY - r.top};
        } else if (e.button == 2) {
            SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(e.x, e.y));
        }
        break;
    case LayerMouseEvent::Release:
        if (e.button == 1) EndDrag();
        break;
    case LayerMouseEvent::Enter:
    case LayerMouseEvent::Leave:
    case LayerMouseEvent::Wheel:
        break;
    }
}

LRESULT CBrevMetersDlg::OnNcHitTest(WPARAM, LPARAM) {
    // A right press since the last test means the press belongs to the menu.
    const bool rightPressed = m_rightPressed;
    m_rightPressed = false;
    return m_nMovable != 0 && !rightPressed ? HTCAPTION : HTCLIENT;
}

LRESULT CBrevMetersDlg::OnRButtonDown(WPARAM, LPARAM lParam) {
    m_rightPressed = true;
    const RECT r = GetWindowRect();
    const MenuMarks marks{m_nSetWinPos, m_nMovable,  m_nStickTaskbar, m_nAutoHide,
                          m_nOutputType, static_cast<bool>(m_app.Services().chooseSkin)};
    m_app.Services().menus.TrackPopupMenu(BuildMetersMenu(marks), r.left + GET_X_LPARAM(lParam),
                                          r.top + GET_Y_LPARAM(lParam), GetSafeHwnd());
    return 0;
}

// ------------------------------------------------------------ the menu

void CBrevMetersDlg::OnStayOnTop() {
    m_nSetWinPos = m_nSetWinPos != 0 ? 0 : 1;
    ApplyZOrderToAll();
    WriteSetting(kSetWinPos, m_nSetWinPos);
}

void CBrevMetersDlg::OnLockPosition() {
    m_nMovable = m_nMovable != 0 ? 0 : 1;
    EndDrag();
    UpdateLayer();
    WriteSetting(kLock, m_nMovable);
}

void CBrevMetersDlg::OnStickTaskbar() {
    m_nStickTaskbar = m_nStickTaskbar != 0 ? 0 : 1;
    WriteSetting(kStickTaskbar, m_nStickTaskbar);
    // Meters that cannot be dragged would otherwise only stick at the next
    // start.
    const RECT r = GetWindowRect();
    if (m_nStickTaskbar != 0) SetWindowPos(r.left, r.top);
}

void CBrevMetersDlg::OnFadeWhenSilent() {
    m_nAutoHide = m_nAutoHide != 0 ? 0 : 1;
    WriteSetting(kAutoHide, m_nAutoHide);
}

void CBrevMetersDlg::OnStereoChannels() {
    m_nOutputType = kOutputStereo;
    WriteSetting(kOutputType, m_nOutputType);
}

void CBrevMetersDlg::OnPeakOutput() {
    m_nOutputType = kOutputPeak;
    WriteSetting(kOutputType, m_nOutputType);
}

void CBrevMetersDlg::OnChangeSkin() {
    const SkinChooser& choose = m_app.Services().chooseSkin;
    if (!choose || choose(*this) != IDOK) return;
    StopSampling();
    LoadBackLayer();
    LoadChannelLayers();
    SendMessage(DM_REPOSITION);
    StartSampling();
}

void CBrevMetersDlg::OnCloseMeters() {
    TellAgentToToggle();
    OnCancel();
}

void CBrevMetersDlg::TellAgentToToggle() {
    IPeerWindows& peers = m_app.Services().peers;
    if (HWND agent = FindWindowA(peers, nullptr, kAgentTitle)) {
        PostMessageA(peers, agent, WM_AGENT_TOGGLE_METERS, 0, 0);
    }
}

void CBrevMetersDlg::WriteSetting(const char* key, int value) {
    m_app.m_settings.WriteInt(kSection, key, value);
}

// ------------------------------------------------------------ sampling

void CBrevMetersDlg::StartSampling() {
    m_nStop = 0;
    m_bResting = false;
    SetTimer(TIMER_METER_CYCLE, kMeterCycleMs);
    // The first picture at once: the layers were just loaded whole.
    MeterCycle();
}

void CBrevMetersDlg::StopSampling() {
    m_nStop = 1;
    m_bResting = false;
    KillTimer(TIMER_METER_CYCLE);
}

LRESULT CBrevMetersDlg::OnPlaying(WPARAM, LPARAM) {
    // A notice may come late, after a skin change or the close began.
    if (m_nStop == 0 && m_bResting) StartSampling();
    return 0;
}

void CBrevMetersDlg::OnTimer(UINT_PTR id) {
    if (id == TIMER_METER_CYCLE) {
        MeterCycle();
        return;
    }
    if (id == TIMER_SAVE_PLACE) {
        SavePlace();
        return;
    }
    CSkinDialog::OnTimer(id);
}

void CBrevMetersDlg::MeterCycle() {
    if (m_nStop != 0) return;
    if (m_nOutputType == kOutputStereo) {
        m_volume.UpdateChannelPeaks();
        m_levels = {m_volume.GetLeftPeak(), m_volume.GetRightPeak()};
    } else if (m_nOutputType == kOutputPeak) {
        const int peak = m_volume.GetPeak();
        m_levels = {peak, peak};
    }
    if (m_leftDlg.GetSafeHwnd()) m_leftDlg.ShowLevel(m_levels.left);
    if (m_rightDlg.GetSafeHwnd()) m_rightDlg.ShowLevel(m_levels.right);
    // Silence on both meters and nothing playing: the next cycles could only
    // draw it again. The playing notice comes after any change of the state
    // read here, so a stream starting now still wakes the cycle.
    if (m_levels.left == 0 && m_levels.right == 0 && !m_volume.IsPlaying()) {
        KillTimer(TIMER_METER_CYCLE);
        m_bResting = true;
    }
}

}  // namespace brev::meters
