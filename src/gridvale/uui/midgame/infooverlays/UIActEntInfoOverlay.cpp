// Sections: construction; showing and hiding; pages; page builders; paging
// by touch; textures; commands and the refusal message.

#include "gridvale/uui/midgame/infooverlays/UIActEntInfoOverlay.h"

#include <algorithm>
#include <cmath>

#include "Oper.h"
#include "core/Log.h"
#include "core/Num.h"
#include "gridvale/data/LineageTypes.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/StatusTypes.h"
#include "gridvale/entities/Enemy.h"
#include "gridvale/entities/Protectee.h"
#include "gridvale/entities/Unit.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/btns/BtnUIRendered.h"
#include "gridvale/uui/btns/MoverBtn.h"
#include "gridvale/uui/fonts/Fnt11px18.h"
#include "gridvale/util/GameUtil.h"
#include "gridvale/util/iss/ClassForIsShadowLv.h"
#include "gridvale/util/kvas/KvasUtil.h"
#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"
#include "kv/ol/vor/kelvar/display/KvImage.h"
#include "platform/events/Event.h"
#include "platform/input/Touch.h"
#include "platform/scene/Image.h"
#include "platform/text/BitmapFont.h"
#include "platform/text/TextField.h"

namespace gridvale::uui::midgame::infooverlays {

using data::LiveData;
using entities::Enemy;
using entities::Protectee;
using entities::Unit;
using entities::VisualEntity;
using events::GameFlowEvt;
using events::UICmdEvt;
using kv::ol::vor::kelvar::display::KvDisplayObjContainer;
using kv::ol::vor::kelvar::display::KvImage;

namespace {
// The name's place in the top box, and its rim's: a copy one unit off to
// each side and corner.
constexpr int kTitleX = 32, kTitleY = 5;
constexpr int kRimOffsets[][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

std::shared_ptr<platform::Texture> ui(const std::string& name) { return util::kvas::KvasUtil::kvaUI(name); }
bool shadow() { return util::iss::ClassForIsShadowLv::isShadowLv(); }
// Null comes back for a missing event, for data that is not a list and for an empty list, so the
// two touch handlers test the result before they use it.
platform::Touch* touchOf(platform::Event* event) {
    if (!event || !event->data().isList()) return nullptr;
    const auto& args = event->data().asList();
    if (!args || args->empty()) return nullptr;
    return args->front().as<platform::Touch>();
}
}  // namespace

// --- Construction ---------------------------------------------------------------

UIActEntInfoOverlay::UIActEntInfoOverlay() {
    btnAct = std::make_shared<btns::BtnUIRendered>(160, 60, "action",
                                                   ::core::Callback::method(this, &UIActEntInfoOverlay::onTouchAction));
    btnMove = std::make_shared<btns::MoverBtn>(0, 0, LiveData::move_usesindex, "move", "l",
                                               ::core::Callback::method(this, &UIActEntInfoOverlay::onTouchMove));
    addChild(btnAct);
    addChild(btnMove);
    btnMove->setVisible(false);
    btnAct->setName("btnAct");
    btnAct->alphaWhenDisabled = 0.5;
    btnMove->alphaWhenDisabled = 0.5;

    bgTop = std::make_shared<KvDisplayObjContainer>();
    bgBtm = std::make_shared<KvDisplayObjContainer>();
    addChild(bgTop);
    addChild(bgBtm);
    auto top = std::make_shared<platform::Image>(ui(pathroot + "bg_top"));
    auto btm = std::make_shared<platform::Image>(ui(pathroot + "bg_btm"));
    // The background goes in first because `refreshTextures` looks for it as child 0 of its box.
    // Anything added before it would break that lookup.
    bgTop->addChild(top);
    bgBtm->addChild(btm);
    top->setX(-32);
    btm->setX(-32);

    // The name and each copy of its rim: the same field at its own place
    // (`placeTitle`), its letters spaced apart (the spacing is in the font's
    // units, 16 to the field's size of 18).
    auto nameField = [] {
        auto field = std::make_shared<fonts::Fnt11px18>(256, "", 0, false, false, false);
        field->setTouchable(false);
        // A gap of 3 becomes 3 * 16 / 18 = 2.67 font units, which the field's scale of 18 / 16
        // brings back to 3 units on the stage. The constant is a double, so the division keeps its
        // fraction.
        field->format().letterSpacing = TITLE_LETTER_GAP * 16 / 18;
        return field;
    };
    title = nameField();
    // The rim copies are added before `title`, so the name is drawn over them. Copy i belongs to
    // offset i of `kRimOffsets`, a pairing `placeTitle` relies on.
    for (std::size_t i = 0; i < std::size(kRimOffsets); ++i) {
        titleRim.push_back(nameField());
        bgTop->addChild(titleRim.back());
    }
    bgTop->addChild(title);
    placeTitle(0);
    contents = std::make_shared<KvDisplayObjContainer>();
    contentHeaders = std::make_shared<KvDisplayObjContainer>();
    bgBtm->addChild(contents);
    bgBtm->addChild(contentHeaders);
    pgIndicator = std::make_shared<platform::Image>(ui(pathroot + "pgs/blank"));
    bgBtm->addChild(pgIndicator);

    bgTop->setTouchable(false);
    pgIndicator->setX(252);
    pgIndicator->setY(-4);

    hiding = false;
    headers.clear();
    // This has to wait until the boxes, both buttons and the two page rows exist, since it moves
    // or empties all of them.
    UIActEntInfoOverlay::infosQuickHide();
    // The pointer names a virtual method, so a subclass's override is what runs on this event.
    Oper::evtAlways(this, UICmdEvt::GAMEDISPLAY_MEMBERS_SHOW,
                    ::core::Callback::method(this, &UIActEntInfoOverlay::refreshTextures));
}

UIActEntInfoOverlay::~UIActEntInfoOverlay() {
    endLife();
    // The callbacks given to `Oper` are bound to this object, so its registrations are taken out
    // here, before the members are destroyed.
    Oper::evtRmvAllFromClass(this);
}

std::string UIActEntInfoOverlay::get_lang() const { return LiveData::lang + "/"; }

// The weak reference may have nothing to give; the cast then passes the null on, so callers must
// be ready for it.
VisualEntity* UIActEntInfoOverlay::get_currEntity() const { return dynamic_cast<VisualEntity*>(currEntity.get()); }

// --- Showing and hiding ---------------------------------------------------------

void UIActEntInfoOverlay::infosShow(VisualEntity* entity) {
    // The old pages go before the builders add new ones. This also hides both buttons and parks
    // them, the state from which the builders for specks and protectees bring them in.
    clearContents();
    // `totalPages` is the index of the last page, not a count, and page building only ever raises
    // it, so it must start from 0 for each entity.
    viewingPage = 0;
    totalPages = 0;
    // Taps stay refused until `infosShown` clears this flag at the end of the bottom box's slide.
    LiveData::covergameplay_tempDeny = true;
    if (auto* enemy = dynamic_cast<Enemy*>(entity)) procInfoEnemy(enemy);
    else if (auto* unit = dynamic_cast<Unit*>(entity)) procInfoUnit(unit);
    else if (auto* protectee = dynamic_cast<Protectee*>(entity)) procInfoProtectee(protectee);
    // The indicator needs the final `totalPages`, so it is read after the builder has added its
    // pages.
    refreshPgIndicator();
    bgBtm->setVisible(true);
    bgTop->setVisible(true);
    topSlidePending_ = true;
    Oper::evtOnceTimed(this, ::core::Callback::method(this, &UIActEntInfoOverlay::slideTopIn), 150);
    bgBtm->toY(btm_home_y, anim_ms_in, anim_trans_in, ::core::Callback::method(this, &UIActEntInfoOverlay::infosShown));
    Oper::evtAlways(this, UICmdEvt::INPUT_TOUCH_BEGUN,
                    ::core::Callback::method(this, &UIActEntInfoOverlay::onTouchBeginEvent));
}

void UIActEntInfoOverlay::slideTopIn() {
    // A hide within the first 150 ms leaves the top box where the hide sent it.
    if (!topSlidePending_) return;
    topSlidePending_ = false;
    bgTop->toY(top_home_y, anim_ms_in, anim_trans_in);
}

void UIActEntInfoOverlay::infosShown() { LiveData::covergameplay_tempDeny = false; }

void UIActEntInfoOverlay::infosHide() {
    // The listener goes before the boxes start to leave, so no new paging touch can begin during
    // the slide-out.
    Oper::evtRemove(this, UICmdEvt::INPUT_TOUCH_BEGUN,
                    ::core::Callback::method(this, &UIActEntInfoOverlay::onTouchBeginEvent));
    topSlidePending_ = false;
    // With the boxes already invisible there is nothing to slide, so the closing step is called
    // directly instead of at the end of a tween.
    if (!bgTop->visible()) {
        onHidden();
        return;
    }
    bgTop->toY(top_hide_y, anim_ms_out, anim_trans_out);
    bgBtm->toY(btm_hide_y, anim_ms_out, anim_trans_out, ::core::Callback::method(this, &UIActEntInfoOverlay::onHidden));
    // The buttons take 180 and 170 ms, less than the boxes' 200 ms, so they are gone by the time
    // `onHidden` runs and the base version snaps everything to its hidden place.
    if (btnAct->y() != actbtn_hide_y) moveAct(false, 180, "easeIn");
    if (btnMove->x() != mvbtn_hide_x) btnMove->toX(mvbtn_hide_x, 170, "easeIn");
}

// This is the end of both paths through `infosHide`. The call makes the boxes invisible and clears
// the pages, so an override still has to see to that.
void UIActEntInfoOverlay::onHidden() { infosQuickHide(); }

void UIActEntInfoOverlay::infosQuickHide() {
    topSlidePending_ = false;
    // Running slides are cancelled before the positions are set; otherwise a tween still under way
    // would move the boxes off their hidden places again.
    bgTop->toCancel("y");
    bgBtm->toCancel("y");
    bgTop->setY(top_hide_y);
    bgBtm->setY(btm_hide_y);
    bgBtm->setVisible(false);
    bgTop->setVisible(false);
    clearContents();
}

void UIActEntInfoOverlay::clearContents() {
    btnMove->setVisible(false);
    btnAct->setVisible(false);
    // The action button's slide is started through `Oper` in `moveAct`, so it is cancelled there
    // too, while the move button runs its own tween. Both cancels come before the positions are
    // set.
    Oper::evtTweenCancel(this, btnAct.get(), "y");
    btnMove->toCancel("x");
    btnAct->setY(actbtn_hide_y);
    btnMove->setX(mvbtn_hide_x);
    if (contents->numChildren() == 0) return;
    // A page turn may still be running, and `nextPage` leaves the rows at -320 times the page in
    // view. Both rows return to x 0, where page 0 of the next entity will lie.
    contents->toCancel("x");
    contents->removeChildren(0, -1, true);
    contents->setX(0);
    contentHeaders->toCancel("x");
    contentHeaders->removeChildren(0, -1, true);
    contentHeaders->setX(0);
}

// --- Pages ----------------------------------------------------------------------

void UIActEntInfoOverlay::addPage(const std::string& type, const std::string& key, const core::Value& turnsLeft,
                                  std::shared_ptr<platform::Texture> texture) {
    const std::string base = pathroot + type + get_lang();
    // Remembered before the lookup fills `texture`: a texture handed in by the caller is centred
    // on its page, while one found by name is set at the left margin.
    const bool given = texture != nullptr;
    if (!given) {
        texture = ui(base + key);
        if (!texture) core::Log::error("\n\nTexture is illegally null\n\n ui/" + base + key);
    }
    if (texture) {
        auto body = std::make_shared<platform::Image>(texture);
        contents->addChild(body);
        alignBox(*body, currPage, given);
    } else {
        // A page without a body still counts, so the paging and the indicator agree with the
        // headers and with `currPage`.
        totalPages = std::max(totalPages, currPage);
    }
    const std::string header = pathroot + CORE_HEADER + get_lang() + type + "0";
    // Just the page before is compared. A speck with two statuses has action, lineage, status,
    // status, which gives skips of false, false, false, true: the last page gets no tag of its own
    // and `nextPage` leaves the previous one in view.
    const bool skip = !headers.empty() && headers.back() == header;
    headerSkips.push_back(skip);
    headers.push_back(header);
    if (!skip) {
        auto tag = std::make_shared<platform::Image>(ui(header));
        contentHeaders->addChild(tag);
        alignHeader(*tag, currPage);
    }
    if (type == TYPE_ACTION) {
        // The name of the action is a picture in the header row, centred on its page, so it
        // travels with the header tag rather than with the body.
        auto name = std::make_shared<platform::Image>(ui(pathroot + CORE_HEADER + get_lang() + CORE_UNITACTS + key));
        contentHeaders->addChild(name);
        name->pivotCentre();
        name->setX(PAGE_WIDTH * currPage + 160);
        name->setY(3);
    } else if (type == TYPE_STATUS && key != data::StatusTypes::abbr(data::StatusTypes::NONE)) {
        // The number of turns belongs to the body row because the header row stands still between
        // two status pages, while this number differs from page to page. On page 2 it lies at x 2
        // * 320 + 261 = 901.
        auto turns = std::make_shared<platform::Image>(ui("nums/turnsleft/" + turnsLeft.toString()));
        contents->addChild(turns);
        turns->setX(PAGE_WIDTH * currPage + 261);
        turns->setY(9);
    }
    ++currPage;
}

void UIActEntInfoOverlay::alignBox(platform::DisplayObject& image, int page, bool centred) {
    // On page 1 a centred image 200 wide starts at 320 + 160 - 100 = 380, and one that is not
    // centred at 320 + 13 = 333.
    image.setX(PAGE_WIDTH * page + (centred ? 160 - image.width() / 2 : 13));
    image.setY(9);
    totalPages = std::max(totalPages, page);
}

void UIActEntInfoOverlay::alignHeader(platform::DisplayObject& image, int page) {
    image.setX(PAGE_WIDTH * page + 2);
    image.setY(-4);
    totalPages = std::max(totalPages, page);
}

// Both arguments are page indexes from 0. Page 1 of a last page 3 gives "1_3"; with a last page of
// 7, page 2 gives "2_5" and page 6 gives "5_5". Being static, this cannot read `pathroot`, so a
// change to that path has to be repeated here.
std::string UIActEntInfoOverlay::pgIndicatorFrame(int viewing, int total) {
    if (total > 5) return "infoovr/pgs/" + std::to_string(std::min(viewing, 5)) + "_5";
    return "infoovr/pgs/" + std::to_string(viewing) + "_" + std::to_string(total);
}

void UIActEntInfoOverlay::refreshPgIndicator() { pgIndicator->setTexture(ui(pgIndicatorFrame(viewingPage, totalPages))); }

// Paging runs one way and wraps. With a last page of 2 the body row goes to -320, then -640, then
// back to 0. With a single page the view stays on page 0.
void UIActEntInfoOverlay::nextPage() {
    const int next = viewingPage + 1;
    double target = 0;
    if (next > totalPages) {
        viewingPage = 0;
    } else {
        viewingPage = next;
        target = -PAGE_WIDTH * next;
    }
    contents->toX(target, pganim_ms, pganim_trans);
    // When the new page shares its header with the one before, the header row stays where that tag
    // is visible. The wrap to page 0 moves it back, as the first page built is never a skip.
    const bool skip = viewingPage < static_cast<int>(headerSkips.size()) && headerSkips[viewingPage];
    if (!skip) contentHeaders->toX(target, pganim_ms, pganim_trans);
    refreshPgIndicator();
    if (LiveData::tutorial_mode) Oper::dis(UICmdEvt::TUT_ACTINFO_MOVED);
}

// --- Page builders --------------------------------------------------------------

void UIActEntInfoOverlay::setTitleColour(fonts::Fnt11px18& field, int colour) {
    // This is a copy of the field's whole format, so the letter spacing set in the constructor
    // survives the change of colour.
    auto format = field.format();
    format.color = static_cast<std::uint32_t>(colour);
    field.setFormat(format);
}

void UIActEntInfoOverlay::setTitle(int colour, const std::string& text) {
    setTitleColour(*title, colour);
    title->setText(text);
    const int rim = titleRimColour(colour);
    for (const auto& copy : titleRim) {
        setTitleColour(*copy, rim);
        copy->setText(text);
    }
    // Centred, the letters may start between two units; moved onto a whole
    // one, every letter's edge falls on a unit (they advance a whole 12), so
    // the band between two letters' rims is a whole unit wide wherever the
    // stage's units fall on the screen's pixels.
    double shift = 0;
    // The name is laid out with the title's own size, format and wrapping, so the measured start
    // is the one drawn. Without a font or letters the shift stays 0.
    if (auto font = platform::TextField::getCompositor(title->format().font)) {
        const auto letters = font->arrangeChars(title->width(), title->height(), title->text(), title->format(),
                                                title->autoScale(), title->wordWrap());
        if (!letters.empty()) {
            // Taking the glyph's scaled offset from its x gives the point where the first letter's
            // advance begins. A start of 87.5 rounds to 88 and shifts the name by 0.5; a start of
            // 40.3 shifts it by -0.3.
            const double start = letters.front().x - letters.front().ch->xOffset * letters.front().scale;
            shift = std::round(start) - start;
        }
    }
    placeTitle(shift);
}

void UIActEntInfoOverlay::placeTitle(double shift) {
    title->setX(kTitleX + shift);
    title->setY(kTitleY);
    for (std::size_t i = 0; i < titleRim.size(); ++i) {
        // The rim takes the same shift as the name, or the band would be uneven. For a shift of
        // 0.5 the name is at x 32.5 and its left copy at 31.5.
        titleRim[i]->setX(kTitleX + shift + kRimOffsets[i][0]);
        titleRim[i]->setY(kTitleY + kRimOffsets[i][1]);
    }
}

double UIActEntInfoOverlay::contrastRatio(int a, int b) {
    // relative luminance: 0 for black, 1 for white
    auto luminance = [](int colour) {
        // Undoes the sRGB curve of one channel, since the weighted sum below holds for linear
        // light and not for the stored values.
        auto linear = [](int c) {
            const double v = c / 255.0;
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear((colour >> 16) & 0xFF) + 0.7152 * linear((colour >> 8) & 0xFF) +
               0.0722 * linear(colour & 0xFF);
    };
    // Taking the larger and the smaller value makes the order of the colours irrelevant. Black and
    // white give 1.05 / 0.05 = 21, and two equal colours give 1.
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Pure red has a luminance of 0.2126, so white gives 1.05 / 0.2626 = 4.0 and black 0.2626 / 0.05 =
// 5.25: the rim is black. Pure blue gives 8.6 against 2.4, so its rim is white. A tie goes to
// black.
int UIActEntInfoOverlay::titleRimColour(int colour) {
    return contrastRatio(colour, 0xFFFFFF) > contrastRatio(colour, 0x000000) ? 0xFFFFFF : 0x000000;
}

// No command button is prepared for an enemy; both stay hidden as `clearContents` left them.
void UIActEntInfoOverlay::procInfoEnemy(Enemy* enemy) {
    currEntity = enemy;
    // `headerSkips` is emptied before the build and not after it, because `nextPage` reads it for
    // as long as the overlay is open.
    headerSkips.clear();
    currPage = 0;
    setTitle(enemy->get_kindCol(), enemy->get_displayName());
    addPage(TYPE_ACTION, enemy->get_infOvrAbbr(), 0);
    procInfoStatusEffects(enemy);
    // `headers` serves only while pages are built. Left filled, its last entry could match the
    // next entity's first header, and that page would go without a tag.
    headers.clear();
}

void UIActEntInfoOverlay::procInfoUnit(Unit* unit) {
    currEntity = unit;
    prepareUnitButtons(*unit);
    headerSkips.clear();
    currPage = 0;
    setTitle(unit->get_kindCol(), unit->get_displayName());
    addPage(TYPE_ACTION, unit->abbr, 0);
    // The plate's path has no language part, unlike the frames `addPage` looks up by name, so it
    // is fetched here and handed over ready, which also centres it.
    const std::string lineage = pathroot + "lineages/" + data::LineageTypes::abbr(unit->lineage);
    auto plate = ui(lineage);
    if (!plate) core::Log::error("\n\nTexture is illegally null\n\n ui/" + lineage);
    // Without its plate the page is built as a body page that found no frame.
    if (plate) addPage(TYPE_LINEAGE, "", 0, plate);
    else addPage(TYPE_LINEAGE, data::LineageTypes::abbr(unit->lineage), 0);
    procInfoStatusEffects(unit);
    headers.clear();
}

// A protectee has neither an action nor a lineage page, so its status pages start at page 0.
void UIActEntInfoOverlay::procInfoProtectee(Protectee* protectee) {
    currEntity = protectee;
    prepareProtecteeButton(*protectee);
    headerSkips.clear();
    currPage = 0;
    setTitle(protectee->get_kindColForNameDisplay(), protectee->get_displayName());
    procInfoStatusEffects(protectee);
    headers.clear();
}

// The index in the list is the status type and the entry holds its turns left; an empty entry is
// an inactive status. If no entry is set, or there is no list, the no-status page is added, so at
// least one page results.
void UIActEntInfoOverlay::procInfoStatusEffects(VisualEntity* entity) {
    bool added = false;
    if (auto statuses = entity->activeStatusEffects()) {
        for (std::size_t i = 0; i < statuses->size(); ++i) {
            if (!(*statuses)[i]) continue;
            addPage(TYPE_STATUS, data::StatusTypes::abbr(static_cast<int>(i)), *(*statuses)[i]);
            added = true;
        }
    }
    if (!added) addPage(TYPE_STATUS, data::StatusTypes::abbr(data::StatusTypes::NONE), core::Value());
}

// --- Paging by touch -------------------------------------------------------------

void UIActEntInfoOverlay::onTouchBeginEvent(platform::Event* event) {
    if (auto* touch = touchOf(event)) onTouchBegin(touch);
}

void UIActEntInfoOverlay::onTouchBegin(platform::Touch* touch) {
    // A begin in the paging area arms one wait for the end of the touch. A y of exactly 400 does
    // not count, here or at the end.
    if (util::GameUtil::touchIsDeniedByTutorial(*touch) || !(touch->globalY() > PAGING_Y)) return;
    Oper::evtOnce(this, UICmdEvt::INPUT_TOUCH_ENDED, ::core::Callback::method(this, &UIActEntInfoOverlay::onTouchEndEvent));
}

void UIActEntInfoOverlay::onTouchEndEvent(platform::Event* event) {
    if (auto* touch = touchOf(event)) onTouchEnd(touch);
}

// The wait is dropped first, so a touch that ends above the line uses it up without turning a
// page.
void UIActEntInfoOverlay::onTouchEnd(platform::Touch* touch) {
    Oper::evtRemove(this, UICmdEvt::INPUT_TOUCH_ENDED,
                    ::core::Callback::method(this, &UIActEntInfoOverlay::onTouchEndEvent));
    if (!util::GameUtil::touchIsDeniedByTutorial(*touch) && touch->globalY() > PAGING_Y) nextPage();
}

// --- Textures -------------------------------------------------------------------

void UIActEntInfoOverlay::refreshTextures() {
    if (auto* top = dynamic_cast<platform::Image*>(bgTop->getChildAt(0))) top->setTexture(ui(pathroot + "bg_top"));
    if (auto* btm = dynamic_cast<platform::Image*>(bgBtm->getChildAt(0))) btm->setTexture(ui(pathroot + "bg_btm"));
    btnAct->reskin("action");
}

// --- Commands and the refusal message ---------------------------------------------

void UIActEntInfoOverlay::prepareUnitButtons(Unit& unit) {
    btnAct->setEnabled(unit.movesLeft != 0 && !unit.isPetrified);
    // This value serves the test on the next line and is replaced after it. With no moves left the
    // button is not slid in: it stays at y -40, where `onTouchAction` ignores it.
    btnAct->setVisible(unit.movesLeft > 0);
    if (btnAct->visible()) moveAct(true, 700, "easeInOut");
    else Oper::dis(UICmdEvt::POPNFO_NOACTIONSLEFT, core::makeList({core::Value(static_cast<core::Object*>(&unit))}));
    btnAct->setVisible(!LiveData::endless_mode && !shadow());
    // Columns above 2 count as the right side. A speck there at x 240 gets its button at 240 - 78
    // = 162, with the exit at -150; one on the left at x 80 gets it at 158, with the exit at 470.
    const std::string side = unit.get_currTileX() > 2 ? "r" : "l";
    const int count = shadow() ? LiveData::get_shadow_move_uses() : LiveData::move_usesindex;
    btnMove->reskinMover(count, shadow() ? "expmove" : "move", side);
    btnMove->setY(unit.get_currPixelY() - 24);
    mvbtn_hide_x = side == "l" ? 470 : -150;
    // The button enters from x 470 on either side of the board; the side decides just where it
    // rests and where it leaves.
    btnMove->setX(470);
    mvbtn_home_x = unit.get_currPixelX() + (side == "l" ? 78 : -78);
    btnMove->setVisible(!LiveData::tutorial_mode);
    btnMove->setEnabled(!unit.isPetrified && !LiveData::isDoingLineAct());
    btnMove->toX(mvbtn_home_x, 800, "easeInOut");
}

void UIActEntInfoOverlay::prepareProtecteeButton(Protectee& protectee) {
    // The sides work as for a speck, with a distance of 80. The action button is not touched here
    // and stays hidden.
    const std::string side = protectee.get_currTileX() > 2 ? "r" : "l";
    const int count = shadow() ? LiveData::get_shadow_scare_uses() : LiveData::scare_usesindex;
    btnMove->reskinMover(count, shadow() ? "expscare" : "scare", side);
    btnMove->setY(protectee.get_currPixelY());
    mvbtn_hide_x = side == "l" ? 470 : -150;
    btnMove->setX(470);
    mvbtn_home_x = protectee.get_currPixelX() + (side == "l" ? 80 : -80);
    btnMove->setVisible(!LiveData::tutorial_mode);
    btnMove->toX(mvbtn_home_x, 600, "easeInOut");
}

void UIActEntInfoOverlay::moveAct(bool show, int ms, const std::string& transition) {
    // `clearContents` cancels this tween by the same owner, object and property, so the two calls
    // must be changed together.
    Oper::evtTween(this, btnAct.get(), "y", show ? actbtn_home_y : actbtn_hide_y, ms, transition);
}

void UIActEntInfoOverlay::onTouchAction() {
    // The exact comparison turns away taps while the button is still sliding, as y equals the home
    // value only at rest.
    if (btnAct->y() != actbtn_home_y) return;
    if (LiveData::get_turns_available() < 1) {
        spawnMsg();
        return;
    }
    onAction();
}

// Reached once the button is at rest and a turn is available, so an override need not repeat those
// checks.
void UIActEntInfoOverlay::onAction() {}

void UIActEntInfoOverlay::onTouchMove() {
    // As with the action button, a tap during the slide does nothing. The entity may also have
    // gone since the overlay opened, hence the null test that follows.
    if (btnMove->x() != mvbtn_home_x) return;
    auto* entity = currEntity.get();
    if (!entity) return;
    const bool speck = dynamic_cast<Unit*>(entity) != nullptr;
    const int cost = util::GameUtil::getMoveScareTurnAtomsVal(speck);
    const int uses = speck ? LiveData::get_shadow_move_uses() : LiveData::get_shadow_scare_uses();
    // An ordinary level weighs `cost` against the turn atoms, a shadow level weighs `uses` against
    // the line acts. Having exactly the price is enough: a cost of 3 passes with 3 atoms and is
    // refused with 2.
    if (!shadow()) {
        if (cost > LiveData::get_turnatoms()) {
            spawnMsg();
            return;
        }
    } else if (uses > LiveData::get_currLineActsNum()) {
        spawnMsg();
        Oper::dis(UICmdEvt::REQ_BOUNCE_LINE_ACTS_NUM);
        return;
    }
    // This only asks for the move or scare; nothing is deducted here.
    Oper::dis(speck ? GameFlowEvt::REQ_USE_UNITMOVE : GameFlowEvt::REQ_USE_VIPSCARE,
              core::makeList({core::Value(entity)}));
}

std::string UIActEntInfoOverlay::msgKey() const { return shadow() ? MSG_NOBARRAGESLEFT : MSG_NOACTIONSLEFT; }

// The message pops in over 250 ms, `preMsgOut` then starts the hold, `msgOut` shrinks and fades it
// in 150 ms, and `msgDone` removes it. A refusal on the way resets the scale and alpha and starts
// over on the same image.
void UIActEntInfoOverlay::spawnMsg() {
    ++msgSeq_;  // an exit scheduled for the message before this one is void
    auto* image = msg(msgKey());
    if (!image) return;
    image->setAlpha(0);
    image->setScaleY(2);
    image->setScaleX(2);
    image->toScale(1, 1, 250, "easeOutBack", ::core::Callback::method(this, &UIActEntInfoOverlay::preMsgOut));
    image->toAlpha(1, 250);
}

void UIActEntInfoOverlay::preMsgOut() {
    // The number is copied now and compared when the hold ends. If a second refusal has raised
    // `msgSeq_` from 1 to 2 meanwhile, the call that carries 1 does nothing and the newer message
    // keeps its full time.
    const int seq = msgSeq_;
    Oper::evtOnceTimed(this, ::core::Callback::bound(this, [this, seq] {
                           if (seq == msgSeq_) msgOut();
                       }),
                       MSG_HOLD_MS);
}

void UIActEntInfoOverlay::msgOut() {
    auto* image = msg(msgKey());
    if (!image) return;
    image->toScale(0.1, 0.1, 150, "easeIn");
    // The removal hangs on the fade alone, so it is requested once although two tweens of equal
    // length run.
    image->toAlpha(0, 150, "", ::core::Callback::method(this, &UIActEntInfoOverlay::msgDone));
}

void UIActEntInfoOverlay::msgDone() {
    if (mMsg) {
        removeChild(mMsg.get());
        // The pointer is moved to a local first, so `mMsg` is already empty while the image is
        // destroyed, and the local keeps the object alive until the call returns.
        auto image = std::move(mMsg);
        image->Destroy();
    }
    mMsgLastTex = "";
}

// Gives the one message image, made on first use. Its texture changes only when the key does, and
// a missing frame leaves the old texture in place. Null comes back only when there is no image yet
// and its frame is not found.
KvImage* UIActEntInfoOverlay::msg(const std::string& key) {
    const std::string frame = "infoovr/msgs/" + get_lang() + key;
    if (mMsg) {
        if (mMsgLastTex.empty() || mMsgLastTex != key) {
            if (auto t = ui(frame)) mMsg->setTexture(t);
        }
    } else {
        auto t = ui(frame);
        if (!t) return nullptr;  // the lookup has logged the missing frame
        mMsg = std::make_shared<KvImage>(t, 160, 112);
        addChild(mMsg);
    }
    mMsgLastTex = key;
    return mMsg.get();
}

}  // namespace gridvale::uui::midgame::infooverlays
