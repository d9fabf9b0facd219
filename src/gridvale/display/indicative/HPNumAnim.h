#pragma once
// The number that floats up where a hit (or another amount) happened: the
// text in the bitmap font "04b11" (size 16, a 70 x 25 box centred on its
// origin), coloured by "col" or by the hit kind's "hitNumCol", with the
// "CRITICAL" label above it for a critical hit (kind 2).
//
// Pooled (`PLHPNumAnim`): `Create` announces it to the layer "ovrallgame",
// places it (24 higher for "notEnemy", 4 lower for a critical hit, else 6
// higher) and starts it 20 units below that place at alpha 0: it fades in
// over 200 ms, settles with an elastic bounce over 700 ms, and after
// 1000 ms (a one-shot timer of the platform) rises 20 units over 700 ms
// while fading out over 680 ms; at 1700 ms it is announced as destroying
// and goes back to its pool. Every use sets text, colour, label (texture
// included, so an atlas loaded again shows), position and alpha afresh.
// Destroy runs once per use; nothing of a use reaches the next.

#include <memory>

#include "core/Value.h"
#include "gridvale/ntrfaces/IPooledObj.h"
#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"

namespace platform {
class Image;
class TextField;
}  // namespace platform

namespace gridvale::display::indicative {

class HPNumAnim : public kv::ol::vor::kelvar::display::KvDisplayObjContainer, public ntrfaces::IPooledObj {
public:
    static constexpr int in_y = -20;
    static constexpr int OUT_AFTER_MS = 1000;

    HPNumAnim();

    // The text colour a creation record gives.
    static int colourOf(const ::core::RecordPtr& args);

    bool Create(const ::core::RecordPtr& args) override;
    void animIn();
    void animOut();
    void Destroy() override;

    platform::TextField* hitNum() const { return hitNum_.get(); }
    platform::Image* criticalTxt() const { return criticalTxt_.get(); }
    bool live() const { return live_; }

private:
    std::shared_ptr<platform::TextField> hitNum_;
    std::shared_ptr<platform::Image> criticalTxt_;
    int timer_ = 0;
    bool live_ = false;
};

}  // namespace gridvale::display::indicative
