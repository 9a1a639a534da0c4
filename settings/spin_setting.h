#pragma once
// A number set with up-down arrows beside its edit: the edit shows the
// value, each arrow step writes the key at once; typing writes nothing.

namespace brev {

struct SpinSetting {
    int edit;
    int spin;
    const char* key;  // in [Settings]
    int lower;
    int upper;
    int defaultValue;
};

}  // namespace brev
