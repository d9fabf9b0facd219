/*
 * Builds one hidden clip per animation id and switches between them, with currVisible_ naming the
 * clip on show. The playback calls go through showAnim, which hides the old clip and puts the new
 * one into the juggler, and then drive the clip itself. Rate, frame duration and frame listener
 * calls reach a clip by id without showing it. Hit testing works on the whole sprite, whichever
 * clip is visible.
 */
#include "kv/ol/vor/kelvar/display/KvMultiAnimSprite.h"

#include <set>
#include <stdexcept>

#include "Oper.h"
#include "core/Log.h"
#include "core/Num.h"
#include "kv/ol/vor/kelvar/simplephys/KvSimpleHitTest.h"
#include "platform/scene/Starling.h"

namespace kv::ol::vor::kelvar::display {

using ::core::Callback;

namespace {
// The set is static, so an id is reported once for all sprites together, not once for each.
void logMissingFrames(const std::string& id) {
    static std::set<std::string> told;
    if (told.insert(id).second) ::core::Log::warn("KvMultiAnimSprite: no frames for the animation id " + id);
}
}  // namespace

std::string KvMultiAnimSprite::unknownIdMessage(const std::string& id) {
    return "\n\nanimId [" + id +
           "] doesnt exist in this KvMultiAnimSprite. Prehaps forgot to wrap the anim id in genSelfId()?\n\n";
}

KvMultiAnimSprite::KvMultiAnimSprite(const platform::TextureAtlas& atlas, const std::vector<std::string>& animIds,
                                     double x, double y, const std::string& name, int fps, int clipX, int clipY,
                                     const ::core::ListPtr& fpsList, double scale, bool withId) {
    for (std::size_t i = 0; i < animIds.size(); ++i) {
        // The rate list is matched to the ids by position, and a null or absent entry falls back
        // to fps. With fps 30, three ids and the list null, 12, the rates are 30, 12 and 30.
        double rate = fps;
        if (fpsList && i < fpsList->size() && !(*fpsList)[i].isNull()) rate = (*fpsList)[i].asFloat();
        KvAnimatedSprite::Textures frames = atlas.getTextures(animIds[i]);
        if (frames.empty()) {
            // No frames under the id: the clip draws nothing rather than fail.
            logMissingFrames(animIds[i]);
            frames.push_back(nullptr);
        }
        auto clip = std::make_shared<KvAnimatedSprite>(frames, rate);
        addChild(clip);
        clip->setX(clipX);
        clip->setY(clipY);
        clip->setScale(scale);
        clip->setTouchable(false);
        clip->setVisible(false);
        animations_[animIds[i]] = clip;
    }
    setX(x);
    setY(y);
    if (!name.empty()) setName(name);
    if (withId) id_ = Oper::generateUniqueId(5);
}

std::optional<::core::Value> KvMultiAnimSprite::getProperty(std::string_view name) const {
    // Reports the key that hubKey_ makes from id_, which is not necessarily the plain text id()
    // returns.
    if (name == "id") return ::core::Value(hubKey_.of(id_));
    return DisplayObjectContainer::getProperty(name);
}

// The lookup that does not throw: an unknown id gives null. clipOf builds on it and throws
// instead.
KvAnimatedSprite* KvMultiAnimSprite::clip(const std::string& animId) const {
    auto it = animations_.find(animId);
    return it == animations_.end() ? nullptr : it->second.get();
}

KvAnimatedSprite& KvMultiAnimSprite::clipOf(const std::string& animId) const {
    KvAnimatedSprite* c = clip(animId);
    if (!c) throw std::out_of_range(unknownIdMessage(animId));
    return *c;
}

void KvMultiAnimSprite::showAnim(const std::string& animId) {
    // The id is checked first, so an unknown one throws while the current clip is still on show
    // and untouched.
    KvAnimatedSprite& next = clipOf(animId);
    if (currVisible_.get() == &next) return;
    // The alpha must be read before hideCurrVisible, which sets the old clip back to 1. If the old
    // clip stood at 0.4, the new one appears at 0.4, so a fade on the clip carries over the
    // switch. With nothing on show it is 1.
    const double alpha = currVisible_ ? currVisible_->alpha() : 1.0;
    hideCurrVisible(animId);
    // clipOf has proved that the id exists. For an unknown id, operator[] would insert a null
    // clip, which later loops over the map would dereference.
    currVisible_ = animations_[animId];
    next.setVisible(true);
    next.setColor(0xFFFFFF);
    next.setAlpha(alpha);
    platform::Starling::currentJuggler().add(currVisible_);
}

void KvMultiAnimSprite::hideCurrVisible(const std::string& exceptId) {
    if (!currVisible_) return;
    // An id without a clip yields null here, which cannot equal the clip on show, so that clip is
    // hidden.
    if (clip(exceptId) == currVisible_.get()) return;
    KvAnimatedSprite& c = *currVisible_;
    c.setColor(0xFFFFFF);
    c.stop();
    c.setVisible(false);
    c.setAlpha(1);
    c.removeFromJuggler();
    currVisible_.reset();
}

void KvMultiAnimSprite::play(const std::string& animId, bool fromCurrent, const Callback& onComplete,
                             const ::core::ListPtr& args) {
    // Showing comes first, so the clip is visible and in the juggler before it starts. The two
    // calls below follow the same order.
    showAnim(animId);
    clipOf(animId).doPlay(fromCurrent, onComplete, args);
}

void KvMultiAnimSprite::playBackwards(const std::string& animId, bool flag, const Callback& onComplete,
                                      const ::core::ListPtr& args) {
    showAnim(animId);
    clipOf(animId).doPlayBackwards(flag, onComplete, args);
}

void KvMultiAnimSprite::playFwdThenBack(const std::string& animId, bool flag, const Callback& onComplete,
                                        const ::core::ListPtr& args) {
    showAnim(animId);
    clipOf(animId).doPlayFwdThenBack(flag, onComplete, args);
}

void KvMultiAnimSprite::loop(const std::string& animId, bool keepFrame) {
    KvAnimatedSprite& c = clipOf(animId);
    // A clip that is on show and already playing is left alone, so repeated calls do not restart
    // it, and keepFrame has no effect then.
    if (currVisible_.get() == &c && c.isPlaying()) return;
    showAnim(animId);
    c.doLoop(keepFrame);
}

void KvMultiAnimSprite::pause(const std::string& animId, int frame) {
    showAnim(animId);
    clipOf(animId).doPause(frame);
}

void KvMultiAnimSprite::stop(const std::string& animId) {
    if (animId.empty() && currVisible_) {
        currVisible_->stop();
        return;
    }
    // Stopping by id also brings that clip on show, so naming a hidden animation replaces the
    // visible one with a stopped clip.
    showAnim(animId);
    clipOf(animId).stop();
}

void KvMultiAnimSprite::setFrameDuration(const std::string& animId, int frame, int ms) {
    clipOf(animId).doSetFrameDuration(frame, ms);
}

double KvMultiAnimSprite::setuniformFPS(int fps) {
    for (auto& [id, c] : animations_) c->setFps(fps);
    // The result is the rate just set, or 0 when there are no clips to set it on.
    return animations_.empty() ? 0.0 : static_cast<double>(fps);
}

double KvMultiAnimSprite::getAnimFPS(const std::string& animId) const { return clipOf(animId).fps(); }

void KvMultiAnimSprite::setAnimFPS(const std::string& animId, int fps) { clipOf(animId).setFps(fps); }

std::string KvMultiAnimSprite::getAnimFrameChangeEvt(const std::string& animId) {
    return clipOf(animId).evtFrameChanged();
}

void KvMultiAnimSprite::listenOnceForFrame(const std::string& animId, int frame, const Callback& callback,
                                           const ::core::ListPtr& args) {
    const std::string type = getAnimFrameChangeEvt(animId);
    // Just the latest listener is remembered. One for another animation stays registered, but its
    // callback is overwritten below and can no longer be removed through this method.
    if (listenForFrameFn_ && listenForFrameType_ == type) Oper::evtRemove(this, type, listenForFrameFn_);
    ::core::List bound = args ? *args : ::core::List();
    // The argument list is copied into the wrapper, so entries the caller later adds to or removes
    // from its own list do not change the call. With frame 5, a report of 4 is ignored and a
    // report of 5 calls back.
    listenForFrameFn_ = Callback::bound(this, [callback, bound, frame](int reported) {
        if (reported == frame) callback.call(bound);
    });
    listenForFrameType_ = type;
    Oper::evtArb(this, type, listenForFrameFn_, clipOf(animId).numFrames());
}

void KvMultiAnimSprite::addModCallToAnims(const Callback& modifier) {
    for (auto& [id, c] : animations_) c->setModCall(modifier);
}

void KvMultiAnimSprite::rmvModCallFromAnims() {
    for (auto& [id, c] : animations_) c->setModCall(Callback());
}

void KvMultiAnimSprite::setHitArea(int width, int height, int offsetX, int offsetY) {
    hitArea_.set(*this, width, height, offsetX, offsetY);
}

ntrfaces::KvHitRect* KvMultiAnimSprite::getHitArea() { return hitArea_.get(*this); }

bool KvMultiAnimSprite::kvHitTest(ntrfaces::IKvHitTestable* other) {
    // With hitEnabled_ false the answer is false and the other object is not consulted.
    return hitEnabled_ && simplephys::KvSimpleHitTest::hitTest(this, other);
}

void KvMultiAnimSprite::debugDrawHitArea() { hitArea_.debugDraw(*this); }

namespace {
// Through the number's text and back: the fraction is dropped toward zero.
int wholeOf(double v) { return ::core::Num::parseInt(::core::Num::toString(v)).value_or(0); }
}  // namespace

void KvMultiAnimSprite::generateRectangularHitArea(const ntrfaces::KvHitRect& rect, bool centred) {
    // All four numbers lose their fraction before centring, and the centred offsets lose theirs
    // again. A centred rect at 10.7, 20.2 sized 51 by 40.9 becomes 51 by 40 at 10, 20; x is then
    // 10 - 25.5 = -15.5, cut to -15, and y is 20 - 20 = 0.
    const int w = wholeOf(rect.width), h = wholeOf(rect.height);
    int ox = wholeOf(rect.x), oy = wholeOf(rect.y);
    setHitArea(w, h);
    if (centred) {
        ox = wholeOf(ox - w * 0.5);
        oy = wholeOf(oy - h * 0.5);
    }
    // setHitArea was already given zero offsets, so just the others are set here, after it.
    if (ox != 0) setHitPosOffsetX(ox);
    if (oy != 0) setHitPosOffsetY(oy);
}

void KvMultiAnimSprite::alterHitPosOffsets(int x, int y) {
    // A call with 0, 0 leaves the current offsets as they are. If either value is non-zero both
    // setters run, so 0, 5 also passes 0 for x.
    if (x == 0 && y == 0) return;
    setHitPosOffsetX(x);
    setHitPosOffsetY(y);
}

void KvMultiAnimSprite::alterVisibleOffsets(int x, int y) {
    setVisibleOffsetX(x);
    setVisibleOffsetY(y);
}

void KvMultiAnimSprite::Destroy() {
    if (!life_.begin(*this)) return;
    // Holds the sprite until the function returns, should dispose or another step drop its last
    // other owner.
    auto keep = weak_from_this().lock();
    destroying_ = true;
    hideCurrVisible();
    currVisible_.reset();
    // The hub registrations go before the loop stops and destroys the clips, so what the clips
    // report during it no longer reaches this sprite's listeners.
    Oper::evtRmvAllFromClass(this);
    for (auto& [id, c] : animations_) {
        c->stop();
        c->Destroy();
    }
    animations_.clear();
    hitArea_.clear();
    dispose();
    life_.finish(*this);
}

}  // namespace kv::ol::vor::kelvar::display
