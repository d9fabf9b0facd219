#pragma once
// Comparators for sorting numbers and display objects by depth, and the
// text-field factory with the house defaults.
//
// The depth comparators order by a key, lowest first, and break ties by the
// objects' index in their parents (an object without a container parent
// counts as index 0). They are strict weak orders: equal keys and indexes
// compare equal, so layers sort them with a stable sort.

#include <memory>
#include <string>

#include "platform/scene/DisplayObject.h"
#include "platform/text/TextField.h"

namespace kv::ol::vor::kelvar::util {

class KvUtil {
public:
    KvUtil() = delete;

    // -1 when a < b, 1 when a > b, 0 when equal.
    static int simpleNumSortAsc(int a, int b);
    static double simpleZSortOnX(platform::DisplayObject* a, platform::DisplayObject* b);
    // Reads each object's property "hitPosY" by name (missing: 0).
    static int simpleZSortOnY(platform::DisplayObject* a, platform::DisplayObject* b);
    static double zSortOnBottomY(platform::DisplayObject* a, platform::DisplayObject* b);

    // Width and height are cut to whole numbers toward zero (a negative one
    // counts as 0). The field is
    // untouchable unless asked, centred both ways unless asked otherwise.
    static std::shared_ptr<platform::TextField> generateTextField(
        double width, double height, const std::string& text = "", const std::string& fontName = "Verdana",
        double fontSize = 12, unsigned colour = 0xFFFFFF, bool border = false, bool bold = false,
        bool touchable = false, bool autoScale = false, bool centred = true);

    static int indexInParent(const platform::DisplayObject* object);
};

}  // namespace kv::ol::vor::kelvar::util
