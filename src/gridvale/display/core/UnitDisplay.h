#pragma once
// The display of every piece the player places: specks, mega and anti
// specks, obstacles, buffs, action tiles and lineage action units. One
// animation, chosen by the piece's type (an action tile "e/actiontile/" at
// 10 fps, an obstacle "e/obstacles/<abbr>", an anti speck "e/specks/anti/",
// a mega speck "e/specks/mega/" at 10 fps, a speck "e/specks/<abbr>", a buff
// "e/buffs/<abbr>", else the unit's own id), drawn at the kind's display
// scale.
//
// When the piece lands on a tile (`registerHomePosition`) the display
// remembers that place and puts on an invisible 44 x 44 touch target
// centred on it (and, for an action unit, the moves-left pips at (14, 14)).
// A second landing replaces both: the earlier pips go back to their pool.
// A completed tap on a placed piece sends "UICmdEvt-a" with the unit,
// except while the piece is in storage or an anti unit is being placed.
//
// Animations: the merge slide (x, y and alpha toward the merge centre over
// 300 ms, the callback at the end of the x slide), the shrink of the piece
// a merge replaces, the fade-in of a merge product (from 100 ms on), and the
// bump: 4 units toward a tile and back every 600 ms until ceased, ending
// exactly at home. All are hub tweens and timed calls on this display, so
// none reaches it once its life ends (Destroy).

#include <memory>
#include <optional>

#include "core/Callback.h"
#include "core/Object.h"
#include "gridvale/display/core/AnimatedEntityDisplay.h"

namespace gridvale::entities {
class Unit;
}
namespace gridvale::display::indicative {
class MovesLeftIndicator;
}
namespace platform {
class Image;
}

namespace gridvale::display::core {

class UnitDisplay : public AnimatedEntityDisplay {
public:
    static constexpr int MERGE_MS = 300;
    static constexpr int MERGE_FADE_IN_DELAY_MS = 100;
    static constexpr int BUMP_MS = 300;
    static constexpr int BUMP_AMPLITUDE = 4;

    UnitDisplay(entities::Unit* unit, double x = 0, double y = 0, int fps = 8, int offsetX = 0, int offsetY = 0,
                const ::core::ListPtr& fpsList = nullptr);

    // The animation id and frame rate the constructor chooses for the unit.
    static std::string animIdFor(const entities::Unit& unit);
    static int fpsFor(const entities::Unit& unit, int fps);

    void registerHomePosition();
    void onHitTouched();
    void setConfirmerVisiblity(bool visible);
    bool confirmerVisible() const;
    void movesLeftChanged();
    int getProcAnimFrameMs(double frames) const;

    void mergeAnim(entities::Unit* target, const ::core::Callback& onComplete);
    void mergedAnim(const ::core::Callback& onComplete);
    void animInFromMerged();
    void doAnimInFromMerged();

    void beginBumping(int tileX, int tileY);
    void bumpAnimToward();
    void bumpAnimBack();
    void ceaseBumping();
    double get_bumpr() const { return mBumpr; }
    double set_bumpr(double v);
    void resetPos();

    void forceCol(int colour) { setPermaColour(colour); }
    int forcedCol() const { return defCol; }

    void setScaleX(double v) override;
    void Destroy() override;

    double homeX() const { return homeX_; }
    double homeY() const { return homeY_; }
    indicative::MovesLeftIndicator* movesLeft() const { return movesLeft_.get(); }
    platform::Image* confirmer() const { return confirmer_.get(); }
    entities::Unit* unit() const { return unit_.get(); }

    bool doingBumpAnim = false;
    int bumpX = 0;
    int bumpY = 0;

    std::optional<::core::Value> getProperty(std::string_view name) const override;
    bool setProperty(std::string_view name, const ::core::Value& value) override;

private:
    void dropHitArea();
    void dropMovesLeft();

    ::core::WeakRef<entities::Unit> unit_;
    double homeX_ = 0;
    double homeY_ = 0;
    double mBumpr = 0;
    std::shared_ptr<indicative::MovesLeftIndicator> movesLeft_;
    std::shared_ptr<platform::Image> confirmer_;
};

}  // namespace gridvale::display::core
