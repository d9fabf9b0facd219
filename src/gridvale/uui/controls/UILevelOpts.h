#pragma once
// The level options panel: restart the level, or leave it for the level
// selection, with a yes/no confirmation while `requireConf` is set. At most
// one exists; `get_i` builds it on demand and `isInitiated` asks without
// building. The owner adds it to its own container and places it; when the
// panel leaves the stage it empties itself and forgets the single instance.
// Its buttons start disabled; `enableBtns` switches them.
//
// Least form, until the level options and sound options screens land: it
// holds no buttons yet; the single-instance rule, `requireConf` and
// `enableBtns` are the full ones.

#include <memory>

#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"

namespace gridvale::uui::controls {

class UILevelOpts : public kv::ol::vor::kelvar::display::KvDisplayObjContainer {
public:
    UILevelOpts();

    static std::shared_ptr<UILevelOpts> get_i();
    static bool isInitiated() { return instance != nullptr; }
    static void enableBtns(bool on);
    // Drops the single instance without waiting for a removal (tests).
    static void resetForTests() { instance.reset(); }

    static inline bool requireConf = false;
    // Whether the buttons take touches (false until enabled).
    bool btnsEnabled = false;

    void onRemovedFromStage();

private:
    static inline std::shared_ptr<UILevelOpts> instance;
};

}  // namespace gridvale::uui::controls
