#pragma once
// The strip near the top left of the screen that previews, while the next
// speck is dragged, the merges its placement would make: per step the kind
// that merges, an arrow mark and the kind it becomes, 32 units apart so the
// steps read as one chain (A -> B -> C). It sits at (32, 77) in the game
// root and never takes touches.
//
// `DEFINE_MERGE_RESULT` [specks] rebuilds it from the turn engine's list
// (each merging group takes consecutive places, at least two each, so the
// odd places are read; a kind already drawn adds no second step); [null]
// or an empty list empties it; a payload that is no list, or an empty
// payload, changes nothing. A step whose frame is missing draws nothing for
// it. `LEVEL_CLEARPREVIOUS` empties and hides it, `LEVEL_BEGIN` and
// `BUMPING_CHECK` show it, `BUMPING_CEASE` hides it; the game-display
// events switch its visibility only.

#include <map>
#include <memory>
#include <optional>

#include "core/Value.h"
#include "platform/scene/DisplayObjectContainer.h"

namespace platform {
class Event;
}

namespace gridvale::uui::informational {

class MergeResultDisplay : public platform::DisplayObjectContainer {
public:
    MergeResultDisplay();
    ~MergeResultDisplay() override;

    std::optional<std::map<int, bool>> added;

    void show();
    void hide();
    void setVisibility(bool visible);
    void setVisibilityEventTrue(platform::Event* event);
    void setVisibilityEventFalse(platform::Event* event);
    void clear();
    void clearNHide();
    void onDefinedEvent(platform::Event* event);
    void onDefined(const ::core::ListPtr& specks);
    void Destroy();
};

}  // namespace gridvale::uui::informational
