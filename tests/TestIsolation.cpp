// Every case of the test program starts from the state a process starts in,
// whatever ran before it in the same process: the live state's fields at
// their first values, the levels' records as shipped (reading a level fills
// in what its record leaves out), the game's random source where it
// started, the textures' default smoothing (a booted game root sets its
// own), and the object pools forgotten with what they built (their next
// take builds fresh objects, so no pooled enemy brings the target marks of
// an earlier game into the next, and no piece an earlier case left on its
// board is listed as in use).
// CTest gives each suite a process of its own; this keeps a case from
// leaning on what the case before it in its suite left behind. What other
// classes keep in statics of their own is not brought back.

#include <gtest/gtest.h>

#include <memory>

#include "core/Random.h"
#include "gridvale/data/LevelsData.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/display/indicative/GlbTrnNumAnim.h"
#include "gridvale/display/indicative/HPNumAnim.h"
#include "gridvale/display/indicative/MidGameLootAward.h"
#include "gridvale/display/indicative/MovesLeftIndicator.h"
#include "gridvale/display/indicative/StatusAnim.h"
#include "gridvale/display/indicative/TurnNumDisplay.h"
#include "gridvale/entities/AStriker.h"
#include "gridvale/entities/Enemy.h"
#include "gridvale/entities/Protectee.h"
#include "gridvale/entities/Unit.h"
#include "platform/textures/TextureSmoothing.h"
#include "gridvale/objpools/display/PLGlbTrnNumAnim.h"
#include "gridvale/objpools/display/PLHPNumAnim.h"
#include "gridvale/objpools/display/PLMidGameLootAward.h"
#include "gridvale/objpools/display/PLMovesLeftIndicator.h"
#include "gridvale/objpools/display/PLStatusAnim.h"
#include "gridvale/objpools/display/PLTurnNumDisplay.h"
#include "gridvale/objpools/entities/PLEnemy.h"
#include "gridvale/objpools/entities/PLProtectee.h"
#include "gridvale/objpools/entities/PLStriker.h"
#include "gridvale/objpools/entities/PLUnit.h"

namespace {

using gridvale::data::LiveData;

// A copy of every field of the live state (the list is read from its header
// when the build is configured).
struct LiveState {
#define GRIDVALE_LIVE_FIELD(name) decltype(LiveData::name) name = LiveData::name;
#include "LiveDataFields.inc"
#undef GRIDVALE_LIVE_FIELD

    void restore() const {
#define GRIDVALE_LIVE_FIELD(name) LiveData::name = name;
#include "LiveDataFields.inc"
#undef GRIDVALE_LIVE_FIELD
    }
};

class FirstState : public ::testing::EmptyTestEventListener {
    void OnTestProgramStart(const ::testing::UnitTest&) override {
        live_ = std::make_unique<LiveState>();
        random_ = std::make_unique<core::Random>(core::Random::game());
        smoothing_ = platform::defaultTextureSmoothing();
    }
    void OnTestStart(const ::testing::TestInfo&) override {
        live_->restore();
        core::Random::game() = *random_;
        platform::setDefaultTextureSmoothing(smoothing_);
        gridvale::data::LevelsData::rebuild();
        namespace pools = gridvale::objpools;
        pools::entities::PLUnit::forgetAll();
        pools::entities::PLEnemy::forgetAll();
        pools::entities::PLProtectee::forgetAll();
        pools::entities::PLStriker::forgetAll();
        pools::display::PLGlbTrnNumAnim::forgetAll();
        pools::display::PLHPNumAnim::forgetAll();
        pools::display::PLMidGameLootAward::forgetAll();
        pools::display::PLMovesLeftIndicator::forgetAll();
        pools::display::PLStatusAnim::forgetAll();
        pools::display::PLTurnNumDisplay::forgetAll();
    }

    std::unique_ptr<LiveState> live_;
    std::unique_ptr<core::Random> random_;
    platform::TextureSmoothing smoothing_ = platform::TextureSmoothing::BILINEAR;
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FirstState);
    return true;
}();

}  // namespace
