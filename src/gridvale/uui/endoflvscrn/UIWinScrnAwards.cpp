/*
 * Holds three award pictures under a title and animates as many of them as the level gave. get_i
 * hands out the current row, building one if there is none, and hides the pictures; show then sets
 * textures, places and start scales and books the delayed pops. Leaving the stage drops the
 * pictures and forgets the row, so callers fetch it again through get_i instead of keeping a
 * pointer.
 */
#include "gridvale/uui/endoflvscrn/UIWinScrnAwards.h"

#include "Oper.h"
#include "core/CompilerAlarms.h"
#include "core/Num.h"
#include "gridvale/audio/SFXPlayer.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/uui/controls/ScreenTex.h"
#include "kv/ol/vor/kelvar/display/KvImage.h"
#include "platform/scene/Image.h"

namespace gridvale::uui::endoflvscrn {

using gridvale::audio::SFXPlayer;
using gridvale::data::LiveData;
using gridvale::uui::controls::ScreenTex;
using kv::ol::vor::kelvar::display::KvImage;

UIWinScrnAwards::UIWinScrnAwards() {
    setPivotX(0);
    setPivotY(0);
    bg = ScreenTex::band(0.8);
    addChild(bg);
    title = std::make_shared<platform::Image>(ScreenTex::ui("misc/wscrn_awardstitle"));
    addChild(title);
    title->setScaleX(2);
    title->setScaleY(2);
    title->setX(70);
    title->setY(8);
    // The texture given here only fills the constructor; show sets the real one for each picture
    // it uses.
    award_1 = std::make_shared<KvImage>(ScreenTex::ui("stock/awards/0"), 96, 48);
    addChild(award_1);
    award_2 = std::make_shared<KvImage>(ScreenTex::ui("stock/awards/0"), 160, 48);
    addChild(award_2);
    award_3 = std::make_shared<KvImage>(ScreenTex::ui("stock/awards/0"), 224, 48);
    addChild(award_3);
    reset();
}

UIWinScrnAwards::~UIWinScrnAwards() { endLife(); }

UIWinScrnAwards* UIWinScrnAwards::get_i() {
    UIWinScrnAwards* row = get_inst();
    if (!row) row = build();
    row->reset();
    return row;
}

// Only visibility is reset. Scale and alpha keep their last values until show sets them.
void UIWinScrnAwards::reset() {
    award_3->setVisible(false);
    award_2->setVisible(false);
    award_1->setVisible(false);
}

// No id and -1 both give the no-item picture. Id 5 gives "stock/awards/5", while id 2 in stage 3
// gives "stock/awards/2_3".
std::shared_ptr<platform::Texture> UIWinScrnAwards::getTexture(std::optional<int> id) {
    if (!id || *id == -1) return ScreenTex::ui("stock/awards/none");
    GRIDVALE_GCC_FALSE_ALARM("-Wrestrict")  // "text" + a temporary string
    std::string name = "stock/awards/" + std::to_string(*id);
    if (*id == 2) name += "_" + std::to_string(LiveData::current_stage);
    GRIDVALE_GCC_FALSE_ALARM_END
    return ScreenTex::ui(name);
}

// Tweens from the current values, so show must first have set scale 3 and alpha 0.
void UIWinScrnAwards::popWith(KvImage& award, const char* scaleEase, const char* alphaEase) {
    award.toScale(1, 1, 400, scaleEase);
    award.toAlpha(1, 500, alphaEase);
    SFXPlayer::play("stockitem_awarded", SFXPlayer::TYPE_COMMON);
}

void UIWinScrnAwards::pop2() { popWith(*award_2, "easeInOutBack", "easeOut"); }
void UIWinScrnAwards::pop3() { popWith(*award_3, "easeInOutBack", "easeOut"); }

void UIWinScrnAwards::show() {
    const auto& ids = LiveData::stockitem_awards;
    auto idAt = [&](std::size_t i) { return core::Num::toInt(ids[i]); };
    const std::size_t n = ids.size();
    // None and one share the centred picture. idAt(0) is evaluated only when n is 1, so an empty
    // list is not indexed.
    if (n <= 1) {
        award_1->setTexture(getTexture(n == 1 ? idAt(0) : -1));
        award_1->setX(pos_mid);
        award_1->setAlpha(0);
        if (n == 1) {
            award_1->setScaleX(3);
            award_1->setScaleY(3);
            popWith(*award_1, "easeInBack", "linear");
        } else {
            award_1->toAlpha(1, 300, "linear");
        }
        award_1->setVisible(true);
        return;
    }
    // Returns before a picture is touched, so after get_i they all stay hidden.
    if (n > 3) return;
    KvImage* awards[3] = {award_1.get(), award_2.get(), award_3.get()};
    const int xs2[2] = {pos_twofer_left, pos_twofer_right};
    const int xs3[3] = {pos_left, pos_mid, pos_right};
    for (std::size_t i = 0; i < n; ++i) {
        awards[i]->setVisible(true);
        awards[i]->setTexture(getTexture(idAt(i)));
        // xs2 has two entries and is read only when n is 2. Two awards use award_1 and award_2,
        // and award_3 stays hidden.
        awards[i]->setX(n == 2 ? xs2[i] : xs3[i]);
        awards[i]->setAlpha(0);
        awards[i]->setScaleX(3);
        awards[i]->setScaleY(3);
    }
    popWith(*award_1, "easeInOutBack", "easeOut");
    Oper::evtOnceTimed(this, core::Callback::method(this, &UIWinScrnAwards::pop2), 160);
    if (n == 3) Oper::evtOnceTimed(this, core::Callback::method(this, &UIWinScrnAwards::pop3), 320);
}

// The pictures are null from here on, so reset, show and the pops, which use them directly, must
// not run on a removed row.
void UIWinScrnAwards::onRemovedFromStage() {
    award_1.reset();
    award_2.reset();
    award_3.reset();
    bg.reset();
    title.reset();
    emptyAndForget(this);
}

}  // namespace gridvale::uui::endoflvscrn
