// An endless run of many levels played by the bot: nothing the hub, the
// collections, the pools, the juggler or the display tree keep may grow with
// play time. Each table's largest size over the last third of the run must
// stay within what it reached in the middle third: a table that keeps
// something per id, per event or per object made grows through the run.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>

#include "Oper.h"
#include "Q.h"
#include "gridvale/objpools/display/PLGlbTrnNumAnim.h"
#include "gridvale/objpools/display/PLHPNumAnim.h"
#include "gridvale/objpools/display/PLStatusAnim.h"
#include "gridvale/objpools/display/PLTurnNumDisplay.h"
#include "gridvale/objpools/entities/PLProtectee.h"
#include "gridvale/objpools/entities/PLUnit.h"
#include "gridvale/play/PlayFixture.h"
#include "kv/ol/vor/core/KvEvtKingpin.h"
#include "platform/scene/DisplayObjectContainer.h"
#include "platform/scene/Starling.h"

namespace playtest {
namespace {

using Sizes = std::map<std::string, std::size_t>;

std::size_t subtree(const platform::DisplayObject& o) {
    std::size_t n = 1;
    if (auto* c = dynamic_cast<const platform::DisplayObjectContainer*>(&o))
        for (const auto& ch : c->children()) n += subtree(*ch);
    return n;
}

Sizes measure() {
    Sizes s;
    const auto hub = kv::ol::vor::core::KvEvtKingpin::sizes();
    s["hub caller tables"] = hub.callerTables;
    s["hub wrappers"] = hub.wrappers;
    s["hub timed records"] = hub.timedRecords;
    s["hub timed callers"] = hub.timedCallers;
    s["hub tweens"] = hub.activeTweens;
    s["hub spare tweens"] = hub.spareTweens;
    s["hub object numbers"] = hub.objectIDs;
    s["hub queued changes"] = hub.queued;
    const auto dispatcher = Oper::get_kvEvtObj();
    s["listened types"] = dispatcher->listenedTypeCount();
    s["listeners"] = dispatcher->totalListenerCount();
    for (const char* name : {"u", "bm", "p", "n", "h", "e", "KvImg"})
        s[std::string("collection ") + name] = Q::getCollection(name).size();
    namespace pools = gridvale::objpools;
    s["specks built"] = pools::entities::PLUnit::built();
    s["protectees built"] = pools::entities::PLProtectee::built();
    s["turn numbers built"] = pools::display::PLGlbTrnNumAnim::built();
    s["hit numbers built"] = pools::display::PLHPNumAnim::built();
    s["status displays built"] = pools::display::PLStatusAnim::built();
    s["turn displays built"] = pools::display::PLTurnNumDisplay::built();
    if (platform::Starling* starling = platform::Starling::current()) {
        s["juggler"] = starling->juggler().size();
        s["display objects on the stage"] = subtree(starling->stage());
    }
    return s;
}

class LongEndlessRun : public PlayTest {};

TEST_F(LongEndlessRun, NothingTheGameKeepsGrowsWithPlayTime) {
    constexpr int kPlacements = 1500;
    std::mt19937 bot(77);
    std::uint64_t seed = 500;
    begin(77, seed);
    Sizes middle, last;
    int placed = 0, levels = 1;
    for (int turn = 0; placed < kPlacements; ++turn) {
        ASSERT_LT(turn, 4 * kPlacements) << "the bot stopped placing";
        if (LiveData::level_over || !inHand()) {
            pass(3000, 50);
            begin(77, ++seed);
            ++levels;
            continue;
        }
        const int before = count(ev::UICmdEvt::PLACED_UNIT);
        ASSERT_TRUE(botTurn(bot)) << "turn " << turn << " hangs";
        placed += count(ev::UICmdEvt::PLACED_UNIT) - before;
        events.clear();
        if (placed < kPlacements / 3) continue;
        Sizes& into = placed < 2 * kPlacements / 3 ? middle : last;
        for (const auto& [name, n] : measure()) into[name] = std::max(into[name], n);
    }
    EXPECT_GT(levels, 3) << "the run should span several levels";
    // The run measured a live game: specks on the board, listeners, tweens
    // and clips in the juggler, objects on the stage.
    for (const char* name : {"collection u", "listeners", "listened types", "juggler", "display objects on the stage"})
        EXPECT_GT(middle[name], 0u) << name;
    for (const auto& [name, n] : last) {
        // Room for what one busy turn holds at once above another.
        const std::size_t room = std::max<std::size_t>(8, middle[name] / 4);
        EXPECT_LE(n, middle[name] + room) << name << ": " << middle[name] << " in the middle third, " << n
                                          << " in the last";
    }
}

}  // namespace
}  // namespace playtest
