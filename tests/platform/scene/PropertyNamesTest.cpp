#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Quad.h"

using namespace platform;

namespace {
// Records every setter a property write reaches.
class Recording : public Quad {
public:
    Recording() : Quad(10, 10) {}
    void setX(double v) override {
        log.push_back("x");
        Quad::setX(v);
    }
    void setY(double v) override {
        log.push_back("y");
        Quad::setY(v);
    }
    void setScaleX(double v) override {
        log.push_back("scaleX");
        Quad::setScaleX(v);
    }
    void setScaleY(double v) override {
        log.push_back("scaleY");
        Quad::setScaleY(v);
    }
    void setWidth(double v) override {
        log.push_back("width");
        Quad::setWidth(v);
    }
    std::vector<std::string> log;
};
}  // namespace

// Every name, the common transform names and the rest, reaches the same
// setter and reads the same getter by name as by call; names close to them
// are not taken for them.
TEST(DisplayObject, PropertyNamesReachTheirSettersAndGetters) {
    struct Case {
        const char* name;
        double value;
        double read;  // what the getter gives back after the write
        std::vector<std::string> setters;
    };
    const Case cases[] = {
        {"x", 3, 3, {"x"}},
        {"y", -4, -4, {"y"}},
        {"alpha", 1.5, 1, {}},  // clamped
        {"scaleX", 2, 2, {"scaleX"}},
        {"scaleY", 0.5, 0.5, {"scaleY"}},
        {"rotation", 4, 4 - 2 * 3.141592653589793, {}},
        {"scale", 3, 3, {"scaleX", "scaleY"}},
        {"pivotX", 7, 7, {}},
        {"width", 20, 20, {"width", "scaleX"}},
        {"color", 0xFF0000, 0xFF0000, {}},
    };
    for (const auto& c : cases) {
        auto q = std::make_shared<Recording>();
        EXPECT_TRUE(q->setProperty(c.name, c.value)) << c.name;
        EXPECT_EQ(q->log, c.setters) << c.name;
        auto v = q->getProperty(c.name);
        ASSERT_TRUE(v.has_value()) << c.name;
        EXPECT_NEAR(v->asFloat(), c.read, 1e-12) << c.name;
    }
    auto q = std::make_shared<Recording>();
    q->setX(1);
    for (const char* near : {"X", "xx", "alphA", "scalex", "scaleZ", "rotatio", "colour", ""}) {
        q->log.clear();
        EXPECT_FALSE(q->setProperty(near, 9)) << near;
        EXPECT_TRUE(q->log.empty()) << near;
        EXPECT_FALSE(q->getProperty(near).has_value()) << near;
    }
    EXPECT_DOUBLE_EQ(q->x(), 1);
    EXPECT_DOUBLE_EQ(q->alpha(), 1);
    EXPECT_DOUBLE_EQ(q->getProperty("hitPosX")->asFloat(), 1 - q->pivotX());
}
