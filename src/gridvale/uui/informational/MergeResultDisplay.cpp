/*
 * Turns a list of specks into a row of pictures showing what each kind becomes. Events drive it:
 * one rebuilds the row, the others empty it or switch its visibility. Contents and visibility are
 * separate, so a row rebuilt while hidden stays unseen until a show event. The map `added` belongs
 * to one row and keeps a kind from being drawn twice.
 */
#include "gridvale/uui/informational/MergeResultDisplay.h"

#include "Oper.h"
#include "gridvale/data/UnitsData.h"
#include "gridvale/entities/Unit.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/util/UnitUtil.h"
#include "gridvale/util/kvas/ClassForKvaE.h"
#include "gridvale/util/kvas/KvasUtil.h"
#include "platform/events/Event.h"
#include "platform/scene/Image.h"

namespace gridvale::uui::informational {

using events::GameFlowEvt;
using events::UICmdEvt;

MergeResultDisplay::MergeResultDisplay() {
    setName("MergeResultDisplay");
    setX(32);
    setY(77);
    setTouchable(false);
    // Registers each method with this object as the owner, which lets the destructor remove them
    // all in one call.
    auto on = [this](const char* type, auto method) { Oper::evtAlways(this, type, ::core::Callback::method(this, method)); };
    on(UICmdEvt::DEFINE_MERGE_RESULT, &MergeResultDisplay::onDefinedEvent);
    on(GameFlowEvt::LEVEL_CLEARPREVIOUS, &MergeResultDisplay::clearNHide);
    on(GameFlowEvt::LEVEL_BEGIN, &MergeResultDisplay::show);
    on(UICmdEvt::BUMPING_CEASE, &MergeResultDisplay::hide);
    on(UICmdEvt::BUMPING_CHECK, &MergeResultDisplay::show);
    on(UICmdEvt::GAMEDISPLAY_MEMBERS_SHOW, &MergeResultDisplay::setVisibilityEventTrue);
    on(UICmdEvt::GAMEDISPLAY_MEMBERS_HIDE, &MergeResultDisplay::setVisibilityEventFalse);
}

// The listeners are bound to this object, so they have to go before it does.
MergeResultDisplay::~MergeResultDisplay() {
    endLife();
    Oper::evtRmvAllFromClass(this);
}

void MergeResultDisplay::show() { setVisible(true); }
void MergeResultDisplay::hide() { setVisible(false); }
void MergeResultDisplay::setVisibility(bool visible) { setVisible(visible); }
void MergeResultDisplay::setVisibilityEventTrue(platform::Event*) { setVisible(true); }
void MergeResultDisplay::setVisibilityEventFalse(platform::Event*) { setVisible(false); }

// Gives `added` a new empty map, which onDefined relies on when it reads through the optional, and
// removes the pictures with it so that map and row agree.
void MergeResultDisplay::clear() {
    added.emplace();
    removeChildren(0, -1, true);
}

void MergeResultDisplay::clearNHide() {
    clear();
    setVisible(false);
}

void MergeResultDisplay::onDefinedEvent(platform::Event* event) {
    if (!event || !event->data().isList()) return;
    const ::core::ListPtr args = event->data().asList();
    if (!args || args->empty()) return;
    // The speck list is itself the first element of the payload: [[a, b]] passes on [a, b], and
    // [null] passes on null, which only clears the row.
    onDefined((*args)[0].isList() ? (*args)[0].asList() : nullptr);
}

void MergeResultDisplay::onDefined(const ::core::ListPtr& specks) {
    clear();
    if (!specks || specks->empty()) return;
    // Returns null for a missing texture, so the result must be tested before use.
    auto place = [this](std::shared_ptr<platform::Texture> texture, double x, double y, double scale) {
        if (!texture) return std::shared_ptr<platform::Image>();
        auto image = std::make_shared<platform::Image>(std::move(texture));
        image->setScale(scale);
        image->setX(x);
        image->setY(y);
        addChild(image);
        return image;
    };
    int n = 0;
    // Of the specks [a, b, c, d] this reads b and d, one from each pair.
    for (std::size_t i = 1; i < specks->size(); i += 2) {
        auto* speck = (*specks)[i].as<entities::Unit>();
        // Skipping leaves n as it is, so an entry that is no unit or a repeated kind makes no gap
        // in the row.
        if (!speck || added->count(speck->kind)) continue;
        auto source = place(util::kvas::ClassForKvaE::kvaE(speck->getFirstFrameId(), false), 32 * n, 0,
                            speck->get_displayScale() == 1 ? 0.5 : 1.0);
        if (source && speck->getSpeckColMod() != 0xFFFFFF)
            source->setColor(static_cast<std::uint32_t>(speck->getSpeckColMod()));
        place(util::kvas::KvasUtil::kvaUI("misc/mergeovr"), 32 * n, 10, 1.0);
        const int next = data::UnitsData::upgradesTo(speck->kind);
        // Step 0 puts its result at 32, which is where step 1 puts its source. In a chain A -> B
        // -> C both pictures of B therefore share one place.
        place(util::kvas::ClassForKvaE::kvaE(util::UnitUtil::getFirstFrameId(next), false), 32 * n + 32, 0,
              data::UnitsData::displayScale(next) == 1 ? 0.5 : 1.0);
        (*added)[speck->kind] = true;
        ++n;
    }
}

void MergeResultDisplay::Destroy() { dispose(); }

}  // namespace gridvale::uui::informational
