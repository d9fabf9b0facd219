#include "core/Thunks.h"

#include <algorithm>
#include <cstdint>

// As cmake/ThunkTable.py finds and writes it: its mark, what it can hold,
// how many pairs it holds, then each pair (a thunk, and the function it
// stands for) as two offsets from the table's own address, sorted by the
// thunk's. Offsets keep it free of relocations: the link step writes plain
// bytes, and a position-independent program reads the same.
struct GridvaleThunkTable {
    static constexpr std::uint32_t kCapacity = 4096;
    char mark[24];
    std::uint32_t capacity;
    std::uint32_t count;
    std::int32_t pairs[kCapacity][2];
};
static_assert(offsetof(GridvaleThunkTable, capacity) == 24 && offsetof(GridvaleThunkTable, count) == 28 &&
              offsetof(GridvaleThunkTable, pairs) == 32);

// Not const, and read only through a pointer the compiler cannot follow
// (`table` below): its bytes as compiled are not the ones the program runs
// with.
extern "C" {
__attribute__((used, visibility("default"))) GridvaleThunkTable gridvale_thunk_table = {
    "gridvale thunk table 1", GridvaleThunkTable::kCapacity, 0, {}};
}

namespace core {

namespace {

const GridvaleThunkTable& table() {
    const GridvaleThunkTable* t = &gridvale_thunk_table;
    asm("" : "+r"(t));
    return *t;
}

std::uint32_t pairsIn(const GridvaleThunkTable& t) { return std::min(t.count, GridvaleThunkTable::kCapacity); }

}  // namespace

const void* Thunks::target(const void* code) {
    const GridvaleThunkTable& t = table();
    const auto offset = reinterpret_cast<std::intptr_t>(code) - reinterpret_cast<std::intptr_t>(&t);
    if (offset < INT32_MIN || offset > INT32_MAX) return code;
    const auto* end = t.pairs + pairsIn(t);
    const auto* found = std::lower_bound(t.pairs, end, static_cast<std::int32_t>(offset),
                                         [](const std::int32_t(&pair)[2], std::int32_t o) { return pair[0] < o; });
    if (found == end || (*found)[0] != offset) return code;
    return reinterpret_cast<const char*>(&t) + (*found)[1];
}

std::size_t Thunks::count() { return pairsIn(table()); }

}  // namespace core
