#pragma once
// The colour-blind pop-up's grid: one button per lineage (two rows of four,
// 60 units apart), each tinted with its lineage's tint (no tint shows
// white). A tap gives that lineage a new random tint, trunc(r × 0xFFFFFF),
// stored at once (0 means none); the hub's reset event stores 0 for every
// lineage; the save event has nothing left to do. Made, it copies the stored
// tints into the live state and tints every button.

#include <memory>
#include <vector>

#include "platform/scene/DisplayObjectContainer.h"

namespace gridvale::uui::btns {
class BtnUIRendered;
}

namespace gridvale::uui::intromenu {

class ColourblindSelection : public platform::DisplayObjectContainer {
public:
    ColourblindSelection();
    ~ColourblindSelection() override;

    void change(int index);
    void reset();
    void save();
    void updateAll();
    void update(int lineage);
    void dispose() override;

    // The tint shown for a lineage's value.
    static unsigned shownColour(int value) { return value == 0 ? 0xFFFFFFu : static_cast<unsigned>(value); }

    std::vector<std::shared_ptr<btns::BtnUIRendered>> btns;
};

}  // namespace gridvale::uui::intromenu
