#pragma once
// The common frame of the three entity information overlays (speck, enemy,
// protectee): a top box with the entity's name and a bottom box with a row
// of pages (action, lineage, one page per active status, or the no-status
// page), their page indicator and header tags; the slide-in (400 ms, the top
// box 150 ms later) and slide-out (200 ms) of both boxes; paging by a touch
// that begins and ends below y 400; and the two command buttons with their
// refusal message.
//
// Pages: page k spans x 320k to 320k + 320 in both rows; a page turn slides
// the body row (and the header row, unless the page shares the previous
// page's header) to -320k over 500 ms. The indicator shows
// "infoovr/pgs/<view>_<last>", at most "5_5" (more than six pages show
// "<min(view, 5)>_5"). While the boxes slide in the gameplay cover refuses
// taps (`LiveData::covergameplay_tempDeny`).
//
// Commands: the action button (specks only) acts when it rests at y 45 and a
// banked turn is there, else the "noacts" message pops; the move/scare button
// rests beside the entity (x +-78 for a speck, +-80 for a protectee, on the
// side away from the board's edge) and asks the turn engine for the move or
// scare when the price can be paid (turn atoms, or line acts in a shadow
// level: "nobarrages" and a bounce of the line-acts counter when not). A
// refusal while the message shows restarts it; it holds 1200 ms after the
// last refusal, and there is never more than one message image.
//
// The name is drawn in its kind's colour over a rim: eight copies of it one
// unit to each side and corner, white under a dark name and black under a light one,
// whichever stands further from the name's colour, so that the name reads at
// a contrast of at least 4.5 : 1 whatever its colour. The font's capitals fill
// their whole advance, so the name's letters are set `TITLE_LETTER_GAP` units
// further apart: with the rim taking one unit on each side, one unit of the
// band still shows between neighbouring letters, and each letter starts 12
// units after the last. The centred name is moved by up to half a unit so
// that its letters start on a whole unit, as that band does.
//
// A body frame missing from the atlas leaves that page's body empty and
// logs "Texture is illegally null" with the frame's name; the opening goes
// on. Subclasses override `refreshTextures`, `onHidden` and `onAction`.

#include <memory>
#include <string>
#include <vector>

#include "core/Value.h"
#include "core/Object.h"
#include "platform/scene/DisplayObjectContainer.h"

namespace platform {
class Event;
class Image;
class Texture;
class Touch;
}  // namespace platform
namespace kv::ol::vor::kelvar::display {
class KvDisplayObjContainer;
class KvImage;
}  // namespace kv::ol::vor::kelvar::display
namespace gridvale::entities {
class VisualEntity;
class Unit;
class Enemy;
class Protectee;
}  // namespace gridvale::entities
namespace gridvale::uui::btns {
class BtnUIRendered;
class MoverBtn;
}  // namespace gridvale::uui::btns
namespace gridvale::uui::fonts {
class Fnt11px18;
}

namespace gridvale::uui::midgame::infooverlays {

class UIActEntInfoOverlay : public platform::DisplayObjectContainer {
public:
    static constexpr int top_home_y = 0;
    static constexpr int top_hide_y = -22;
    static constexpr int btm_home_y = 418;
    static constexpr int btm_hide_y = 484;
    static constexpr int anim_ms_in = 400;
    static constexpr const char* anim_trans_in = "easeOut";
    static constexpr int anim_ms_out = 200;
    static constexpr const char* anim_trans_out = "easeOut";
    static constexpr int pganim_ms = 500;
    static constexpr const char* pganim_trans = "easeInOut";
    static constexpr const char* TYPE_ACTION = "actions/";
    static constexpr const char* TYPE_LINEAGE = "lineages/";
    static constexpr const char* TYPE_STATUS = "statuses/";
    static constexpr const char* CORE_HEADER = "headers/";
    static constexpr const char* CORE_UNITACTS = "unitacts/";
    static constexpr const char* MSG_NOACTIONSLEFT = "noacts";
    static constexpr const char* MSG_NOBARRAGESLEFT = "nobarrages";
    static constexpr int PAGE_WIDTH = 320;
    static constexpr int PAGING_Y = 400;  // touches below this line turn pages
    static constexpr int MSG_HOLD_MS = 1200;
    // Units added between the letters of the name (and of its rim).
    static constexpr double TITLE_LETTER_GAP = 3;

    UIActEntInfoOverlay();
    ~UIActEntInfoOverlay() override;

    // "<LiveData::lang>/".
    std::string get_lang() const;

    // --- Showing and hiding ----------------------------------------------------
    void infosShow(entities::VisualEntity* entity);
    void infosShown();
    void infosHide();
    virtual void onHidden();
    void infosQuickHide();
    void clearContents();

    // --- Pages -------------------------------------------------------------------
    void addPage(const std::string& type, const std::string& key, const ::core::Value& turnsLeft,
                 std::shared_ptr<platform::Texture> texture = nullptr);
    void alignBox(platform::DisplayObject& image, int page, bool centred);
    void alignHeader(platform::DisplayObject& image, int page);
    void nextPage();
    void refreshPgIndicator();
    // The indicator frame (without "ui/") for a page in view and the last page.
    static std::string pgIndicatorFrame(int viewing, int total);
    void procInfoUnit(entities::Unit* unit);
    void procInfoEnemy(entities::Enemy* enemy);
    void procInfoProtectee(entities::Protectee* protectee);
    void procInfoStatusEffects(entities::VisualEntity* entity);

    // --- Paging by touch -------------------------------------------------------
    void onTouchBeginEvent(platform::Event* event);
    void onTouchBegin(platform::Touch* touch);
    void onTouchEndEvent(platform::Event* event);
    void onTouchEnd(platform::Touch* touch);

    virtual void refreshTextures();

    // --- Commands ----------------------------------------------------------------
    void prepareUnitButtons(entities::Unit& unit);
    void prepareProtecteeButton(entities::Protectee& protectee);
    void moveAct(bool show, int ms, const std::string& transition);
    void onTouchAction();
    virtual void onAction();
    void onTouchMove();
    void spawnMsg();
    kv::ol::vor::kelvar::display::KvImage* msg(const std::string& key);
    void preMsgOut();
    void msgOut();
    void msgDone();
    // Whether a tween of the top box is waiting for its 150 ms.
    bool topSlidePending() const { return topSlidePending_; }

    entities::VisualEntity* get_currEntity() const;
    // The rim under a name of this colour: white or black.
    static int titleRimColour(int colour);
    // The contrast ratio of two colours (1 to 21).
    static double contrastRatio(int a, int b);

    std::string pathroot = "infoovr/";
    int actbtn_hide_y = -40;
    int actbtn_home_y = 45;
    int mvbtn_hide_x = 0;
    int mvbtn_home_x = 0;
    std::shared_ptr<kv::ol::vor::kelvar::display::KvDisplayObjContainer> bgTop;
    std::shared_ptr<kv::ol::vor::kelvar::display::KvDisplayObjContainer> bgBtm;
    bool hiding = false;
    std::shared_ptr<fonts::Fnt11px18> title;
    // The name's rim, under `title`: copies one unit to the left, right, up,
    // down and to the four corners.
    std::vector<std::shared_ptr<fonts::Fnt11px18>> titleRim;
    std::shared_ptr<kv::ol::vor::kelvar::display::KvDisplayObjContainer> contents;
    std::shared_ptr<kv::ol::vor::kelvar::display::KvDisplayObjContainer> contentHeaders;
    std::vector<std::string> headers;
    std::vector<bool> headerSkips;
    std::shared_ptr<platform::Image> pgIndicator;
    int viewingPage = 0;
    int totalPages = 0;
    int currPage = 0;
    std::shared_ptr<btns::BtnUIRendered> btnAct;
    std::shared_ptr<btns::MoverBtn> btnMove;
    std::shared_ptr<kv::ol::vor::kelvar::display::KvImage> mMsg;
    std::string mMsgLastTex;
    ::core::WeakRef<::core::Object> currEntity;

private:
    void slideTopIn();
    std::string msgKey() const;
    static void setTitleColour(fonts::Fnt11px18& field, int colour);
    void setTitle(int colour, const std::string& text);
    // The name at its place, `shift` units to the right, and its rim round it.
    void placeTitle(double shift);

    bool topSlidePending_ = false;
    int msgSeq_ = 0;  // the message shown now; an exit scheduled for an older one does nothing
};

}  // namespace gridvale::uui::midgame::infooverlays
