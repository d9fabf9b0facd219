/*
 * Orders display objects by depth and builds text fields with the house defaults. The depth
 * comparators reduce each object to a numeric key, let byKey compare the two, and ask byIndex when
 * the keys tie. Their results are negative, zero or positive, so a sort that wants a less-than
 * predicate has to test for a result below zero.
 */
#include "kv/ol/vor/kelvar/util/KvUtil.h"

#include <algorithm>
#include <cmath>

#include "core/Num.h"
#include "platform/scene/DisplayObjectContainer.h"

namespace kv::ol::vor::kelvar::util {

namespace {

// Indexes are compared even when the parents differ, so two objects at index 0 of different
// containers count as equal.
int byIndex(const platform::DisplayObject* a, const platform::DisplayObject* b) {
    int ia = KvUtil::indexInParent(a), ib = KvUtil::indexInParent(b);
    return ia < ib ? -1 : ia > ib ? 1 : 0;
}

// NaN keys sort after every number, and equal to each other.
int byKey(double ka, double kb) {
    // Against NaN both < and > are false, so without this case NaN would equal every number while
    // 1 and 2 still differ, and a sort could not rely on the order.
    if (std::isnan(ka) || std::isnan(kb)) return std::isnan(ka) == std::isnan(kb) ? 0 : (std::isnan(ka) ? 1 : -1);
    return ka < kb ? -1 : ka > kb ? 1 : 0;
}

double keyByName(const platform::DisplayObject* o, const char* name) {
    if (!o) return 0;
    // A property the object does not offer and one that is null both give key 0, so such objects
    // sort level with those whose value is 0.
    auto v = o->getProperty(name);
    if (!v || v->isNull()) return 0;
    return v->asFloat();
}

}  // namespace

int KvUtil::indexInParent(const platform::DisplayObject* object) {
    if (!object) return 0;
    const platform::DisplayObjectContainer* parent = object->parent();
    return parent ? parent->getChildIndex(object) : 0;
}

int KvUtil::simpleNumSortAsc(int a, int b) { return a < b ? -1 : a > b ? 1 : 0; }

// Both pointers must be non-null, because the hit position is read from them directly.
double KvUtil::simpleZSortOnX(platform::DisplayObject* a, platform::DisplayObject* b) {
    int k = byKey(a->hitPosX(), b->hitPosX());
    return k != 0 ? k : byIndex(a, b);
}

// Null pointers are accepted here: keyByName and indexInParent each turn one into 0.
int KvUtil::simpleZSortOnY(platform::DisplayObject* a, platform::DisplayObject* b) {
    int k = byKey(keyByName(a, "hitPosY"), keyByName(b, "hitPosY"));
    return k != 0 ? k : byIndex(a, b);
}

double KvUtil::zSortOnBottomY(platform::DisplayObject* a, platform::DisplayObject* b) {
    int k = byKey(a->hitPosBottomY(), b->hitPosBottomY());
    return k != 0 ? k : byIndex(a, b);
}

std::shared_ptr<platform::TextField> KvUtil::generateTextField(double width, double height, const std::string& text,
                                                               const std::string& fontName, double fontSize,
                                                               unsigned colour, bool border, bool bold,
                                                               bool touchable, bool autoScale, bool centred) {
    // A negative size counts as none.
    const int w = std::max(0, core::Num::parseInt(core::Num::toString(width)).value_or(0));
    // The size passes through its text form: 120.7 is cut to 120, text that yields no integer
    // falls back to 0, and -5 is raised to 0.
    const int h = std::max(0, core::Num::parseInt(core::Num::toString(height)).value_or(0));
    auto field = std::make_shared<platform::TextField>(w, h, text);
    auto& format = field->format();
    format.size = fontSize;
    // An empty name gives the same font as leaving the argument out.
    format.font = fontName.empty() ? "Verdana" : fontName;
    format.color = colour;
    format.bold = bold;
    // Without centring, the alignment that the new field's format came with stays.
    if (centred) {
        format.verticalAlign = platform::VerticalAlign::CENTER;
        format.horizontalAlign = platform::HorizontalAlign::CENTER;
    }
    field->setTouchable(touchable);
    field->setAutoScale(autoScale);
    field->setBorder(border);
    return field;
}

}  // namespace kv::ol::vor::kelvar::util
