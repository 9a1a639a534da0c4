#pragma once
// The one record that crosses between programs: a posted window message.

#include <cstdint>

#include "platform/win/types.h"

namespace brev::ipc {

inline constexpr std::uint32_t kRecordMagic = 0x31565242;  // "BRV1"

struct Record {
    std::uint32_t magic = kRecordMagic;
    std::uint32_t message = 0;
    std::uint64_t wParam = 0;
    std::int64_t lParam = 0;
};
static_assert(sizeof(Record) == 24, "the record's size is part of the wire format");

}  // namespace brev::ipc
