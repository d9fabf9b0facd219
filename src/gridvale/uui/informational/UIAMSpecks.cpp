/*
 * Counts global turns down to a short animated redraw of one of three lineage slots. update()
 * loads the slots and the countdown, setVisible() hooks the turn event, and onGlobalTurn() lowers
 * the count until it reaches 0 and shuffleBegin() starts a tween. The tween's updates lead to
 * shuffleAnimTick() and its completion to shuffleEnded(), which writes the result back and either
 * arms the next countdown or stops listening. The count and the slot index live in LiveData, while
 * a non-null flicker_ is the sign that a shuffle is running.
 */
#include "gridvale/uui/informational/UIAMSpecks.h"

#include <cmath>
#include <string>

#include "GridVale.h"
#include "Oper.h"
#include "core/Log.h"
#include "gridvale/audio/SFXPlayer.h"
#include "gridvale/data/LineageTypes.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/display/indicative/TurnNumDisplay.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/objpools/display/PLTurnNumDisplay.h"
#include "gridvale/util/kvas/ClassForKvaE.h"
#include "gridvale/util/kvas/KvasUtil.h"
#include "kv/ol/vor/kelvar/display/KvImage.h"
#include "platform/animation/Juggler.h"
#include "platform/animation/Tween.h"
#include "platform/scene/Image.h"
#include "platform/scene/Starling.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/textures/Texture.h"

namespace gridvale::uui::informational {

using data::LiveData;
using events::GameFlowEvt;
using kv::ol::vor::kelvar::display::KvImage;

namespace {

// The flicker's driver: a plain object whose one property is tweened.
class Progress : public ::core::Object {
public:
    double progress = 0;
    // The tween addresses its target by property name, so progress has to be readable and writable
    // through these two overrides; other names go to the base class.
    std::optional<::core::Value> getProperty(std::string_view name) const override {
        if (name == "progress") return ::core::Value(progress);
        return ::core::Object::getProperty(name);
    }
    bool setProperty(std::string_view name, const ::core::Value& value) override {
        if (name != "progress") return ::core::Object::setProperty(name, value);
        progress = value.asFloat();
        return true;
    }
};

// Swaps a null texture for a transparent 1×1 one, so the icons can be built even when the frame is
// not found.
std::shared_ptr<platform::Texture> orBlank(std::shared_ptr<platform::Texture> t) {
    return t ? t : std::shared_ptr<platform::Texture>(platform::Texture::fromColor(1, 1, 0x00000000));
}

std::shared_ptr<platform::Texture> speckFrame(int lineage) {
    return util::kvas::ClassForKvaE::kvaE("specks/SK_" + data::LineageTypes::abbr(lineage));
}

int freshCount() { return LiveData::assault_mode ? 50 : 75; }

// An integral number, or nothing.
std::optional<int> integral(const ::core::Value& v) {
    if (v.isInt()) return v.asInt();
    if (v.isFloat()) {
        // Only finite, whole values below 2147483647 in size pass, which keeps the cast to int
        // defined: 2.0 gives 2, while 2.5 or NaN gives nothing.
        const double d = v.asFloat();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 2147483647.0) return static_cast<int>(d);
    }
    return std::nullopt;
}

}  // namespace

UIAMSpecks::UIAMSpecks() : KvDisplayObjContainer(0, 0, "UIAMSpecks") {
    setVisible(false);
    bg = std::make_shared<platform::Image>(util::kvas::KvasUtil::kvaUI("actions/ambgs/1"));
    addChild(bg);
    // One shared placeholder for all three icons until update() paints the real lineages.
    const auto magical = orBlank(util::kvas::ClassForKvaE::kvaE("specks/SK_MAGICAL"));
    // The order of adding sets the depth: plate 0, slot 3 at 1, slot 2 at 2, slot 1 at 3, then the
    // badge. The indices in shuffleBegin() and shuffleFinalize() rely on it.
    sk_3 = std::make_shared<KvImage>(magical, 32, 30);
    addChild(sk_3);
    sk_2 = std::make_shared<KvImage>(magical, 22, 34);
    addChild(sk_2);
    sk_1 = std::make_shared<KvImage>(magical, 12, 38);
    addChild(sk_1);
    turnDisplay = objpools::display::PLTurnNumDisplay::Create(::core::makeRecord({{"unit", ::core::Value(this)}}));
    if (turnDisplay) {
        addChild(static_cast<platform::DisplayObject*>(turnDisplay));
        turnDisplay->setTouchable(false);
        turnDisplay->setX(37);
        turnDisplay->setY(45);
    }
    for (platform::DisplayObject* d : {static_cast<platform::DisplayObject*>(sk_1.get()), static_cast<platform::DisplayObject*>(sk_2.get()),
                                       static_cast<platform::DisplayObject*>(sk_3.get()), static_cast<platform::DisplayObject*>(bg.get())})
        d->setTouchable(false);
    setTouchable(false);
    for (auto* sk : {sk_3.get(), sk_2.get(), sk_1.get()}) sk->setScale(0.5);
    // The start of a level only drops a running shuffle, while clearing the previous one also ends
    // the turn subscription.
    Oper::evtAlways(this, GameFlowEvt::LEVEL_ABOUTTOBEGIN, ::core::Callback::method(this, &UIAMSpecks::dropShuffle));
    Oper::evtAlways(this, GameFlowEvt::LEVEL_CLEARPREVIOUS, ::core::Callback::method(this, &UIAMSpecks::levelLeft));
}

UIAMSpecks::~UIAMSpecks() {
    endLife();
    if (flicker_) flicker_->setOnComplete({});
    Oper::evtRmvAllFromClass(this);
    // The badge is held by raw pointer, so nothing releases it by itself: it is taken off its
    // parent first and then given up with Destroy().
    if (turnDisplay) {
        if (turnDisplay->parent()) turnDisplay->parent()->removeChild(turnDisplay);
        turnDisplay->Destroy();
    }
}

int UIAMSpecks::get_turnCount() const { return LiveData::skshuffle_tc; }

std::optional<::core::Value> UIAMSpecks::getProperty(std::string_view name) const {
    if (name == "turnCount") return ::core::Value(get_turnCount());
    return KvDisplayObjContainer::getProperty(name);
}

// Any slot other than 1 or 2 means slot 3, here and in lineage(), so callers have to keep the slot
// within 1 to 3.
KvImage* UIAMSpecks::icon(int slot) const { return slot == 1 ? sk_1.get() : slot == 2 ? sk_2.get() : sk_3.get(); }
int& UIAMSpecks::lineage(int slot) { return slot == 1 ? lin_1 : slot == 2 ? lin_2 : lin_3; }

void UIAMSpecks::paint(KvImage& icon, int lineage) {
    // When the lineage has no frame, the icon keeps the texture it already shows.
    if (auto t = speckFrame(lineage)) icon.setTexture(t);
    int* mod = LiveData::colmodField("colmod_" + std::to_string(lineage));
    // A missing field counts as 0, and 0 means no tint. It is drawn as white, which leaves the
    // texture's own colours unchanged, where a colour of 0 would turn the icon black.
    const int m = mod ? *mod : 0;
    icon.setColor(m != 0 && m != 0xFFFFFF ? static_cast<unsigned>(m) : 0xFFFFFFu);
}

void UIAMSpecks::update() {
    if (auto t = util::kvas::KvasUtil::kvaUI("actions/ambgs/" + std::to_string(LiveData::current_stage))) bg->setTexture(t);
    const auto& list = LiveData::shuffle_lineages;
    // Slots beyond the end of the list get lineage 0: with two entries lin_3 becomes 0, and
    // without a list all three do.
    const std::size_t n = list ? list->size() : 0;
    lin_1 = n > 0 ? (*list)[0].asInt() : 0;
    lin_2 = n > 1 ? (*list)[1].asInt() : 0;
    lin_3 = n > 2 ? (*list)[2].asInt() : 0;
    for (int slot = 1; slot <= 3; ++slot) paint(*icon(slot), lineage(slot));
    // Has to run before the badge is redrawn, since the badge takes its number from the count set
    // here.
    readStoredCountdown();
    if (turnDisplay) {
        // A count equal to the last level's would keep a frame of the atlas
        // a level switch disposed: redraw it then.
        const auto& shown = turnDisplay->texture();
        turnDisplay->turnCountModified(true, shown && !shown->alive());
        turnDisplay->setVisible(LiveData::skshuffle_index < 3);
    }
}

void UIAMSpecks::readStoredCountdown() {
    // Fresh values go in first, so both early returns below leave a complete countdown behind.
    LiveData::skshuffle_index = 1;
    LiveData::skshuffle_tc = freshCount();
    const auto& stored = GridVale::unfinishedGameState;
    if (!stored) return;
    const auto index = integral(stored->get("ampssi"));
    const auto count = integral(stored->get("ampstc"));
    // Index and count are taken together or not at all: a good index of 2 with an unreadable count
    // still starts again at slot 1.
    if (!index || *index < 1 || *index > 3 || !count) {
        ::core::Log::warn("UIAMSpecks: stored shuffle index or count unreadable; the level's shuffles start afresh");
        return;
    }
    LiveData::skshuffle_index = *index;
    LiveData::skshuffle_tc = *count;
}

void UIAMSpecks::setVisible(bool v) {
    // Outside these modes only the visibility changes. Hiding the panel once both flags are off
    // therefore leaves the subscription in place; unsubscribe() does not look at the modes and can
    // still end it.
    if (LiveData::assault_mode || LiveData::endless_mode) {
        const auto cb = ::core::Callback::method(this, &UIAMSpecks::onGlobalTurn);
        if (v && !subscribed_) Oper::evtAlways(this, GameFlowEvt::GLOBAL_TURN_PROC, cb);
        if (!v && subscribed_) Oper::evtRemove(this, GameFlowEvt::GLOBAL_TURN_PROC, cb);
        subscribed_ = v;
    }
    KvDisplayObjContainer::setVisible(v);
}

void UIAMSpecks::onGlobalTurn() {
    --LiveData::skshuffle_tc;
    // The count is lowered before the test, so a count of 1 starts the shuffle on this very turn.
    // Only an exact 0 does so: turns that pass during the animation take it to -1, -2 and so on
    // without a second start.
    if (LiveData::skshuffle_tc == 0) shuffleBegin();
    else if (turnDisplay) turnDisplay->turnCountModified(true, false);
}

void UIAMSpecks::shuffleBegin() {
    if (flicker_) return;  // one shuffle at a time
    slot_ = LiveData::skshuffle_index;
    // shuffleAnimTick() uses slot_ - 1 as an array index, so a value outside 1 to 3 must not get
    // through.
    if (slot_ < 1 || slot_ > 3) slot_ = 1;
    if (turnDisplay) turnDisplay->setVisible(false);
    const std::string dashes(129, '-');
    Oper::tr(dashes, ">(ShuffleBegin) Increasing flowcount it is currently:", LiveData::flowactivity_count);
    // shuffleEnded() lowers this again when the tween completes.
    ++LiveData::flowactivity_count;
    Oper::tr(dashes, ">Flowcount is now:", LiveData::flowactivity_count);
    KvImage* sk = icon(slot_);
    sk->toScale(1.0, 1.0, 200, "easeOut");
    // Index 3 is the highest place below the badge, so the growing icon covers its neighbours.
    setChildIndex(sk, 3);
    audio::SFXPlayer::play("shuffle", audio::SFXPlayer::TYPE_COMMON);
    auto progress = std::make_shared<Progress>();
    // The tween and its update step hold only a raw pointer to this object; progress_ is what
    // keeps it alive while they run.
    progress_ = progress;
    lastStep_ = -1;
    // Tween times are in seconds: 14 steps of 80 ms give 14 * 80 / 1000.0 = 1.12.
    flicker_ = std::make_shared<platform::Tween>(progress.get(), shuffle_itrs * 80 / 1000.0, "linear");
    flicker_->animate("progress", shuffle_itrs);
    flicker_->setOnUpdate(::core::Callback::bound(this, [this, p = progress.get()] {
        // Frames do not line up with steps, so a draw happens only when the whole part rises.
        // Starting from -1, step 0 counts too, which allows up to 15 draws for 14 iterations; a
        // slow frame that jumps from 3.9 to 6.2 draws once.
        const int s = static_cast<int>(std::floor(p->progress));
        if (s > lastStep_) {
            lastStep_ = s;
            shuffleAnimTick();
        }
    }));
    flicker_->setOnComplete(::core::Callback::method(this, &UIAMSpecks::shuffleEnded));
    platform::Starling::current()->juggler().add(flicker_);
}

void UIAMSpecks::shuffleAnimTick() {
    // Never one of the other two slots' lineages.
    const int others[3][2] = {{lin_2, lin_3}, {lin_3, lin_1}, {lin_1, lin_2}};
    // A reference to lin_1, lin_2 or lin_3 itself, so each draw replaces the slot's lineage and
    // the last one is the result that shuffleEnded() writes out.
    int& current = lineage(slot_);
    const int n = data::LineageTypes::getRandom(current, others[slot_ - 1][0], others[slot_ - 1][1]);
    current = n;
    paint(*icon(slot_), n);
}

void UIAMSpecks::shuffleEnded() {
    // The shrinking runs 200 ms after flicker_ is cleared, when shuffling() already says false.
    // The copy ties its end step to this icon even if slot_ changes in between.
    const int slot = slot_;
    flicker_.reset();
    progress_.reset();
    icon(slot)->toScale(0.5, 0.5, 200, "easeOutBack",
                        ::core::Callback::bound(this, [this, slot] { shuffleFinalize(slot); }));
    LiveData::skshuffle_index = slot + 1 == 4 ? 1 : slot + 1;
    LiveData::alter_amlineages(::core::makeList({lin_1, lin_2, lin_3}));
    // True only after slot 1. After slot 2 the index is 3, so the turn event is dropped and the
    // badge, hidden by shuffleBegin(), stays hidden.
    if (LiveData::skshuffle_index == 2) {
        LiveData::skshuffle_tc = LiveData::assault_mode ? 99 : 75;
        if (turnDisplay) {
            turnDisplay->turnCountModified(true, false);
            turnDisplay->setVisible(true);
        }
    } else {
        unsubscribe();
    }
    // Lowered before the event goes out, so that its listeners read the reduced count.
    --LiveData::flowactivity_count;
    Oper::dis(GameFlowEvt::ACTIVITY_FLOW_ENDED, ::core::makeList({true}));
}

// Puts the icon back at the depth the constructor gave it, undoing the raise in shuffleBegin().
void UIAMSpecks::shuffleFinalize(int slot) { setChildIndex(icon(slot), slot == 1 ? 3 : slot == 2 ? 2 : 1); }

void UIAMSpecks::unsubscribe() {
    if (!subscribed_) return;
    Oper::evtRemove(this, GameFlowEvt::GLOBAL_TURN_PROC, ::core::Callback::method(this, &UIAMSpecks::onGlobalTurn));
    subscribed_ = false;
}

void UIAMSpecks::levelLeft() {
    dropShuffle();
    unsubscribe();
}

void UIAMSpecks::dropShuffle() {
    if (!flicker_) return;
    // The tween points at progress_, so it leaves the juggler before that object is released.
    platform::Starling::current()->juggler().remove(flicker_.get());
    flicker_->setOnComplete({});
    flicker_.reset();
    progress_.reset();
    KvImage* sk = icon(slot_);
    // The growth from shuffleBegin() may still be running and would go on pulling the scale
    // towards 1.0 after it is set back to 0.5.
    sk->toCancel("scaleX");
    sk->toCancel("scaleY");
    sk->setScale(0.5);
    shuffleFinalize(slot_);
}

}  // namespace gridvale::uui::informational
