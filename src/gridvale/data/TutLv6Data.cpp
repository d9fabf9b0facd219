/*
 * Scripts an explanation in pages of text, some with animations or holes over controls; one page
 * also sends an event to bring up the pallet, and the closing row ends the tutorial.
 */
#include "gridvale/data/TutLv6Data.h"

#include "Oper.h"
#include "gridvale/data/TutExplanation.h"
#include "gridvale/data/TutScriptRow.h"
#include "gridvale/events/GameFlowEvt.h"

namespace gridvale::data {

using R = TutScriptRow;
using H = TutHole;

const std::shared_ptr<TutScript>& TutLv6Data::script() {
    static const auto s = std::make_shared<TutScript>("TutLv6Data", &TutLv6Data::build);
    return s;
}

// Page 4 runs this, ahead of the "targs" holes on pages 8 and 9.
void TutLv6Data::forcePalletShow() { Oper::dis(events::GameFlowEvt::EXPTUT_FORCEPALLETSHOW); }

// The null callback means there is nothing to store, unlike the endless and assault explanations.
void TutLv6Data::finishShadowTutorial() { TutExplanation::finish(nullptr); }

TutScript::StepMap TutLv6Data::build() {
    using E = TutExplanation;
    // Pages with an animation have one text at 130 and the animation at 230, where a second text
    // would be, hence btn 330. Text 17 is shared by pages 13 to 15, so editing it changes all
    // three.
    return R::map({
        E::page(0, {{23, 130}, {0, 230}}, 330),
        E::page(250, {{1, 130}}, 230),
        E::page(250, {{2, 130}, {3, 230}}, 330),
        E::page(250, {{4, 130}}, 230).holes({H::of("activate")}).execute(R::action(&forcePalletShow)),
        E::page(250, {{5, 130}, {6, 230}}, 330),
        E::page(250, {{7, 130}}, 330).anim("pt6/anim_1", 230, 300),
        E::page(250, {{8, 130}}, 330).anim("pt6/anim_2", 230, 300),
        E::page(250, {{9, 130}}, 230).holes({H::of("targs")}),
        E::page(250, {{10, 130}, {11, 230}}, 330).holes({H::of("targs")}),
        E::page(250, {{12, 130}, {13, 230, true}}, 330),
        E::page(250, {{20, 130}}, 330).anim("pt6/anim_3", 230, 300),
        E::page(250, {{14, 130}, {15, 230, true}}, 330),
        E::page(250, {{16, 130}, {17, 230, true}}, 330),
        E::page(250, {{21, 130}, {17, 230, true}}, 330),
        E::page(250, {{22, 130}, {17, 230, true}}, 330),
        E::lastPage(250, {{18, 130}, {19, 230}}, 330),
        E::closing(R::action(&finishShadowTutorial)),
    });
}

}  // namespace gridvale::data
