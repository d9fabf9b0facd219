/*
 * Looks up a level's ground tile and repeats it as a fixed backdrop, falling back to tile 1.
 */
#include "gridvale/display/core/LvAnimInBg.h"

#include "core/Log.h"
#include "gridvale/data/LevelsData.h"
#include "gridvale/util/kvas/ClassForKvaE.h"

namespace gridvale::display::core {

// Static, as the constructor needs the result for its base class's texture. A missing record, a
// missing "bg" and a null one all end in the same fallback.
std::string LvAnimInBg::groundOf(int levelId) {
    const ::core::Record* record = data::LevelsData::levelsDataShim().find(levelId);
    const ::core::Value* bg = record ? record->find("bg") : nullptr;
    if (!bg || bg->isNull()) {
        ::core::Log::error("LvAnimInBg: level " + std::to_string(levelId) + " has no ground tile; tile 1 shown");
        return "1";
    }
    return bg->toString();
}

LvAnimInBg::LvAnimInBg(int levelId) : ext::TiledImage(util::kvas::ClassForKvaE::kvaE("tiles/" + groundOf(levelId))) {
    setWidth(384);
    setHeight(300);
    setX(-32);
    setY(480);
    setBlendMode("none");
}

}  // namespace gridvale::display::core
