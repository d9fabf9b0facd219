/*
 * Checks the game's pause flag and the fatal error message. The flag is read and set through
 * static calls but needs a live Starling, so each test makes its own as a local and the next
 * starts without one. The flag is separate from time: jugglers and tweens go on while it is
 * raised. The message test also registers a font under a shared name and has to undo that.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/Object.h"
#include "platform/animation/Juggler.h"
#include "platform/scene/Starling.h"
#include "platform/app/Assets.h"
#include "platform/text/BitmapFont.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/scene/Sprite.h"
#include "platform/text/TextField.h"
#include "platform/textures/Texture.h"
#include "platform/animation/Tween.h"

using core::Callback;
using platform::Starling;

namespace {

// A tween target that is no display object. It answers to "x" by name and leaves other names to
// the base class.
class Dot : public core::Object {
public:
    double x = 0;
    std::optional<core::Value> getProperty(std::string_view name) const override {
        if (name == "x") return core::Value(x);
        return Object::getProperty(name);
    }
    bool setProperty(std::string_view name, const core::Value& value) override {
        if (name == "x") {
            x = value.asFloat();
            return true;
        }
        return Object::setProperty(name, value);
    }
};

}  // namespace

TEST(GamePause, FlagRaisesAndLowersWithoutCounting) {
    Starling s;
    EXPECT_FALSE(Starling::gameIsPaused());
    Starling::unpauseGame();  // lowered already: nothing happens
    EXPECT_FALSE(Starling::gameIsPaused());
    Starling::pauseGame();
    // Raised twice and lowered once, the flag must be down; a counter would still stand at 1.
    Starling::pauseGame();
    EXPECT_TRUE(Starling::gameIsPaused());
    Starling::unpauseGame();
    EXPECT_FALSE(Starling::gameIsPaused());
}

TEST(GamePause, RaisedFlagStopsNoTimedWork) {
    Starling s;
    Starling::pauseGame();
    EXPECT_EQ(&Starling::activeJuggler(), &s.juggler());
    int fired = 0;
    s.juggler().delayCall(Callback::fn([&] { ++fired; }), 0.5);
    Dot dot;
    auto tween = std::make_shared<platform::Tween>(&dot, 0.5);
    tween->animate("x", 100);
    s.juggler().add(tween);
    for (int i = 0; i < 24; ++i) s.advanceTime(0.02);  // 480 ms
    EXPECT_EQ(fired, 0);
    EXPECT_LT(dot.x, 100);
    // The twenty-fifth step reaches 25 * 0.02 = 0.5 s, when both the call and the tween are due.
    s.advanceTime(0.02);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(dot.x, 100);
    EXPECT_TRUE(Starling::gameIsPaused());
}

TEST(GamePause, NoInstanceReadsLowered) {
    // Depends on the instances of earlier tests being gone; with one alive the check below would
    // test something else.
    ASSERT_EQ(Starling::current(), nullptr);
    Starling::pauseGame();
    EXPECT_FALSE(Starling::gameIsPaused());
}

TEST(GamePause, FatalMessageWrapsInsideThreeQuartersOfTheStageAndStaysCentred) {
    Starling s;
    s.stage().setStageWidth(480);
    s.stage().setStageHeight(720);
    s.stage().addChild(std::make_shared<platform::Sprite>());
    auto font = std::make_shared<platform::BitmapFont>(
        platform::Texture::fromColor(256, 82, 0xFFFFFFFF),
        platform::Assets::getText("assets/fonts/100_gridvale.consts.KvIMPORTS_fntxml_kro65.xml"));
    platform::TextField::registerCompositor(font, "fatalTest");
    Starling::setFatalErrorFont("fatalTest");
    Starling::showFatalErrorMsg(
        "The level could not be restored. Please quit the app and launch it again; your progress is kept.");
    // Index -1 is the last child, so the message must lie above the sprite added before it.
    auto* box = s.stage().getChildAt(-1);
    ASSERT_EQ(box->name(), "fatalErrorMsg");
    // Three quarters of 480 is 360, which leaves (480 - 360) / 2 = 60 on each side.
    EXPECT_DOUBLE_EQ(box->width(), 360);
    const double h = box->height();
    EXPECT_GT(h, 30);  // more than one line of the 12-point font
    EXPECT_DOUBLE_EQ(box->x(), 60);
    EXPECT_DOUBLE_EQ(box->y(), (720 - h) / 2);
    platform::TextField::unregisterCompositor("fatalTest");
    // Names another font, so that later messages don't ask for the one just unregistered.
    Starling::setFatalErrorFont("mini");
}
