#pragma once
// What every asset shortcut does: find the atlas in the asset cache and ask
// it for one texture by name or for the frames under a prefix, in name
// order. A name the atlas does not hold gives null, a prefix that matches
// nothing an empty list; an atlas that is not loaded gives the same and a
// log line. Nothing is kept between calls.

#include <memory>
#include <string>
#include <vector>

#include "platform/textures/Texture.h"

namespace gridvale::util::kvas {

class KvasLookup {
public:
    KvasLookup() = delete;
    static std::shared_ptr<platform::Texture> texture(const std::string& atlas, const std::string& name);
    static std::vector<std::shared_ptr<platform::Texture>> frames(const std::string& atlas, const std::string& prefix);
};

}  // namespace gridvale::util::kvas
