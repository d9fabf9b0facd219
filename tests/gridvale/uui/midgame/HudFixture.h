#pragma once
// The widget fixture with what the HUD tests add: the level flags the HUD
// reads, saved and put back; the hub events a test watches, recorded with
// the time they were sent; on request, the topmost layer that adopts the
// trees announced to it and bare specks of a kind; and the confirmation
// pop-up and the sound options panel dismissed and forgotten after each test.

#include <string>
#include <utility>
#include <vector>

#include "../WidgetFixture.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/UnitTypes.h"
#include "gridvale/data/UnitsData.h"
#include "gridvale/entities/Unit.h"
#include "gridvale/events/FleetingObjEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/controls/UISoundOpts.h"
#include "gridvale/uui/midgame/UIDismisserPop.h"
#include "platform/events/Event.h"
#include "platform/scene/DisplayObject.h"
#include "platform/scene/Sprite.h"

namespace hudtest {

// The level state the turn-meter pallet reads, kept and put back by its
// tests: `keep` starts active play outside endless and assault mode.
class PalletState {
public:
    void keep() {
        using gridvale::data::LiveData;
        active_ = LiveData::in_active_play;
        endless_ = LiveData::endless_mode;
        assault_ = LiveData::assault_mode;
        atoms_ = LiveData::get_turnatoms();
        acts_ = LiveData::get_currLineActsNum();
        LiveData::in_active_play = true;
        LiveData::endless_mode = LiveData::assault_mode = false;
    }
    // Sends the hub events of the setters: call it before the hub goes.
    void restore() const {
        using gridvale::data::LiveData;
        LiveData::in_active_play = active_;
        LiveData::endless_mode = endless_;
        LiveData::assault_mode = assault_;
        LiveData::set_turnatoms(atoms_);
        LiveData::set_currLineActsNum(acts_);
    }

private:
    bool active_ = false, endless_ = false, assault_ = false;
    int atoms_ = 0, acts_ = 0;
};

class HudFixture : public widgettest::WidgetFixture {
protected:
    struct Sent {
        std::string type;
        double at;
        core::ListPtr args;
    };

    void SetUp() override {
        WidgetFixture::SetUp();
        using gridvale::data::LiveData;
        flags_ = {LiveData::puzzle_mode, LiveData::unit_actioning, LiveData::level_over,
                  LiveData::all_protectees_alive, LiveData::tutorial_menubtnsinteraction_disabled,
                  LiveData::dismisserpop_shown, LiveData::total_game_interaction_disabled};
        LiveData::puzzle_mode = false;
        LiveData::unit_actioning = false;
        LiveData::level_over = false;
        LiveData::all_protectees_alive = true;
        LiveData::tutorial_menubtnsinteraction_disabled = false;
        watcher_ = std::make_shared<core::Object>();
    }

    void TearDown() override {
        using gridvale::data::LiveData;
        gridvale::uui::midgame::UIDismisserPop::get_i().onCancel();
        // A sound panel left on a layer empties itself when taken off it.
        if (auto* sound = gridvale::uui::controls::UISoundOpts::get_inst())
            if (sound->parent()) sound->parent()->removeChild(sound);
        Oper::evtRmvAllFromClass(watcher_.get());
        watcher_.reset();
        LiveData::puzzle_mode = flags_[0];
        LiveData::unit_actioning = flags_[1];
        LiveData::level_over = flags_[2];
        LiveData::all_protectees_alive = flags_[3];
        LiveData::tutorial_menubtnsinteraction_disabled = flags_[4];
        LiveData::dismisserpop_shown = flags_[5];
        LiveData::total_game_interaction_disabled = flags_[6];
        WidgetFixture::TearDown();
    }

    // Records every later dispatch of these event types.
    void watch(const std::vector<std::string>& types) {
        for (const auto& type : types)
            Oper::evtAlways(watcher_.get(), type, core::Callback::bound(watcher_.get(), [this, type](platform::Event* e) {
                                sent.push_back({type, platform::Clock::nowMs(),
                                                e && e->data().isList() ? e->data().asList() : nullptr});
                            }));
    }
    int count(const std::string& type) const {
        int n = 0;
        for (const auto& s : sent) n += s.type == type;
        return n;
    }
    std::vector<std::string> types() const {
        std::vector<std::string> out;
        for (const auto& s : sent) out.push_back(s.type);
        return out;
    }

    // The topmost layer ("ovrevry"): adopts and releases the trees announced
    // to it, as the game root's does.
    void adoptTopmostLayer() {
        using gridvale::events::FleetingObjEvt;
        topLayer = std::make_shared<platform::Sprite>();
        starling->stage().addChild(topLayer);
        Oper::evtAlways(watcher_.get(), FleetingObjEvt::OVREVERYTHING_ENTITY_CREATED,
                        core::Callback::bound(watcher_.get(), [this](platform::Event* e) {
                            topLayer->addChild(e->data().asList()->front().as<platform::DisplayObject>()->sharedSelf());
                        }));
        Oper::evtAlways(watcher_.get(), FleetingObjEvt::OVREVERYTHING_ENTITY_DESTROYING,
                        core::Callback::bound(watcher_.get(), [this](platform::Event* e) {
                            topLayer->removeChild(e->data().asList()->front().as<platform::DisplayObject>());
                        }));
    }
    // A bare speck of a kind, as the content tables describe it (kept for the test).
    std::shared_ptr<gridvale::entities::Unit> speckOf(int kind) {
        using gridvale::data::UnitsData;
        auto u = std::make_shared<gridvale::entities::Unit>();
        u->kind = kind;
        u->type = UnitsData::unitsDataShim().grabInt(kind, "type", 0);
        u->abbr = UnitsData::unitsDataShim().grabText(kind, "abbr", "");
        u->lineage = UnitsData::unitsDataShim().grabInt(kind, "lineage", 0);
        u->buffType = UnitsData::unitsDataShim().grabInt(kind, "buffType", 0);
        u->isActionUnit = u->type == gridvale::data::UnitTypes::ACTION;
        specksMade_.push_back(u);
        return u;
    }

    // The star column a targets panel's marker stands under (2 full, 1
    // half, 0 none), -1 elsewhere.
    static int markerColumn(const platform::DisplayObject& marker) {
        return marker.x() == 208 ? 2 : marker.x() == 108 ? 1 : marker.x() == 8 ? 0 : -1;
    }
    // Closes an open targets panel once its fade-in has ended.
    void closeTargets() {
        wait(310);
        Oper::dis(gridvale::events::UICmdEvt::REQ_ANDR_BACK);
        wait(200);
    }

    std::vector<Sent> sent;
    std::shared_ptr<platform::Sprite> topLayer;

private:
    std::vector<bool> flags_;
    std::shared_ptr<core::Object> watcher_;
    std::vector<std::shared_ptr<gridvale::entities::Unit>> specksMade_;
};

}  // namespace hudtest
