#pragma once
// What the volume slider's two windows share and ask of the program showing
// them: the settings and skin files, the background's place, the hover
// flag, whether the volume control started, and the end of a showing.
// BrevVolume ends its run there; the agent puts its standing slider back
// into standby, ready for the next click on its tray icon.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/ini/ini.h"
#include "common/paths/suite_paths.h"
#include "common/skin/popup_host.h"
#include "common/skin/skin_dialog.h"
#include "platform/audio/backends.h"
#include "platform/win/types.h"

namespace brev {

class ITimerService;
class IMessageBox;
class ILayerFactory;
class IScreen;

// The services the slider's windows are built on.
struct SliderParts {
    ITimerService& timers;
    IMessageBox& messageBox;
    ILayerFactory& layers;
    const IScreen& screen;
    std::function<audio::AudioBackends()> makeAudio;
    // Caption of its boxes, and how what it says on standard error begins.
    std::string programName;
};

// Where the slider opens: at the pointer; where the pointer cannot be read
// (Wayland), where the desktop said the tray icon was clicked, else the
// work area's bottom-right corner, where a bottom panel's tray usually is.
[[nodiscard]] POINT SliderPointer(const IScreen& screen, const std::optional<POINT>& clickPoint);

class CVolumeSliderHost : public IPopupHost {
public:
    explicit CVolumeSliderHost(SliderParts parts);
    ~CVolumeSliderHost() override;
    CVolumeSliderHost(const CVolumeSliderHost&) = delete;
    CVolumeSliderHost& operator=(const CVolumeSliderHost&) = delete;

    // Points the stores at Settings.ini and at the skin it names (the
    // default skin when it names none, so a slider opened before the agent
    // ever ran shows the skin the agent will show). FALSE when there is no
    // skin at all; `missing` then says which file and folders were tried.
    bool ChooseSkin(const SuitePaths& paths, std::string* missing);

    // Folder of the skin file + the value of the skin's [section] key;
    // empty for an empty value.
    [[nodiscard]] std::string BuildSkinPath(const char* section, const char* key) const;

    // A showing begins: nothing has ended, the pointer is not over it.
    void BeginShowing();
    // Ends the showing with `exitCode` (slider::kExit...); the first end of
    // a showing counts.
    void EndSlider(int exitCode);
    [[nodiscard]] bool HasEnded() const { return m_ended; }
    [[nodiscard]] int ExitCode() const { return m_exitCode; }

    // What went wrong, for standard error: said at once, or kept while
    // problems are held, as are the boxes (a slider built ahead of its
    // showing says them when it is asked to show, as a slider started
    // then would).
    void SayProblem(const std::string& text);
    // Holding starts with nothing held.
    void HoldProblems(bool hold);
    [[nodiscard]] const std::string& HeldProblem() const { return m_heldProblem; }
    // Says what was held: the lines on standard error, the boxes shown.
    void SayHeldProblems();

    [[nodiscard]] const SliderParts& Parts() const { return m_parts; }
    [[nodiscard]] const SkinContext& Context() const { return m_context; }

    // IPopupHost: the slider's windows fade in at once and keep no
    // volume display; only the message box reaches the user.
    [[nodiscard]] BOOL UseFade() override { return FALSE; }
    [[nodiscard]] RECT GetAnchorRect() const override { return m_anchor; }
    void SetAnchorRect(const RECT& rect) override { m_anchor = rect; }
    [[nodiscard]] BOOL IsVolumeDisplayed() const override { return FALSE; }
    void ClearVolumeDisplay() override {}
    void TrimWorkingSet() override {}
    int MessageBox(const std::string& text, UINT type) override;

    CIni m_settings;
    CIni m_skin;
    // The background window's screen position; the slider window is placed from it.
    POINT m_windowPos{};
    // The pointer is over one of the slider's windows.
    bool m_bHover = false;
    // The volume control could not start: the slider is shown disabled and
    // goes after one hold cycle.
    bool m_bAudioFailed = false;

protected:
    // What the end of a showing does in this program.
    virtual void OnSliderEnded(int exitCode) = 0;

private:
    SliderParts m_parts;
    SkinContext m_context;
    RECT m_anchor{};
    bool m_holdProblems = false;
    std::string m_heldProblem;
    std::vector<std::pair<std::string, UINT>> m_heldBoxes;
    bool m_ended = false;
    int m_exitCode = 0;
};

}  // namespace brev
