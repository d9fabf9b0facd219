#pragma once
// The board displays' tests: the widget kit's started game (framework on
// the virtual clock, hub, atlases "all" and "intro" over white pages, fonts,
// recorded sounds and log lines), the layer "ovrallgame" on its pair of
// events as the game root builds it, and hand-made entities: a speck of any
// type, an enemy whose boss, caster and chicken flags and turn count a test
// sets, and a protectee.

#include <memory>
#include <string>

#include "gridvale/data/LiveData.h"
#include "gridvale/data/UnitTypes.h"
#include "gridvale/entities/Enemy.h"
#include "gridvale/entities/Protectee.h"
#include "gridvale/entities/Unit.h"
#include "gridvale/events/FleetingObjEvt.h"
#include "gridvale/uui/WidgetFixture.h"
#include "kv/ol/vor/kelvar/display/KvDisplayBaseNaive.h"

namespace displaytest {

using core::Value;

// An enemy with the flags and the turn count a test gives it.
struct TestEnemy : gridvale::entities::Enemy {
    bool boss = false, caster = false, chicken = false;
    Value turns = Value(7);
    std::optional<Value> getProperty(std::string_view name) const override {
        if (name == "isBoss") return Value(boss);
        if (name == "isCaster") return Value(caster);
        if (name == "isChicken") return Value(chicken);
        if (name == "turnCount") return turns;
        return Enemy::getProperty(name);
    }
};

class DisplayTest : public widgettest::WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        gridvale::data::LiveData::total_game_interaction_disabled = false;
        gridvale::data::LiveData::placing_antiunit = false;
        ovrallgame = std::make_shared<kv::ol::vor::kelvar::display::KvDisplayBaseNaive>(
            "ovrallgame", gridvale::events::FleetingObjEvt::OVRALLGAME_ENTITY_CREATED,
            gridvale::events::FleetingObjEvt::OVRALLGAME_ENTITY_DESTROYING);
        starling->stage().addChild(ovrallgame);
    }
    void TearDown() override {
        ovrallgame->Destroy();
        ovrallgame.reset();
        gridvale::data::LiveData::total_game_interaction_disabled = false;
        gridvale::data::LiveData::placing_antiunit = false;
        WidgetFixture::TearDown();
    }

    // A piece of the kind (its abbreviation and type from the table unless given).
    static std::shared_ptr<gridvale::entities::Unit> unit(int kind, int type, const std::string& abbr) {
        auto u = std::make_shared<gridvale::entities::Unit>();
        u->kind = kind;
        u->type = type;
        u->abbr = abbr;
        u->isActionUnit = type == gridvale::data::UnitTypes::ACTION;
        return u;
    }
    static std::shared_ptr<TestEnemy> enemy(const std::string& abbr, int hp = 10) {
        auto e = std::make_shared<TestEnemy>();
        e->abbr = abbr;
        e->set_hpOrig(hp);
        e->set_hp(hp);
        return e;
    }
    static std::shared_ptr<gridvale::entities::Protectee> protectee(const std::string& abbr, int hp = 10) {
        auto p = std::make_shared<gridvale::entities::Protectee>();
        p->abbr = abbr;
        p->set_hpOrig(hp);
        p->set_hp(hp);
        return p;
    }
    // The frame name (under "ui/") a texture was cut as, "" for none.
    static std::string frameOf(const std::shared_ptr<platform::Texture>& t) {
        if (!t) return "";
        auto atlas = kv::ol::vor::kelvar::asset::KvAssetsCache::getAtlasTexture("all");
        for (const std::string& name : atlas->getNames("ui/"))
            if (atlas->getTexture(name) == t) return name.substr(3);
        return "?";
    }

    std::shared_ptr<kv::ol::vor::kelvar::display::KvDisplayBaseNaive> ovrallgame;
};

}  // namespace displaytest
