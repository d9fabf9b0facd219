/*
 * Gives tests of saved and restored level state a board to fill, enemies to damage and logs of the
 * undo events and trace lines. SetUp puts a factory behind PLEnemy, so enemies created through it
 * become pooled StateFoe objects, and then starts with capturing allowed and no captured state. A
 * test puts a speck in hand with inHand and hands it over with placeByPlayer; the two share
 * Placer::currPlacing, so they run in that order. Afterwards board and placing read the unit pool
 * back, split by isPlacing. TearDown resets static state that would otherwise outlive the test.
 */
#pragma once
// Shared set-up of the level-state tests: the combat fixture plus enemies
// that stand in the enemy collection "n" and come from the enemy pool the
// level code reaches (`StateFoe`, made from a record with "kind", "hp",
// "hpOrig" and "tileX"), the speck in hand, and a record of the undo
// events.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gridvale/data/LevelsData.h"
#include "gridvale/display/indicative/GlbTrnNumAnim.h"
#include "gridvale/entities/CombatFixture.h"
#include "gridvale/mstrmnds/MstMndUnitPlacer.h"
#include "gridvale/objpools/PLEnemy.h"
#include "gridvale/util/GameStateUtil.h"

namespace entitytest {

// Declared ahead because the pool and the foe name each other: the pool is a template over the
// foe, and the foe returns itself to the pool.
struct StateFoe;
struct PLStateFoe : gridvale::objpools::ObjPool<PLStateFoe, StateFoe> {
    static constexpr int MAX_VALUE = 2;
    static constexpr int GROWTH_VALUE = 2;
};

struct StateFoe : ActiveEntity {
    std::vector<std::string> getCollectionTypes() const override { return {"n"}; }
    bool get_actionTargetable() const override { return true; }

protected:
    bool onCreate(const core::RecordPtr& args) override {
        // Kind and hit points are filled in before the base class's onCreate runs, so that step
        // already finds them. A record without these fields gives kind 1 with 10 of 10 hit points.
        kind = Oper::getVar(args, "kind", 1).asInt();
        set_hpOrig(Oper::getVar(args, "hpOrig", 10).asInt());
        set_hp(Oper::getVar(args, "hp", 10).asInt());
        const bool ok = ActiveEntity::onCreate(args);
        placed = true;
        return ok;
    }
    void setupDisplay() override { setDisplay(std::make_shared<gridvale::display::core::AnimatedEntityDisplay>(std::vector<std::string>{})); }
    // Goes back to the pool it came from, the same one TearDown searches for foes still in use.
    void returnToPool() override { PLStateFoe::dispose(this); }
};

struct FoePool : gridvale::objpools::PLEnemy {
    core::Object* create(const core::RecordPtr& params) override { return PLStateFoe::Create(params); }
};

class LevelStateTest : public CombatTest {
protected:
    using GameStateUtil = gridvale::util::GameStateUtil;
    using Placer = gridvale::mstrmnds::MstMndUnitPlacer;

    void SetUp() override {
        CombatTest::SetUp();
        gridvale::objpools::PLEnemy::install(std::make_shared<FoePool>());
        record(gridvale::events::UICmdEvt::ALLOW_UNDO, [this](const core::List&) { undoEvents.push_back("allow"); });
        record(gridvale::events::UICmdEvt::DISALLOW_UNDO,
               [this](const core::List&) { undoEvents.push_back("disallow"); });
        LiveData::can_capture_states = true;
        LiveData::set_turnatoms(0);
        GameStateUtil::clearCapturedState();
        // Oper::noTrace is static, so the value found here is kept for TearDown to restore.
        savedNoTrace_ = Oper::noTrace;
        Oper::noTrace = false;
        Oper::registerOutput([this](const std::string& line) { traces.push_back(line); });
    }
    void TearDown() override {
        // The registered output captures this fixture, so it has to go before the fixture is
        // destroyed; a later trace line would otherwise call into a dead object.
        Oper::registerOutput(nullptr);
        Oper::noTrace = savedNoTrace_;
        for (StateFoe* f : PLStateFoe::inUse()) f->Destroy();
        if (LiveData::activeGlbTrnNumAnims) LiveData::activeGlbTrnNumAnims->clear();
        Placer::currPlacing.reset();
        Placer::lastPlacedId.clear();
        GameStateUtil::clearCapturedState();
        LiveData::can_capture_states = true;
        LiveData::forceNextUnitToBe = 0;
        LiveData::puzzle_mode = false;
        LiveData::set_turnatoms(0);
        LiveData::setHighscore(0);
        gridvale::data::LevelsData::rebuild();
        // The base class goes last, in reverse of SetUp, so its own clean-up runs after everything
        // added here is undone.
        CombatTest::TearDown();
    }

    // The next speck, in hand on the tile.
    static Unit* inHand(int kind, int x, int y) {
        Unit* u = make(kind, x, y, {{"autoInit", false}});
        Placer::currPlacing = u;
        return u;
    }
    // The player's placement of the speck in hand, as the placer makes it.
    static void placeByPlayer() {
        Unit* u = Placer::currPlacing.get();
        // Needs a speck in hand. A failed ASSERT leaves only this helper, not the calling test,
        // which then carries on without a placement.
        ASSERT_TRUE(u);
        // The id and tile are noted and the hand is emptied before place() runs, so code called
        // from there finds the speck as the last one placed and no longer as the one in hand.
        Placer::lastPlacedId = u->getId();
        Placer::lastPlacedX = u->get_currTileX();
        Placer::lastPlacedY = u->get_currTileY();
        Placer::currPlacing.reset();
        u->place(false, true);
    }
    static StateFoe* foe(int kind, int column, int hp, int hpOrig) {
        return PLStateFoe::Create(core::makeRecord({{"kind", kind}, {"tileX", column}, {"hp", hp}, {"hpOrig", hpOrig}}));
    }
    // Kinds and tiles of the specks on the board, row by row.
    static std::vector<std::string> board() {
        std::vector<std::string> out;
        // Walking the tiles, not the pool, makes the list independent of pool order, so two boards
        // can be compared directly. A speck of kind 3 in column 2 of the top row reads "3@2,0";
        // two specks on one tile would both appear.
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                for (Unit* u : PLUnit::inUse())
                    if (!u->isPlacing && u->occupyingX == x && u->occupyingY == y)
                        out.push_back(std::to_string(u->kind) + "@" + std::to_string(x) + "," + std::to_string(y));
        return out;
    }
    static std::vector<Unit*> placing() {
        std::vector<Unit*> out;
        for (Unit* u : PLUnit::inUse())
            if (u->isPlacing) out.push_back(u);
        return out;
    }

    std::vector<std::string> undoEvents;
    std::vector<std::string> traces;

private:
    bool savedNoTrace_ = true;
};

}  // namespace entitytest
