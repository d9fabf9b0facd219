/*
 * Scripts a text-only explanation of seven pages and a closing row, whose action
 * finishAssaultTutorial() ends it and stores that it was explained.
 */
#include "gridvale/data/TutLv5Data.h"

#include "gridvale/data/StoredData.h"
#include "gridvale/data/TutExplanation.h"
#include "gridvale/data/TutScriptRow.h"

namespace gridvale::data {

using R = TutScriptRow;

const std::shared_ptr<TutScript>& TutLv5Data::script() {
    static const auto s = std::make_shared<TutScript>("TutLv5Data", &TutLv5Data::build);
    return s;
}

// The callback sets the assault flag, not the endless one, so the two explanations are remembered
// separately.
void TutLv5Data::finishAssaultTutorial() {
    TutExplanation::finish([] { StoredData::setAssaultModeExplained(true); });
}

TutScript::StepMap TutLv5Data::build() {
    using E = TutExplanation;
    // The closing row must stay last, after lastPage.
    return R::map({
        E::page(0, {{0, 130}}, 230),
        E::page(250, {{1, 130}, {2, 230}}, 330),
        E::page(250, {{3, 130}, {10, 230}}, 330),
        E::page(250, {{4, 130}, {5, 230}}, 330),
        E::page(250, {{6, 130}, {11, 230, true}}, 330),
        E::page(250, {{12, 130}, {13, 230, true}}, 330),
        E::lastPage(250, {{7, 130}, {8, 230}}, 330),
        E::closing(R::action(&finishAssaultTutorial)),
    });
}

}  // namespace gridvale::data
