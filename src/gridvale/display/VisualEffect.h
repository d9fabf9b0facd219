#pragma once
// A one-shot visual effect ("effects/" and its kind's abbreviation) centred
// on a stage point, played once at its frame rate and destroyed when it
// ends. It is made first and announced after: `spawn` builds it, then sends
// FleetingObjEvt.OVRGAMEOBJ_CREATED so that the layer "ovrgame" shows it;
// its Destroy sends OVRGAMEOBJ_DESTROYING. Until the effect frames are drawn
// it shows nothing and ends after one frame of its rate.

#include <memory>
#include <string>

#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"

namespace gridvale::display {

class VisualEffect : public kv::ol::vor::kelvar::display::KvDisplayObjContainer {
public:
    static std::shared_ptr<VisualEffect> spawn(int kind, double x, double y, int fps = 12, int tint = 0xFFFFFF);

    VisualEffect(int kind, double x, double y, int fps, int tint);
    int kind() const { return kind_; }
    int fps() const { return fps_; }
    int tint() const { return tint_; }
    const std::string& animId() const { return animId_; }
    void Destroy() override;

private:
    int kind_;
    int fps_;
    int tint_;
    std::string animId_;
    bool announcedEnd_ = false;
};

}  // namespace gridvale::display
