/*
 * Scripts an explanation made of text pages alone: script() gives TutScript only a name and a
 * builder, and the closing row runs finishEndlessTutorial().
 */
#include "gridvale/data/TutLv4Data.h"

#include "gridvale/data/StoredData.h"
#include "gridvale/data/TutExplanation.h"
#include "gridvale/data/TutScriptRow.h"

namespace gridvale::data {

using R = TutScriptRow;

const std::shared_ptr<TutScript>& TutLv4Data::script() {
    static const auto s = std::make_shared<TutScript>("TutLv4Data", &TutLv4Data::build);
    return s;
}

// Only the flag to store differs here, so it is passed to the shared finish() as a callback.
void TutLv4Data::finishEndlessTutorial() {
    TutExplanation::finish([] { StoredData::setEndlessModeExplained(true); });
}

TutScript::StepMap TutLv4Data::build() {
    using E = TutExplanation;
    // Text numbers need not follow page order: 11 and 12 come before 5.
    return R::map({
        E::page(0, {{0, 130}}, 230),
        E::page(250, {{1, 130}, {2, 230}}, 330),
        E::page(250, {{3, 130}, {4, 230}}, 330),
        E::page(250, {{11, 130}, {12, 230}}, 330),
        E::page(250, {{5, 130}, {6, 230, true}}, 330),
        E::page(250, {{9, 130}, {10, 230, true}}, 330),
        E::lastPage(250, {{7, 130}, {8, 230}}, 330),
        E::closing(R::action(&finishEndlessTutorial)),
    });
}

}  // namespace gridvale::data
