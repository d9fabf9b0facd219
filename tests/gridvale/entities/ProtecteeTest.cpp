// Protectees: creation (tile, hit points by mode, clones, debug hits),
// position while moving, facing, the death chain, the display states, the
// status overrides, the saved record and the spawning of a level.

#include <gtest/gtest.h>

#include "gridvale/data/LevelsData.h"
#include "gridvale/entities/CombatFixture.h"
#include "gridvale/objpools/PLProtectee.h"

namespace entitytest {
namespace {

using gridvale::data::LevelsData;
using gridvale::display::core::ProtecteeDisplay;
using gridvale::mstrmnds::MstMndMapper;

class Protectees : public CombatTest {
protected:
    // The level test at the end of the file adds protectees to the static level table, which would
    // outlast the test, so the table is rebuilt before the fixture's own teardown.
    void TearDown() override {
        LevelsData::rebuild();
        CombatTest::TearDown();
    }
    // The extra fields join the creation record, so a test can hand over stored hit points, a
    // clone mark or debug wishes along with the kind and the tile.
    static Protectee* make(int kind, int x, int y, std::initializer_list<core::Record::Field> extra = {}) {
        return protectee(kind, x, y, extra);
    }
};

// Current and original hit points must both come out at the figure for the mode. Kind 3 shows the
// choice: 6 without a mode, 8 in endless and 12 in assault or the tutorial.
TEST_F(Protectees, HitPointsComeFromTheModeOrTheKind) {
    struct Case {
        bool tutorial, endless, assault;
        int kind;
        int hp;
    };
    // Columns are tutorial, endless, assault, kind and expected hit points. The last row sets
    // tutorial and endless together and expects 12, the tutorial's figure, so the tutorial has to
    // be asked first.
    const Case cases[] = {{false, false, false, 3, 6}, {false, false, false, 0, 14},
                          {false, true, false, 3, 8},  {false, false, true, 3, 12},
                          {true, false, false, 3, 12}, {true, true, false, 4, 12}};
    for (const Case& c : cases) {
        LiveData::tutorial_mode = c.tutorial;
        LiveData::endless_mode = c.endless;
        LiveData::assault_mode = c.assault;
        Protectee* p = make(c.kind, 2, 2);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->get_hp(), c.hp) << c.kind;
        EXPECT_EQ(p->get_hpOrig(), c.hp) << c.kind;
        // Frees tile (2, 2) for the next row. A protectee still standing there would push the next
        // one to another tile.
        p->Destroy();
    }
}

TEST_F(Protectees, StoredHitPointsAreUsedOnlyWhenBothAreGiven) {
    Protectee* both = make(3, 1, 1, {{"hp", 2}, {"hpOrig", 9}});
    EXPECT_EQ(both->get_hp(), 2);
    EXPECT_EQ(both->get_hpOrig(), 9);
    // The bar must start from the stored pair, 2 of 9, and not from a full bar.
    EXPECT_DOUBLE_EQ(both->get_anim()->hpFraction(), 2.0 / 9);
    // With hp but no hpOrig the stored 2 is dropped as well, and both values fall back to the 6
    // that kind 3 has without a mode.
    Protectee* half = make(3, 4, 4, {{"hp", 2}});
    EXPECT_EQ(half->get_hp(), 6);
    EXPECT_EQ(half->get_hpOrig(), 6);
}

TEST_F(Protectees, ACreationWithoutATileTakesOneWithTwoFreeNeighboursAndWritesItBack) {
    // Only (5, 5) has two free side neighbours.
    fillBoardBut({{0, 0}, {5, 5}, {4, 5}, {5, 4}, {2, 3}});
    // The record is held in a variable because Create writes the chosen tile into this same
    // record, where the checks below read it.
    auto args = core::makeRecord({{"kind", 1}});
    Protectee* p = PLProtectee::Create(args);
    ASSERT_TRUE(p);
    EXPECT_EQ(args->get("tileX"), Value(5));
    EXPECT_EQ(args->get("tileY"), Value(5));
    EXPECT_EQ(p->get_currTileX(), 5);
    // A tile is 52 pixels wide and high, with offsets of 30 across and 132 down, so tile (5, 5)
    // lies at pixel (290, 392).
    EXPECT_EQ(p->get_currPixelX(), 52 * 5 + 30);
    EXPECT_EQ(p->get_currPixelY(), 52 * 5 + 132);
    EXPECT_EQ(MstMndMapper::tileColour(5, 5), p->get_kindCol());
}

TEST_F(Protectees, ACrowdedBoardGivesTheRoomiestTileAndAFullOneNone) {
    // Tiles (0, 0) and (1, 0) have one free neighbour each, namely one another, and (3, 3) has
    // none. No tile reaches two, so the best count of one decides and either of the pair is a
    // right answer, which is why the check on tileX accepts 0 or 1.
    fillBoardBut({{0, 0}, {1, 0}, {3, 3}});
    auto args = core::makeRecord({{"kind", 1}});
    Protectee* p = PLProtectee::Create(args);
    ASSERT_TRUE(p);
    EXPECT_TRUE(args->get("tileX") == Value(0) || args->get("tileX") == Value(1));
    EXPECT_EQ(args->get("tileY"), Value(0));
    MstMndMapper::instance()->lvClear();
    // No tile is left free, so Create has to return null, and a caller that gives no tile must be
    // ready for that.
    fillBoardBut({});
    EXPECT_EQ(PLProtectee::Create(core::makeRecord({{"kind", 1}})), nullptr);
    EXPECT_EQ(gridvale::objpools::PLProtectee::Create(core::makeRecord({{"kind", 1}})), nullptr);
}

TEST_F(Protectees, NeverTwoProtecteesOnOneTile) {
    Protectee* first = make(0, 2, 2);
    // Asks for the tile that the first protectee already holds. The second is still created, but
    // somewhere else; the test leaves open where.
    Protectee* second = make(1, 2, 2);
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(second->get_currTileX() == 2 && second->get_currTileY() == 2);
}

TEST_F(Protectees, ItJoinsItsCollectionsAndIsAnnouncedOnTheBoardLayer) {
    // Listening starts before the creation, since all three events are sent from within it. Their
    // order is part of the check: on the layer first, then placed on the board, then active.
    listen({EntityEvt::LOWGRNDOCCUPIER_CREATED, gridvale::events::UICmdEvt::PLACED_PROTECTEE,
            EntityEvt::PROTECTEE_ACTIVE});
    Protectee* p = make(2, 3, 1);
    EXPECT_EQ(heardTypes(), (std::vector<std::string>{EntityEvt::LOWGRNDOCCUPIER_CREATED,
                                                      gridvale::events::UICmdEvt::PLACED_PROTECTEE,
                                                      EntityEvt::PROTECTEE_ACTIVE}));
    EXPECT_EQ(heard[0].args.at(1), Value("bm"));
    EXPECT_TRUE(inCollection("p", p));
    EXPECT_TRUE(inCollection("bm", p));
    // For row 1 this is 52 + 132 + 6 = 190, six pixels below the protectee's own y of 184.
    EXPECT_EQ(p->get_statusProcY(), 52 + 132 + 6);
    EXPECT_TRUE(p->getProperty("isQueryTargetable")->asBool());
    EXPECT_EQ(MstMndMapper::freeTilesCount, 35);
}

TEST_F(Protectees, TheBoardMapFollowsProtecteesApartFromSpecks) {
    Protectee* p = protectee(1, 2, 2);
    EXPECT_TRUE(MstMndMapper::tileOccupiedByProtectee(2, 2));
    EXPECT_FALSE(MstMndMapper::tileContainsUnit(2, 2));
    // A tile marked with the colour that is passed in counts as free, so a protectee isn't blocked
    // by its own mark. Without a colour the same tile is taken, as the next check shows.
    EXPECT_TRUE(MstMndMapper::unitTileFree(2, 2, p->get_kindCol()));
    EXPECT_FALSE(MstMndMapper::unitTileFree(2, 2));
    UnitTest::make(UnitsData::WZD, 3, 2);
    EXPECT_TRUE(MstMndMapper::tileContainsUnit(3, 2));
    // The result is a flat list of x, y pairs: (1, 2), (2, 3) and (2, 1). The fourth neighbour,
    // (3, 2), is missing because the speck made above stands on it.
    EXPECT_EQ(MstMndMapper::getAdjacentFreeTiles(2, 2), (std::vector<int>{1, 2, 2, 3, 2, 1}));
    // The last argument is the one who asks and is left out of the search. So p finds nobody on
    // its own tile, while q, asking about the same tile, finds p.
    EXPECT_EQ(MstMndMapper::getProtecteeAtTile(2, 2, p), nullptr);
    Protectee* q = protectee(0, 0, 0);
    EXPECT_EQ(MstMndMapper::getProtecteeAtTile(2, 2, q), p);
    // A move with the old mark kept leaves both tiles taken.
    Oper::dis(gridvale::events::UICmdEvt::MOVED_PROTECTEE,
              core::makeList({Value(p), Value(2), Value(3), Value(true)}));
    EXPECT_EQ(MstMndMapper::tileColour(2, 2), p->get_kindCol());
    EXPECT_EQ(MstMndMapper::tileColour(2, 3), p->get_kindCol());
}

TEST_F(Protectees, ItFacesTheBoardsCentre) {
    // The facing flag is the display's: set while it is mirrored (facing left).
    EXPECT_FALSE(make(0, 2, 0)->get_facingRight());
    // Columns 2 and 3 lie on either side of the middle. Column 3 looks left towards it, so its
    // display is mirrored and the getter returns true, the reverse of what its name suggests.
    EXPECT_TRUE(make(0, 3, 0)->get_facingRight());
}

TEST_F(Protectees, AMovingProtecteeAnswersForTheTileItIsHeadingTo) {
    Protectee* p = make(0, 1, 3);
    // Leaves (2, 3) as the only free tile beside the protectee, so the direction of the move is
    // certain.
    fillBoardBut({{1, 3}, {2, 3}});
    p->doMovementActivity(1);
    // During the move the getters differ on purpose: the current tile is still the old column 1,
    // while the pixel getters already give 52 * 2 + 30 = 134, the place of column 2. Code that
    // mixes tile and pixel getters in mid-move gets two different places.
    EXPECT_EQ(p->get_currTileX(), 1);
    EXPECT_EQ(p->get_currPixelX(), 134);
    EXPECT_EQ(p->get_futurePixelX(), 134);
    EXPECT_EQ(p->getProperty("futureTileX"), Value(2));
    EXPECT_FALSE(p->get_isPositionedCorrectly());
    wait(500);
    EXPECT_EQ(p->get_currTileX(), 2);
    EXPECT_TRUE(p->get_isPositionedCorrectly());
}

TEST_F(Protectees, DeathClearsTheStoredLevelAtOnceAndLeavesAGrave) {
    // Listened to only to show that it isn't sent: a dead protectee stays on its layer as a grave.
    listen({EntityEvt::LOWGRNDOCCUPIER_DESTROYING});
    // Stores a level first, as the later check that it is gone would otherwise pass without
    // proving anything.
    gridvale::util::DataStore::insert("unfings", "{\"lv\":5}");
    ASSERT_TRUE(gridvale::util::GameStateUtil::hasFullCurrState());
    Protectee* p = make(0, 2, 2);
    ProtecteeDisplay* d = p->get_anim();
    // 99 is far more than the 14 hit points of kind 0. No time passes before the checks that
    // follow, so the stored level, the flags, the death clip and its sound must all change within
    // this call.
    p->altarHp(99, true);
    EXPECT_FALSE(gridvale::util::GameStateUtil::hasFullCurrState());
    EXPECT_EQ(gridvale::util::DataStore::peek("unfings"), Value(""));
    EXPECT_FALSE(LiveData::all_protectees_alive);
    EXPECT_TRUE(p->isKilled);
    EXPECT_TRUE(d->killed());
    EXPECT_EQ(d->animId(), "e/protectees/PRINCESS/death/");
    EXPECT_EQ(sounds, std::vector<std::string>{"common_protdeath_female"});
    // The death clip ends (its frames at 8 fps): the fade out.
    wait(d->clip("e/protectees/PRINCESS/death/")->numFrames() * 1000 / 8);
    // After this half second the clip has changed to the grave and the hit point bar is hidden.
    // The grave starts 32 pixels above its place, at 204 instead of 236, and the next wait covers
    // its drop.
    wait(500);
    EXPECT_EQ(d->animId(), "e/protectees/PRINCESS/dead/");
    EXPECT_FALSE(d->hpVisible());
    const double y0 = 52 * 2 + 132;
    EXPECT_DOUBLE_EQ(d->y(), y0 - 32);
    wait(510);
    EXPECT_DOUBLE_EQ(d->alpha(), 1);
    EXPECT_DOUBLE_EQ(d->y(), y0);
    EXPECT_EQ(sounds.back(), "common_gravein");
    // A grave stays on its tile and in its collections.
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(inCollection("p", p));
    // A hit on the grave must not start the death chain again: the sounds stay at two, the death
    // and the grave.
    p->altarHp(3, true);
    EXPECT_EQ(sounds.size(), 2u);  // dies only once
    EXPECT_EQ(make(3, 4, 4)->getProperty("displayName"), Value("KING"));
}

TEST_F(Protectees, TheDisplayLiftsOverTheCoverOnceAndComesBackOnce) {
    Protectee* p = make(1, 2, 2);
    listen({EntityEvt::LOWGRNDOCCUPIER_DESTROYING, EntityEvt::LOWGRNDOCCUPIER_CREATED,
            FleetingObjEvt::OVRCOVER_ENTITY_CREATED, FleetingObjEvt::OVRCOVER_ENTITY_DESTROYING});
    // It is displayed normally already, so the call must send nothing. Otherwise the layer would
    // be told twice of the same occupant.
    p->displayNormally();
    EXPECT_TRUE(heard.empty());
    p->displayOverCover(0.8);
    // A repeated call without an alpha neither announces the move again nor resets the 0.8 given
    // by the first call.
    p->displayOverCover();
    // The protectee isn't destroyed here: the event only takes it off the lower layer, and it must
    // come before the one that adds it to the cover, so that it is never listed on both.
    EXPECT_EQ(heardTypes(), (std::vector<std::string>{EntityEvt::LOWGRNDOCCUPIER_DESTROYING,
                                                      FleetingObjEvt::OVRCOVER_ENTITY_CREATED}));
    EXPECT_EQ(heard[1].args.at(1), Value(""));
    EXPECT_DOUBLE_EQ(p->display()->alpha(), 0.8);
    // Drops the events of the way up, so that the way back is compared alone.
    heard.clear();
    p->displayNormally();
    p->displayNormally();
    EXPECT_EQ(heardTypes(), (std::vector<std::string>{FleetingObjEvt::OVRCOVER_ENTITY_DESTROYING,
                                                      EntityEvt::LOWGRNDOCCUPIER_CREATED}));
    EXPECT_DOUBLE_EQ(p->display()->alpha(), 1);
}

TEST_F(Protectees, FreezeTintsAfterATenthOfASecondAndInvisibilityHalvesTheFigure) {
    drawsAll(0, 256);
    Protectee* p = make(1, 2, 2);
    p->effect_freeze(striker(StrikersData::E_MEDUSASPELL, p));
    // The waits of 90 and then 20 ms enclose the delay of 100 ms: no tint yet at 90, tinted at
    // 110.
    wait(90);
    EXPECT_EQ(p->get_anim()->permaColour(), 0xFFFFFF);
    wait(20);
    EXPECT_EQ(p->get_anim()->permaColour(), 0x80C4FF);
    p->clearStatusEffects();  // runs the protectee's own end of the freeze
    EXPECT_EQ(p->get_anim()->permaColour(), 0xFFFFFF);
    p->effect_invisible(striker(StrikersData::E_CURE_III, p));
    EXPECT_DOUBLE_EQ(p->get_anim()->figureAlpha(), 0.5);
    p->negateStatusEffect(StatusTypes::INVISIBLE);
    EXPECT_DOUBLE_EQ(p->get_anim()->figureAlpha(), 1);
    // Ending invisibility has to restore the evasion along with the look of the figure.
    EXPECT_EQ(p->get_evasion(), 0);
}

TEST_F(Protectees, TurnCountEffectsPassAProtecteeBy) {
    drawsAll(0, 64);
    Protectee* p = make(1, 2, 2);
    AStriker* slow = striker(StrikersData::VMP, p);
    // Gives the striker a turn effect to apply, so that the missing pop-up comes from the
    // protectee and not from an empty effect.
    slow->addedEffectSetValue = 3;
    p->affect_turnCount(slow);
    EXPECT_TRUE(takePopUps().empty());
}

TEST_F(Protectees, InATutorialAStrikeIsAnnouncedFirst) {
    LiveData::tutorial_mode = true;
    Protectee* p = make(1, 2, 2);
    listen({GameFlowEvt::TUT_PROT_STRUCK});
    AStriker* s = striker(StrikersData::E_DAGGER, p);
    drawsAll(0);
    EXPECT_TRUE(p->struck(s));
    EXPECT_EQ(heardTypes(), std::vector<std::string>{GameFlowEvt::TUT_PROT_STRUCK});
    // Read straight after the strike with no wait between, so the bar must be brought up to date
    // within struck().
    EXPECT_EQ(p->get_anim()->hpFraction(), p->hpFraction);
}

TEST_F(Protectees, DebugHitsAndPlagueComeHalfASecondAfterCreation) {
    Protectee* p = make(1, 2, 2, {{"debugHit", 3}, {"debugPlague", true}});
    // At 490 ms nothing has happened and the 12 hit points of kind 1 are whole. At 510 ms the hit
    // of 3 has left 9 and the plague is on.
    wait(490);
    EXPECT_EQ(p->get_hp(), 12);
    EXPECT_FALSE(p->get_isPlagued());
    wait(20);
    EXPECT_EQ(p->get_hp(), 9);
    EXPECT_TRUE(p->get_isPlagued());
    EXPECT_EQ(p->plaguePPTP, 36);  // the plague striker's
    EXPECT_EQ(p->statusEffectLength(StatusTypes::PLAGUED), 12);
}

TEST_F(Protectees, AClonesOwnColourNamesItADoppelganger) {
    core::Random::game().script({0.5});
    Protectee* p = make(4, 2, 2, {{"isClone", true}});
    EXPECT_EQ(p->definedKindCol, 8388607);  // floor(0.5 x 16777215)
    EXPECT_EQ(p->get_kindCol(), 8388607);
    // The colour for the name stays that of the kind, while the clone's own colour marks its tile.
    // On the board a clone can thus be told from a plain protectee of the same kind, which keeps
    // 0xE51515 for both.
    EXPECT_EQ(p->get_kindColForNameDisplay(), 0xE51515);
    EXPECT_EQ(p->get_displayName(), "BARON DOPPELGANGER");
    EXPECT_EQ(MstMndMapper::tileColour(2, 2), 8388607);
    Protectee* plain = make(4, 4, 4);
    EXPECT_EQ(plain->get_kindCol(), 0xE51515);
    EXPECT_EQ(plain->get_displayName(), "BARON");
}

TEST_F(Protectees, TheSavedRecordHoldsNoStatusKeysWithoutStatuses) {
    Protectee* p = make(2, 1, 4, {{"hp", 5}, {"hpOrig", 8}});
    core::RecordPtr r = p->cloneData();
    EXPECT_EQ(r->get("hp"), Value(5));
    EXPECT_EQ(r->get("hpOrig"), Value(8));
    EXPECT_EQ(r->get("tileX"), Value(1));
    EXPECT_EQ(r->get("tileY"), Value(4));
    EXPECT_EQ(r->get("kind"), Value(2));
    EXPECT_EQ(r->get("id"), Value(p->getId()));
    EXPECT_FALSE(r->has("statusEffected"));
    EXPECT_FALSE(r->has("definedKindCol"));
    // rfind with position 0 can only match at the start of the key, so 0 means that the key begins
    // with "st". One check thus rules out statusEffected and the st_ and sto_ keys.
    for (const auto& [key, value] : r->fields()) EXPECT_NE(key.rfind("st", 0), 0u) << key;
}

TEST_F(Protectees, AResumedProtecteeKeepsItsStatusesTurnsAndCloneColour) {
    drawsAll(0.5, 256);
    Protectee* p = make(0, 3, 2, {{"isClone", true}});
    p->effect_freeze(striker(StrikersData::E_MEDUSASPELL, p));   // 15 turns
    p->effect_poison(striker(StrikersData::ASN, p));             // 1 a turn, 44 %, 10 turns
    p->effect_blind(striker(StrikersData::GROUNDSTRIKE_PT2, p)); // not a protectee status: not kept
    // One turn passes before saving, so the record must hold the turns left, 14 and 9, and not the
    // 15 and 10 registered.
    globalTurn();
    core::RecordPtr saved = p->cloneData();
    EXPECT_EQ(saved->get("statusEffected"), Value(true));
    EXPECT_EQ(saved->get("st_FROZEN"), Value(14));
    EXPECT_EQ(saved->get("st_POISONED"), Value(9));
    EXPECT_FALSE(saved->has("st_BLINDED"));
    // The turns stand under st_, the rest of the effect in a record under sto_. The amount of 1
    // and the 44 checked after the resume are in neither of the plain turn counts.
    ASSERT_TRUE(saved->get("sto_POISONED").asRecord());
    // Copied before Destroy, after which p may no longer be read for its old values.
    const int colour = p->definedKindCol;
    // Also frees tile (3, 2), without which the resumed protectee couldn't return to its saved
    // tile.
    p->Destroy();
    Protectee* back = PLProtectee::Create(saved);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isFrozen);
    EXPECT_EQ(back->get_anim()->permaColour(), 0x80C4FF);  // tinted during its creation
    EXPECT_EQ(back->statusEffectLength(StatusTypes::FROZEN), 14);
    EXPECT_TRUE(back->isPoisoned);
    EXPECT_EQ(back->poisonAmount, 1);
    EXPECT_EQ(back->poisonPPTP, 44);
    EXPECT_EQ(back->definedKindCol, colour);
    EXPECT_EQ(back->get_currTileX(), 3);
    back->doMovementActivity(1);
    EXPECT_EQ(back->movementStatus, 3);  // still frozen
    // Uses up exactly the 14 turns left. The thaw must also remove the tint, so the resumed effect
    // needs a working end callback and not just its count.
    for (int t = 0; t < 14; ++t) globalTurn();
    EXPECT_FALSE(back->isFrozen);
    EXPECT_EQ(back->get_anim()->permaColour(), 0xFFFFFF);
}

TEST_F(Protectees, ALevelSpawnsRealProtecteesOfItsKinds) {
    LiveData::current_level = 5;
    // Puts kinds 0 and 3 into level 5. The current level is set beforehand because the spawning
    // reads it.
    LevelsData::levelsDataShim().add(5, "protectees", Value::list({0, 3}));
    LevelsData::spawnProtecteesForCurrLv();
    std::vector<int> kinds;
    for (Protectee* p : PLProtectee::inUse()) kinds.push_back(p->kind);
    // Sorted because the order in which the pool lists its protectees isn't part of the check.
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<int>{0, 3}));
    EXPECT_EQ(Q::collectionLength("p"), 2);
    EXPECT_TRUE(LevelsData::currLvHasMultipleProts());
}

}  // namespace
}  // namespace entitytest
