#include "gridvale/display/indicative/GlbTrnNumAnim.h"

#include <algorithm>

#include "gridvale/data/LiveData.h"
#include "gridvale/util/iss/ClassForIsShadowLv.h"

namespace gridvale::display::indicative {

using data::LiveData;

GlbTrnNumAnim* GlbTrnNumAnim::Create(int amount) {
    auto anim = std::make_shared<GlbTrnNumAnim>();
    anim->toScore_ = amount;
    if (!LiveData::activeGlbTrnNumAnims) LiveData::activeGlbTrnNumAnims = core::makeList();
    LiveData::activeGlbTrnNumAnims->push_back(core::Value(std::static_pointer_cast<core::Object>(anim)));
    return anim.get();
}

void GlbTrnNumAnim::finalizeThenDestroy() {
    const int amount = get_toScore();
    finalized_ = true;
    if (util::iss::ClassForIsShadowLv::isShadowLv()) {
        LiveData::set_currLineActsNum(LiveData::get_currLineActsNum() + amount);
    } else if (LiveData::endless_mode) {
        LiveData::addToHighscore(amount);
    } else {
        LiveData::set_turnatoms(LiveData::get_turnatoms() + amount);
    }
    Destroy();
}

void GlbTrnNumAnim::Destroy() {
    finalized_ = true;
    core::ListPtr list = LiveData::activeGlbTrnNumAnims;
    if (!list) return;
    // The list may hold the last reference: keep this object alive until the end.
    std::shared_ptr<core::Object> self = weak_from_this().lock();
    auto it = std::find_if(list->begin(), list->end(), [this](const core::Value& v) { return v.asObject() == this; });
    if (it != list->end()) list->erase(it);
}

std::optional<core::Value> GlbTrnNumAnim::getProperty(std::string_view name) const {
    if (name == "toScore") return core::Value(get_toScore());
    return core::Object::getProperty(name);
}

}  // namespace gridvale::display::indicative
