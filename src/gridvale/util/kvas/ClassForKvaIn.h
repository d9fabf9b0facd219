#pragma once
// A texture of the atlas "intro" by its name; null when there is none.

#include <memory>
#include <string>
#include <vector>

#include "gridvale/util/kvas/KvasLookup.h"

namespace gridvale::util::kvas {

class ClassForKvaIn {
public:
    ClassForKvaIn() = delete;
    static std::shared_ptr<platform::Texture> kvaIn(const std::string& name) { return KvasLookup::texture("intro", name); }
};

}  // namespace gridvale::util::kvas
