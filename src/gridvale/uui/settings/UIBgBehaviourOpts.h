#pragma once
// The background-behaviour options pop-up, in its least form: the panel of
// the atlas "extra" with its title and the two choices (close the game when
// it goes to the background, the setting "bgselfexit", or keep it running),
// centred on the stage. `open` loads "extra" through the game root and
// builds the pictures; `close` takes them down and releases "extra", so the
// atlas lives only while the pop-up is open. Both are idempotent, and a
// pop-up dropped while open closes itself. The choices are pictures only:
// nothing reads or writes the setting yet, and no menu opens the pop-up.

#include <memory>

#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"
#include "platform/scene/Image.h"

namespace gridvale::uui::settings {

class UIBgBehaviourOpts : public kv::ol::vor::kelvar::display::KvDisplayObjContainer {
public:
    static constexpr const char* atlas = "extra";

    UIBgBehaviourOpts();
    ~UIBgBehaviourOpts() override;

    void open();
    void close();
    bool isOpen() const { return open_; }

    std::shared_ptr<platform::Image> bg;
    std::shared_ptr<platform::Image> title;
    std::shared_ptr<platform::Image> btnExit;
    std::shared_ptr<platform::Image> btnStay;

private:
    void onAtlasLoaded();
    bool open_ = false;
};

}  // namespace gridvale::uui::settings
