#pragma once
// An interface texture of the atlas "all": "ui/" and the name (the name alone when not prefixed); null when there is none.

#include <memory>
#include <string>
#include <vector>

#include "gridvale/util/kvas/KvasLookup.h"

namespace gridvale::util::kvas {

class KvasUtil {
public:
    KvasUtil() = delete;
    static std::shared_ptr<platform::Texture> kvaUI(const std::string& name, bool prefixed = true) { return KvasLookup::texture("all", prefixed ? "ui/" + name : name); }
};

}  // namespace gridvale::util::kvas
