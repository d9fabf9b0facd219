/*
 * Fits a cover tile to the stage; with the pivot at the corner, the offset places the tile's
 * top-left point directly.
 */
#include "gridvale/uui/midgame/UICover.h"

#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "platform/scene/DisplayObject.h"

namespace gridvale::uui::midgame {

void UICover::spread(platform::DisplayObject& tile) {
    tile.setPivotX(0);
    tile.setPivotY(0);
    tile.setScale(16);
    tile.setX(consts::VUNDERTHEHOOD::covers_offset_x);
    tile.setY(consts::VUNDERTHEHOOD::covers_offset_y);
}

}  // namespace gridvale::uui::midgame
