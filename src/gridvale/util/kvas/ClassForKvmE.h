#pragma once
// The frames of the atlas "all" whose names begin with "e/" and the name (the name alone when not prefixed), in name order.

#include <memory>
#include <string>
#include <vector>

#include "gridvale/util/kvas/KvasLookup.h"

namespace gridvale::util::kvas {

class ClassForKvmE {
public:
    ClassForKvmE() = delete;
    static std::vector<std::shared_ptr<platform::Texture>> kvmE(const std::string& name, bool prefixed = true) { return KvasLookup::frames("all", prefixed ? "e/" + name : name); }
};

}  // namespace gridvale::util::kvas
