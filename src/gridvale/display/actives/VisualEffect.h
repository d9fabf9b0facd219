#pragma once
// A one-shot effect over the board: the frames of atlas "all" under
// "e/" + a prefix ("effects/<abbr>/" for an effect kind of
// VisualEffectTypes, or a prefix given as text), centred on (x, y), played
// once on the current juggler at its frame rate and optionally tinted
// (0xFFFFFF: none). It is made first and announced after: `create` builds
// it, puts it on the juggler, starts it and sends "FleetingObjEvt-ogoc"
// ([effect]) so that the layer "ovrgame" shows it. When its last frame has
// shown it destroys itself: "FleetingObjEvt-ogod" (the layer lets go), off
// the juggler, and 10 ms later `callSuperDestroy` disposes it. Between the
// two the pending timed call is its only owner, so an effect is never
// leaked and never reached once disposed, however many are made and
// forgotten.
//
// A kind the table lacks, or a prefix without frames, makes no effect:
// `create` logs and answers null. The three trailing arguments some
// creators pass are accepted and not read.

#include <memory>
#include <string>

#include "core/Value.h"
#include "kv/ol/vor/kelvar/display/KvAnimatedSprite.h"

namespace gridvale::display::actives {

class VisualEffect : public kv::ol::vor::kelvar::display::KvAnimatedSprite {
public:
    static constexpr int NO_TINT = 0xFFFFFF;
    static constexpr int DISPOSE_DELAY_MS = 10;

    // Made, started and announced; null (logged) when the effect has no frames.
    static std::shared_ptr<VisualEffect> create(const ::core::Value& effect, int x, int y, int fps = 12,
                                                int tint = NO_TINT, int unusedA = 0, int unusedB = 0,
                                                bool unusedFlag = false);

    // The prefix under "e/": "effects/" + the kind's abbreviation + "/" for a
    // number, the text itself otherwise; empty for a kind the table lacks.
    static std::string prefixOf(const ::core::Value& effect);
    // The frames of an effect; empty (and logged) when it has none.
    static Textures framesOf(const std::string& prefix);

    VisualEffect(const Textures& frames, std::string prefix, int x, int y, int fps, int tint);

    const std::string& prefix() const { return prefix_; }
    int tint() const { return tint_; }
    bool ending() const { return ending_; }

    // Off the board and off the juggler; disposed 10 ms later. Once.
    void Destroy() override;
    void callSuperDestroy();

    // Starts the effect and announces it (called once, by `create`).
    virtual void announceCreation();

protected:
    // The effect's owner while it waits to be disposed.
    std::shared_ptr<VisualEffect> self();

private:
    std::string prefix_;
    int tint_;
    bool ending_ = false;
};

}  // namespace gridvale::display::actives
