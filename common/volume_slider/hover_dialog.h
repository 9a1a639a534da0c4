#pragma once
// A skinned window of the volume slider program. Its layer's mouse and keys
// come in as window messages (to the window or its controls), and the
// pointer's presence over it sets the program's hover flag, which decides at
// the end of each hold cycle whether the program stays.

#include "common/skin/skin_dialog.h"
#include "common/slider/control_input.h"

namespace brev {

class CHoverSkinDialog : public CSkinDialog {
public:
    // `hover` is the program's flag, shared by its windows.
    CHoverSkinDialog(const SkinContext& context, bool& hover, CWnd* parent = nullptr);

protected:
    // Starts taking the layer's events; called once the window exists.
    void TakeLayerInput();
    [[nodiscard]] ControlInput& Input() { return m_input; }
    [[nodiscard]] bool& HoverFlag() const { return m_hover; }

    LRESULT OnMouseMove(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseHover(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    bool& m_hover;
    ControlInput m_input;
};

}  // namespace brev
