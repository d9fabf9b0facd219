#pragma once
// A texture of the tutorial atlas "tut" by its name; null when there is none.

#include <memory>
#include <string>
#include <vector>

#include "gridvale/util/kvas/KvasLookup.h"

namespace gridvale::util::kvas {

class ClassForKvaTut {
public:
    ClassForKvaTut() = delete;
    static std::shared_ptr<platform::Texture> kvaTut(const std::string& name) { return KvasLookup::texture("tut", name); }
};

}  // namespace gridvale::util::kvas
