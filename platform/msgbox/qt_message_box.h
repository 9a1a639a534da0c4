#pragma once

#include "platform/msgbox/message_box.h"

namespace brev {

// A real dialog on a display; needs a QApplication.
class QtMessageBox final : public IMessageBox {
public:
    int MessageBox(const std::string& text, const std::string& caption, UINT type = MB_OK) override;
};

}  // namespace brev
