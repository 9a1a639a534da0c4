#include "common/volume_slider/standing_slider.h"

#include <sys/stat.h>

#include "common/messages/program_messages.h"
#include "common/volume_slider/brev_volume_dlg.h"
#include "common/volume_slider/slider_keys.h"
#include "platform/ipc/peer_windows.h"
#include "platform/window/find_window.h"

namespace brev {

namespace {

// A file's identity and times: a rewrite, a replacement or a touch all
// change it. Missing files read as such.
std::string FileStamp(const std::string& path) {
    struct stat st{};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return path + "|-\n";
    return path + "|" + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) +
           ":" + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + ":" +
           std::to_string(st.st_ctim.tv_sec) + "." + std::to_string(st.st_ctim.tv_nsec) + "\n";
}

}  // namespace

CStandingSlider::CStandingSlider(SliderParts parts, IPeerWindows& peers, SuitePaths paths)
    : CVolumeSliderHost(std::move(parts)), m_peers(peers), m_paths(std::move(paths)) {}

CStandingSlider::~CStandingSlider() { Discard(); }

void CStandingSlider::Discard() {
    if (!m_window) return;
    m_window->Close();
    m_window->DestroyWindow();
    m_window.reset();
}

bool CStandingSlider::IsOpen() const { return m_window && m_window->IsOpen(); }

std::string CStandingSlider::Stamp() const {
    std::string stamp = FileStamp(m_skin.GetFilePath());
    const std::pair<const char*, const char*> pictures[] = {
        {slider::kSectionBack, slider::kImage},         {slider::kSectionTrack, slider::kImageActive},
        {slider::kSectionTrack, slider::kImageNormal},  {slider::kSectionTick, slider::kImageNormal},
        {slider::kSectionTick, slider::kImageActive},
    };
    for (const auto& [section, key] : pictures) stamp += FileStamp(BuildSkinPath(section, key));
    return stamp;
}

void CStandingSlider::Ready() {
    if (IsOpen()) return;
    m_missingSkin.clear();
    if (!ChooseSkin(m_paths, &m_missingSkin)) {
        Discard();
        m_stamp.clear();
        return;
    }
    std::string stamp = Stamp();
    // A volume control that could not start is tried again, as a new
    // slider would try it.
    if (stamp == m_stamp && !m_bAudioFailed) return;
    Discard();
    m_stamp = std::move(stamp);
    BeginShowing();
    m_bAudioFailed = false;
    HoldProblems(true);
    m_window = std::make_unique<CBrevVolumeDlg>(*this, CBrevVolumeDlg::Start::Standby);
    m_window->Create();
    HoldProblems(false);
    ++m_builds;
    // Nothing to show: what was said waits for the clicks, the windows go.
    if (!m_window->IsPrepared()) Discard();
}

BOOL CStandingSlider::Open(const std::optional<POINT>& clickPoint) {
    if (IsOpen()) {
        // A second click while it shows brings it forward, which neither
        // moves nor restarts it.
        m_window->Raise();
        return FALSE;
    }
    // A BrevVolume started by hand holds the slider's title while it shows.
    if (const HWND running = FindWindowA(m_peers, kDialogClass, kVolumeSliderTitle)) {
        PostMessageA(m_peers, running, WM_VOLUME_SLIDER_RAISE, 0, 0);
        return FALSE;
    }
    Ready();
    if (!m_missingSkin.empty()) {
        MessageBox(m_missingSkin, MB_OK);
        return FALSE;
    }
    if (!m_window || !m_window->IsPrepared()) {
        // What a newly started slider would have said, at each click.
        SayHeldProblems();
        return FALSE;
    }
    return m_window->Open(SliderPointer(Parts().screen, clickPoint));
}

void CStandingSlider::OnSliderEnded(int) {
    // The end of a showing (its fade-out): back into standby. The end of
    // a build (a picture missing) leaves the window unprepared.
    if (m_window && m_window->IsOpen()) m_window->Close();
}

}  // namespace brev
