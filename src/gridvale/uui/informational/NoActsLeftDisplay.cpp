/*
 * Plays a timed notice above a speck on one reusable image. Each stage starts the next through a
 * delayed call or a tween's completion. Both show and hide work in two passes: the first only sets
 * the delay, the second, with the at-once flag, does the work. The delayed stages capture seq_ and
 * do nothing if it has changed by the time they run.
 */
#include "gridvale/uui/informational/NoActsLeftDisplay.h"

#include "Oper.h"
#include "gridvale/entities/VisualEntity.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/util/kvas/KvasUtil.h"
#include "platform/events/Event.h"
#include "platform/textures/ConcreteTexture.h"

namespace gridvale::uui::informational {

using events::UICmdEvt;

namespace {

// KvImage refuses a null texture: a missing frame draws an empty pixel.
std::shared_ptr<platform::Texture> popnal() {
    auto t = util::kvas::KvasUtil::kvaUI("misc/popnal");
    return t ? t : std::shared_ptr<platform::Texture>(platform::Texture::fromColor(1, 1, 0x00000000));
}

}  // namespace

NoActsLeftDisplay::NoActsLeftDisplay() : KvImage(popnal()) {
    setName("NoActsLeftDisplay");
    setVisible(false);
    setTouchable(false);
    Oper::evtAlways(this, UICmdEvt::POPNFO_NOACTIONSLEFT, ::core::Callback::method(this, &NoActsLeftDisplay::showEvent));
    Oper::evtAlways(this, UICmdEvt::UNITINFO_HIDING, ::core::Callback::method(this, &NoActsLeftDisplay::cleanUp));
    Oper::evtAlways(this, UICmdEvt::GAMEDISPLAY_MEMBERS_SHOW,
                    ::core::Callback::method(this, &NoActsLeftDisplay::refreshTextures));
}

NoActsLeftDisplay::~NoActsLeftDisplay() {
    endLife();
    Oper::evtRmvAllFromClass(this);
}

void NoActsLeftDisplay::showEvent(platform::Event* event) {
    if (!event || !event->data().isList()) return;
    const auto& args = *event->data().asList();
    if (args.empty()) return;
    ::core::Object* speck = args[0].asObject();
    if (!speck) return;
    // A second element that is absent or no boolean counts as false, so the notice waits first.
    show(speck, args.size() > 1 && args[1].isBool() && args[1].asBool());
}

void NoActsLeftDisplay::show(::core::Object* speck, bool atOnce) {
    if (!atOnce) {
        // Raising the number makes the waits and completions of an earlier showing fail their
        // check, so the newest request wins.
        const unsigned seq = ++seq_;
        ::core::WeakRef<::core::Object> ref(speck);
        // After the wait the second pass runs under the same number, and only if the speck can
        // still be reached.
        Oper::evtOnceTimed(this, ::core::Callback::bound(this, [this, seq, ref] {
                               if (seq != seq_) return;
                               if (::core::Object* s = ref.get()) show(s, true);
                           }),
                           500);
        return;
    }
    // The position is read from VisualEntity, so an object of another type shows nothing.
    auto* entity = dynamic_cast<entities::VisualEntity*>(speck);
    if (!entity) return;
    const unsigned seq = seq_;
    setVisible(true);
    setAlpha(0);
    // Read once and used for the whole showing: with y = 200 the image starts at 152, rests at 138
    // and leaves towards 120, even if the speck moves meanwhile.
    const int y = entity->get_currPixelY();
    setX(entity->get_currPixelX());
    setY(y - 48);
    toAlpha(1, 300, "easeOut");
    toY(y - 62, 300, "easeOut", ::core::Callback::bound(this, [this, seq, y] {
            if (seq == seq_) hide(y - 80);
        }));
}

void NoActsLeftDisplay::hide(int targetY, bool atOnce) {
    const unsigned seq = seq_;
    if (!atOnce) {
        Oper::evtOnceTimed(this, ::core::Callback::bound(this, [this, seq, targetY] {
                               if (seq == seq_) hide(targetY, true);
                           }),
                           600);
        return;
    }
    // The rise and the fade both last 250 ms, so hiding at the end of the fade cuts no movement
    // short.
    toY(targetY, 250, "easeIn");
    toAlpha(0, 250, "easeIn", ::core::Callback::bound(this, [this, seq] {
                if (seq == seq_) hidden();
            }));
}

void NoActsLeftDisplay::hidden() { setVisible(false); }

void NoActsLeftDisplay::cleanUp() {
    // No timer or tween is cancelled here; the raised number makes their callbacks return without
    // effect.
    ++seq_;
    setVisible(false);
}

void NoActsLeftDisplay::refreshTextures() {
    // A missing frame keeps the present texture, as KvImage refuses null.
    if (auto t = util::kvas::KvasUtil::kvaUI("misc/popnal")) setTexture(t);
}

}  // namespace gridvale::uui::informational
