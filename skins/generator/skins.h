#pragma once
// Every skin and resource the suite ships. Each builder draws its pictures,
// synthesises its sounds and writes its description into the bundle.

#include "skins/generator/bundle.h"

namespace brev::skingen {

void buildNocturne(Bundle& bundle);  // agent skin: graphite and cyan, meter bars
void buildDaybreak(Bundle& bundle);  // agent skin: frosted light and amber, dial strips with glass
void buildMeterSkins(Bundle& bundle);
void buildResources(Bundle& bundle); // the settings program's headers and footer

// The application icon at the icon theme's sizes, as hicolor/<n>x<n>/apps/
// brevilune.png in `icons`, and a tile of each in `review`.
inline constexpr int kIconThemeSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
void buildIconTheme(Bundle& icons, Bundle& review);

} // namespace brev::skingen
