#pragma once
// The lineage shuffle panel of assault and endless levels: the three
// lineages that the next specks come from and the count of turns to the
// next shuffle. It sits on the turn-meter pallet, which shows it in those
// two modes only.
//
// Least form, until the shuffle lands: a hidden container with `update`.

#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"

namespace gridvale::uui::informational {

class UIAMSpecks : public kv::ol::vor::kelvar::display::KvDisplayObjContainer {
public:
    UIAMSpecks();
    ~UIAMSpecks() override;

    // Shows the running level's lineages and count.
    void update();
};

}  // namespace gridvale::uui::informational
