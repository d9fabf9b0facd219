#pragma once
// The shared sound options panel (music and sound-effect switches) that the
// settings screen, the pause menu and the tutorial's exit pop-up show. One
// panel exists at a time: `get_i` makes it on first use; once its owner
// takes it off the stage it empties itself and the next `get_i` makes a new
// one.
//
// Least form, until the panel is built: an empty panel with the single
// instance, `isInitiated` and the tear-down on leaving the stage.

#include <memory>

#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"

namespace gridvale::uui::controls {

class UISoundOpts : public kv::ol::vor::kelvar::display::KvDisplayObjContainer {
public:
    UISoundOpts();
    ~UISoundOpts() override;

    static std::shared_ptr<UISoundOpts> get_i();
    static bool isInitiated() { return static_cast<bool>(instance); }
    void onRemovedFromStage();

    static inline std::shared_ptr<UISoundOpts> instance;
};

}  // namespace gridvale::uui::controls
