// Sections: construction and build; opening; buttons and items; pages;
// closing; counts and clearing.

#include "gridvale/uui/stock/UIStockMenu.h"

#include <algorithm>
#include <iterator>

#include "Oper.h"
#include "core/Log.h"
#include "gridvale/audio/BGMPlayer.h"
#include "gridvale/audio/SFXPlayer.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/StoredData.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/btns/BtnUIRendered.h"
#include "gridvale/uui/midgame/UICover.h"
#include "gridvale/uui/stock/UIStockBtnGo.h"
#include "gridvale/uui/stock/UIStockFntNum.h"
#include "gridvale/uui/stock/UIStockMenuConfirmer.h"
#include "gridvale/util/iss/ClassForIsShadowLv.h"
#include "gridvale/util/kvas/KvasUtil.h"
#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"
#include "kv/ol/vor/kelvar/display/KvImage.h"
#include "platform/events/Event.h"
#include "platform/scene/Image.h"
#include "platform/scene/Starling.h"
#include "platform/textures/ConcreteTexture.h"

namespace gridvale::uui::stock {

using data::LiveData;
using data::StockItems;
using events::GameFlowEvt;
using events::UICmdEvt;
using kv::ol::vor::kelvar::display::KvDisplayObjContainer;
using kv::ol::vor::kelvar::display::KvImage;

namespace {
std::shared_ptr<platform::Texture> ui(const std::string& name) { return util::kvas::KvasUtil::kvaUI(name); }
// A missing frame leaves the image with the texture it already has.
void retexture(platform::Image& image, const std::shared_ptr<platform::Texture>& t) {
    if (t) image.setTexture(t);
}
// Indexed by item id. The entry for item 2 is only a starting picture: applyCurrStgItemImgs puts
// the current stage's picture over it on every opening.
const char* const kItemFrames[] = {"stock/t_0", "stock/t_1", "stock/t_2_1", "stock/t_3"};
static_assert(std::size(kItemFrames) == UIStockMenu::ITEMS, "one picture a row");
// Asked both by show, for the half alpha, and by enableBtns, for the touch state, so that the look
// and the behaviour of the rows follow one rule.
bool dimmed() { return LiveData::puzzle_mode || LiveData::isDoingLineAct(); }
}  // namespace

// --- Construction and build ---------------------------------------------------------

UIStockMenu::UIStockMenu() {
    setName("UIStockMenu");
    setVisible(false);
    // These listeners live from construction on, while the pictures wait for the first reqShow. A
    // refresh, a choice or a clear can therefore arrive before anything is built, which is why
    // their handlers test built().
    Oper::evtAlways(this, UICmdEvt::REQ_SHOW_STOCKMENU, ::core::Callback::method(this, &UIStockMenu::reqShow));
    Oper::evtAlways(this, UICmdEvt::REQ_SHOW_STOCKITEM, ::core::Callback::method(this, &UIStockMenu::confirmItemEvent));
    Oper::evtAlways(this, UICmdEvt::REQ_REFRESHSTOCKITEMCOUNT,
                    ::core::Callback::method(this, &UIStockMenu::refreshItemCountEvent));
    Oper::evtAlways(this, GameFlowEvt::LEVEL_CLEARPREVIOUS, ::core::Callback::method(this, &UIStockMenu::clear));
}

UIStockMenu::~UIStockMenu() {
    endLife();
    Oper::evtRmvAllFromClass(this);
}

void UIStockMenu::reqShow() {
    if (LiveData::level_over || !LiveData::all_protectees_alive) return;
    // A menu that is fading out still counts as visible, so closing_ is what lets a new request
    // through during the fade.
    if (visible() && !closing_) return;  // already open: one pause, one back-key listener
    if (!built()) build();
    show();
}

void UIStockMenu::build() {
    auto cover = ui("misc/cover");
    // Without the cover frame a plain opaque black texture takes its place, so the dimming still
    // works.
    bg = std::make_shared<KvImage>(cover ? cover : std::shared_ptr<platform::Texture>(platform::Texture::fromColor(24, 36, 0xFF000000)));
    addChild(bg);
    midgame::UICover::spread(*bg);
    barTop = std::make_shared<KvDisplayObjContainer>(0, 6);
    addChild(barTop);
    auto band = std::make_shared<platform::Image>(ui("misc/bg_menunode"));
    barTop->addChild(band);
    band->setWidth(320);
    band->setHeight(78);
    btnResume = std::make_shared<btns::BtnUIRendered>(160, 39, "pmenu_resume",
                                                      ::core::Callback::method(this, &UIStockMenu::dismiss),
                                                      std::make_shared<core::List>());
    barTop->addChild(btnResume);
    // Keeps the button at full alpha while enableBtns switches it off during slides; otherwise it
    // could change its look at every page change.
    btnResume->alphaWhenDisabled = 1;
    buildStock();
    // The confirm page decides nothing itself: yes calls onConfirmerConfirmed, and no calls toPage
    // with PAGE_STOCK as its argument.
    confirm = std::make_shared<UIStockMenuConfirmer>(::core::Callback::method(this, &UIStockMenu::onConfirmerConfirmed),
                                                     ::core::Callback::method(this, &UIStockMenu::toPage),
                                                     core::makeList({PAGE_STOCK}));
    addChild(confirm);
    // Nothing reacts until shown runs at the end of the bar's slide.
    enableBtns(false);
}

void UIStockMenu::buildStock() {
    stock = std::make_shared<KvDisplayObjContainer>(0, stock_hide_y);
    addChild(stock);
    stockBg = std::make_shared<platform::Image>(ui("stock/bg"));
    stock->addChild(stockBg);
    stockBg->setScaleX(2);
    stockBg->setScaleY(2);
    stockBg->setX(2);
    stockBg->setY(8);
    item.clear();
    goBtn.clear();
    count.clear();
    // Three loops instead of one keep the layers apart: later children draw over earlier ones, so
    // all buttons lie above all pictures, and all counts above both. Rows are 72 apart; for row 2
    // the picture is at y 190, the button at 214 and the count at 216.
    for (int i = 0; i < ITEMS; ++i) {
        item.push_back(std::make_shared<platform::Image>(ui(kItemFrames[i])));
        stock->addChild(item.back());
        item.back()->setX(84);
        item.back()->setY(46 + 72 * i);
    }
    for (int i = 0; i < ITEMS; ++i) {
        goBtn.push_back(std::make_shared<UIStockBtnGo>(i, 269, 70 + 72 * i));
        stock->addChild(goBtn.back());
    }
    for (int i = 0; i < ITEMS; ++i) {
        count.push_back(std::make_shared<UIStockFntNum>(0, 49, 72 + 72 * i));
        stock->addChild(count.back());
    }
    limitLeft = std::make_shared<platform::Image>(ui("nums/stocklimits/0"));
    stock->addChild(limitLeft);
    showLimit();
    // The limit picture is placed by its centre, so bounceStockLimit scales it in place instead of
    // pushing it down and to the right.
    limitLeft->pivotCentre();
    limitLeft->setX(160);
    limitLeft->setY(344);
    limitLeft->setName(Oper::generateUniqueId(5));
    for (auto& b : goBtn) b->alphaWhenDisabled = 1;
}

// --- Opening ----------------------------------------------------------------------

void UIStockMenu::show() {
    // Cleared first, because confirmItem refuses every choice while it is set.
    closing_ = false;
    retexture(*bg, ui("misc/cover"));
    // No member holds the band, so it is fetched as the bar's first child. Adding something to
    // barTop before it in build would break this lookup.
    if (auto* band = dynamic_cast<platform::Image*>(barTop->getChildAt(0))) retexture(*band, ui("misc/bg_menunode"));
    btnResume->reskin("pmenu_resume");
    retexture(*stockBg, ui("stock/bg"));
    for (int i = 0; i < ITEMS; ++i) retexture(*item[i], ui(kItemFrames[i]));
    for (auto& b : goBtn) b->refreshTextures();
    for (auto& c : count) c->refreshTextures();
    Oper::dis(UICmdEvt::STOCK_OPENED, ::core::makeList({true}));
    Oper::dis(UICmdEvt::DISALLOW_PLACEMENT);
    platform::Starling::pauseGame();
    bg->setAlpha(0);
    bg->toAlpha(bg_alpha, 450, "easeOut");
    barTop->setX(bartop_hide_x);
    barTop->toX(0, 400, "easeOut", ::core::Callback::method(this, &UIStockMenu::shown));
    stock->setY(stock_hide_y);
    stock->toY(stock_home_y, 460, "easeOut");
    // A close from the confirm page leaves the item panel slid aside at x -480. Cancelling its
    // slide and setting x to 0 makes each opening start on the item page.
    stock->toCancel("x");
    stock->setX(0);
    midPageChange = false;
    confirm->quickHide();
    applyCurrStgItemImgs();
    applyCurrStockCounts();
    // Dims pictures and counts together. alphaWhenDisabled gets the same value, so a disabled
    // button matches its row.
    const double v = dimmed() ? 0.5 : 1;
    for (int i = 0; i < ITEMS; ++i) {
        item[i]->setAlpha(v);
        count[i]->setAlpha(v);
        goBtn[i]->alphaWhenDisabled = v;
    }
    // After this pair every button is off. Item 3 is then decided on its own, and the others wait
    // for shown.
    for (auto& b : goBtn) b->setEnabled(true);
    for (auto& b : goBtn) b->setEnabled(false);
    // Item 3 follows its own rule and overrides the value set above. In a line act outside endless
    // and puzzle mode, the pictures of rows 0 to 2 stay at 0.5 while this one goes back to 1.
    item[StockItems::ACTION_POINT]->setAlpha(LiveData::endless_mode || LiveData::puzzle_mode ? 0.5 : 1);
    goBtn[StockItems::ACTION_POINT]->setEnabled(LiveData::endless_mode ? false : !LiveData::puzzle_mode);
    stock->setVisible(true);
    setVisible(true);
    if (LiveData::puzzle_mode) {
        limitLeft->setVisible(false);
    } else {
        showLimit();
        limitLeft->setVisible(true);
    }
    audio::BGMPlayer::backgroundMode();
    // Unlike the constructor's listeners, this one is added at each opening and taken away by
    // stopBackKey, so the back key reaches the menu only while it is open.
    Oper::evtAlways(this, UICmdEvt::REQ_ANDR_BACK, ::core::Callback::method(this, &UIStockMenu::onAndrBack));
}

void UIStockMenu::shown() { enableBtns(true); }

void UIStockMenu::showLimit() {
    // Keeps the frame name within the pictures 0 to 10: a limit of 14 shows "nums/stocklimits/10",
    // and -1 shows "nums/stocklimits/0". The stored limit itself is not changed.
    const int n = std::clamp(LiveData::stockitems_limit, 0, MAX_LIMIT_PICTURE);
    retexture(*limitLeft, ui("nums/stocklimits/" + std::to_string(n)));
}

void UIStockMenu::applyCurrStgItemImgs() {
    // In stage 3 this asks for "stock/t_2_3". show has just put the starting frames back, so a
    // stage without a picture of its own shows "stock/t_2_1", not the one from an earlier stage.
    retexture(*item[2], ui("stock/t_2_" + std::to_string(LiveData::current_stage)));
    retexture(*item[StockItems::ACTION_POINT], ui(std::string(kItemFrames[StockItems::ACTION_POINT]) +
                                                  (util::iss::ClassForIsShadowLv::isShadowLv() ? "_exp" : "")));
}

// --- Buttons and items ---------------------------------------------------------------

void UIStockMenu::enableBtns(bool on) {
    // The order matters, as each step overrides the one before: all buttons take the wanted state,
    // dimmed() turns every item off, and item 3 is decided last. In a line act with endless and
    // puzzle mode off, enableBtns(true) thus leaves only item 3 on. With on false, the last step
    // is skipped and everything stays off.
    btnResume->setEnabled(on);
    for (auto& b : goBtn) b->setEnabled(on);
    confirm->enableBtns(on);
    if (dimmed())
        for (auto& b : goBtn) b->setEnabled(false);
    if (on) goBtn[StockItems::ACTION_POINT]->setEnabled(LiveData::endless_mode ? false : !LiveData::puzzle_mode);
}

bool UIStockMenu::validId(int id, const char* what) {
    if (id >= 0 && id < ITEMS) return true;
    core::Log::warn(std::string("stock menu: ") + what + " for no stock item (" + std::to_string(id) + ")");
    return false;
}

int UIStockMenu::ownedCount(const std::vector<int>& counts, int id) {
    // An id past the end counts as none owned. This covers the list before the first opening, when
    // it is still empty.
    return id >= 0 && id < static_cast<int>(counts.size()) ? counts[static_cast<std::size_t>(id)] : 0;
}

void UIStockMenu::confirmItemEvent(platform::Event* event) {
    const auto args = event && event->data().isList() ? event->data().asList() : nullptr;
    // An event without a usable id becomes -1, which validId rejects and logs.
    // refreshItemCountEvent, by contrast, drops such an event silently.
    confirmItem(args && !args->empty() ? args->front().asInt() : -1);
}

void UIStockMenu::confirmItem(int id) {
    if (!validId(id, "a choice")) return;
    // A trigger that lands after the menu closed (or before it was built) finds nothing to choose from.
    if (!built() || !visible() || closing_) return;
    // Tests the counts read at the opening, or updated since by refreshItemCount, so the answer
    // agrees with the number on screen. This test comes before the level limit: with both at 0,
    // the count bounces and the limit does not.
    if (ownedCount(currStockCounts, id) <= 0) {
        count[id]->bounce();
        audio::SFXPlayer::play("denied", audio::SFXPlayer::TYPE_COMMON);
        return;
    }
    if (LiveData::stockitems_limit <= 0) {
        bounceStockLimit();
        audio::SFXPlayer::play("denied", audio::SFXPlayer::TYPE_COMMON);
        return;
    }
    // Has to be set before toPage, which passes it to the confirm page's show.
    lastConfirmId = id;
    toPage(PAGE_CONF);
}

void UIStockMenu::bounceStockLimit() {
    // The way back starts from this tween's callback, so the two steps take 200 and then 400 ms.
    Oper::evtMultiTweenSetArgs(this, limitLeft.get(), {"scaleX", "scaleY"}, {2.5, 2.5}, 200, std::string("easeOut"),
                               ::core::Callback::method(this, &UIStockMenu::bounceBackStockLimit));
}

void UIStockMenu::bounceBackStockLimit() {
    Oper::evtMultiTweenSetArgs(this, limitLeft.get(), {"scaleX", "scaleY"}, {1.0, 1.0}, 400,
                               std::string("easeOutBounce"));
}

// --- Pages --------------------------------------------------------------------------

void UIStockMenu::toPage(int page) {
    // Holds until pageChanged runs, which only the end of the panel's slide calls. The page must
    // be one of the two constants: any other value starts no slide, so the buttons would stay off.
    midPageChange = true;
    enableBtns(false);
    if (page == PAGE_CONF) {
        confirm->show(lastConfirmId);
        // Moves the panel 480 to the left, more than the width of the 320 stage, while the confirm
        // page slides in.
        stock->toX(-pg_width, pganim_ms, pganim_trns, ::core::Callback::method(this, &UIStockMenu::pageChanged));
        if (LiveData::tutorial_mode) Oper::dis(UICmdEvt::TUT_STOCKITEMCONF);
    } else if (page == PAGE_STOCK) {
        stock->toX(0, 400, "easeOut", ::core::Callback::method(this, &UIStockMenu::pageChanged));
        confirm->hide();
    }
}

void UIStockMenu::pageChanged() {
    midPageChange = false;
    enableBtns(true);
}

// --- Closing ------------------------------------------------------------------------

void UIStockMenu::onConfirmerConfirmed() {
    // dismiss resets lastConfirmId to -1, so the id is saved and put back afterwards. With item 2
    // the field goes 2, -1, 2, and dismissed finds 2 when the fade ends. A close by the resume
    // button leaves -1, and no item is sent.
    const int id = lastConfirmId;
    dismiss();
    lastConfirmId = id;
}

void UIStockMenu::stopBackKey() {
    Oper::evtRemove(this, UICmdEvt::REQ_ANDR_BACK, ::core::Callback::method(this, &UIStockMenu::onAndrBack));
}

void UIStockMenu::onAndrBack() {
    // The resume button is off while the bar slides in, while pages change and during a close, so
    // its state also blocks the back key at those times.
    if (midPageChange || !btnResume->enabled()) return;
    // The panel's position tells the page: at rest it is at 0 on the item page and at -480 on the
    // confirm page.
    if (stock->x() < 0) toPage(PAGE_STOCK);
    else dismiss();
}

void UIStockMenu::dismiss() {
    stopBackKey();
    // From here on confirmItem ignores a late trigger from an item button. The game stays paused
    // until dismissed runs at the end of the cover's fade.
    closing_ = true;
    enableBtns(false);
    lastConfirmId = -1;
    bg->toAlpha(0, 220, "easeInLess", ::core::Callback::method(this, &UIStockMenu::dismissed));
    barTop->toX(-bartop_hide_x, 200, "easeOut");
    // Only the page in view drops out of the picture. The confirm page counts as visible just from
    // its show to its quickHide.
    if (confirm->visible()) confirm->dismiss();
    else if (stock->visible()) stock->toY(stock_hide_y, 200, "easeOut");
    audio::BGMPlayer::foregroundMode();
    Oper::dis(UICmdEvt::STOCK_CLOSED, ::core::makeList({false}));
}

void UIStockMenu::dismissed() {
    platform::Starling::unpauseGame();
    setVisible(false);
    confirm->quickHide();
    if (lastConfirmId >= 0) {
        const int id = lastConfirmId;
        // Cleared before the event goes out, so one confirmation is applied once even if a handler
        // comes back into the menu.
        lastConfirmId = -1;
        // quickHide above does not touch obs_choice, so the choice made on the confirm page is
        // still there to send. The item goes out before placements are allowed again.
        Oper::dis(GameFlowEvt::STOCK_APPLYITEM, core::makeList({id, confirm->obs_choice}));
    }
    Oper::dis(UICmdEvt::REALLOW_PLACEMENT);
    Oper::dis(UICmdEvt::BUMPING_CHECK);
    if (LiveData::tutorial_mode) Oper::dis(UICmdEvt::TUT_STOCKITEMCONFIRMED);
}

// --- Counts and clearing -------------------------------------------------------------

void UIStockMenu::applyCurrStockCounts() {
    const core::ListPtr stored = data::StoredData::getStockItemsCount();
    // Starting from four zeros means that every entry the profile lacks, or that is no number,
    // stays 0: a stored list of 3, -1 gives 3, 0, 0, 0.
    currStockCounts.assign(ITEMS, 0);
    for (int i = 0; i < ITEMS; ++i) {
        if (stored && i < static_cast<int>(stored->size())) {
            const core::Value& v = (*stored)[static_cast<std::size_t>(i)];
            if (v.isNumber()) currStockCounts[i] = std::max(0, v.asInt());
        }
        count[i]->update(currStockCounts[i]);
    }
}

void UIStockMenu::refreshItemCountEvent(platform::Event* event) {
    const auto args = event && event->data().isList() ? event->data().asList() : nullptr;
    if (!args || args->empty()) return;
    refreshItemCount(args->front().asInt());
}

void UIStockMenu::refreshItemCount(int id) {
    if (!validId(id, "a count refresh") || !built()) return;
    const int n = std::max(0, data::StoredData::getStockItemCount(id));
    // The list and the text change together, so that confirmItem judges by the number the player
    // sees.
    if (static_cast<int>(currStockCounts.size()) == ITEMS) currStockCounts[id] = n;
    count[id]->update(n);
}

void UIStockMenu::clear() {
    stopBackKey();
    if (!built()) return;
    // Read before the menu is hidden. A menu in the middle of its fade is still visible and counts
    // as open: cancelling the fade below means dismissed will not run, so the game must be resumed
    // here.
    const bool wasOpen = visible();
    closing_ = true;
    lastConfirmId = -1;
    midPageChange = false;
    enableBtns(false);
    bg->toCancel("alpha");  // no close of the old level completes in the new one
    barTop->toCancel("x");
    stock->toCancel("x");
    stock->toCancel("y");
    confirm->quickHide();
    setVisible(false);
    if (wasOpen) {
        platform::Starling::unpauseGame();
        audio::BGMPlayer::foregroundMode();
        Oper::dis(UICmdEvt::STOCK_CLOSED, ::core::makeList({false}));
    }
}

}  // namespace gridvale::uui::stock
