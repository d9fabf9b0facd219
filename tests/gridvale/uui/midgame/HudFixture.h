#pragma once
// The widget fixture with what the HUD tests add: the level flags the HUD
// reads, saved and put back; the hub events a test watches, recorded with
// the time they were sent; and the confirmation pop-up and the sound
// options panel dismissed and forgotten after each test.

#include <string>
#include <utility>
#include <vector>

#include "../WidgetFixture.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/controls/UISoundOpts.h"
#include "gridvale/uui/midgame/UIDismisserPop.h"
#include "platform/events/Event.h"
#include "platform/scene/DisplayObject.h"

namespace hudtest {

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

private:
    std::vector<bool> flags_;
    std::shared_ptr<core::Object> watcher_;
};

}  // namespace hudtest
