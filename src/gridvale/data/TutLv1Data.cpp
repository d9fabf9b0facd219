/*
 * Holds the scripted first level as data: a starting board and a fixed sequence of steps that
 * hands out each piece and says where it may go. script() bundles the lists, the step builder and
 * the start hook into one shared TutScript. The board and the steps depend on each other, because
 * the steps name tiles by coordinates that units() fills. One step also derives its holes from
 * units() through freeTilesAtStart(). Moving a piece therefore means checking the placements that
 * match with it.
 */
#include "gridvale/data/TutLv1Data.h"

#include "Oper.h"
#include "gridvale/conductors/TutorialConductor.h"
#include "gridvale/data/TutScriptRow.h"
#include "kv/ol/vor/core/KvCaller.h"

namespace gridvale::data {

using core::makeList;
using core::makeRecord;
using conductors::TutorialConductor;
using R = TutScriptRow;
using H = TutHole;
using namespace tutstep;

namespace {
// The tiles that hold no placed piece of the starting board (the speck in
// hand's tile included), row by row.
core::ListPtr freeTilesAtStart() {
    // Indexed row first, [tileY][tileX], with no bounds check: the placed pieces in units() must
    // keep both coordinates within 0 to 5.
    bool taken[6][6] = {};
    for (const core::Value& v : *TutLv1Data::units()) {
        const core::Record& r = *v.asRecord();
        // Tests that the key is present, not its value, so autoInit true would be skipped as well.
        // Here it passes over the piece at (3, 4), whose tile stays in the result.
        if (r.has("autoInit")) continue;
        taken[r.get("tileY").asInt()][r.get("tileX").asInt()] = true;
    }
    auto list = makeList();
    // With nine placed pieces, 36 - 9 = 27 tiles are returned. Row 0 has pieces at x 0, 1 and 4,
    // so the list starts with (2, 0), (3, 0) and (5, 0).
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            if (!taken[y][x]) list->push_back(H::tile(x, y).record());
    return list;
}
}  // namespace

const std::shared_ptr<TutScript>& TutLv1Data::script() {
    // build is handed over as a function pointer and does not run here, while the three lists are
    // evaluated at once. The static local makes every call return the same script object.
    static const auto s = std::make_shared<TutScript>("TutLv1Data", &TutLv1Data::build, units(), enemies(),
                                                      protectees(), &TutLv1Data::preExecution);
    return s;
}

core::ListPtr TutLv1Data::units() {
    // Every caller receives the same list, so changing it would alter the board for later callers
    // too. The positions prepare the matches: the kind 4 pieces at (4, 3) and (5, 3) wait for a
    // third at (3, 3), and those at (4, 0) and (4, 1) for one at (4, 2).
    static const core::ListPtr list = makeList({
        makeRecord({{"kind", 2}, {"tileX", 3}, {"tileY", 4}, {"autoInit", false}}),  // the speck in hand
        makeRecord({{"kind", 4}, {"tileX", 4}, {"tileY", 3}}),
        makeRecord({{"kind", 4}, {"tileX", 5}, {"tileY", 3}}),
        makeRecord({{"kind", 4}, {"tileX", 4}, {"tileY", 0}}),
        makeRecord({{"kind", 4}, {"tileX", 4}, {"tileY", 1}}),
        makeRecord({{"kind", 2}, {"tileX", 0}, {"tileY", 0}}),
        makeRecord({{"kind", 2}, {"tileX", 1}, {"tileY", 1}}),
        makeRecord({{"kind", 2}, {"tileX", 0}, {"tileY", 5}}),
        makeRecord({{"kind", 2}, {"tileX", 1}, {"tileY", 5}}),
        makeRecord({{"kind", 37}, {"tileX", 1}, {"tileY", 0}}),  // the rock
    });
    return list;
}

core::ListPtr TutLv1Data::enemies() {
    // An empty list, not a null pointer; the level starts with no enemies.
    static const core::ListPtr list = makeList();
    return list;
}

core::ListPtr TutLv1Data::protectees() {
    static const core::ListPtr list = makeList();
    return list;
}

void TutLv1Data::preExecution() {
    Oper::evtOnceTimed(kv::ol::vor::core::KvCaller::ofClass<TutLv1Data>(),
                       TutorialConductor::inRun(&TutorialConductor::cursor_hide), 1000);
}

TutScript::StepMap TutLv1Data::build() {
    // Steps ending in ADVANCE show a button, apart from the last; those ending in TURN have no
    // button and open at least one tile with allow(). The piece named by nextUnit or nextUnitAt is
    // the one placed in the next TURN step, so the two must be edited together. For example, step
    // 4 places the kind 2 piece at (1, 3) and names kind 4; step 7 puts that at (3, 3), completing
    // three in a row with (4, 3) and (5, 3), and names the kind 4 that step 9 puts at (4, 2).
    return R::map({
        // 1-4: the issued unit.
        R(1000).cover(0).texts({{0, 100, true}, {1, 200}}).btn(300).next(ADVANCE).exit(BLACK).cursor(HIDE),
        R(250).cover(1).texts({{2, 30}, {3, 130}}).btn(230).holes({H::placer()}).next(ADVANCE).exit(BLACK).cursor(SHOW),
        R(250).cover(1).texts({{4, 12}}).btn(100).holes(freeTilesAtStart()).next(ADVANCE).exit(BLACK),
        R(250).cover(1).texts({{5, 30}}).holes({H::tile(1, 3).tap().allow()}).next(TURN).exit(BLACK)
            .future(HIDE_NEXT).nextUnitAt(4, 2, 4),
        // 5-10: turns and matches.
        R(1000).cover(1).texts({{6, 30}, {7, 130}}).btn(230).holes({H::placer()}).next(ADVANCE).exit(BLACK).cursor(SHOW),
        R(250).cover(1).texts({{8, 30}, {9, 130}}).btn(230).next(ADVANCE).exit(BLACK),
        R(250).cover(1).texts({{10, 12}}).holes({H::tile(3, 3).tap().allow(), H::tile(4, 3), H::tile(5, 3)})
            .next(TURN).exit(CLEAR).future(HIDE_NEXT).nextUnitAt(4, 2, 3),
        R(2000).cover(0).texts({{11, 30}, {12, 130, true}}).btn(230).next(ADVANCE).exit(BLACK),
        R(250).cover(3).texts({{13, 12}}).holes({H::tile(4, 2).tap().allow(), H::tile(4, 0), H::tile(4, 1)})
            .next(TURN).exit(BLACK).cursor(SHOW).nextUnit(2),
        R(750).cover(1).texts({{14, 12}}).holes({H::tile(0, 1).tap().allow(), H::tile(0, 0), H::tile(1, 1)})
            .next(TURN).exit(CLEAR).future(HIDE_NEXT).nextUnit(54),
        // 11-16: warders.
        R(2000).cover(0).texts({{15, 12}}).btn(100).holes({H::placer()}).next(ADVANCE).exit(BLACK).cursor(SHOW),
        R(250).cover(3).texts({{16, 12}}).holes({H::tile(0, 0).tap().allow()}).next(TURN).exit(BLACK)
            .future(HIDE_NEXT).nextUnitAt(50, 0, 2),
        R(1000).cover(4).texts({{17, 30}, {18, 130}}).btn(230).next(ADVANCE).exit(BLACK),
        R(250).cover(1).texts({{19, 30}, {20, 130}}).btn(230).next(ADVANCE).exit(BLACK),
        R(500).cover(3).texts({{21, 12}})
            .holes({H::placer(), H::tile(3, 2).tap().allow(), H::tile(4, 2), H::tile(3, 3)})
            .next(TURN).exit(CLEAR).cursor(SHOW).future(HIDE_NEXT).nextUnitAt(15, 3, 0),
        R(2000).cover(0).texts({{22, 30}, {23, 130}}).btn(230).next(ADVANCE).exit(CLEAR),
        // 17-20: the megaspeck.
        R(1500).cover(0).texts({{24, 30}, {25, 130}}).btn(230).next(ADVANCE).exit(BLACK),
        R(250).cover(1).texts({{26, 30}, {30, 130, true}}).btn(230).next(ADVANCE).exit(BLACK),
        R(250).cover(3).texts({{31, 4}})
            .holes({H::placer(), H::tile(1, 1).allow(), H::tile(0, 2).allow(), H::tile(0, 4).allow(),
                    H::tile(1, 4).allow(), H::tile(2, 5).allow()})
            .next(TURN).exit(CLEAR).cursor(SHOW).future(HIDE_NEXT).nextUnitAt(15, 3, 4),
        R(2000).cover(0).texts({{32, 30}}).btn(130).next(ADVANCE).exit(CLEAR),
        // 21-23: storage.
        R(1200).cover(0).texts({{33, 200}}).btn(300).holes({H::tile(5, -1)}).next(ADVANCE).exit(BLACK),
        R(500).cover(3).texts({{34, 200}}).holes({H::placer(), H::tile(5, -1).tap().allow()}).next(TURN).exit(CLEAR)
            .cursor(SHOW).future(HIDE_NEXT).nextUnitAt(4, 3, 3),
        R(1500).cover(4).texts({{35, 100}, {36, 200}}).btn(300).next(ADVANCE).exit(CLEAR),
        // 24-29: action points and the end.
        R(2000).cover(0).texts({{39, 100}}).btn(200).next(ADVANCE).exit(BLACK),
        R(500).cover(1).texts({{40, 100}, {41, 200}}).btn(300).holes({H::of("actions")}).next(ADVANCE).exit(BLACK),
        R(500).cover(3).texts({{42, 12}}).holes({H::tile(3, 0).tap().allow()}).next(TURN).exit(CLEAR).cursor(SHOW)
            .future(HIDE_NEXT).nextUnitAt(4, 2, 0).embellish(),
        R(3500).forced().cover(0).texts({{43, 100}, {44, 200}}).btn(300).next(ADVANCE).exit(BLACK),
        R(100).cover(1).texts({{45, 100}, {46, 200}}).btn(300).holes({H::of("actions")}).next(ADVANCE).exit(CLEAR),
        R(500).cover(1).end(ADVANCE).cursor(SHOW).entities(true),
    });
}

}  // namespace gridvale::data
