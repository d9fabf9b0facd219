#pragma once
// Where a line action will strike: the layer at (4, 106) of the board
// container, masked to the 312 x 312 board, holding one strip
// (`indicative::LineGridLine`) per direction. A line cast (the live state's
// `linecast_last_*`, then "UICmdEvt-n-b") shows the strips of the directions
// whose length is not 0 at the casting tile and hides the others; a clear
// ("UICmdEvt-n-c") hides all four; each level start ("GameFlowEvt-1") makes
// the strips take the atlas's current frame. The strips are made by the
// first cast; before it a clear or a level start does nothing. A strip that
// stays shown from one cast to the next keeps its pulse and only moves.
// The layer lives for the run and never removes its listeners.

#include <memory>

#include "gridvale/display/indicative/LineGridLine.h"
#include "platform/scene/Sprite.h"

namespace gridvale::display::core {

class LineGrid : public platform::Sprite {
public:
    static constexpr int line_w = 78;
    static constexpr int line_h = 13;
    static constexpr int line_scale = 4;

    LineGrid();

    void build();
    void onLineCasted();
    void onLineCastClear();
    void refreshTextures();

    bool built() const { return built_; }
    indicative::LineGridLine* line_up() const { return line_up_.get(); }
    indicative::LineGridLine* line_right() const { return line_right_.get(); }
    indicative::LineGridLine* line_down() const { return line_down_.get(); }
    indicative::LineGridLine* line_left() const { return line_left_.get(); }

private:
    bool built_ = false;
    std::shared_ptr<indicative::LineGridLine> line_right_;
    std::shared_ptr<indicative::LineGridLine> line_down_;
    std::shared_ptr<indicative::LineGridLine> line_up_;
    std::shared_ptr<indicative::LineGridLine> line_left_;
};

}  // namespace gridvale::display::core
