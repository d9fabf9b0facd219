#pragma once
// The pips in the lower right corner of a lineage action unit: how many of
// its moves are left out of its total, one atlas frame per pair
// ("ui/indicator_mvsleft/<left>" for a total of 1, "<total>_<left>" for 2 to
// 4). Pooled (`PLMovesLeftIndicator`): `Create` reads `movesTotal` and
// `movesLeft` (0 when missing) and always sets a new frame; `Destroy` takes
// it off its parent and hands it back. A pair without a frame draws nothing
// and keeps the image's size. Never touchable.

#include <string>

#include "core/Value.h"
#include "gridvale/ntrfaces/IPooledObj.h"
#include "kv/ol/vor/kelvar/display/KvLife.h"
#include "platform/scene/Image.h"

namespace gridvale::display::indicative {

class MovesLeftIndicator : public platform::Image, public ntrfaces::IPooledObj {
public:
    MovesLeftIndicator();

    static std::string frameFor(int total, int left);

    bool Create(const ::core::RecordPtr& args) override;
    void update(int total, int left);
    void Destroy();

    const std::string& frameName() const { return frame_; }

private:
    std::string frame_;
    kv::ol::vor::kelvar::display::KvLife life_;
};

}  // namespace gridvale::display::indicative
