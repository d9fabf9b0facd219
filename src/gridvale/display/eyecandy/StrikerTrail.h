#pragma once
// One fading piece of a striker's trail: an image that appears where the
// striker's sprite is, at a random scale between 0.6 and 0.9 and alpha
// 0.75, shrinks to 0.1 over the trail's duration ("easeInOut") and goes back
// to its pool (`PLStrikerTrail`). Its frame is one of the striker kind's
// "e/strikers/<abbr>/trails/..." frames, drawn at random; a kind without
// such frames shows one transparent frame (logged once).
//
// `Create` announces the piece to the layer "ovrgame"
// (FleetingObjEvt.OVRGAMEOBJ_CREATED); `Destroy` announces its going
// (OVRGAMEOBJ_DESTROYING), takes it off the screen and hands it back.
// The piece only shows: it changes nothing in the game.

#include <memory>

#include "core/Value.h"
#include "kv/ol/vor/kelvar/display/KvImage.h"

namespace gridvale::display::eyecandy {

class StrikerTrail : public kv::ol::vor::kelvar::display::KvImage {
public:
    StrikerTrail();

    // Sets the piece up from the trail record ("strikerKind", "x", "y",
    // "animDuration") and announces it.
    void Create(const ::core::RecordPtr& args);
    void Destroy() override;
    bool live() const { return live_; }

private:
    bool live_ = false;
};

}  // namespace gridvale::display::eyecandy
