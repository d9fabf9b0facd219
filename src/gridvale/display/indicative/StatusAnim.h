#pragma once
// The word that pops up over an entity when a status is applied. So far only
// what the sound effects recognise: its class (an in-house image), which
// names its sound by the status it shows.

#include <memory>

#include "kv/ol/vor/kelvar/display/KvImage.h"

namespace gridvale::display::indicative {

class StatusAnim : public kv::ol::vor::kelvar::display::KvImage {
public:
    explicit StatusAnim(std::shared_ptr<platform::Texture> texture) : KvImage(std::move(texture)) {}
};

}  // namespace gridvale::display::indicative
