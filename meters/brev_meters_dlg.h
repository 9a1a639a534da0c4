#pragma once
// CBrevMetersDlg: the meters' main window. It shows the skin's back picture,
// carries the context menu, can be dragged, and owns the three layer windows
// (left and right channel meters, glass) that stand at fixed offsets from
// its top-left corner and follow every move. Every 50 ms a timer reads the
// two channel peaks and draws the meters, on this window's own thread; a
// skin change stops the cycle, reloads the layers and starts it again, so a
// layer is never drawn while it loads. Once both meters show silence and
// nothing plays, the timer rests until the device reports playing again.

#include "common/audio/volume_api.h"
#include "common/skin/skin_dialog.h"
#include "meters/meter_layers.h"

namespace brev::meters {

class CBrevMetersApp;

struct ChannelLevels {
    int left = 0;
    int right = 0;
};

class CBrevMetersDlg final : public CSkinDialog {
public:
    explicit CBrevMetersDlg(CBrevMetersApp& app);
    ~CBrevMetersDlg() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnCancel() override;

    // The back picture and the main window's place, z-order and alpha;
    // creates or destroys the layer windows as the skin's sections say.
    void LoadBackLayer();
    // The three layers' pictures, modes, sizes and places.
    void LoadChannelLayers();
    // Moves the main window, as a drag or a placement does: the layers
    // follow, the place is saved, and a window stuck with the panel is
    // brought back against it.
    void SetWindowPos(int x, int y);

    // One sampling cycle: read the levels and draw the channel meters.
    void MeterCycle();
    [[nodiscard]] bool IsSampling() const { return m_nStop == 0; }
    // Sampling, but without a timer: silence is on screen and nothing
    // plays, so a cycle could only draw the same again.
    [[nodiscard]] bool IsResting() const { return m_bResting; }
    [[nodiscard]] ChannelLevels Levels() const { return m_levels; }

    // Read access for tests.
    [[nodiscard]] CLeftMeterDlg& LeftMeter() { return m_leftDlg; }
    [[nodiscard]] CRightMeterDlg& RightMeter() { return m_rightDlg; }
    [[nodiscard]] CGlassDlg& GlassLayer() { return m_glassDlg; }
    [[nodiscard]] int OutputType() const { return m_nOutputType; }
    [[nodiscard]] int Movable() const { return m_nMovable; }
    [[nodiscard]] int ZOrderSetting() const { return m_nSetWinPos; }
    [[nodiscard]] int StickTaskbar() const { return m_nStickTaskbar; }
    [[nodiscard]] int AutoHide() const { return m_nAutoHide; }

protected:
    void OnTimer(UINT_PTR id);
    LRESULT OnWindowPosChanging(WPARAM wParam, LPARAM lParam);
    LRESULT OnWindowPosChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnRButtonDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcHitTest(WPARAM wParam, LPARAM lParam);
    LRESULT OnReposition(WPARAM wParam, LPARAM lParam);
    LRESULT OnPlaying(WPARAM wParam, LPARAM lParam);
    void OnStayOnTop();
    void OnLockPosition();
    void OnStickTaskbar();
    void OnFadeWhenSilent();
    void OnStereoChannels();
    void OnPeakOutput();
    void OnChangeSkin();
    void OnCloseMeters();

    void OnHandleCreated() override;
    void OnHandleDestroying() override;

    DECLARE_MESSAGE_MAP()

private:
    void StartSampling();
    void StopSampling();
    void LoadChannel(CMeterLayerDlg& layer, const char* section);
    void PlaceLayers(const RECT& anchor);
    void ApplyZOrderToAll();
    void WriteSetting(const char* key, int value);
    // Writes the window's place when it differs from what the file holds.
    void SavePlace();
    void EndDrag();
    void TellAgentToToggle();
    void OnMouse(const LayerMouseEvent& e);

    CBrevMetersApp& m_app;
    CLeftMeterDlg m_leftDlg;
    CRightMeterDlg m_rightDlg;
    CGlassDlg m_glassDlg;
    CVolumeAPI m_volume;

    int m_nOutputType;
    int m_nMovable;
    int m_nSetWinPos;
    int m_nStickTaskbar;
    int m_nAutoHide;
    int m_nStop = 1;  // 1 while no sampling cycle runs
    bool m_bResting = false;

    ChannelLevels m_levels;
    POINT m_savedPos;  // what Settings.ini holds, so a move that ends where it began writes nothing
    POINT m_place{};   // where the window stands, written from here
    bool m_rightPressed = false;  // since the last hit test
    bool m_dragging = false;
    bool m_savePending = false;  // a drag moved the window since its place was written
    POINT m_dragGrip;  // the pointer's place inside the window when the drag began
    int m_moveDepth = 0;
};

}  // namespace brev::meters
