// UnitBuffer: a borrowed, empty list of units for the length of one scan, pulse or splash. The lists
// come from a shared stock and go back cleared with their capacity kept, so a warm step allocates
// none for its range queries; nested borrowers (a splash inside a scan) each get a list of their own.
#pragma once

#include <memory>
#include <vector>

namespace Zelvorn {

class Unit;

class UnitBuffer {
public:
    UnitBuffer();
    ~UnitBuffer();
    UnitBuffer(const UnitBuffer&) = delete;
    UnitBuffer& operator=(const UnitBuffer&) = delete;

    std::vector<Unit*>& list() { return *list_; }

    // Frees the stock (the lists hold nothing between borrowers).
    static void ResetForTests();

private:
    std::unique_ptr<std::vector<Unit*>> list_;
};

} // namespace Zelvorn
