#include "gridvale/uui/tutorial/TutFrames.h"

#include "core/Log.h"
#include "platform/textures/ConcreteTexture.h"
#include "gridvale/util/kvas/ClassForKvaTut.h"
#include "gridvale/util/kvas/ClassForKvmTut.h"
#include "gridvale/util/kvas/KvasUtil.h"

namespace gridvale::uui::tutorial {

namespace {
template <class Lookup>
std::shared_ptr<platform::Texture> orNothing(const std::string& what, Lookup lookup) {
    auto found = lookup();
    if (found) return found;
    core::Log::warn("tutorial frame missing: " + what);
    return TutFrames::nothing();
}
}  // namespace

std::shared_ptr<platform::Texture> TutFrames::nothing() {
    static const std::shared_ptr<platform::Texture> texel(platform::Texture::fromColor(1, 1, 0));
    return texel;
}

std::shared_ptr<platform::Texture> TutFrames::tut(const std::string& name) {
    return orNothing("tut/" + name, [&] { return util::kvas::ClassForKvaTut::kvaTut(name); });
}

std::shared_ptr<platform::Texture> TutFrames::ui(const std::string& name) {
    return orNothing("all/ui/" + name, [&] { return util::kvas::KvasUtil::kvaUI(name); });
}

TutFrames::Textures TutFrames::tutSet(const std::string& prefix) {
    Textures frames = util::kvas::ClassForKvmTut::kvmTut(prefix);
    if (frames.empty()) {
        core::Log::warn("tutorial frames missing: tut/" + prefix);
        frames.push_back(nothing());
    }
    return frames;
}

}  // namespace gridvale::uui::tutorial
