/*
 * Sets up a pooled image for one short life: Create picks a frame, places and scales it, and
 * starts the shrink whose callback is Destroy, which returns it to the pool. The live_ flag marks
 * the time between the two. Position, scale and alpha are set anew in Create, since the last use
 * left its own values behind.
 */
#include "gridvale/display/eyecandy/StrikerTrail.h"

#include <set>
#include <string>

#include "Oper.h"
#include "core/Callback.h"
#include "core/Log.h"
#include "platform/textures/ConcreteTexture.h"
#include "gridvale/data/StrikersData.h"
#include "gridvale/events/FleetingObjEvt.h"
#include "gridvale/objpools/display/PLStrikerTrail.h"
#include "gridvale/util/kvas/ClassForKvaE.h"
#include "gridvale/util/kvas/ClassForKvmE.h"

namespace gridvale::display::eyecandy {

namespace {

// One transparent texture, made on first use and shared by the trail pieces.
const std::shared_ptr<platform::Texture>& blank() {
    static const std::shared_ptr<platform::Texture> texture(platform::Texture::fromColor(1, 1, 0x00000000));
    return texture;
}

std::shared_ptr<platform::Texture> placeholder() {
    auto texture = util::kvas::ClassForKvaE::kvaE("strikers/trail_blank");
    return texture ? texture : blank();
}

}  // namespace

StrikerTrail::StrikerTrail() : KvImage(placeholder()) {}

void StrikerTrail::Create(const ::core::RecordPtr& args) {
    live_ = true;
    const int kind = Oper::getVar(args, "strikerKind", 0).asInt();
    const std::string prefix = "strikers/" + data::StrikersData::abbr(kind) + "/trails/";
    auto frames = util::kvas::ClassForKvmE::kvmE(prefix);
    if (frames.empty()) {
        static std::set<std::string> logged;
        if (logged.insert(prefix).second) ::core::Log::error("no trail frames named e/" + prefix);
        setTexture(blank());
    } else {
        setTexture(frames[static_cast<std::size_t>(Oper::randRange(0, static_cast<double>(frames.size()) - 1))]);
        // A pooled piece may still have the size of its last frame; the size must be right before
        // pivotCentre below uses it.
        readjustSize();
    }
    setX(Oper::getVar(args, "x", 0).asFloat());
    setY(Oper::getVar(args, "y", 0).asFloat());
    pivotCentre();
    const double scale = Oper::randRange(6, 9) * 0.1;
    setScaleX(scale);
    setScaleY(scale);
    setAlpha(0.75);
    toScale(0.1, 0.1, Oper::getVar(args, "animDuration", 0).asInt(), "easeInOut",
            ::core::Callback::method(this, &StrikerTrail::Destroy));
    Oper::dis(events::FleetingObjEvt::OVRGAMEOBJ_CREATED, ::core::makeList({::core::Value(this)}));
}

void StrikerTrail::Destroy() {
    if (!live_) return;
    // Lowered before the announcement, so a listener that calls Destroy again finds the piece
    // already ended.
    live_ = false;
    auto keep = weak_from_this().lock();
    Oper::dis(events::FleetingObjEvt::OVRGAMEOBJ_DESTROYING, ::core::makeList({::core::Value(this)}));
    KvImage::Destroy();
    // Given back last, after the base teardown, because from here the pool may hand the piece out
    // again.
    objpools::display::PLStrikerTrail::dispose(this);
}

}  // namespace gridvale::display::eyecandy
