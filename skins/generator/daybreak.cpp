#include "skins/generator/skins.h"
namespace brev::skingen {
void buildDaybreak(Bundle&) {}
}
