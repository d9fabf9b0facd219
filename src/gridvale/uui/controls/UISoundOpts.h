#pragma once
// The sound options panel: two boxes that mute the sound effects and the
// music. At most one exists; `get_i` builds it on demand and `isInitiated`
// asks without building. The owner adds it to its own container and places
// it vertically (the panel stands at x 46); when the panel leaves the stage
// it empties itself and forgets the single instance, so the next `get_i`
// gives a fresh one. Callers remove it without disposing it and keep no
// pointer to it.
//
// Least form, until the level options and sound options screens land: it
// draws its background "misc/bg_sfxopts" and holds no boxes yet; the
// single-instance rule and the removal are the full ones.

#include <memory>

#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"

namespace platform {
class Image;
}

namespace gridvale::uui::controls {

class UISoundOpts : public kv::ol::vor::kelvar::display::KvDisplayObjContainer {
public:
    UISoundOpts();

    static std::shared_ptr<UISoundOpts> get_i();
    static bool isInitiated() { return instance != nullptr; }
    // Drops the single instance without waiting for a removal (tests).
    static void resetForTests() { instance.reset(); }

    void onRemovedFromStage();

    std::shared_ptr<platform::Image> bg;

private:
    static inline std::shared_ptr<UISoundOpts> instance;
};

}  // namespace gridvale::uui::controls
