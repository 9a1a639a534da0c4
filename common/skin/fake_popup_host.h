#pragma once
// A popup host for tests: settings and agent state as plain fields, and a
// record of every call a popup makes.

#include <string>
#include <vector>

#include "common/skin/popup_host.h"

namespace brev {

class FakePopupHost final : public IPopupHost {
public:
    [[nodiscard]] BOOL UseFade() override {
        ++useFadeReads;
        return useFade;
    }
    [[nodiscard]] ScreenChoice PopupScreen() override { return screenChoice; }
    [[nodiscard]] RECT GetAnchorRect() const override { return anchor; }
    void SetAnchorRect(const RECT& rect) override { anchor = rect; }
    [[nodiscard]] BOOL IsVolumeDisplayed() const override { return volumeDisplayed; }
    void ClearVolumeDisplay() override {
        volumeDisplayed = FALSE;
        ++volumeDisplayClears;
    }
    void TrimWorkingSet() override { ++trims; }
    int MessageBox(const std::string& text, UINT type) override {
        messages.push_back(text);
        types.push_back(type);
        return IDOK;
    }

    BOOL useFade = TRUE;
    int useFadeReads = 0;
    ScreenChoice screenChoice = ScreenChoice::Primary;
    RECT anchor;
    BOOL volumeDisplayed = FALSE;
    int volumeDisplayClears = 0;
    int trims = 0;
    std::vector<std::string> messages;
    std::vector<UINT> types;
};

}  // namespace brev
