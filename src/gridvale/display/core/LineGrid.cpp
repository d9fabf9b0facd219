/*
 * Shows the reach of a line action by placing up to four strips on one tile. The sender writes the
 * cast's position and four lengths to the live state before the event, since the event handler
 * reads them from there and takes no arguments. The strips are made lazily, so clearing and
 * refreshing check built_ before touching them.
 */
#include "gridvale/display/core/LineGrid.h"

#include "Oper.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "platform/scene/Quad.h"

namespace gridvale::display::core {

using ::core::Callback;
using data::LiveData;
using VU = consts::VUNDERTHEHOOD;
using indicative::LineGridLine;

LineGrid::LineGrid() {
    setX(VU::units_initadded_x);
    setY(VU::units_initadded_y);
    // Cuts off whatever part of a strip runs past the edge of the board.
    setMask(std::make_shared<platform::Quad>(VU::unitboard_side, VU::unitboard_side));
    Oper::evtAlways(this, events::UICmdEvt::LINE_CASTED, Callback::method(this, &LineGrid::onLineCasted));
    Oper::evtAlways(this, events::UICmdEvt::LINE_CAST_CLEAR, Callback::method(this, &LineGrid::onLineCastClear));
    Oper::evtAlways(this, events::GameFlowEvt::LEVEL_ABOUTTOBEGIN, Callback::method(this, &LineGrid::refreshTextures));
}

// Safe to call on every cast, as only the first makes the strips. They are added up, right, down,
// left, so a later one draws over an earlier one where they overlap.
void LineGrid::build() {
    if (built_) return;
    built_ = true;
    line_up_ = std::make_shared<LineGridLine>(0);
    addChild(line_up_);
    line_right_ = std::make_shared<LineGridLine>(1);
    addChild(line_right_);
    line_down_ = std::make_shared<LineGridLine>(2);
    addChild(line_down_);
    line_left_ = std::make_shared<LineGridLine>(3);
    addChild(line_left_);
}

void LineGrid::onLineCasted() {
    build();
    const struct {
        LineGridLine* line;
        int length;
    } inShowOrder[] = {{line_right_.get(), LiveData::linecast_last_right},
                       {line_down_.get(), LiveData::linecast_last_down},
                       {line_up_.get(), LiveData::linecast_last_up},
                       {line_left_.get(), LiveData::linecast_last_left}};
    // Shows or hides all strips before any is placed, because the second loop goes by visible().
    // With lengths right 3, down 2, up 0 and left 0 at tile (2, 3), the right and down strips
    // appear, both at 2 and 3 times the tile size, scaled to 3 and 2.
    for (const auto& strip : inShowOrder) {
        if (strip.length != 0) strip.line->show();
        else strip.line->hide();
    }
    const struct {
        LineGridLine* line;
        int length;
    } inPlaceOrder[] = {{line_right_.get(), LiveData::linecast_last_right},
                        {line_up_.get(), LiveData::linecast_last_up},
                        {line_left_.get(), LiveData::linecast_last_left},
                        {line_down_.get(), LiveData::linecast_last_down}};
    for (const auto& strip : inPlaceOrder) {
        if (!strip.line->visible()) continue;
        strip.line->setX(LiveData::linecast_last_pos_x * VU::tilesize);
        strip.line->setY(LiveData::linecast_last_pos_y * VU::tilesize);
        strip.line->scaleInner(strip.length);
    }
}

void LineGrid::onLineCastClear() {
    if (!built_) return;
    line_right_->hide();
    line_down_->hide();
    line_up_->hide();
    line_left_->hide();
}

void LineGrid::refreshTextures() {
    if (!built_) return;
    line_right_->refreshTextures();
    line_down_->refreshTextures();
    line_up_->refreshTextures();
    line_left_->refreshTextures();
}

}  // namespace gridvale::display::core
