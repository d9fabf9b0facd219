#pragma once
// The pool of trail pieces (first 3, then 2 more whenever it runs dry).
// Callers hand `Create` the trail record; the piece sets itself up and
// announces itself, and its own Destroy hands it back.
//
// Unlike the entity pools, this one shares its pieces: a piece is a display
// object, and the layer "ovrgame" that adopts it holds it by shared
// ownership while it shows. Going back ends the piece's life (no tween or
// listener of that life reaches the next); a second release is refused.

#include <memory>
#include <vector>

#include "core/Value.h"

namespace gridvale::display::eyecandy {
class StrikerTrail;
}

namespace gridvale::objpools::display {

class PLStrikerTrail {
public:
    static constexpr int MAX_VALUE = 3;
    static constexpr int GROWTH_VALUE = 2;

    PLStrikerTrail() = delete;

    static gridvale::display::eyecandy::StrikerTrail* Create(const core::RecordPtr& args);
    static void dispose(gridvale::display::eyecandy::StrikerTrail* piece);

    static int counter();
    static std::size_t size();
    static std::vector<gridvale::display::eyecandy::StrikerTrail*> inUse();
};

}  // namespace gridvale::objpools::display
