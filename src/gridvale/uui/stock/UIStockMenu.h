#pragma once
// The in-level menu of stock items, opened by `UICmdEvt::REQ_SHOW_STOCKMENU`
// (not once the level is over or a protectee has died). It is built on the
// first request and kept; every opening takes its textures again, re-reads
// the owned counts and the level's uses left, sends `STOCK_OPENED` then
// `DISALLOW_PLACEMENT`, pauses the game, dims the screen (0.75 in 450 ms),
// slides the top bar in from x 320 (buttons usable once it arrives, 400 ms)
// and the item panel up to y 90, and turns the music down.
//
// Items (ids 0-3, one row each): puzzle mode dims and disables every item
// and hides the limit picture; a line act of a shadow level leaves only the
// banked turn (item 3) usable; endless mode never offers item 3. A chosen
// item is refused when its owned count is not above 0 (the count bounces) or
// else when no use is left in the level (the limit picture bounces), with
// the sound "denied" either way; otherwise the panel slides aside for the
// confirm page. Owned counts come from the profile: a short or damaged list
// counts a missing or negative entry as 0. Ids outside 0-3 change nothing
// and are logged; the limit picture shows 0 to 10.
//
// Closing (resume, the back key on the item page, or yes on the confirm
// page) sends `STOCK_CLOSED` at once; when the cover has faded (220 ms) the
// game resumes, a confirmed item goes to the turn engine as
// `GameFlowEvt::STOCK_APPLYITEM` [id, obstacle choice], and placements are
// allowed again (`REALLOW_PLACEMENT`, `BUMPING_CHECK`). The back key on the
// confirm page slides back to the items; during a slide it does nothing. In
// a tutorial `TUT_STOCKITEMCONF` follows each slide to the confirm page and
// `TUT_STOCKITEMCONFIRMED` each close. `LEVEL_CLEARPREVIOUS` hides the menu
// at once: nothing is applied, the game resumes, the back key is let go.

#include <memory>
#include <string>
#include <vector>

#include "gridvale/data/StockItems.h"
#include "platform/scene/DisplayObjectContainer.h"

namespace platform {
class Event;
class Image;
}  // namespace platform
namespace kv::ol::vor::kelvar::display {
class KvDisplayObjContainer;
class KvImage;
}  // namespace kv::ol::vor::kelvar::display
namespace gridvale::uui::btns {
class BtnUIRendered;
}

namespace gridvale::uui::stock {

class UIStockBtnGo;
class UIStockFntNum;
class UIStockMenuConfirmer;

class UIStockMenu : public platform::DisplayObjectContainer {
public:
    static constexpr int ITEMS = data::StockItems::KINDS;  // one row each
    static constexpr int MAX_LIMIT_PICTURE = 10;

    UIStockMenu();
    ~UIStockMenu() override;

    void reqShow();
    void build();
    void buildStock();
    void show();
    void shown();
    void applyCurrStgItemImgs();
    void applyCurrStockCounts();
    void enableBtns(bool on);
    void pageChanged();
    void confirmItemEvent(platform::Event* event);
    void confirmItem(int id);
    void bounceStockLimit();
    void bounceBackStockLimit();
    void toPage(int page);
    void onConfirmerConfirmed();
    void dismiss();
    void dismissed();
    void onAndrBack();
    void refreshItemCountEvent(platform::Event* event);
    void refreshItemCount(int id);
    void clear();
    void Destroy() {}

    // Whether the menu has been built.
    bool built() const { return bg != nullptr; }

    const int PAGE_STOCK = 0;
    const int PAGE_CONF = 1;
    double bg_alpha = 0.75;
    int bartop_hide_x = 320;
    int stock_home_y = 90;
    int stock_hide_y = 528;
    int pganim_ms = 400;
    std::string pganim_trns = "easeOut";
    int pg_width = 480;
    std::shared_ptr<kv::ol::vor::kelvar::display::KvImage> bg;
    std::shared_ptr<kv::ol::vor::kelvar::display::KvDisplayObjContainer> barTop;
    std::shared_ptr<btns::BtnUIRendered> btnResume;
    std::shared_ptr<kv::ol::vor::kelvar::display::KvDisplayObjContainer> stock;
    std::shared_ptr<UIStockMenuConfirmer> confirm;
    std::shared_ptr<platform::Image> stockBg;
    std::vector<std::shared_ptr<UIStockBtnGo>> goBtn;         // goBtn_0 ... goBtn_3
    std::vector<std::shared_ptr<platform::Image>> item;       // item_0 ... item_3
    std::vector<std::shared_ptr<UIStockFntNum>> count;        // count_0 ... count_3
    int lastConfirmId = -1;
    std::vector<int> currStockCounts;
    std::shared_ptr<platform::Image> limitLeft;
    bool midPageChange = false;

private:
    static bool validId(int id, const char* what);
    static int ownedCount(const std::vector<int>& counts, int id);
    void stopBackKey();
    void showLimit();

    bool closing_ = false;  // from dismiss (or a clear) to the next show
};

}  // namespace gridvale::uui::stock
