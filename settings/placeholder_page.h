#pragma once
// A page whose controls are not there yet: its tab shows an empty page.

#include "settings/settings_page.h"

namespace brev {

class CPlaceholderPage final : public CSettingsPage {
public:
    using CSettingsPage::CSettingsPage;
};

}  // namespace brev
