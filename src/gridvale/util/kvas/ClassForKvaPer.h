#pragma once
// A texture of the atlas "persistent" by its name; null when there is none.

#include <memory>
#include <string>
#include <vector>

#include "gridvale/util/kvas/KvasLookup.h"

namespace gridvale::util::kvas {

class ClassForKvaPer {
public:
    ClassForKvaPer() = delete;
    static std::shared_ptr<platform::Texture> kvaPer(const std::string& name) { return KvasLookup::texture("persistent", name); }
};

}  // namespace gridvale::util::kvas
