#pragma once
// Reading a meter skin: where the skin files lie, what each layer's section
// says, and which skins the chooser lists.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/skin/skin_dialog.h"
#include "platform/win/types.h"

namespace brev {
class CIni;
}

namespace brev::meters {

// <install>/Meter Skins
std::string MeterSkinsFolder(std::string_view installFolder);
// <install>/Meter Skins/<skinName>; with an empty name, the folder itself
// followed by a separator, which names no skin file.
std::string MeterSkinFilePath(std::string_view installFolder, std::string_view skinName);

// One channel meter's section.
struct ChannelSkin {
    // "meter" or "frames" exactly; anything else keeps the layer's mode and
    // frame count as they were.
    std::optional<AnimMode> mode;
    int frames = 0;
    std::string flip;
    std::string image;  // full path, or empty for an empty or missing value
    POINT offset;       // from the main window's top-left corner
};
ChannelSkin ReadChannelSkin(const CIni& skin, const char* section);

// The back picture (the main window) and the glass over both meters. The
// glass has no flip word.
struct PictureSkin {
    std::string flip;
    std::string image;
    POINT offset;
};
PictureSkin ReadBackSkin(const CIni& skin);
PictureSkin ReadGlassSkin(const CIni& skin);

// A skin file as the chooser lists it.
struct ListedSkin {
    std::string title;     // file name without its extension: what the list shows
    std::string fileName;  // with its extension: what SkinName holds
};
// The files directly in `folder` whose name ends in ".ini" (in any case),
// not folders, in the order the folder gives them, at most kMaxListedSkins.
// A missing folder lists nothing.
std::vector<ListedSkin> ListMeterSkins(const std::string& folder);

}  // namespace brev::meters
