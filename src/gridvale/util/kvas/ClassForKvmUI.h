#pragma once
// The frames of the atlas "all" whose names begin with "ui/" and the prefix, in name order.

#include <memory>
#include <string>
#include <vector>

#include "gridvale/util/kvas/KvasLookup.h"

namespace gridvale::util::kvas {

class ClassForKvmUI {
public:
    ClassForKvmUI() = delete;
    static std::vector<std::shared_ptr<platform::Texture>> kvmUI(const std::string& prefix) { return KvasLookup::frames("all", "ui/" + prefix); }
};

}  // namespace gridvale::util::kvas
