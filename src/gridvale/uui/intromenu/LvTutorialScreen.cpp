/*
 * Builds the panel of three tutorial rows and its skip question, and keeps them in step with the
 * profile. The ticks double as the screen's state: `setup` turns the stored array into tick
 * visibility, and both the row buttons and `onSelect` then read the ticks rather than the profile.
 * Making the screen visible runs `setup`, so progress made elsewhere shows without a separate
 * refresh. The skip question runs as a chain in which each fade's end callback starts the next
 * state, and its two buttons work only between the end of the fade in and the start of the fade
 * out.
 */
#include "gridvale/uui/intromenu/LvTutorialScreen.h"

#include <cmath>
#include <string>

#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/StoredData.h"
#include "gridvale/uui/btns/BtnUIRendered.h"
#include "gridvale/util/kvas/ClassForKvaIn.h"
#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"
#include "gridvale/uui/intromenu/UIMenuIntro.h"
#include "platform/scene/Image.h"

namespace gridvale::uui::intromenu {

using btns::BtnUIRendered;
using util::kvas::ClassForKvaIn;

namespace {
// Both coordinates are cut to whole units by the cast, so a fractional position has to be set
// afterwards with `setX`, as the constructor does for the headers.
std::shared_ptr<platform::Image> still(const std::string& frame, double x, double y) {
    return UIMenuIntro::setImg(frame, 1, static_cast<int>(x), static_cast<int>(y), false, false);
}
// x of a title centred on 160, to the nearest whole unit (halves upwards).
double centredX(const platform::Image& image) { return std::floor(160 - image.width() / 2 + 0.5); }

// Entry i of the tutorial array; a missing or odd entry reads as 0.
int entry(const core::ListPtr& done, std::size_t i) {
    // Anything outside 0 to 2 counts as not done: a stored 3 or -1, a text value, a short array
    // and a null list all give 0, so `setup` needs no checks of its own.
    if (!done || i >= done->size()) return 0;
    const core::Value& v = (*done)[i];
    if (!v.isNumber()) return 0;
    const int n = v.asInt();
    return n >= 0 && n <= 2 ? n : 0;
}
}  // namespace

LvTutorialScreen::LvTutorialScreen(const core::Callback& onChosen_, const core::Callback& onBackTouch_,
                                   const core::ListPtr& backArgs, const core::ListPtr& onSkipTouchArgs_)
    : onChosen(onChosen_), onBackTouch(onBackTouch_), onSkipTouchArgs(onSkipTouchArgs_) {
    btnBack = std::make_shared<BtnUIRendered>(52, 457, "introbkleft", onBackTouch, backArgs);
    btnBack->alphaWhenDisabled = 1;
    addChild(btnBack);
    btnSkip = std::make_shared<BtnUIRendered>(238, 457, "skip", core::Callback::method(this, &LvTutorialScreen::popConfirmSkip),
                                              std::make_shared<core::List>());
    btnSkip->alphaWhenDisabled = 1;
    addChild(btnSkip);
    bg = still("intro/bg_tut", 20, 68);
    bg->setScale(2);
    addChild(bg);
    header_1 = still("intro/tutitem_1_on", 0, 198);
    // The x can only be worked out once the image exists, because it depends on the frame's width.
    // This header keeps halves while the other two are rounded: a width of 75 gives 122.5 here and
    // 123 through `centredX`.
    header_1->setX(160 - header_1->width() / 2);
    addChild(header_1);
    header_2 = still("intro/tutitem_2_off", 0, 252);
    header_2->setX(centredX(*header_2));
    addChild(header_2);
    header_3 = still("intro/tutitem_3_off", 0, 306);
    header_3->setX(centredX(*header_3));
    addChild(header_3);
    tick_1 = still("intro/tuttick", 234, 196);
    // The other two ticks share the first one's texture and so need no second atlas lookup. They
    // are plain images, so the touch flag and x that `still` gave the first are set by hand.
    tick_2 = std::make_shared<platform::Image>(tick_1->texture());
    tick_3 = std::make_shared<platform::Image>(tick_1->texture());
    for (auto* t : {tick_2.get(), tick_3.get()}) t->setTouchable(false), t->setX(234);
    tick_2->setY(250);
    tick_3->setY(304);
    addChild(tick_1);
    addChild(tick_2);
    addChild(tick_3);
    // Makes the button over one row; the row number travels in the argument list and comes back as
    // the `n` of `onSelect`. Rows lie 54 units apart, like the headers and ticks, so a moved row
    // needs all three changed.
    auto row = [this](int n, int y) {
        auto b = std::make_shared<BtnUIRendered>(160, y, "tutsel", core::Callback::method(this, &LvTutorialScreen::onSelect),
                                                 core::makeList({n}));
        b->setScale(2);
        b->alphaWhenDisabled = 1;
        addChild(b);
        return b;
    };
    btn_1 = row(1, 206);
    btn_2 = row(2, 260);
    btn_3 = row(3, 314);
    skip = std::make_shared<kv::ol::vor::kelvar::display::KvDisplayObjContainer>(28, skippop_hide_y);
    addChild(skip);
    skipBg = std::make_shared<platform::Image>(ClassForKvaIn::kvaIn("intro/pop_tutskip"));
    skipBg->setScale(2);
    skip->addChild(skipBg);
    skipYes = std::make_shared<BtnUIRendered>(168, 219, "midiyes", core::Callback::method(this, &LvTutorialScreen::onConfirmSkip),
                                              std::make_shared<core::List>());
    skipNo = std::make_shared<BtnUIRendered>(98, 219, "midino", core::Callback::method(this, &LvTutorialScreen::dismissConfirmSkip),
                                             std::make_shared<core::List>());
    // The question starts with dead buttons; `poppedConfirmSkip` brings them to life once the fade
    // in is over.
    for (auto* b : {skipYes.get(), skipNo.get()}) b->alphaWhenDisabled = 1, b->setEnabled(false);
    skip->addChild(skipYes);
    skip->addChild(skipNo);
    skip->setVisible(false);
}

LvTutorialScreen::~LvTutorialScreen() { endLife(); }

void LvTutorialScreen::setVisible(bool flag) {
    // The ticks are refreshed before the screen appears, so it does not come up with the state of
    // the last visit.
    if (flag) setup();
    else if (skip) skip->setVisible(false);
    Sprite::setVisible(flag);
}

void LvTutorialScreen::setup() {
    if (!tick_1) return;
    const core::ListPtr d = data::StoredData::getTutorialsDone();
    const int d0 = entry(d, 0), d1 = entry(d, 1), d2 = entry(d, 2);
    // Each tutorial is looked at only if the one before it has a nonzero entry. For {1, 0, 0} the
    // first tick shows, title 2 is lit, ticks 2 and 3 are hidden, title 3 is dimmed, button 2 is
    // enabled and button 3 is not. For the first two entries only the value 1 turns the tick on; a
    // 2 leaves its visibility as it was.
    if (d0 == 0) {
        tick_1->setVisible(false);
        tick_2->setVisible(false);
        tick_3->setVisible(false);
        header_2->setTexture(ClassForKvaIn::kvaIn("intro/tutitem_2_off"));
        header_3->setTexture(ClassForKvaIn::kvaIn("intro/tutitem_3_off"));
    } else {
        if (d0 == 1) tick_1->setVisible(true);
        header_2->setTexture(ClassForKvaIn::kvaIn("intro/tutitem_2_on"));
        if (d1 == 0) {
            tick_2->setVisible(false);
            tick_3->setVisible(false);
            header_3->setTexture(ClassForKvaIn::kvaIn("intro/tutitem_3_off"));
        } else {
            if (d1 == 1) tick_2->setVisible(true);
            header_3->setTexture(ClassForKvaIn::kvaIn("intro/tutitem_3_on"));
            tick_3->setVisible(d2 == 1);
        }
    }
    btn_2->setEnabled(tick_1->visible());
    btn_3->setEnabled(tick_2->visible());
    // Skipping is offered until the third tutorial is ticked or the stored third entry is 2.
    btnSkip->setVisible(!tick_3->visible() && d2 != 2);
}

void LvTutorialScreen::onSelect(int n) {
    if (n < 1 || n > 3 || !onChosen) return;
    // The ticks are tested again here because `set_btnsEnabled(true)` enables all three row
    // buttons, whatever `setup` decided for rows 2 and 3.
    if (n == 2 && !tick_1->visible()) return;
    if (n == 3 && !tick_2->visible()) return;
    onChosen(consts::VUNDERTHEHOOD::lvs_tutorial[static_cast<std::size_t>(n - 1)]);
}

void LvTutorialScreen::popConfirmSkip() {
    // The question counts as open until its fade out has ended, so a tap on skip during either
    // fade is ignored and cannot start a second set of tweens.
    if (!skip || skip->visible()) return;
    skip->setAlpha(0);
    skip->setVisible(true);
    skip->toAlpha(1, 300, "easeOut", core::Callback::method(this, &LvTutorialScreen::poppedConfirmSkip));
    skip->toY(skippop_home_y, 300, "easeOut");
}

void LvTutorialScreen::poppedConfirmSkip() { set_popBtnsEnabled(true); }

void LvTutorialScreen::dismissConfirmSkip() {
    if (!skip) return;
    // The buttons go dead before the 300 ms fade starts, so a second tap on yes or no during it
    // does nothing.
    set_popBtnsEnabled(false);
    skip->toAlpha(0, 300, "easeOut", core::Callback::method(this, &LvTutorialScreen::dismissedConfirmSkip));
    skip->toY(skippop_hide_y, 300, "easeOut");
}

void LvTutorialScreen::dismissedConfirmSkip() {
    if (skip) skip->setVisible(false);
}

void LvTutorialScreen::onConfirmSkip() {
    // The skip is stored before the screen change is asked for, so whatever the change reads from
    // the profile already sees it. A null argument list is passed on as an empty one.
    data::StoredData::skippedTutorial();
    if (onBackTouch) onBackTouch.call(onSkipTouchArgs ? *onSkipTouchArgs : core::List{});
}

bool LvTutorialScreen::set_btnsEnabled(bool flag) {
    for (auto* b : {btn_3.get(), btn_2.get(), btn_1.get(), btnSkip.get(), btnBack.get()})
        if (b) b->setEnabled(flag);
    return flag;
}

bool LvTutorialScreen::set_popBtnsEnabled(bool flag) {
    if (skipNo) skipNo->setEnabled(flag);
    if (skipYes) skipYes->setEnabled(flag);
    return flag;
}

void LvTutorialScreen::Destroy() {
    // With `onChosen` empty, `onSelect` returns before it reads the ticks that are reset below.
    onChosen = {};
    onBackTouch = {};
    if (skip) skip->Destroy();
    removeChildren(0, -1, true);
    btnBack.reset();
    btnSkip.reset();
    bg.reset();
    skip.reset();
    skipBg.reset();
    skipYes.reset();
    skipNo.reset();
    header_1.reset(), header_2.reset(), header_3.reset();
    btn_1.reset(), btn_2.reset(), btn_3.reset();
    tick_1.reset(), tick_2.reset(), tick_3.reset();
}

}  // namespace gridvale::uui::intromenu
