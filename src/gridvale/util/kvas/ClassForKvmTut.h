#pragma once
// The frames of the tutorial atlas "tut" whose names begin with the prefix, in name order.

#include <memory>
#include <string>
#include <vector>

#include "gridvale/util/kvas/KvasLookup.h"

namespace gridvale::util::kvas {

class ClassForKvmTut {
public:
    ClassForKvmTut() = delete;
    static std::vector<std::shared_ptr<platform::Texture>> kvmTut(const std::string& prefix) { return KvasLookup::frames("tut", prefix); }
};

}  // namespace gridvale::util::kvas
