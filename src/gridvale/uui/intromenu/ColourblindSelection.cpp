/*
 * Builds a grid of lineage buttons and keeps each one's colour in step with the tint held for its
 * lineage. Changes go to StoredData first and then through update(), which reads the tint from
 * LiveData and colours the button. Taps arrive as indices from 0, while lineages and their tint
 * fields count from 1.
 */
#include "gridvale/uui/intromenu/ColourblindSelection.h"

#include "Oper.h"
#include "core/Random.h"
#include "gridvale/data/LineageTypes.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/StoredData.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/btns/BtnUIRendered.h"
#include "platform/scene/Image.h"

namespace gridvale::uui::intromenu {

using data::LineageTypes;
using data::StoredData;

ColourblindSelection::ColourblindSelection() {
    setX(70);
    setY(200);
    for (std::size_t k = 0; k < LineageTypes::all.size(); ++k) {
        const int i = static_cast<int>(k);
        auto btn = std::make_shared<btns::BtnUIRendered>(
            60 * (i % 4), 60 * (i / 4), "SK_" + LineageTypes::abbr(LineageTypes::all[k]),
            core::Callback::method(this, &ColourblindSelection::change), core::makeList({i}));
        addChild(btn);
        btns.push_back(btn);
    }
    Oper::evtAlways(this, events::UICmdEvt::COLOURBLIND_RESET, core::Callback::method(this, &ColourblindSelection::reset));
    Oper::evtAlways(this, events::UICmdEvt::COLOURBLIND_SAVE, core::Callback::method(this, &ColourblindSelection::save));
    updateAll();
}

ColourblindSelection::~ColourblindSelection() {
    endLife();
}

void ColourblindSelection::change(int index) {
    const int n = index + 1;
    const int tint = static_cast<int>(core::Random::game().next() * 16777215.0);
    StoredData::setColMod(n, tint);
    update(n);
}

void ColourblindSelection::reset() {
    for (std::size_t n = 1; n <= LineageTypes::all.size(); ++n) {
        StoredData::setColMod(static_cast<int>(n), 0);
        update(static_cast<int>(n));
    }
}

void ColourblindSelection::save() {}

void ColourblindSelection::updateAll() {
    for (int n : LineageTypes::all) {
        // Has to come before update(), which looks only at the live tint.
        StoredData::defaultColMod(n);
        update(n);
    }
}

void ColourblindSelection::update(int lineage) {
    // Lineage n belongs to btns[n - 1], so LineageTypes::all has to list 1, 2, 3 and so on in
    // order. Other numbers are ignored, as is every number once dispose() has emptied btns.
    if (lineage < 1 || lineage > static_cast<int>(btns.size())) return;
    const int* value = data::LiveData::colmodField("colmod_" + std::to_string(lineage));
    btns[static_cast<std::size_t>(lineage - 1)]->body().setColor(shownColour(value ? *value : 0));
}

void ColourblindSelection::dispose() {
    // Removal names the same object, event and method as the constructor's registration.
    Oper::evtRemove(this, events::UICmdEvt::COLOURBLIND_RESET, core::Callback::method(this, &ColourblindSelection::reset));
    Oper::evtRemove(this, events::UICmdEvt::COLOURBLIND_SAVE, core::Callback::method(this, &ColourblindSelection::save));
    for (auto& btn : btns) {
        removeChild(btn.get());
        btn->Destroy();
    }
    btns.clear();
    DisplayObjectContainer::dispose();
}

}  // namespace gridvale::uui::intromenu
