#pragma once
// The marker of a line action on each tile of its line: an effect (kind or
// prefix, as for VisualEffect) centred on (x, y) that shows its frames as a
// still (one frame) or a loop at 12 frames a second (several), shrinks to
// 1 % with "easeOut" and fades out linearly, both over 600 ms, and then
// destroys itself as a VisualEffect does: off "ovrgame", disposed 10 ms
// later. A kind or prefix without frames makes nothing (logged).

#include <memory>

#include "gridvale/display/actives/VisualEffect.h"

namespace gridvale::display::actives {

class BespokeVisualEffect : public VisualEffect {
public:
    static constexpr int EXIT_MS = 600;
    static constexpr int LOOP_FPS = 12;

    static std::shared_ptr<BespokeVisualEffect> create(const ::core::Value& effect, int x, int y);

    BespokeVisualEffect(const Textures& frames, std::string prefix, int x, int y);

    void announceCreation() override;
};

}  // namespace gridvale::display::actives
