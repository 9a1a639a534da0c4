/*
 * Logs each WM_COMMAND, WM_NOTIFY and WM_HSCROLL that reaches WindowProc as a Notice, in arrival
 * order. Every message except UDN_DELTAPOS then goes on to CTemplateDialog. Tests filter the log
 * with Of or clear it directly.
 */
#pragma once
// A template dialog that remembers every control notice it receives.

#include <vector>

#include "common/dialog/template_dialog.h"

namespace brev::test {

struct Notice {
    UINT message = 0;
    int id = 0;
    UINT code = 0;
    int position = 0;  // UDN_DELTAPOS position, WM_HSCROLL position
    int delta = 0;     // UDN_DELTAPOS step
    friend bool operator==(const Notice&, const Notice&) = default;
};

class RecordingDialog : public CTemplateDialog {
public:
    using CTemplateDialog::CTemplateDialog;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND) {
            // WM_COMMAND carries the control id in the low word of wParam and the notification
            // code in the high word.
            notices.push_back({message, LOWORD(wParam), HIWORD(wParam), 0, 0});
        } else if (message == WM_NOTIFY) {
            const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
            Notice n{message, static_cast<int>(hdr->idFrom), hdr->code, 0, 0};
            if (hdr->code == UDN_DELTAPOS) {
                const auto* ud = reinterpret_cast<const NMUPDOWN*>(lParam);
                n.position = ud->iPos;
                n.delta = ud->iDelta;
                notices.push_back(n);
                // A nonzero answer refuses the step. This notice does not reach the base class.
                return refuseSteps ? 1 : 0;
            }
            notices.push_back(n);
        } else if (message == WM_HSCROLL) {
            // For a scroll notice the id is taken from lParam, the code from the low word of
            // wParam and the position from the high word.
            notices.push_back({message, static_cast<int>(lParam), LOWORD(wParam), HIWORD(wParam), 0});
        }
        return CTemplateDialog::WindowProc(message, wParam, lParam);
    }

    // Returns copies in the order they were recorded, or an empty vector when none match.
    [[nodiscard]] std::vector<Notice> Of(UINT message, UINT code) const {
        std::vector<Notice> out;
        for (const Notice& n : notices)
            if (n.message == message && n.code == code) out.push_back(n);
        return out;
    }

    std::vector<Notice> notices;
    bool refuseSteps = false;
};

}  // namespace brev::test
