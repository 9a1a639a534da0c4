#pragma once
// Giving freed memory back to the system after a popup has faded out, so a
// resident program stays small between displays.

namespace brev {

class IWorkingSet {
public:
    virtual ~IWorkingSet() = default;
    virtual void Trim() = 0;
};

// malloc_trim: returns the heap's free pages to the system.
class MallocTrimWorkingSet final : public IWorkingSet {
public:
    void Trim() override;
};

class CountingWorkingSet final : public IWorkingSet {
public:
    void Trim() override { ++trims; }
    int trims = 0;
};

}  // namespace brev
