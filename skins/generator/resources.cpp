#include "skins/generator/skins.h"
namespace brev::skingen {
void buildResources(Bundle&) {}
}
