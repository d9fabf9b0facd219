/*
 * Holds the ShellTest members that need the event and intro menu classes: the event types that
 * listen() subscribes to, a boot that goes on into a level, and a reader that pulls the load
 * fractions out of the recorded events.
 */
#include "ShellFixture.h"

#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/intromenu/UIMenuIntro.h"

namespace shelltest {

const std::vector<const char*>& ShellTest::watched() {
    using gridvale::events::GameFlowEvt;
    using gridvale::events::UICmdEvt;
    static const std::vector<const char*> types = {
        GameFlowEvt::LEVEL_CLEARPREVIOUS,  GameFlowEvt::LEVEL_ABOUTTOBEGIN,  GameFlowEvt::LEVEL_BEGIN,
        UICmdEvt::GAMEDISPLAY_MEMBERS_HIDE, UICmdEvt::GAMEDISPLAY_MEMBERS_SHOW, UICmdEvt::SET_LVLOAD_FRACT,
        UICmdEvt::REQ_LVINTRODISPLAY_BEGIN, UICmdEvt::INPUT_TOUCH_BEGUN,      UICmdEvt::INPUT_TOUCH_MOVED,
        UICmdEvt::INPUT_TOUCH_ENDED,        UICmdEvt::REQ_ANDR_BACK,          UICmdEvt::REQ_ANDR_MENU,
    };
    return types;
}

GridVale& ShellTest::bootIntoLevel(int level) {
    using gridvale::uui::intromenu::UIMenuIntro;
    GridVale& g = boot();
    wait(1);
    g.loadLv(level, core::Callback::method(g.intro.get(), &UIMenuIntro::fullRemoval),
             core::Callback::method(g.intro.get(), &UIMenuIntro::finalRemoval));
    waitLoaded();
    // waitLoaded returns as soon as lvLoad is gone; the board still needs this virtual time to
    // slide in.
    wait(2500);
    return g;
}

std::vector<double> ShellTest::fractions() const {
    std::vector<double> out;
    for (const Heard& h : heard)
        if (h.type == gridvale::events::UICmdEvt::SET_LVLOAD_FRACT) out.push_back((*h.data.asList())[0].asFloat());
    return out;
}

}  // namespace shelltest
