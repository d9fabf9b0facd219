/*
 * Hangs an extra image on a button and later takes it off again. The caller stores the pointer
 * that add returns, because drop needs it to find the child.
 */
#include "gridvale/uui/btns/BtnArea.h"

#include "platform/scene/Button.h"
#include "platform/scene/Image.h"
#include "platform/textures/Texture.h"

namespace gridvale::uui::btns {

std::shared_ptr<platform::Image> BtnArea::add(platform::Button& button, std::shared_ptr<platform::Texture> texture,
                                              double x, double y, double scale) {
    auto area = std::make_shared<platform::Image>(std::move(texture));
    button.addChild(area);
    area->setX(x);
    area->setY(y);
    if (scale != 1.0) area->setScale(scale);
    return area;
}

void BtnArea::drop(platform::Button& button, std::shared_ptr<platform::Image>& area) {
    // The pointer is reset below, so a second drop of the same area ends here.
    if (!area) return;
    button.removeChild(area.get(), false);
    area->dispose();
    area.reset();
}

}  // namespace gridvale::uui::btns
