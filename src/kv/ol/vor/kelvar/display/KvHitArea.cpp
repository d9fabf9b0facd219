/*
 * Writes the hit area to the trace as text; asking through `get` first moves the rectangle to the
 * owner's current hit position, and without an area nothing is traced.
 */
#include "kv/ol/vor/kelvar/display/KvHitArea.h"

#include "Oper.h"
#include "core/Num.h"

namespace kv::ol::vor::kelvar::display {

void KvHitArea::debugDraw(const platform::DisplayObject& owner) {
    if (ntrfaces::KvHitRect* r = get(owner)) {
        Oper::tr("drawing hit area", "(x=" + ::core::Num::toString(r->x) + ", y=" + ::core::Num::toString(r->y) +
                                         ", w=" + ::core::Num::toString(r->width) +
                                         ", h=" + ::core::Num::toString(r->height) + ")");
    }
}

}  // namespace kv::ol::vor::kelvar::display
