/*
 * Shows the question page for a chosen item, with yes and no buttons wired to callbacks from the
 * owner. show refreshes the pictures, sets the page up for the item's id and slides it in; hide
 * slides it out sideways, dismiss drops it downwards, and quickHide ends any slide and hides it at
 * once. For item 2 two obstacle pictures replace the item's picture, and the arrows swap them
 * through showObs_1 and showObs_0. The swap records its result in obs_choice, which the owner
 * reads after a yes.
 */
#include "gridvale/uui/stock/UIStockMenuConfirmer.h"

#include "gridvale/data/StockItems.h"
#include "gridvale/data/UnitsData.h"
#include "gridvale/uui/btns/BtnUIRendered.h"
#include "gridvale/util/iss/ClassForIsShadowLv.h"
#include "gridvale/util/kvas/ClassForKvaE.h"
#include "gridvale/util/kvas/KvasUtil.h"
#include "kv/ol/vor/kelvar/display/KvImage.h"
#include "platform/scene/Image.h"
#include "platform/textures/ConcreteTexture.h"

namespace gridvale::uui::stock {

using kv::ol::vor::kelvar::display::KvImage;

namespace {
std::shared_ptr<platform::Texture> ui(const std::string& name) { return util::kvas::KvasUtil::kvaUI(name); }
// A picture for an image that must exist: the frame, or a clear stand-in.
std::shared_ptr<platform::Texture> orClear(std::shared_ptr<platform::Texture> t) {
    // A fully clear texture lets the obstacle images be built when their frame is missing; show
    // tries the real frame again later.
    return t ? t : std::shared_ptr<platform::Texture>(platform::Texture::fromColor(64, 56, 0x00000000));
}
void retexture(platform::Image& image, const std::shared_ptr<platform::Texture>& t) {
    if (t) image.setTexture(t);
}
}  // namespace

std::shared_ptr<platform::Texture> UIStockMenuConfirmer::obstacle(int entry) {
    // The picture follows the abbreviation that the current level's data gives for this entry.
    return util::kvas::ClassForKvaE::kvaE("obstacles/" + data::UnitsData::getSetCurrLvObstacleAbbr(entry));
}

UIStockMenuConfirmer::UIStockMenuConfirmer(const core::Callback& onConfirm, const core::Callback& onCancel,
                                           const core::ListPtr& onCancelArgs) {
    // Starts just past the right edge of the 320 wide stage, the same place quickHide returns it
    // to.
    setX(320);
    setY(120);
    bg = std::make_shared<platform::Image>(ui("stock/confbg"));
    addChild(bg);
    bg->setScaleX(2);
    bg->setScaleY(2);
    bg->setX(32);
    confYes = std::make_shared<btns::BtnUIRendered>(202, 190, "midiyes", onConfirm, std::make_shared<core::List>());
    addChild(confYes);
    confNo = std::make_shared<btns::BtnUIRendered>(118, 190, "midino", onCancel, onCancelArgs);
    addChild(confNo);
    item = std::make_shared<platform::Image>(ui("stock/t_0"));
    addChild(item);
    item->setX(86);
    item->setY(96);
    txtTex_1 = ui("stock/conft_1");
    txtTex_2 = ui("stock/conft_2");
    text = std::make_shared<platform::Image>(txtTex_1);
    addChild(text);
    text->setScaleX(2);
    text->setScaleY(2);
    text->setX(76);
    text->setY(38);
    // The names and the entries cross over: obs_1 shows entry 1, and obs_2 shows entry 0, the one
    // seen first. obs_choice holds the entry number, not the number in the member's name.
    obs_1 = std::make_shared<KvImage>(orClear(obstacle(1)), obs_home_x, 120);
    addChild(obs_1);
    obs_2 = std::make_shared<KvImage>(orClear(obstacle(0)), obs_home_x, 120);
    addChild(obs_2);
    obsNext = std::make_shared<btns::BtnUIRendered>(220, 120, "mininext",
                                                    ::core::Callback::method(this, &UIStockMenuConfirmer::showObs_1),
                                                    std::make_shared<core::List>());
    addChild(obsNext);
    obsLast = std::make_shared<btns::BtnUIRendered>(100, 120, "minilast",
                                                    ::core::Callback::method(this, &UIStockMenuConfirmer::showObs_0),
                                                    std::make_shared<core::List>());
    addChild(obsLast);
    obsLast->setVisible(false);
    obsNext->setVisible(false);
    obs_2->setVisible(false);
    obs_1->setVisible(false);
    confNo->alphaWhenDisabled = 1;
    confYes->alphaWhenDisabled = 1;
}

void UIStockMenuConfirmer::show(int id) {
    retexture(*bg, ui("stock/confbg"));
    confYes->reskin("midiyes");
    confNo->reskin("midino");
    retexture(*item, ui("stock/t_0"));
    txtTex_1 = ui("stock/conft_1");
    txtTex_2 = ui("stock/conft_2");
    obsNext->reskin("mininext");
    obsLast->reskin("minilast");
    // Taken anew on each show, since the obstacles belong to the current level and the page is
    // kept between levels.
    retexture(*obs_1, obstacle(1));
    retexture(*obs_2, obstacle(0));
    setVisible(true);
    // Undoes the drop made by dismiss, which leaves y at the hidden position.
    setY(home_y);
    text->setTexture(id == data::StockItems::ACTION_POINT ? txtTex_2 : txtTex_1);
    if (id == 2) {
        item->setVisible(false);
        obsLast->setVisible(false);
        obsNext->setVisible(true);
        obs_2->setVisible(true);
        obs_1->setVisible(true);
        // A swap from an earlier visit may still be running; its tweens are cancelled first, or
        // they would overwrite the positions and alphas set below.
        obs_1->toCancel("x");
        obs_1->toCancel("alpha");
        obs_2->toCancel("x");
        obs_2->toCancel("alpha");
        obs_1->setAlpha(0);
        obs_2->setAlpha(1);
        obs_1->setX(obs_home_x);
        obs_2->setX(obs_home_x);
        // Matches obs_2 being the picture in view. Without the reset, a choice from an earlier
        // visit would be sent for a picture the player does not see.
        obs_choice = 0;
    } else {
        item->setVisible(true);
        obsLast->setVisible(false);
        obsNext->setVisible(false);
        obs_2->setVisible(false);
        obs_1->setVisible(false);
        const bool exp = id == data::StockItems::ACTION_POINT && util::iss::ClassForIsShadowLv::isShadowLv();
        // Item 3 in a shadow level takes "stock/t_3_exp", otherwise "stock/t_3". The item image
        // was set to "stock/t_0" above, so that picture stays if the frame is missing.
        retexture(*item, ui("stock/t_" + std::to_string(id) + (exp ? "_exp" : "")));
        item->setX(id == 1 ? 115 : 86);
    }
    toX(0, pganim_ms, pganim_trns);
}

void UIStockMenuConfirmer::hide() {
    // Ending in quickHide clears the visible flag, by which the menu's dismiss tells which page to
    // drop.
    toX(pg_width, pganim_ms, pganim_trns, ::core::Callback::method(this, &UIStockMenuConfirmer::quickHide));
}

void UIStockMenuConfirmer::quickHide() {
    // Both directions are cancelled, as hide and show move x while dismiss moves y; a slide left
    // running would move the page after it was put back.
    toCancel("x");
    toCancel("y");
    setX(320);
    setVisible(false);
}

void UIStockMenuConfirmer::enableBtns(bool on) {
    confNo->setEnabled(on);
    confYes->setEnabled(on);
}

// The page stays visible while it drops; the menu calls quickHide once its cover has faded.
void UIStockMenuConfirmer::dismiss() { toY(stock_hide_y, 200, "easeOut"); }

void UIStockMenuConfirmer::showObs_1() {
    obsNext->setVisible(false);
    obsLast->setVisible(true);
    // The outgoing picture fades from wherever it stands, 20 to the right, while the incoming one
    // is first placed 20 to the left and clear, then moves home. showObs_0 mirrors this.
    obs_2->toX(obs_home_x + 20, obs_trns_ms, obs_trns_type);
    obs_2->toAlpha(0, obs_trns_ms);
    obs_1->setX(obs_home_x - 20);
    obs_1->setAlpha(0);
    obs_1->toX(obs_home_x, obs_trns_ms, obs_trns_type);
    obs_1->toAlpha(1, obs_trns_ms);
    // Set at once and not when the fade ends, so a yes pressed during the swap already takes the
    // new picture's entry.
    obs_choice = 1;
}

void UIStockMenuConfirmer::showObs_0() {
    obsNext->setVisible(true);
    obsLast->setVisible(false);
    obs_1->toX(obs_home_x - 20, obs_trns_ms, obs_trns_type);
    obs_1->toAlpha(0, obs_trns_ms);
    obs_2->setX(obs_home_x + 20);
    obs_2->setAlpha(0);
    obs_2->toX(obs_home_x, obs_trns_ms, obs_trns_type);
    obs_2->toAlpha(1, obs_trns_ms);
    obs_choice = 0;
}

}  // namespace gridvale::uui::stock
