/*
 * Holds what the volume slider's windows share: the settings and skin stores, the hover and audio
 * flags, and the state of one showing. BeginShowing starts a showing. EndSlider passes only its
 * first end to OnSliderEnded. Problems and message boxes are either said at once or held while
 * HoldProblems is on, then said together by SayHeldProblems.
 */
#include "common/volume_slider/slider_host.h"

#include <cstdio>

#include "common/paths/missing_skin.h"
#include "common/settings/settings.h"
#include "common/skin/skin_path.h"
#include "platform/msgbox/message_box.h"
#include "platform/screen/screen.h"

namespace brev {

POINT SliderPointer(const IScreen& screen, const std::optional<POINT>& clickPoint) {
    // Example: with no pointer position and no click point, a work area of {0,0,1920,1040} gives
    // (1920,1040).
    if (const std::optional<POINT> p = screen.PointerPos()) return *p;
    if (clickPoint) return *clickPoint;
    const RECT work = screen.WorkArea();
    return {work.right, work.bottom};
}

CVolumeSliderHost::CVolumeSliderHost(SliderParts parts)
    : m_parts(std::move(parts)), m_context{m_parts.timers, *this, m_parts.layers, m_parts.screen} {}

CVolumeSliderHost::~CVolumeSliderHost() = default;

bool CVolumeSliderHost::ChooseSkin(const SuitePaths& paths, std::string* missing) {
    const std::string settingsPath = paths.SettingsFile();
    m_settings.SetFilePath(settingsPath.c_str());
    // An empty skin name is passed on to ChosenSkinFile as it is.
    const std::string skinName = m_settings.ReadString(settings::kSectionSettings, settings::kSkinName, "");
    const std::string skinFile = paths.ChosenSkinFile(SkinKind::Agent, skinName);
    if (skinFile.empty()) {
        if (missing) *missing = MissingSkinText(paths, SkinKind::Agent, settings::kSectionSettings, skinName);
        return false;
    }
    m_skin.SetFilePath(skinFile.c_str());
    return true;
}

std::string CVolumeSliderHost::BuildSkinPath(const char* section, const char* key) const {
    return skin::BuildSkinPath(m_skin, section, key);
}

// Clearing m_ended lets the next EndSlider count again.
void CVolumeSliderHost::BeginShowing() {
    m_ended = false;
    m_exitCode = 0;
    m_bHover = false;
}

void CVolumeSliderHost::EndSlider(int exitCode) {
    // Later ends of the same showing are ignored until BeginShowing.
    if (m_ended) return;
    m_ended = true;
    m_exitCode = exitCode;
    OnSliderEnded(exitCode);
}

void CVolumeSliderHost::SayProblem(const std::string& text) {
    const std::string line = m_parts.programName + ": " + text + "\n";
    if (m_holdProblems) m_heldProblem += line;
    else std::fputs(line.c_str(), stderr);
}

void CVolumeSliderHost::HoldProblems(bool hold) {
    // Only starting to hold clears what was kept. Stopping keeps it for SayHeldProblems.
    if (hold) {
        m_heldProblem.clear();
        m_heldBoxes.clear();
    }
    m_holdProblems = hold;
}

void CVolumeSliderHost::SayHeldProblems() {
    // The held lines and boxes are not cleared, so a second call says them again.
    std::fputs(m_heldProblem.c_str(), stderr);
    for (const auto& [text, type] : m_heldBoxes) m_parts.messageBox.MessageBox(text, m_parts.programName, type);
}

int CVolumeSliderHost::MessageBox(const std::string& text, UINT type) {
    if (m_holdProblems) {
        m_heldBoxes.emplace_back(text, type);
        // A held box answers IDOK at once, so the caller carries on as if the user had confirmed.
        return IDOK;
    }
    return m_parts.messageBox.MessageBox(text, m_parts.programName, type);
}

}  // namespace brev
