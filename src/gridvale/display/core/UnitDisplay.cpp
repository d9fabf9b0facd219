/*
 * Shows one piece and moves it around a remembered home position. registerHomePosition must run
 * after the display has been put on its tile, because the merge slide and the bump both measure
 * from homeX_ and homeY_. The bump is a pair of tweens on the value bumpr that start each other
 * through their callbacks until doingBumpAnim goes false. The unit is held by a weak reference, so
 * methods that read it check it first.
 */
#include "gridvale/display/core/UnitDisplay.h"

#include "Oper.h"
#include "core/Num.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/UnitsData.h"
#include "gridvale/display/indicative/MovesLeftIndicator.h"
#include "gridvale/entities/Unit.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/objpools/display/PLMovesLeftIndicator.h"
#include "gridvale/util/kvas/KvasUtil.h"
#include "gridvale/uui/btns/SimpleBtn.h"

namespace gridvale::display::core {

using ::core::Callback;
using ::core::Value;
using consts::VUNDERTHEHOOD;
using data::UnitsData;

namespace {
int sign(int v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }
}  // namespace

// The first matching test wins, so the order settles a unit that answers true to more than one.
// fpsFor tests in the same order, which keeps the rate matched to the animation chosen here.
std::string UnitDisplay::animIdFor(const entities::Unit& u) {
    if (u.get_isLiner()) return VUNDERTHEHOOD::actiontile_anim_pre;
    if (u.get_isObstacle()) return VUNDERTHEHOOD::obstacles_anim_pre + UnitsData::abbr(u.kind);
    if (u.get_isAntispeck()) return VUNDERTHEHOOD::antispeck_anim_pre;
    if (u.get_isMegaspeck()) return VUNDERTHEHOOD::megaspeck_anim_pre;
    if (u.get_isSpeck()) return VUNDERTHEHOOD::specks_anim_pre + UnitsData::abbr(u.kind);
    if (u.buffType > 0) return VUNDERTHEHOOD::buffs_anim_pre + UnitsData::abbr(u.kind);
    return u.genSelfId("");
}

int UnitDisplay::fpsFor(const entities::Unit& u, int fps) {
    if (u.get_isLiner()) return 10;
    if (u.get_isObstacle() || u.get_isAntispeck()) return fps;
    if (u.get_isMegaspeck()) return 10;
    return fps;
}

UnitDisplay::UnitDisplay(entities::Unit* unit, double x, double y, int fps, int offsetX, int offsetY,
                         const ::core::ListPtr& fpsList)
    : AnimatedEntityDisplay({animIdFor(*unit)}, x, y, fpsFor(*unit, fps), offsetX, offsetY, fpsList,
                            UnitsData::displayScale(unit->kind)),
      unit_(unit) {
    if (unit->isAntiUnit) setHitPosOffsetY(52);
    doingBumpAnim = false;
    if (unit->get_isAntispeck()) {
        confirmer_ = std::make_shared<platform::Image>(util::kvas::KvasUtil::kvaUI("misc/ap_conf"));
        addChild(confirmer_);
        confirmer_->setTouchable(false);
        confirmer_->setX(-30);
        confirmer_->setY(-30);
        confirmer_->setVisible(false);
    }
}

// --- Home, touch target and pips ---------------------------------------------------------

void UnitDisplay::dropMovesLeft() {
    if (!movesLeft_) return;
    std::shared_ptr<indicative::MovesLeftIndicator> pips = std::move(movesLeft_);
    pips->Destroy();  // off the children, back to its pool
}

void UnitDisplay::registerHomePosition() {
    entities::Unit* u = unit_.get();
    if (!u || destroying()) return;
    homeX_ = x();
    homeY_ = y();
    dropMovesLeft();
    if (u->isActionUnit) {
        auto* pips = objpools::display::PLMovesLeftIndicator::Create(
            ::core::makeRecord({{"movesLeft", u->movesLeft}, {"movesTotal", u->movesTotal}}));
        movesLeft_ = std::dynamic_pointer_cast<indicative::MovesLeftIndicator>(pips->shared_from_this());
        addChild(movesLeft_);
        movesLeft_->setX(14);
        movesLeft_->setY(14);
    }
    dropHitBtn();
    makeHitBtn("hitareas/unit", Callback::method(this, &UnitDisplay::onHitTouched), VUNDERTHEHOOD::units_hitarea_offset,
               VUNDERTHEHOOD::units_hitarea_offset);
    set_scaleX(scaleX());
}

void UnitDisplay::onHitTouched() {
    entities::Unit* u = unit_.get();
    // Checked at tap time, so a unit that goes into storage later stops answering without its
    // touch target being removed.
    if (!u || u->inStorage || data::LiveData::placing_antiunit) return;
    Oper::dis(events::UICmdEvt::PLACED_UNIT_TOUCHED, ::core::makeList({Value(static_cast<::core::Object*>(u))}));
}

void UnitDisplay::setConfirmerVisiblity(bool visible) {
    if (confirmer_) confirmer_->setVisible(visible);
}

bool UnitDisplay::confirmerVisible() const { return confirmer_ && confirmer_->visible(); }

void UnitDisplay::movesLeftChanged() {
    entities::Unit* u = unit_.get();
    if (movesLeft_ && u) movesLeft_->update(u->movesTotal, u->movesLeft);
}

int UnitDisplay::getProcAnimFrameMs(double frames) const {
    entities::Unit* u = unit_.get();
    std::string id = u ? u->genSelfId("") : "";
    // The clip may be held under a shared id, as for an action tile, and not under the unit's own
    // id; the first loaded id then gives the timing.
    if (!clip(id) && !animIds().empty()) id = animIds().front();
    return procFrameMs(id, frames);
}

// --- Merges ---------------------------------------------------------------------------------------

void UnitDisplay::mergeAnim(entities::Unit* target, const Callback& onComplete) {
    // A bump tween still running would write x and y through set_bumpr and fight the slide, so it
    // goes first and the piece starts from home.
    Oper::evtTweenCancel(this, this, "bumpr");
    setX(homeX_);
    setY(homeY_);
    const double tx = target ? target->get_currPixelX() : homeX_;
    const double ty = target ? target->get_currPixelY() : homeY_;
    // Only the x slide carries the callback, so onComplete is tied to one tween, not three.
    // Without a target the piece fades out at home.
    toX(tx, MERGE_MS, VUNDERTHEHOOD::units_merge_animtrns, onComplete);
    toY(ty, MERGE_MS, VUNDERTHEHOOD::units_merge_animtrns);
    toAlpha(0, MERGE_MS, VUNDERTHEHOOD::units_merge_animtrns);
}

void UnitDisplay::mergedAnim(const Callback& onComplete) {
    toScale(0.1, 0.1, MERGE_MS, VUNDERTHEHOOD::units_merge_animtrns, onComplete);
    toAlpha(0, MERGE_MS, VUNDERTHEHOOD::units_merge_animtrns);
}

void UnitDisplay::animInFromMerged() {
    // Hidden at once, then faded in: the wait of 100 ms plus the 300 ms fade make the piece fully
    // visible about 400 ms after this call.
    setAlpha(0);
    Oper::evtOnceTimed(this, Callback::method(this, &UnitDisplay::doAnimInFromMerged), MERGE_FADE_IN_DELAY_MS);
}

void UnitDisplay::doAnimInFromMerged() { toAlpha(1, MERGE_MS, VUNDERTHEHOOD::units_animinfrmerge_animtrns); }

// --- Bump --------------------------------------------------------------------------------------------

void UnitDisplay::beginBumping(int tileX, int tileY) {
    entities::Unit* u = unit_.get();
    if (doingBumpAnim || !u) return;
    doingBumpAnim = true;
    // Only the direction counts, not the distance: from tile (3, 4) toward (5, 4) gives bumpX 1
    // and bumpY 0.
    bumpX = sign(tileX - u->occupyingX);
    bumpY = sign(tileY - u->occupyingY);
    mBumpr = 0;
    bumpAnimToward();
}

void UnitDisplay::bumpAnimToward() {
    // After ceaseBumping the last return tween ends here, and the lowered flag stops the cycle and
    // puts the piece exactly at home.
    if (!doingBumpAnim) {
        resetPos();
        return;
    }
    Oper::evtTween(this, this, "bumpr", 1, BUMP_MS, std::string(VUNDERTHEHOOD::units_bump_animtrns),
                   Callback::method(this, &UnitDisplay::bumpAnimBack));
}

void UnitDisplay::bumpAnimBack() {
    Oper::evtTween(this, this, "bumpr", 0, BUMP_MS, std::string(VUNDERTHEHOOD::units_bump_animtrns),
                   Callback::method(this, &UnitDisplay::bumpAnimToward));
}

void UnitDisplay::ceaseBumping() {
    if (!doingBumpAnim) return;
    // The flag drops before the return tween starts, so its callback finds it down. The cancel
    // below keeps an outward tween from running on beside the return.
    doingBumpAnim = false;
    Oper::evtTweenCancel(this, this, "bumpr");
    bumpAnimBack();
}

// Maps 0 to home and 1 to the full amplitude: with homeX_ 100, bumpX -1 and v 0.5, x becomes 100 -
// 4 * 0.5 = 98.
double UnitDisplay::set_bumpr(double v) {
    setX(homeX_ + bumpX * BUMP_AMPLITUDE * v);
    setY(homeY_ + bumpY * BUMP_AMPLITUDE * v);
    mBumpr = v;
    return v;
}

void UnitDisplay::resetPos() {
    setX(homeX_);
    setY(homeY_);
}

// --- Facing and teardown --------------------------------------------------------------------------------

void UnitDisplay::setScaleX(double v) {
    // The pips are a child, so the display's scale applies to them too. At v = -1 their own scale
    // of -1 cancels the mirroring, and their x of -14 is mirrored back to 14, so they keep their
    // side.
    if (movesLeft_) {
        movesLeft_->setScaleX(v);
        movesLeft_->setX(14 * v);
    }
    AnimatedEntityDisplay::setScaleX(v);
}

void UnitDisplay::Destroy() {
    if (destroying()) return;
    // Holds the display, when a shared pointer owns it, until the end of this method, in case a
    // step below lets go of the last other reference.
    auto keep = weak_from_this().lock();
    Oper::evtTweenCancel(this, this, "bumpr");
    doingBumpAnim = false;
    dropMovesLeft();
    if (confirmer_) {
        std::shared_ptr<platform::Image> marker = std::move(confirmer_);
        removeChild(marker.get());
        marker->dispose();
    }
    unit_.reset();
    AnimatedEntityDisplay::Destroy();
}

std::optional<Value> UnitDisplay::getProperty(std::string_view name) const {
    if (name == "bumpr") return Value(mBumpr);
    if (name == "doingBumpAnim") return Value(doingBumpAnim);
    if (name == "homeX") return Value(homeX_);
    if (name == "homeY") return Value(homeY_);
    return AnimatedEntityDisplay::getProperty(name);
}

// The bump tweens name their value as the string bumpr, so a step that arrives here moves the
// piece through set_bumpr.
bool UnitDisplay::setProperty(std::string_view name, const Value& value) {
    if (name == "bumpr") {
        set_bumpr(value.asFloat());
        return true;
    }
    return AnimatedEntityDisplay::setProperty(name, value);
}

}  // namespace gridvale::display::core
