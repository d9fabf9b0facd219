#pragma once
// How a striker is seen: an animated sprite of the atlas "all", centred on
// the striker's start point, playing at the kind's frame rate and looping
// from the moment it is built. Its frames are "e/strikers/<abbr>/anim/..."
// in general; a ground strike uses the frames of the current stage
// ("e/strikers/<abbr>/<stage>/..."), and the warlock's striker flies as the
// obstacle that the next speck will be ("e/obstacles/<speck abbr>").
//
// A striker kind whose frames the atlas lacks (or a game without the atlas)
// gets one transparent frame: it draws nothing, and the missing prefix is
// logged once. The sprite runs on the framework's main juggler from its
// construction until Destroy, which also forgets the striker.

#include <memory>
#include <string>

#include "core/Object.h"
#include "kv/ol/vor/kelvar/display/KvAnimatedSprite.h"

namespace gridvale::entities {
class AStriker;
}

namespace gridvale::display::core {

class StrikerDisplay : public kv::ol::vor::kelvar::display::KvAnimatedSprite {
public:
    // Built with std::make_shared (the juggler shares it).
    static std::shared_ptr<StrikerDisplay> make(entities::AStriker* striker);
    explicit StrikerDisplay(entities::AStriker* striker);

    // The frame prefix after "e/" for the striker.
    static std::string framePrefix(const entities::AStriker& striker);

    entities::AStriker* get_striker() const { return striker_.get(); }
    void Destroy() override;

    std::optional<::core::Value> getProperty(std::string_view name) const override;

private:
    ::core::WeakRef<entities::AStriker> striker_;
};

}  // namespace gridvale::display::core
