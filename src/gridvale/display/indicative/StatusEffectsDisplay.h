#pragma once
// The row of 9 x 9 mini icons ("ui/ministfx/<status abbreviation>"), one per
// status effect on an entity, oldest first. A new icon fades in over 300 ms;
// a removed one fades out over 200 ms and leaves the row when its fade ends,
// keeping its place until then. Adding a status that is shown already fades
// the old icon out and appends a new one.
//
// The row grows toward negative x (icon i at x = -7 i, so neighbours
// overlap by 2): the entity display always draws it mirrored, so on screen
// the icons run to the right of its origin. A status whose icon the atlas
// lacks is traced and shows nothing.
//
// `clear` and `Destroy` take every icon down at once (their fades die with
// them); the caller takes the row off its parent.

#include <string>

#include "platform/scene/DisplayObjectContainer.h"

namespace kv::ol::vor::kelvar::display {
class KvImage;
}

namespace gridvale::display::indicative {

class StatusEffectsDisplay : public platform::DisplayObjectContainer {
public:
    static constexpr int SPACING = 7;
    static constexpr int FADE_IN_MS = 300;
    static constexpr int FADE_OUT_MS = 200;

    StatusEffectsDisplay() = default;

    void add(int statusType);
    void rmv(int statusType);
    void removed(kv::ol::vor::kelvar::display::KvImage* icon);
    void align();
    void clear();
    void Destroy() { clear(); }

private:
    kv::ol::vor::kelvar::display::KvImage* iconNamed(const std::string& name) const;
};

}  // namespace gridvale::display::indicative
