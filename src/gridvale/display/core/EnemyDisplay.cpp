/*
 * Builds and steers the figure of one enemy with its hit-point bar, turn badge, touch target and,
 * for a boss, a tag. The static kind checks come first: they choose the clips, frame rate and
 * offsets handed to the base class, and later the geometry. The constructor needs a live enemy,
 * but afterwards the display holds it only weakly, so methods that use it check for null and the
 * boss flag is kept aside. Changes of scale pass through setScaleX, which corrects the attachments
 * before the base scales the whole.
 */
#include "gridvale/display/core/EnemyDisplay.h"

#include "Oper.h"
#include "core/Num.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/EnemiesData.h"
#include "gridvale/display/indicative/HPDots.h"
#include "gridvale/display/indicative/StatusEffectsDisplay.h"
#include "gridvale/display/indicative/TurnNumDisplay.h"
#include "gridvale/entities/Enemy.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/ntrfaces/IHPDisplay.h"
#include "gridvale/objpools/display/PLTurnNumDisplay.h"
#include "gridvale/util/kvas/KvasUtil.h"
#include "gridvale/uui/btns/SimpleBtn.h"

namespace gridvale::display::core {

using ::core::Value;
using consts::VUNDERTHEHOOD;
using data::EnemiesData;

namespace {
// Three outcomes: a missing or null property gives nullopt and sends the caller to its fallback,
// while a set value wins even when it is false. An enemy with "isBoss" set to false is thus no
// boss, whatever its kind's table says.
std::optional<bool> flag(const entities::Enemy& e, std::string_view name) {
    std::optional<Value> v = e.getProperty(name);
    if (!v || v->isNull()) return std::nullopt;
    return v->asBool();
}

// Zero, negative and non-numeric rates all fall back to 30, so the clips never get a rate that
// stands still.
int kindFps(const entities::Enemy& e) {
    const Value fps = EnemiesData::grab(e.kind, "animFps", Value());
    return fps.isNumber() && fps.asInt() > 0 ? fps.asInt() : 30;
}
}  // namespace

bool EnemyDisplay::isBoss(const entities::Enemy& e) {
    if (auto v = flag(e, "isBoss")) return *v;
    return EnemiesData::grab(e.kind, "isBoss", false).asBool();
}

bool EnemyDisplay::isCaster(const entities::Enemy& e) {
    if (auto v = flag(e, "isCaster")) return *v;
    return EnemiesData::grab(e.kind, "chargeTurns", 0).asInt() > 0;
}

bool EnemyDisplay::isChicken(const entities::Enemy& e) {
    if (auto v = flag(e, "isChicken")) return *v;
    return e.kind == EnemiesData::CHICKEN;
}

// Static because the constructor calls it for the base class's arguments, before this object's own
// members exist. The four extra clips are listed for casters only, so code that uses them has to
// ask isCaster first.
std::vector<std::string> EnemyDisplay::animIdsFor(const entities::Enemy& e) {
    std::vector<std::string> suffixes = {"/proc/", "/walk/", "/idle/"};
    if (isCaster(e)) suffixes.insert(suffixes.end(), {"/charge/", "/chargeloop/", "/in/", "/out/"});
    std::vector<std::string> ids;
    for (const std::string& s : suffixes) ids.push_back(VUNDERTHEHOOD::enemies_anim_pre + e.abbr + s);
    return ids;
}

EnemyDisplay::EnemyDisplay(entities::Enemy* enemy, double x, double y)
    : AnimatedEntityDisplay(animIdsFor(*enemy), x, y, kindFps(*enemy), isBoss(*enemy) ? -12 : 0,
                            isBoss(*enemy) ? -8 : 0, nullptr, 2),
      enemy_(enemy),
      boss_(isBoss(*enemy)) {
    tag_x = TAG_X;
    // The status row's height depends on the kind, known only now.
    statusDisplay()->setY(VUNDERTHEHOOD::animdispent_statusdisp_y + get_statusDisplayOffsetY());

    auto bar = std::make_shared<indicative::HPDots>(enemy->get_hp(), enemy->get_hpOrig());
    setHpDisplay(bar);
    // The chicken check comes first, so a chicken that is also a boss gets 14, not 80.
    const int barShift = isChicken(*enemy) ? 14 : boss_ ? 80 : 0;
    bar->set_y(VUNDERTHEHOOD::enemies_hpdisp_y + barShift);

    // The pool hands out a plain pointer; shared_from_this turns it into the shared ownership that
    // the child list and turnDisplay_ need.
    auto* badge = objpools::display::PLTurnNumDisplay::Create(
        ::core::makeRecord({{"unit", Value(static_cast<::core::Object*>(enemy))}}));
    turnDisplay_ = std::dynamic_pointer_cast<indicative::TurnNumDisplay>(badge->shared_from_this());
    addChild(turnDisplay_);
    turnDisplay_->setX(20);
    turnDisplay_->setY(19);

    makeHitBtn(boss_ ? "hitareas/boss" : "hitareas/enemy", ::core::Callback::method(this, &EnemyDisplay::onHitTouched),
               boss_ ? VUNDERTHEHOOD::bosses_hitarea_offset_x : VUNDERTHEHOOD::enemies_hitarea_offset_x,
               boss_ ? VUNDERTHEHOOD::bosses_hitarea_offset_y : VUNDERTHEHOOD::enemies_hitarea_offset_y);

    if (isCaster(*enemy)) {
        setAnimFPS(VUNDERTHEHOOD::enemies_anim_pre + enemy->abbr + "/in/", 16);
        setAnimFPS(VUNDERTHEHOOD::enemies_anim_pre + enemy->abbr + "/out/", 16);
    }
    if (boss_) {
        tag_ = std::make_shared<platform::Image>(util::kvas::KvasUtil::kvaUI("misc/boss"));
        addChild(tag_);
        tag_->setX(tag_x);
        tag_->setY(38);
        // Lowers the badge from 19 to 25 on a boss.
        turnDisplay_->setY(turnDisplay_->y() + 6);
    }
}

// Asks the enemy while it lives, so a changed property counts at once; boss_ answers after Destroy
// or once the enemy is gone.
bool EnemyDisplay::get_enemyIsBoss() const {
    entities::Enemy* e = enemy_.get();
    return e ? isBoss(*e) : boss_;
}

// This and the next three methods do nothing after Destroy, which empties turnDisplay_.
void EnemyDisplay::turnCountModified() {
    if (turnDisplay_) turnDisplay_->turnCountModified();
}

void EnemyDisplay::turnCountVisible(bool visible) {
    if (turnDisplay_) turnDisplay_->setVisible(visible);
}

void EnemyDisplay::turnCountCharging() {
    if (turnDisplay_) turnDisplay_->turnCountCharging();
}

void EnemyDisplay::turnCountNormal() {
    if (turnDisplay_) turnDisplay_->turnCountNormal();
}

int EnemyDisplay::getProcAnimFrameMs(double frames) const {
    entities::Enemy* e = enemy_.get();
    if (!e) return 0;
    return procFrameMs(VUNDERTHEHOOD::enemies_anim_pre + e->abbr + "/proc/", frames);
}

void EnemyDisplay::onHitTouched() {
    entities::Enemy* e = enemy_.get();
    if (!e) return;
    Oper::dis(events::UICmdEvt::ENEMY_TOUCHED, ::core::makeList({Value(static_cast<::core::Object*>(e))}));
}

// Each attachment gets the same sign as the sprite, and the two cancel out on screen. With v = -1
// the badge of an ordinary enemy goes to x -20 with scale -1, which the mirrored sprite shows at
// 20 with readable digits. A boss's offset of -10 makes that 20 - 10 = 10 facing right and -20 +
// 10 = -10 facing left.
void EnemyDisplay::setScaleX(double v) {
    if (get_enemyIsBoss()) {
        const double pivot = v < 0 ? -52 : 0;
        setPivotX(pivot);
        if (tag_) tag_->setPivotX(pivot);
        if (hpDisplay()) hpDisplay()->set_pivotX(pivot);
        if (statusDisplay()) statusDisplay()->setPivotX(v < 0 ? 52 : 0);
    }
    if (turnDisplay_) {
        turnDisplay_->setScaleX(v);
        turnDisplay_->setX(20 * v + get_turnDisplayOffset() * v);
    }
    if (tag_) {
        tag_->setScaleX(v);
        tag_->setX(tag_x * v);
    }
    AnimatedEntityDisplay::setScaleX(v);
}

// The base goes first, so the shift of 16 up and left lands on the clip that is on show after its
// change of pose.
void EnemyDisplay::killedPose(bool withPose) {
    AnimatedEntityDisplay::killedPose(withPose);
    killed_ = true;
    if (get_enemyIsBoss()) {
        if (auto* shown = currVisible()) {
            shown->setX(shown->x() - 16);
            shown->setY(shown->y() - 16);
        }
    }
}

int EnemyDisplay::badgeCount() const { return turnDisplay_ ? turnDisplay_->lastCount() : 0; }
bool EnemyDisplay::badgeCharging() const { return turnDisplay_ && turnDisplay_->isCharging; }
bool EnemyDisplay::badgeVisible() const { return turnDisplay_ && turnDisplay_->visible(); }
bool EnemyDisplay::hpVisible() const { return hpDisplay() && hpDisplay()->get_visible(); }

// The boss tag shows and hides together with the bar.
void EnemyDisplay::hpDisplayVisible(bool visible) {
    if (tag_) tag_->setVisible(visible);
    AnimatedEntityDisplay::hpDisplayVisible(visible);
}

void EnemyDisplay::Destroy() {
    if (destroying()) return;
    // Keeps this object alive to the end of the teardown, even if a step below drops the last
    // outside reference.
    auto keep = weak_from_this().lock();
    enemy_.reset();
    if (tag_) {
        std::shared_ptr<platform::Image> t = std::move(tag_);
        removeChild(t.get());
        t->dispose();
    }
    if (turnDisplay_) {
        // Moved out of the member first, so anything that asks for the badge during its teardown
        // finds null.
        std::shared_ptr<indicative::TurnNumDisplay> badge = std::move(turnDisplay_);
        removeChild(badge.get());
        badge->Destroy();
    }
    AnimatedEntityDisplay::Destroy();
}

}  // namespace gridvale::display::core
