#pragma once
// The volume slider the agent keeps standing between clicks on its tray
// icon, so a click shows it within a frame instead of starting BrevVolume:
// its skin decoded, both windows made and its volume control connected in
// standby, with no timer and nothing shown. A click opens it beside the
// pointer exactly as BrevVolume would open; its fade-out puts it back into
// standby. Before each showing it looks at what a newly started slider
// would read (Settings.ini's skin, the skin file, its pictures) and builds
// itself anew when any of them changed; the agent also has it ready again
// after each reload, so the click after a skin change is quick too.

#include <memory>
#include <optional>
#include <string>

#include "common/volume_slider/slider_host.h"

namespace brev {

class CBrevVolumeDlg;
class IPeerWindows;

class CStandingSlider final : public CVolumeSliderHost {
public:
    CStandingSlider(SliderParts parts, IPeerWindows& peers, SuitePaths paths);
    ~CStandingSlider() override;

    // Builds the slider for the skin in force unless the one standing
    // shows it already; nothing while it is shown.
    void Ready();
    // A click on the tray icon: a slider already shown (this one, or a
    // BrevVolume started by hand) comes forward; otherwise this one opens
    // at the pointer, or where the desktop said the icon was clicked when
    // the pointer cannot be read (`clickPoint`). FALSE when nothing opened.
    BOOL Open(const std::optional<POINT>& clickPoint);
    [[nodiscard]] bool IsOpen() const;
    // The standing background window (and through it the slider window);
    // null while there is no skin to build it from.
    [[nodiscard]] CBrevVolumeDlg* Window() const { return m_window.get(); }
    // How many times it was built: a showing reuses what stands.
    [[nodiscard]] int Builds() const { return m_builds; }

protected:
    void OnSliderEnded(int exitCode) override;

private:
    // What a newly started slider would read, as names, sizes and times:
    // a change of any of them means building anew.
    [[nodiscard]] std::string Stamp() const;
    void Discard();

    IPeerWindows& m_peers;
    SuitePaths m_paths;
    std::unique_ptr<CBrevVolumeDlg> m_window;
    std::string m_stamp;
    std::string m_missingSkin;  // the text of the box when there is no skin at all
    int m_builds = 0;
};

}  // namespace brev
