/*
 * Takes specks from the pool through make() and checks what they show: animation ids, the layer
 * they hang on, alpha, tint and bumping. The speck is driven through its own calls or fields, and
 * the result is read back from it, from its display or from both. Event tests name their types
 * with listen(), then clear heard just before the step under test, so that the comparison sees
 * that step alone. Movement is stepped by hand with frame(), which fixes the exact moment at which
 * a position is read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gridvale/entities/UnitFixture.h"
#include "gridvale/events/EntityEvt.h"
#include "gridvale/events/FleetingObjEvt.h"
#include "gridvale/events/LayerWiring.h"

namespace entitytest {
namespace {

using gridvale::events::EntityEvt;
using gridvale::events::FleetingObjEvt;

class UnitDisplayStates : public UnitTest {};

// Each row pairs a suffix with the id it must give. An empty suffix falls back to "/proc/" for
// WZD, while for LN_ACT, SK_MEGA and SK_ANTI the suffix "/x/" leaves no trace in the id. The first
// frame does not follow the suffix: WZD asked for "/idle/" still starts from "proc/01".
TEST_F(UnitDisplayStates, AnimationIdsByCategory) {
    struct Case {
        int kind;
        const char* suffix;
        const char* id;
        const char* firstFrame;
    };
    const Case cases[] = {
        {UnitsData::WZD, "", "e/units/WZD/proc/", "e/units/WZD/proc/01"},
        {UnitsData::WZD, "/proc/01", "e/units/WZD/proc/01", "e/units/WZD/proc/01"},
        {UnitsData::WZD, "/idle/", "e/units/WZD/idle/", "e/units/WZD/proc/01"},
        {UnitsData::LN_ACT, "/x/", "e/actiontile/", "e/actiontile/01"},
        {UnitsData::LN_HEAL, "", "e/actiontile/", "e/actiontile/01"},
        {UnitsData::SK_MEGA, "/x/", "e/specks/mega/", "e/specks/mega/"},
        {UnitsData::SK_ANTI, "/x/", "e/specks/anti/", "e/specks/anti/"},
        {UnitsData::ObsStg2_ICE, "", "e/obstacles/ObsStg2_ICE", "e/obstacles/ObsStg2_ICE"},
        {UnitsData::SK_MUSICAL, "/a/", "e/specks/SK_MUSICAL/a/", "e/specks/SK_MUSICAL"},
        {UnitsData::BF_LINEACT, "", "e/buffs/BF_LINEACT", "e/buffs/BF_LINEACT"},
    };
    make(UnitsData::SK_ROGUE, 5, 5);  // for the anti speck to land on
    int x = 0;
    for (const Case& c : cases) {
        // Five to a row, so the ten cases fill (0, 0) to (4, 1) and stay clear of the speck put on
        // (5, 5).
        Unit* u = make(c.kind, x % 5, x / 5, {{"autoInit", false}, {"cln", true}});
        ++x;
        ASSERT_NE(u, nullptr) << c.kind;
        EXPECT_EQ(u->genSelfId(c.suffix), c.id) << c.kind << " " << c.suffix;
        EXPECT_EQ(u->getFirstFrameId(), c.firstFrame) << c.kind;
    }
}

// The fields are written straight onto a live speck, so one kind yields both folders: type 4 gives
// "units", and type 0 with buffType 3 and no action flag gives "buffs".
TEST_F(UnitDisplayStates, TheNameFollowsTheCategoryThenTheBuff) {
    Unit* u = make(UnitsData::SK_WISE, 0, 0);
    u->type = 4;
    u->buffType = 0;
    EXPECT_EQ(u->genSelfId(), "e/units/SK_WISE");
    u->type = 0;
    u->isActionUnit = false;
    u->buffType = 3;
    EXPECT_EQ(u->genSelfId(), "e/buffs/SK_WISE");
}

TEST_F(UnitDisplayStates, LiftedOverTheCoverAndBack) {
    // The layer is built from its wiring entry, so its name and the event types it reacts to come
    // from there.
    const auto* wiring = gridvale::events::LayerWiring::find("ovrcover");
    auto cover = std::make_shared<kv::ol::vor::kelvar::display::KvDisplayBase>(
        wiring->name, "", wiring->createdType, wiring->destroyingType, false, nullptr, "", true, false);
    listen({EntityEvt::LOWGRNDOCCUPIER_CREATED, EntityEvt::LOWGRNDOCCUPIER_DESTROYING,
            FleetingObjEvt::OVRCOVER_ENTITY_CREATED, FleetingObjEvt::OVRCOVER_ENTITY_DESTROYING});
    Unit* u = make(UnitsData::SK_WISE, 1, 1);
    heard.clear();
    u->displayOverCover(0.4);
    // The second lift must do nothing: alpha stays at 0.4 rather than 0.9, and no further events
    // are raised. The low ground lets go before the cover takes over, so the order in the list
    // matters.
    u->displayOverCover(0.9);
    EXPECT_EQ(heardTypes(), (std::vector<std::string>{EntityEvt::LOWGRNDOCCUPIER_DESTROYING,
                                                      FleetingObjEvt::OVRCOVER_ENTITY_CREATED}));
    // The second argument differs by layer: empty for the cover, "bm" on the way back to the low
    // ground.
    EXPECT_EQ(heard[1].args.at(1).asText(), "");
    EXPECT_EQ(u->display()->parent(), cover.get());
    EXPECT_DOUBLE_EQ(u->get_alpha(), 0.4);
    EXPECT_FALSE(u->displayedNormally);

    heard.clear();
    u->displayNormally();
    u->displayNormally();
    EXPECT_EQ(heardTypes(), (std::vector<std::string>{FleetingObjEvt::OVRCOVER_ENTITY_DESTROYING,
                                                      EntityEvt::LOWGRNDOCCUPIER_CREATED}));
    EXPECT_EQ(heard[1].args.at(1).asText(), "bm");
    EXPECT_EQ(u->display()->parent(), lowgrnd.get());
    EXPECT_DOUBLE_EQ(u->get_alpha(), 1);

    // Destroyed while lifted, the display goes with it.
    u->displayOverCover();
    // Held weakly, because a strong reference here would keep the display alive and expired()
    // could never become true.
    std::weak_ptr<platform::DisplayObject> d = u->display()->sharedSelf();
    u->Destroy();
    EXPECT_EQ(cover->numChildren(), 0);
    EXPECT_TRUE(d.expired());
    cover->Destroy();
}

// The colours are set before the specks are made, since the tint is read from the display right
// after creation. SCI shares colmod_6 with SK_WISE and still gets no tint, so the lineage colour
// alone does not decide it.
TEST_F(UnitDisplayStates, OnlyAnOrdinarySpeckWithALineageTintIsTinted) {
    *LiveData::colmodField("colmod_6") = 0x123456;  // lineage of SK_WISE and SCI
    *LiveData::colmodField("colmod_2") = 0xFFFFFF;  // SK_RANGED: white is no tint
    Unit* tinted = make(UnitsData::SK_WISE, 0, 0);
    Unit* white = make(UnitsData::SK_RANGED, 1, 0);
    Unit* plain = make(UnitsData::SK_MAGICAL, 2, 0);
    Unit* character = make(UnitsData::SCI, 3, 0);
    EXPECT_EQ(tinted->anim()->forcedCol(), 0x123456);
    EXPECT_EQ(white->anim()->forcedCol(), Unit::NO_TINT);
    EXPECT_EQ(plain->anim()->forcedCol(), Unit::NO_TINT);
    EXPECT_EQ(plain->getSpeckColMod(), Unit::NO_TINT);
    EXPECT_EQ(character->getSpeckColMod(), Unit::NO_TINT);
    EXPECT_EQ(character->anim()->forcedCol(), Unit::NO_TINT);
}

TEST_F(UnitDisplayStates, BumpingIsTheDisplaysAndEndsAtHome) {
    Unit* u = make(UnitsData::SK_WISE, 2, 2);
    const double homeX = u->display()->x();
    u->beginBumping(3, 2);
    EXPECT_TRUE(u->get_isBumping());
    EXPECT_TRUE(u->getProperty("isBumping")->asBool());
    for (int i = 0; i < 30; ++i) frame(10);  // the first leg: out to its full amplitude
    EXPECT_DOUBLE_EQ(u->display()->x(), homeX + gridvale::display::core::UnitDisplay::BUMP_AMPLITUDE);
    EXPECT_DOUBLE_EQ(u->display()->y(), u->anim()->homeY());
    // Had this call taken effect, the target on the left would pull x below homeX. One leg lasts
    // 300 ms, so the next 450 ms are 300 back home and 150 out again.
    u->beginBumping(1, 2);  // a bump runs already
    for (int i = 0; i < 45; ++i) frame(10);  // back home and halfway out again, still to the right
    EXPECT_GT(u->display()->x(), homeX);
    // The property reads the display, whatever the field says.
    u->isBumping = false;
    EXPECT_TRUE(u->getProperty("isBumping")->asBool());
    u->ceaseBumping();
    EXPECT_FALSE(u->get_isBumping());
    // These 310 ms are a little more than one leg, after which x must equal homeX exactly, with no
    // remainder left from the bump.
    for (int i = 0; i < 31; ++i) frame(10);
    EXPECT_DOUBLE_EQ(u->display()->x(), homeX);
    EXPECT_EQ(u->get_currTileX(), 2);  // the model never moved
}

TEST_F(UnitDisplayStates, AlphaByName) {
    Unit* u = make(UnitsData::SK_WISE, 2, 2, {{"autoInit", false}});
    // Setting by name reports success and reaches the display itself, even for a speck that has
    // not been placed.
    EXPECT_TRUE(u->setProperty("alpha", 0.25));
    EXPECT_DOUBLE_EQ(u->display()->alpha(), 0.25);
    EXPECT_DOUBLE_EQ(u->getProperty("alpha")->asFloat(), 0.25);
}

TEST_F(UnitDisplayStates, DestroyUntintsAndStopsTheDisplay) {
    Unit* u = make(UnitsData::SK_WISE, 2, 2, {{"petrifiedFor", 3}});
    // This strong reference keeps the display readable after Destroy(), when the speck is no
    // longer asked for it. The cast is unchecked, so it relies on a speck's display being a
    // UnitDisplay.
    auto d = std::static_pointer_cast<gridvale::display::core::UnitDisplay>(u->display()->sharedSelf());
    u->Destroy();
    EXPECT_EQ(d->permaColour(), Unit::NO_TINT);
    EXPECT_EQ(d->animMode(), gridvale::display::core::AnimatedEntityDisplay::AnimMode::Stopped);
    EXPECT_TRUE(d->destroying());
}

}  // namespace
}  // namespace entitytest
