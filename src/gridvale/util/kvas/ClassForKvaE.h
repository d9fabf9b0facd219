#pragma once
// An entity or effect texture of the atlas "all": "e/" and the name (the name alone when not prefixed); null when there is none.

#include <memory>
#include <string>
#include <vector>

#include "gridvale/util/kvas/KvasLookup.h"

namespace gridvale::util::kvas {

class ClassForKvaE {
public:
    ClassForKvaE() = delete;
    static std::shared_ptr<platform::Texture> kvaE(const std::string& name, bool prefixed = true) { return KvasLookup::texture("all", prefixed ? "e/" + name : name); }
};

}  // namespace gridvale::util::kvas
