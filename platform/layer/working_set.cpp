/*
 * Gives freed heap memory back through malloc_trim, keeping no spare padding.
 */
#include "platform/layer/working_set.h"

#include <malloc.h>

namespace brev {

void MallocTrimWorkingSet::Trim() { ::malloc_trim(0); }

}  // namespace brev
