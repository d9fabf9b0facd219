#pragma once
// Shared set-up of the combatant tests: the speck fixture (hub on the
// virtual clock, board map, sounds), a record of the pop-ups, visual
// effects and hit-point announcements, strikers of any kind aimed at a
// target, and `Fighter`, a plain combatant from its own pool that stands in
// for an enemy where the rules live in the combatant base. Every combatant,
// striker and pop-up still out goes back at the end.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Random.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/StatusTypes.h"
#include "gridvale/data/StrikerTypes.h"
#include "gridvale/data/StrikersData.h"
#include "gridvale/display/core/AnimatedEntityDisplay.h"
#include "gridvale/display/core/ProtecteeDisplay.h"
#include "gridvale/display/indicative/StatusAnim.h"
#include "gridvale/display/actives/VisualEffect.h"
#include "gridvale/entities/AStriker.h"
#include "gridvale/entities/ActiveEntity.h"
#include "gridvale/entities/Protectee.h"
#include "gridvale/entities/UnitFixture.h"
#include "gridvale/events/EntityEvt.h"
#include "gridvale/events/FleetingObjEvt.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/mstrmnds/MstMndUnitPlacer.h"
#include "gridvale/objpools/PLEnemy.h"
#include "gridvale/objpools/display/PLStatusAnim.h"
#include "gridvale/objpools/entities/PLProtectee.h"
#include "gridvale/util/GameStateUtil.h"

namespace entitytest {

using gridvale::data::StatusTypes;
using gridvale::data::StrikersData;
using gridvale::data::StrikerTypes;
using gridvale::entities::ActiveEntity;
using gridvale::entities::AStriker;
using gridvale::entities::Protectee;
using gridvale::events::EntityEvt;
using gridvale::events::FleetingObjEvt;
using gridvale::events::GameFlowEvt;
using gridvale::objpools::entities::PLProtectee;

struct Fighter;
struct PLFighter : gridvale::objpools::ObjPool<PLFighter, Fighter> {
    static constexpr int MAX_VALUE = 2;
    static constexpr int GROWTH_VALUE = 1;
};

// A combatant above the board, as an enemy stands: created with "hp",
// "tileX" and "placed"; its turn-count effect draws the change from the
// striker's range first, as an enemy's does. It names itself, so its
// creation takes nothing from a scripted random source.
struct Fighter : ActiveEntity {
    bool caster = false;
    int entrances = 0;
    bool get_actionTargetable() const override { return true; }
    bool get_isCaster() const override { return caster; }
    void forceCasterEntrance() override {
        ++entrances;
        placed = true;
    }
    void affect_turnCount(AStriker* s, int amount = 1, bool show = true) override {
        if (s) s->addedEffectSetValue = rangeOf(s);
        ActiveEntity::affect_turnCount(s, amount, show);
    }
    gridvale::display::core::AnimatedEntityDisplay* anim() const { return get_animDisplay(); }

protected:
    bool onCreate(const core::RecordPtr& args) override {
        static int made = 0;
        if (getId().empty()) setId("fighter" + std::to_string(++made));
        kind = Oper::getVar(args, "kind", 1).asInt();
        set_hpOrig(Oper::getVar(args, "hp", 10).asInt());
        set_hp(Oper::getVar(args, "hp", 10).asInt());
        caster = Oper::getVar(args, "caster", false).asBool();
        const bool ok = ActiveEntity::onCreate(args);
        placed = Oper::getVar(args, "placed", true).asBool();
        return ok;
    }
    void setupDisplay() override {
        setDisplay(std::make_shared<gridvale::display::core::AnimatedEntityDisplay>(
            std::vector<std::string>{"e/enemies/GOBLIN/idle/"}));
    }
    void returnToPool() override { PLFighter::dispose(this); }
};

// The enemy pool as the chicken reaches it: keeps the records, makes nothing.
struct EnemyRecords : gridvale::objpools::PLEnemy {
    std::vector<core::RecordPtr>* made;
    explicit EnemyRecords(std::vector<core::RecordPtr>* made) : made(made) {}
    core::Object* create(const core::RecordPtr& params) override {
        made->push_back(params);
        return nullptr;
    }
};

class CombatTest : public UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        LiveData::all_protectees_alive = true;
        record(FleetingObjEvt::OVRALLGAME_ENTITY_CREATED, [this](const core::List& a) {
            if (auto* p = a.empty() ? nullptr : a[0].as<gridvale::display::indicative::StatusAnim>())
                popUps.push_back(StatusTypes::abbr(p->statusType()) + (p->fx1() ? "+" : ""));
        });
        record(FleetingObjEvt::OVRGAMEOBJ_CREATED, [this](const core::List& a) {
            if (auto* e = a.empty() ? nullptr : a[0].as<gridvale::display::actives::VisualEffect>())
                effects.push_back(e->prefix());
        });
        record(EntityEvt::HP_CHANGED, [this](const core::List& a) {
            hpChanges.push_back(a.at(0).toString() + (a.at(1).asBool() ? " dmg" : " heal"));
        });
    }
    void TearDown() override {
        gridvale::objpools::PLEnemy::uninstall();
        for (Fighter* f : PLFighter::inUse()) f->Destroy();
        for (Protectee* p : PLProtectee::inUse()) p->Destroy();
        for (auto* s : gridvale::objpools::display::PLStatusAnim::inUse()) s->Destroy();
        strikers.clear();
        gridvale::mstrmnds::MstMndUnitPlacer::currPlacing.reset();
        gridvale::util::GameStateUtil::clearCapturedState();
        core::Random::game().script({});
        LiveData::tutorial_settings_reset();
        LiveData::tutorial_mode = false;
        LiveData::endless_mode = false;
        LiveData::assault_mode = false;
        UnitTest::TearDown();
    }

    void record(const char* type, std::function<void(const core::List&)> fn) {
        Oper::evtAlways(nullptr, type, core::Callback::raw(2, [fn](const core::List& a) {
                            const core::ListPtr& args = a.at(1).asList();
                            fn(args ? *args : core::List{});
                            return Value();
                        }));
    }

    static Fighter* fighter(std::initializer_list<core::Record::Field> extra = {}) {
        auto args = core::makeRecord({{"tileX", 1}});
        for (const auto& [k, v] : extra) args->set(k, v);
        return PLFighter::Create(args);
    }

    static Protectee* protectee(int kind, int x, int y, std::initializer_list<core::Record::Field> extra = {}) {
        auto args = core::makeRecord({{"kind", kind}, {"tileX", x}, {"tileY", y}});
        for (const auto& [k, v] : extra) args->set(k, v);
        return PLProtectee::Create(args);
    }
    // Specks on every tile but the listed ones.
    static void fillBoardBut(std::initializer_list<std::pair<int, int>> free) {
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                if (std::find(free.begin(), free.end(), std::pair{x, y}) == free.end())
                    UnitTest::make(UnitsData::WZD, x, y);
    }

    // A striker of the kind aimed at the target, as created (critical roll
    // included); `plain` takes the critical hit back. It is named up front,
    // so only its critical roll draws from a scripted random source.
    AStriker* striker(int kind, gridvale::ntrfaces::ITargetable* target, bool plain = true) {
        strikers.push_back(std::make_unique<AStriker>());
        AStriker* s = strikers.back().get();
        s->setId("striker" + std::to_string(strikers.size()));
        s->Create(core::makeRecord({{"kind", kind}, {"target", Value(dynamic_cast<core::Object*>(target))}}));
        if (plain) {
            s->isCrit = false;
            s->type = StrikersData::grab(kind, "type", 0).asInt();
        }
        return s;
    }

    // Every later draw of the random source gives `v` (0: every roll hits,
    // every chance lands, every range gives its least).
    static void drawsAll(double v, int n = 64) { core::Random::game().script(std::vector<double>(n, v)); }

    static void globalTurn() { Oper::dis(GameFlowEvt::GLOBAL_TURN_PROC); }
    // Advances the virtual clock in frames of 10 ms.
    void wait(int ms) {
        for (int t = 0; t < ms; t += 10) frame(10);
    }
    std::vector<std::string> takePopUps() { return std::exchange(popUps, {}); }

    // The records of the enemies made from here on.
    void recordEnemies() { gridvale::objpools::PLEnemy::install(std::make_shared<EnemyRecords>(&enemiesMade)); }

    std::vector<std::unique_ptr<AStriker>> strikers;
    std::vector<core::RecordPtr> enemiesMade;
    std::vector<std::string> popUps;
    std::vector<std::string> effects;
    std::vector<std::string> hpChanges;
};

}  // namespace entitytest
