/*
 * Counts every requested cut scene and logs its name; "intro" is also recorded as seen in
 * StoredData.
 */
#include "gridvale/uui/scenes/CutScene.h"

#include "core/Log.h"
#include "gridvale/data/StoredData.h"

namespace gridvale::uui::scenes {

void CutScene::spawn(const std::string& name) {
    ++spawned;
    core::Log::info("cut scene \"" + name + "\" is not played yet");
    if (name == "intro") data::StoredData::setSeenIntroCS();
}

}  // namespace gridvale::uui::scenes
