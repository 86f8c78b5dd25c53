/*
 * Keeps returned lists as a stack: a new borrower takes the list given back last, or allocates one
 * when the stack is empty, and the destructor clears the list and pushes it back.
 */
#include "game/units/UnitBuffer.hpp"
#include "game/util/GameStatics.hpp"

namespace Zelvorn {

namespace {

std::vector<std::unique_ptr<std::vector<Unit*>>>& Stock() {
    static std::vector<std::unique_ptr<std::vector<Unit*>>> lists;
    return lists;
}

} // namespace

UnitBuffer::UnitBuffer() {
    auto& stock = Stock();
    if (stock.empty()) {
        list_ = std::make_unique<std::vector<Unit*>>();
        return;
    }
    list_ = std::move(stock.back());
    stock.pop_back();
}

UnitBuffer::~UnitBuffer() {
    list_->clear();
    Stock().push_back(std::move(list_));
}

void UnitBuffer::ResetForTests() { Stock().clear(); }

} // namespace Zelvorn

static const Zelvorn::StaticReset kUnitBufferReset{Zelvorn::UnitBuffer::ResetForTests};
