#pragma once
// One tutorial script as the conductor reads it: the starting board (the
// creation records of the specks, enemies and protectees it spawns), a
// one-time preparation run after the spawn, and the step map (step number →
// step record, keys 0, 1, 2 … without gaps; the first key missing ends the
// script). The step map is built once per process by the script's builder,
// on the first `get_shim`, and the same map (the same records and step
// actions) is handed out every time after.
//
// A step is a `core::Record` whose fields count by presence (an absent field
// differs from one holding false); its `execute` field is a function value.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/Value.h"

namespace gridvale::data {

class TutScript {
public:
    using StepMap = std::map<int, core::RecordPtr>;
    using Builder = std::function<StepMap()>;

    explicit TutScript(std::string name, Builder build = {}, core::ListPtr units = nullptr,
                       core::ListPtr enemies = nullptr, core::ListPtr protectees = nullptr,
                       std::function<void()> preExecution = {});

    const std::string& name() const { return name_; }
    // The step map, built on the first call.
    const std::shared_ptr<const StepMap>& get_shim();
    void preExecution() const;

    // The starting board; null lists count as empty.
    core::ListPtr units;
    core::ListPtr enemies;
    core::ListPtr protectees;

private:
    std::string name_;
    Builder build_;
    std::function<void()> preExecution_;
    std::shared_ptr<const StepMap> shim_;
};

}  // namespace gridvale::data
