/*
 * Shows one board entity as a set of clips and carries its attachments along. Requests to play,
 * loop, pause or stop go to the sprite and then record the mode. Plain colour changes go straight
 * to the clip on show, while flashes and fades run as a modifier that receives the clip to colour.
 * Flash and fade share their counter, clock and colours, so starting one overwrites the state of
 * the other. An attachment can be null, before it is set or after Destroy, and the methods that
 * use one test for that.
 */
#include "gridvale/display/core/AnimatedEntityDisplay.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/Callback.h"
#include "core/Num.h"
#include "gridvale/audio/SFXPlayer.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/StrikerTypes.h"
#include "gridvale/display/indicative/StatusEffectsDisplay.h"
#include "gridvale/ntrfaces/IHPDisplay.h"
#include "gridvale/util/kvas/KvasUtil.h"
#include "gridvale/uui/btns/SimpleBtn.h"
#include "kv/ol/vor/kelvar/asset/KvAssetsCache.h"
#include "kv/ol/vor/kelvar/util/ClassForDeg2rad.h"
#include "platform/app/Clock.h"
#include "platform/geometry/Color.h"
#include "platform/textures/TextureAtlas.h"

namespace gridvale::display::core {

using ::core::Callback;
using ::core::Value;
using consts::VUNDERTHEHOOD;
using data::LiveData;
using kv::ol::vor::kelvar::display::KvAnimatedSprite;

const platform::TextureAtlas& AnimatedEntityDisplay::entityAtlas() {
    // Static, so that the reference handed out stays valid; it is the answer while the cache
    // throws or has no such atlas.
    static const platform::TextureAtlas empty(nullptr, "");
    try {
        if (auto atlas = kv::ol::vor::kelvar::asset::KvAssetsCache::getAtlasTexture("all")) return *atlas;
    } catch (const std::logic_error&) {
        // The asset cache is not set up: nothing to draw from yet.
    }
    return empty;
}

// The ids are kept as a copy because animId() searches them to name the clip on show.
AnimatedEntityDisplay::AnimatedEntityDisplay(const std::vector<std::string>& animIds, double x, double y, int fps,
                                             int offsetX, int offsetY, const ::core::ListPtr& fpsList, double scale)
    : KvMultiAnimSprite(entityAtlas(), animIds, x, y, "", fps, offsetX, offsetY, fpsList, scale),
      animIds_(animIds) {
    fading = false;
    lastFlashAt = 0;
    numFlashesLeft = 0;
    statusDisplay_ = std::make_shared<indicative::StatusEffectsDisplay>();
    addChild(statusDisplay_);
    statusDisplay_->setY(VUNDERTHEHOOD::animdispent_statusdisp_y + get_statusDisplayOffsetY());
    defCol = NO_TINT;
}

AnimatedEntityDisplay::~AnimatedEntityDisplay() = default;

// --- Animations ----------------------------------------------------------------------

void AnimatedEntityDisplay::play(const std::string& animId, bool fromCurrent, const Callback& onComplete,
                                 const ::core::ListPtr& args) {
    // A display being torn down ignores the request and keeps its last mode; loop, pause and stop
    // follow the same rule.
    if (destroying()) return;
    KvMultiAnimSprite::play(animId, fromCurrent, onComplete, args);
    animMode_ = AnimMode::Playing;
}

void AnimatedEntityDisplay::loop(const std::string& animId, bool keepFrame) {
    if (destroying()) return;
    KvMultiAnimSprite::loop(animId, keepFrame);
    animMode_ = AnimMode::Looping;
}

void AnimatedEntityDisplay::pause(const std::string& animId, int frame) {
    if (destroying()) return;
    KvMultiAnimSprite::pause(animId, frame);
    animMode_ = AnimMode::Paused;
}

void AnimatedEntityDisplay::stop(const std::string& animId) {
    if (destroying()) return;
    KvMultiAnimSprite::stop(animId);
    animMode_ = AnimMode::Stopped;
}

std::string AnimatedEntityDisplay::animId() const {
    // The sprite hands back a clip and not a name, so the id is found by comparing the clip of
    // each id with the one on show; the first match wins.
    KvAnimatedSprite* shown = currVisible();
    if (!shown) return "";
    for (const std::string& id : animIds_)
        if (clip(id) == shown) return id;
    return "";
}

int AnimatedEntityDisplay::animFrame() const { return currVisible() ? currVisible()->currentFrame() : 0; }

// --- Facing ---------------------------------------------------------------------------

void AnimatedEntityDisplay::setScaleX(double v) {
    // The whole display is scaled by v at the end, so scaling this child by v as well cancels out:
    // -1 times -1 is 1. Its x is multiplied for the same reason: facing left, an offset of -24
    // becomes 24 inside the display and shows at -24.
    if (hpDisplay_) {
        hpDisplay_->set_scaleX(v);
        hpDisplay_->set_x((VUNDERTHEHOOD::protectee_hpdisp_x + get_hpDisplayOffset()) * v);
    }
    if (statusDisplay_) {
        // The opposite sign leaves a net scale of -1 both ways: 1 times -1 facing right, -1 times
        // 1 facing left.
        statusDisplay_->setScaleX(-v);
        statusDisplay_->setX((VUNDERTHEHOOD::animdispent_statusdisp_x + get_statusDisplayOffsetX()) * v);
    }
    KvMultiAnimSprite::setScaleX(v);
}

// --- Attachments -------------------------------------------------------------------------

void AnimatedEntityDisplay::killedPose(bool withPose) {
    // The modifiers go first, or a pending flash step could recolour the clip after the reset
    // below.
    rmvModCallFromAnims();
    numFlashesLeft = 0;
    fading = false;
    KvAnimatedSprite* shown = currVisible();
    // Without a clip on show none of the rest applies, the dimming of the hit-point display
    // included.
    if (!shown) return;
    shown->stop();
    animMode_ = AnimMode::Stopped;
    shown->setColor(static_cast<std::uint32_t>(defCol));
    if (withPose) {
        // The pose is put on the clip and not on the whole display, so the attachments keep their
        // place and angle.
        shown->setRotation(kv::ol::vor::kelvar::util::ClassForDeg2rad::deg2rad(270));
        shown->setY(8);
        shown->setAlpha(0.4);
        if (hpDisplay_) hpDisplay_->set_alpha(0.8);
    }
}

// Despite the name, this switches the status row as well.
void AnimatedEntityDisplay::hpDisplayVisible(bool visible) {
    if (statusDisplay_) statusDisplay_->setVisible(visible);
    if (hpDisplay_) hpDisplay_->set_visible(visible);
}

void AnimatedEntityDisplay::hpSetAsFraction(double fraction) {
    if (hpDisplay_) hpDisplay_->setAsFraction(fraction);
}

void AnimatedEntityDisplay::addStatusEffect(int statusType) {
    if (!statusDisplay_) return;
    statusDisplay_->add(statusType);
    // Erasing first keeps a type in the list once and moves a repeated one to the end: 3, 5 with 3
    // added becomes 5, 3.
    statusIcons_.erase(std::remove(statusIcons_.begin(), statusIcons_.end(), statusType), statusIcons_.end());
    statusIcons_.push_back(statusType);
}

void AnimatedEntityDisplay::rmvStatusEffect(int statusType) {
    if (!statusDisplay_) return;
    statusDisplay_->rmv(statusType);
    statusIcons_.erase(std::remove(statusIcons_.begin(), statusIcons_.end(), statusType), statusIcons_.end());
}

void AnimatedEntityDisplay::clearStatusEffects() {
    if (statusDisplay_) statusDisplay_->clear();
    statusIcons_.clear();
}

bool AnimatedEntityDisplay::showsStatus(int statusType) const {
    return std::find(statusIcons_.begin(), statusIcons_.end(), statusType) != statusIcons_.end();
}

void AnimatedEntityDisplay::setHpDisplay(std::shared_ptr<ntrfaces::IHPDisplay> display) {
    // This attaches the display without placing it; its mirrored scale and x are applied by the
    // next setScaleX.
    hpDisplay_ = std::move(display);
    if (hpDisplay_) addChild(hpDisplay_->asDisplayObject());
}

uui::btns::SimpleBtn& AnimatedEntityDisplay::makeHitBtn(const std::string& frame, const Callback& onTouched,
                                                        double x, double y) {
    // The press and release handlers are this display's own, for the darkening and the sounds;
    // onTouched is passed through for the owner's reaction.
    hitBtn_ = std::make_shared<uui::btns::SimpleBtn>(util::kvas::KvasUtil::kvaUI(frame), onTouched,
                                                     Callback::method(this, &AnimatedEntityDisplay::onHitDown),
                                                     Callback::method(this, &AnimatedEntityDisplay::onHitUp));
    addChild(hitBtn_);
    hitBtn_->setX(x);
    hitBtn_->setY(y);
    // Its offsets count from the corner of the tile the display is centred on.
    hitBtn_->setPivotX(consts::VUNDERTHEHOOD::tilesize_h);
    hitBtn_->setPivotY(consts::VUNDERTHEHOOD::tilesize_h);
    hitBtn_->setAlpha(0);  // invisible but touchable
    return *hitBtn_;
}

int AnimatedEntityDisplay::procFrameMs(const std::string& animId, double frames) const {
    if (!clip(animId)) return 0;
    const double fps = getAnimFPS(animId);
    // The fraction is dropped per frame, before the multiplication: at 30 frames a second a frame
    // counts as 33 ms, so 10 frames give 330 and not 333. A rate of 0 or less gives 0 instead of a
    // division by zero.
    const int frameMs = fps > 0 ? ::core::Num::toInt(1000 / fps) : 0;
    return ::core::Num::round(frames * frameMs);
}

void AnimatedEntityDisplay::dropHitBtn() {
    if (!hitBtn_) return;
    // Moving the pointer out makes hitBtn() null at once, while the local one keeps the button
    // alive through its removal and Destroy.
    std::shared_ptr<uui::btns::SimpleBtn> btn = std::move(hitBtn_);
    removeChild(btn.get());
    btn->Destroy();
}

// --- Colours --------------------------------------------------------------------------------

void AnimatedEntityDisplay::colourShown(int colour) {
    // With no clip on show the colour is dropped here, not saved for later.
    if (KvAnimatedSprite* shown = currVisible()) shown->setColor(static_cast<std::uint32_t>(colour));
}

void AnimatedEntityDisplay::setPermaColour(int colour) {
    // Stored as well as shown, because flash steps and the end of a touch read defCol: a change
    // made during a flash is picked up at its next step back to the permanent colour.
    defCol = colour;
    colourShown(colour);
}

void AnimatedEntityDisplay::affected(int strikerKind) {
    // Recorded ahead of the returns below, so a hit that starts no flash is remembered too.
    hitsTaken_.push_back(strikerKind);
    if (strikerKind == data::StrikerTypes::POISON_DAMAGE)
        audio::SFXPlayer::play(Value("poison"), audio::SFXPlayer::TYPE_COMMON);
    if (strikerKind == data::StrikerTypes::DEBUFF_TURNCOUNTPLUS)
        audio::SFXPlayer::play(Value("turncountplus"), audio::SFXPlayer::TYPE_COMMON);
    // The interval stays in the field, and doFlash and doFade do not set it: they run at whatever
    // pace it last held.
    flashEvery = data::StrikerTypes::grab(strikerKind, "flashEveryMs", 40).asInt();
    // An interval of 0 means no flash for this kind; a sound it may have has been started by now.
    if (flashEvery == 0) return;
    const int times = data::StrikerTypes::grab(strikerKind, "flashTimes", 0).asInt();
    const int colour = data::StrikerTypes::grab(strikerKind, "flashCol", 0).asInt();
    if (fading) return;
    numFlashesLeft = times;
    flashCol = colour;
    addModCallToAnims(Callback::method(this, &AnimatedEntityDisplay::flashColMod));
}

void AnimatedEntityDisplay::doFlash(int times, int colour) {
    if (fading) return;
    numFlashesLeft = times;
    flashCol = colour;
    addModCallToAnims(Callback::method(this, &AnimatedEntityDisplay::flashColMod));
}

void AnimatedEntityDisplay::doFade(int times, int fromCol, int toCol) {
    // The count is kept twice: one copy runs down, the other is the divisor of the blend ratio and
    // refills the first when the fade turns round.
    numFlashesLeft = numFlashesOrig = times;
    flashCol = fromCol;
    fadeToCol = toCol;
    addModCallToAnims(Callback::method(this, &AnimatedEntityDisplay::fadeColMod));
}

void AnimatedEntityDisplay::ceaseFade(bool restore) {
    rmvModCallFromAnims();
    fading = false;
    // Without the restore the clip keeps the colour of the last fade step.
    if (restore) colourShown(NO_TINT);
}

void AnimatedEntityDisplay::flashColMod(const Value& clip) {
    auto* c = clip.as<KvAnimatedSprite>();
    const int now = ::core::Num::toInt(platform::Clock::nowMs());
    // A call that comes too early changes nothing and uses up no step.
    if (!c || numFlashesLeft == 0 || now < lastFlashAt + flashEvery) return;
    numFlashesLeft -= 1;
    // Odd counts show the flash colour, even ones the permanent colour. Four steps leave 3, 2, 1
    // and 0, which gives flash, permanent, flash, permanent; as 0 is even, a flash that runs out
    // ends on the permanent colour.
    c->setColor(static_cast<std::uint32_t>(numFlashesLeft % 2 != 0 ? flashCol : defCol));
    if (numFlashesLeft == 0) {
        rmvModCallFromAnims();
    } else {
        lastFlashAt = now;
    }
}

void AnimatedEntityDisplay::fadeColMod(const Value& clip) {
    auto* c = clip.as<KvAnimatedSprite>();
    const int now = std::max(0, ::core::Num::round(platform::Clock::nowMs()));
    if (!c || numFlashesLeft == 0 || now < lastFlashAt + flashEvery) return;
    const int n = numFlashesLeft - 1;
    numFlashesLeft = n;
    // With 4 steps the ratio runs 0.75, 0.5, 0.25, 0.
    const double ratio = numFlashesOrig != 0 ? static_cast<double>(n) / numFlashesOrig : 0;
    c->setColor(platform::Color::interpolate(static_cast<std::uint32_t>(flashCol),
                                             static_cast<std::uint32_t>(fadeToCol), ratio));
    if (n != 0) {
        lastFlashAt = now;
        return;
    }
    // At the end of a pass the two colours change places and the count is refilled, so the fade
    // runs back and forth until something takes the modifier off, as ceaseFade and killedPose do.
    rmvModCallFromAnims();
    numFlashesLeft = numFlashesOrig;
    std::swap(flashCol, fadeToCol);
    fading = false;
    addModCallToAnims(Callback::method(this, &AnimatedEntityDisplay::fadeColMod));
}

// --- Touch -------------------------------------------------------------------------------------

void AnimatedEntityDisplay::onHitDown() {
    if (LiveData::total_game_interaction_disabled || LiveData::placing_antiunit) return;
    colourShown(TOUCH_DARKEN);
    audio::SFXPlayer::play(Value("entitytouch_down"), audio::SFXPlayer::TYPE_COMMON);
}

void AnimatedEntityDisplay::onHitUp() {
    // The colour comes back before the check, so a press begun before interaction was disabled
    // does not leave the clip dark.
    colourShown(defCol);
    if (LiveData::total_game_interaction_disabled || LiveData::placing_antiunit) return;
    audio::SFXPlayer::play(Value("entitytouch_up"), audio::SFXPlayer::TYPE_COMMON);
}

// --- Teardown -----------------------------------------------------------------------------------

void AnimatedEntityDisplay::Destroy() {
    if (destroying()) return;
    // Holds the object until this method returns, in case the teardown makes the last outside
    // owner let go.
    auto keep = weak_from_this().lock();
    rmvModCallFromAnims();
    if (hpDisplay_) {
        // The member is emptied before its display is removed and destroyed, so code called from
        // there finds hpDisplay() null.
        std::shared_ptr<ntrfaces::IHPDisplay> hp = std::move(hpDisplay_);
        removeChild(hp->asDisplayObject());
        hp->Destroy();
    }
    // The touch target and the status row stay children until the sprite's
    // teardown lets go of every child at once: taking each off first would
    // only send "removed" events that nothing hears.
    if (hitBtn_) std::exchange(hitBtn_, nullptr)->Destroy();
    if (statusDisplay_) std::exchange(statusDisplay_, nullptr)->Destroy();
    statusIcons_.clear();
    KvMultiAnimSprite::Destroy();
}

// Two names lead to the same permanent colour; a name not handled here is left to the sprite.
std::optional<Value> AnimatedEntityDisplay::getProperty(std::string_view name) const {
    if (name == "facingRight") return Value(get_facingRight());
    if (name == "permaColour" || name == "defCol") return Value(defCol);
    return KvMultiAnimSprite::getProperty(name);
}

}  // namespace gridvale::display::core
