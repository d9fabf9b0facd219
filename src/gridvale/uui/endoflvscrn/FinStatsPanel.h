#pragma once
// What the two final statistics panels share: a band of 320 x 78 with the
// title "misc/emscrn_title_1" at (137, 12) and a result field centred at
// (160, y), one at a time (SinglePanel). `get_i` builds and resets (the
// result read anew, alpha 0); `get_inst` never builds; leaving the stage,
// or `destroyPanel`, empties the panel and clears the instance.

#include <memory>

#include "gridvale/uui/controls/ScreenTex.h"
#include "gridvale/uui/controls/SinglePanel.h"
#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"
#include "platform/scene/Image.h"

namespace gridvale::uui::endoflvscrn {

template <class Panel, class Field>
class FinStatsPanel : public kv::ol::vor::kelvar::display::KvDisplayObjContainer,
                      public gridvale::uui::controls::SinglePanel<Panel> {
    using Single = gridvale::uui::controls::SinglePanel<Panel>;

public:
    explicit FinStatsPanel(int scoreY) {
        setPivotX(0);
        setPivotY(0);
        bg = gridvale::uui::controls::ScreenTex::band(1);
        title = std::make_shared<platform::Image>(gridvale::uui::controls::ScreenTex::ui("misc/emscrn_title_1"));
        title->setX(137);
        title->setY(12);
        score = std::make_shared<Field>(160, scoreY);
        addChild(bg);
        addChild(title);
        addChild(score);
    }
    ~FinStatsPanel() override { endLife(); }

    static Panel* get_i() {
        if (Panel* live = Single::get_inst()) return live;
        Panel* made = Single::build();
        made->reset();
        return made;
    }
    static void destroyPanel() {
        if (Panel* live = Single::get_inst()) live->onRemovedFromStage();
    }
    void onRemovedFromStage() {
        bg.reset();
        title.reset();
        score.reset();
        Single::emptyAndForget(static_cast<Panel*>(this));
    }

    std::shared_ptr<platform::Image> bg, title;
    std::shared_ptr<Field> score;
};

}  // namespace gridvale::uui::endoflvscrn
