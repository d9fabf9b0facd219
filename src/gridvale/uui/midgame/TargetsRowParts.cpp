/*
 * Builds and refreshes the rows of the targets panels and pauses the game around them. A panel
 * calls `row` first, then `image` for the marker, header, "now" label and stars in that order, and
 * `texts` last, because `refresh` finds the pictures by child index 0 to 4. `openModal` returns
 * the flag that must later be handed to `closeModal`.
 */
#include "gridvale/uui/midgame/TargetsRowParts.h"

#include "Oper.h"
#include "core/CompilerAlarms.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/fonts/FntLineActIn.h"
#include "gridvale/util/kvas/KvasUtil.h"
#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"
#include "kv/ol/vor/kelvar/display/KvImage.h"
#include "platform/scene/Image.h"
#include "platform/scene/Starling.h"
#include "platform/textures/ConcreteTexture.h"

namespace gridvale::uui::midgame {

using events::UICmdEvt;

// A null frame becomes a transparent 1 x 1 texture, so the picture built from it exists and a
// later `refresh` can still give it the real frame.
std::shared_ptr<platform::Texture> TargetsRowParts::orBlank(const std::string& frame) {
    auto t = util::kvas::KvasUtil::kvaUI(frame);
    return t ? t : std::shared_ptr<platform::Texture>(platform::Texture::fromColor(1, 1, 0x00000000));
}

std::shared_ptr<TargetsRowParts::Row> TargetsRowParts::row(platform::DisplayObjectContainer& panel, int y,
                                                           const std::string& bandFrame) {
    auto r = std::make_shared<Row>(0, y);
    panel.addChild(r);
    GRIDVALE_GCC_FALSE_ALARM("-Warray-bounds")  // make_shared of a class that hands out pointers to itself
    auto band = std::make_shared<kv::ol::vor::kelvar::display::KvImage>(orBlank(bandFrame), 160, 0);
    GRIDVALE_GCC_FALSE_ALARM_END
    r->addChild(band);
    band->setWidth(384);
    return r;
}

std::shared_ptr<platform::Image> TargetsRowParts::image(Row& row, const std::string& frame, double x, double y) {
    auto img = std::make_shared<platform::Image>(util::kvas::KvasUtil::kvaUI(frame));
    row.addChild(img);
    img->setX(x);
    img->setY(y);
    return img;
}

TargetsRowParts::Texts TargetsRowParts::texts(Row& row, const std::string& currentInitial) {
    auto text = [&row](int x, int y, const std::string& initial) {
        auto t = std::make_shared<Text>(x, y);
        t->setText(initial);
        row.addChild(t);
        return t;
    };
    Texts out;
    out.current = text(196, -54, currentInitial);
    out.current->format().color = 0xFFFD5C;
    out.full = text(194, 20, "0");
    out.half = text(94, 20, "0");
    out.none = text(-4, 20, "0");
    return out;
}

// Child i takes frames[i]; a child that is no Image is passed over, and the texts from index 5 on
// are not reached.
void TargetsRowParts::refresh(Row& row, const Frames& frames) {
    for (int i = 0; i < 5; ++i)
        if (auto* img = dynamic_cast<platform::Image*>(row.getChildAt(i)))
            if (auto t = util::kvas::KvasUtil::kvaUI(frames[static_cast<std::size_t>(i)])) img->setTexture(t);
}

void TargetsRowParts::refresh(const Texts& texts) {
    for (const auto& t : {texts.current, texts.full, texts.half, texts.none}) t->update();
}

// False means the game was already paused by something else, so closing must not resume it.
bool TargetsRowParts::openModal() {
    const bool self = !platform::Starling::gameIsPaused();
    if (self) {
        Oper::dis(UICmdEvt::DISALLOW_PLACEMENT);
        platform::Starling::pauseGame();
    }
    return self;
}

void TargetsRowParts::closeModal(bool selfPaused) {
    // Without this check, closing over the pause menu would start the game under it.
    if (!selfPaused) return;
    platform::Starling::unpauseGame();
    Oper::dis(UICmdEvt::REALLOW_PLACEMENT);
    Oper::dis(UICmdEvt::BUMPING_CHECK);
}

}  // namespace gridvale::uui::midgame
