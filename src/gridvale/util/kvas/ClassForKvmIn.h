#pragma once
// The frames of the atlas "intro" whose names begin with the prefix, in name order.

#include <memory>
#include <string>
#include <vector>

#include "gridvale/util/kvas/KvasLookup.h"

namespace gridvale::util::kvas {

class ClassForKvmIn {
public:
    ClassForKvmIn() = delete;
    static std::vector<std::shared_ptr<platform::Texture>> kvmIn(const std::string& prefix) { return KvasLookup::frames("intro", prefix); }
};

}  // namespace gridvale::util::kvas
