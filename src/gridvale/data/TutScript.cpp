/*
 * Holds a tutorial's starting lists, opening action and step builder, and runs the builder when
 * the steps are first asked for.
 */
#include "gridvale/data/TutScript.h"

#include <utility>

namespace gridvale::data {

TutScript::TutScript(std::string name, Builder build, core::ListPtr units, core::ListPtr enemies,
                     core::ListPtr protectees, std::function<void()> preExecution)
    : units(std::move(units)),
      enemies(std::move(enemies)),
      protectees(std::move(protectees)),
      name_(std::move(name)),
      build_(std::move(build)),
      preExecution_(std::move(preExecution)) {}

// With no builder the map is empty, not null.
const std::shared_ptr<const TutScript::StepMap>& TutScript::get_shim() {
    if (!shim_) shim_ = std::make_shared<const StepMap>(build_ ? build_() : StepMap{});
    return shim_;
}

// Calling an empty std::function would throw, hence the test.
void TutScript::preExecution() const {
    if (preExecution_) preExecution_();
}

}  // namespace gridvale::data
