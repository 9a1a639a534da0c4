#pragma once

#include <cstring>
#include <string>
#include <vector>

namespace brev::test {

// The names of a list the profile functions return: each ends in a NUL, and
// an empty name (a second NUL) ends the list.
inline std::vector<std::string> SplitList(const char* list) {
    std::vector<std::string> items;
    for (const char* p = list; *p != '\0'; p += std::strlen(p) + 1) {
        items.emplace_back(p);
    }
    return items;
}

}  // namespace brev::test
