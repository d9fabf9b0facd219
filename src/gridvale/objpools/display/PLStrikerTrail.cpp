/*
 * Lends trail pieces from a free stack. Create pops the back, sets the piece up and returns it;
 * dispose ends its life and pushes it back, while `all` keeps shared ownership throughout. A piece
 * counts as in use when it is absent from `free`.
 */
#include "gridvale/objpools/display/PLStrikerTrail.h"

#include <algorithm>

#include "core/Log.h"
#include "gridvale/display/eyecandy/StrikerTrail.h"

namespace gridvale::objpools::display {

namespace {

using gridvale::display::eyecandy::StrikerTrail;

struct State {
    std::vector<std::shared_ptr<StrikerTrail>> all;  // every piece ever built
    std::vector<StrikerTrail*> free;                  // last in, first out
};

State& state() {
    static State* s = new State();  // lives to the end of the process, like the pieces' layer
    return *s;
}

// Inserting at the front puts new pieces at the bottom, so the first built is taken first:
// build(3) leaves 3, 2, 1 from bottom to top.
void build(int n) {
    for (int i = 0; i < n; ++i) {
        state().all.push_back(std::make_shared<StrikerTrail>());
        state().free.insert(state().free.begin(), state().all.back().get());
    }
}

}  // namespace

StrikerTrail* PLStrikerTrail::Create(const core::RecordPtr& args) {
    State& s = state();
    // The first take leaves three free pieces here, so the growth check below then does nothing.
    if (s.all.empty()) build(MAX_VALUE);
    if (s.free.empty()) build(GROWTH_VALUE);
    StrikerTrail* piece = s.free.back();
    s.free.pop_back();
    piece->Create(args);
    return piece;
}

void PLStrikerTrail::dispose(StrikerTrail* piece) {
    if (!piece) return;
    State& s = state();
    if (std::find(s.free.begin(), s.free.end(), piece) != s.free.end()) {
        core::Log::error("PLStrikerTrail: refused a piece that was back already");
        return;
    }
    piece->renewLife();
    s.free.push_back(piece);
}

int PLStrikerTrail::counter() { return static_cast<int>(state().free.size()); }

std::size_t PLStrikerTrail::size() { return state().all.size(); }

std::vector<StrikerTrail*> PLStrikerTrail::inUse() {
    std::vector<StrikerTrail*> out;
    for (const auto& piece : state().all)
        if (std::find(state().free.begin(), state().free.end(), piece.get()) == state().free.end())
            out.push_back(piece.get());
    return out;
}

}  // namespace gridvale::objpools::display
