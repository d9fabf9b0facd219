/*
 * Runs the card shown before a level as a chain of timed steps, from `begin` to `onFullyLoaded`,
 * where each step starts the next through a tween's completion or a timer. `begin` reads the live
 * level and mode, then either fades the cover straight into the closing steps or has the draw
 * methods rebuild the rows and slides the column in. From there the chain halts in `onBegun` until
 * a touch calls `dismiss`. The steps share `run_`, the number of the current start, which
 * `guarded` uses to drop steps of an older one, and `waiting_`, which is true only while a touch
 * may close the card. Rows are drawn first, then placed by `fitRow`, and only then moved clear of
 * their header, because `clearOfHeader` measures the row where it stands.
 */
#include "gridvale/uui/transitional/LvIntroDisplay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "Oper.h"
#include "core/Log.h"
#include "gridvale/audio/BGMPlayer.h"
#include "gridvale/audio/SFXPlayer.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/EnemiesData.h"
#include "gridvale/data/LevelsData.h"
#include "gridvale/data/LineageTypes.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/ProtecteesData.h"
#include "gridvale/data/StoredData.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/controls/ScreenTex.h"
#include "gridvale/uui/transitional/UILvLoadScreen.h"
#include "gridvale/util/iss/ClassForIsShadowLv.h"
#include "gridvale/util/kvas/ClassForKvmUI.h"
#include "kv/ol/vor/kelvar/display/KvAnimatedSprite.h"
#include "kv/ol/vor/kelvar/display/KvImage.h"
#include "platform/animation/Juggler.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Starling.h"
#include "platform/textures/SubTexture.h"
#include "platform/textures/Texture.h"

namespace gridvale::uui::transitional {

using gridvale::audio::BGMPlayer;
using gridvale::audio::SFXPlayer;
using gridvale::data::LiveData;
using gridvale::uui::controls::ScreenTex;
using kv::ol::vor::kelvar::display::KvAnimatedSprite;
using kv::ol::vor::kelvar::display::KvImage;
namespace E = gridvale::events;

namespace {

// The fallback gives the prompt at least one frame when the lookup finds none.
std::vector<std::shared_ptr<platform::Texture>> tapFrames() {
    auto frames = gridvale::util::kvas::ClassForKvmUI::kvmUI("lvintro/tap/");
    if (frames.empty()) frames.push_back(ScreenTex::ui("lvintro/tap/1"));
    return frames;
}

std::shared_ptr<KvImage> image(const std::shared_ptr<platform::Texture>& tex, double x, double y, double scale = 1) {
    auto img = std::make_shared<KvImage>(tex, x, y);
    img->setScaleX(scale);
    img->setScaleY(scale);
    return img;
}

// Where an image's texture holds ink, in `space`: its frame less the margins
// the atlas trimmed away (an atlas frame keeps its ink in its region). The
// card's pictures are neither turned nor flipped.
platform::Rectangle inkBounds(const platform::DisplayObject& object, const platform::DisplayObject* space) {
    // The bounds cover the whole frame, trimmed margins included, so the drawn size over the frame
    // size gives the scale. The frame's x and y are negated to get the margins: a 40 wide frame
    // drawn 80 wide has sx 2, and with a frame x of -5 and a region 30 wide the ink starts 10 in
    // and is 60 wide.
    const platform::Rectangle b = object.getBounds(space);
    const auto* img = dynamic_cast<const platform::Image*>(&object);
    const auto sub = img ? std::dynamic_pointer_cast<platform::SubTexture>(img->texture()) : nullptr;
    // Without a usable frame size there is nothing to divide by, so the plain bounds stand in for
    // the ink.
    if (!sub || sub->frameWidth() <= 0 || sub->frameHeight() <= 0) return b;
    const double sx = b.width / sub->frameWidth(), sy = b.height / sub->frameHeight();
    const double fx = sub->frame() ? -sub->frame()->x : 0, fy = sub->frame() ? -sub->frame()->y : 0;
    return {b.x + fx * sx, b.y + fy * sy, sub->region().width * sx, sub->region().height * sy};
}

// A plain image placed by its top left corner.
std::shared_ptr<KvImage> plain(const std::string& frame, double x, double y, const std::string& name = "") {
    auto img = std::make_shared<KvImage>(ScreenTex::ui(frame), x, y, name, false, false, true, false);
    return img;
}

// The whole wave number of an entry, or nothing.
std::optional<int> waveOf(const core::Value& entry) {
    if (!entry.isRecord()) return std::nullopt;
    const core::Value wv = entry.asRecord()->get("wv");
    if (wv.isInt()) return wv.asInt();
    // A float counts only when it has no fraction: 2.0 gives wave 2, while 2.5 gives nothing and
    // its entry is skipped.
    if (wv.isFloat() && std::floor(wv.asFloat()) == wv.asFloat()) return static_cast<int>(wv.asFloat());
    return std::nullopt;
}

// Floats lose their fraction towards zero, and a value that is no number counts as 0.
int intOf(const core::Value& v) { return v.isInt() ? v.asInt() : v.isFloat() ? static_cast<int>(v.asFloat()) : 0; }

}  // namespace

// Builds the fixed parts once; later starts only refill the rows. The order of the `addChild`
// calls is the drawing order: cover, column, begin picture, and inside the column the plates, the
// rows, the headers and the prompt.
LvIntroDisplay::LvIntroDisplay() : KvDisplayObjContainer(0, 0, "LvIntroDisplay") {
    setPivotX(0);
    setPivotY(0);
    bg = std::make_shared<KvImage>(ScreenTex::ui("misc/cover"), gridvale::consts::VUNDERTHEHOOD::covers_offset_x,
                                   gridvale::consts::VUNDERTHEHOOD::covers_offset_y, "", false, false, true, false);
    bg->setScaleX(16);
    bg->setScaleY(16);
    addChild(bg);
    infos = std::make_shared<KvDisplayObjContainer>(0, 0);
    infos->setPivotX(0);
    infos->setPivotY(0);
    addChild(infos);
    beginTxt = image(ScreenTex::ui("textpops/begin"), 160, 240);
    addChild(beginTxt);

    infosStatic = std::make_shared<platform::Sprite>();
    const std::array<int, 3> bgY{32, 170, 308};
    for (int i = 0; i < 3; ++i) {
        // The names `lvi_bg_1` to `lvi_bg_3`, like `lvi_hd_1` to `lvi_hd_3` below, are keys:
        // `clearOfHeader` and `refreshTextures` find the pictures by them, so a rename must be
        // made in all three places.
        auto plate = plain("lvintro/bg_infonode", 0, bgY[i], "lvi_bg_" + std::to_string(i + 1));
        plate->setAlpha(0.8);
        infosStatic->addChild(plate);
    }
    infos->addChild(infosStatic);
    infosPzMd = std::make_shared<platform::Sprite>();
    infosPzMd->setVisible(false);
    infos->addChild(infosPzMd);
    casters = std::make_shared<platform::Sprite>();
    casters->setX(casters_x);
    casters->setY(casters_y);
    infos->addChild(casters);
    enemies = std::make_shared<platform::Sprite>();
    enemies->setY(48);
    infos->addChild(enemies);
    protectees = std::make_shared<platform::Sprite>();
    protectees->setY(190);
    infos->addChild(protectees);
    lineages = std::make_shared<platform::Sprite>();
    lineages->setY(332);
    infos->addChild(lineages);
    // The plates' headers stand over the rows: a tall picture reaches up
    // into its header's line and would hide it.
    infosHeaders = std::make_shared<platform::Sprite>();
    infosHeaders->addChild(plain("lvintro/hd_1", 124, 24, "lvi_hd_1"));
    infosHeaders->addChild(plain("lvintro/hd_2", 126, 162, "lvi_hd_2"));
    infosHeaders->addChild(plain("lvintro/hd_3", 132, 300, "lvi_hd_3"));
    infos->addChild(infosHeaders);
    tap = std::make_shared<KvAnimatedSprite>(tapFrames(), 6, 160, 440, "lvintap");
    infos->addChild(tap);

    setVisible(false);
    // The card takes no touches itself; the closing touch arrives as an event that `onBegun`
    // subscribes to.
    setTouchable(false);
    Oper::evtAlways(this, E::UICmdEvt::GAMEDISPLAY_MEMBERS_SHOW,
                    core::Callback::method(this, &LvIntroDisplay::refreshTextures));
    Oper::evtAlways(this, E::UICmdEvt::REQ_LVINTRODISPLAY_BEGIN, core::Callback::method(this, &LvIntroDisplay::begin));
}

// `onBegun` hands the prompt to the juggler, so it has to be taken out again here in case the card
// goes while the prompt still runs.
LvIntroDisplay::~LvIntroDisplay() {
    endLife();
    // The framework may already be gone when the game root is torn down.
    if (tap)
        if (auto* starling = platform::Starling::current()) starling->juggler().remove(tap.get());
}

// In `drawEnemies` this leaves out the wave labels and sets the row at y 42 instead of 48. Level
// 99 counts too, although `begin` branches off before drawing anything for it.
bool LvIntroDisplay::get_bossLevel() const {
    const int lv = LiveData::current_level;
    return lv == 36 || lv == 66 || lv == 99;
}

bool LvIntroDisplay::isExpExplainLv() const {
    return gridvale::util::iss::ClassForIsShadowLv::isShadowLv() && LiveData::current_level == 301;
}

bool LvIntroDisplay::isBoss(int kind) {
    return gridvale::data::EnemiesData::EnemiesDataShim().grab(kind, "isBoss", false).asBool();
}

// Ordinary enemies are drawn at double size, bosses at their own size.
double LvIntroDisplay::enemyScale(int kind) { return isBoss(kind) ? 1 : 2; }

// The callback keeps the value `run_` has now and compares it when it fires. If it was made in run
// 3 and a new `begin` or `onFullyLoaded` has since moved `run_` to 4, it does nothing. Steps that
// are delayed or wait on a tween must go through here, or an overtaken start could still send its
// final event.
core::Callback LvIntroDisplay::guarded(void (LvIntroDisplay::*step)()) {
    const int token = run_;
    return core::Callback::bound(this, [this, token, step] {
        if (token == run_) (this->*step)();
    });
}

void LvIntroDisplay::later(int ms, void (LvIntroDisplay::*step)()) {
    Oper::evtOnceTimed(this, guarded(step), ms);
}

void LvIntroDisplay::playMusicTrack5() { BGMPlayer::play(BGMPlayer::TRACK_LVINTRO); }

// Starts the card anew, even while an earlier start is still running. The menu check comes before
// `run_` changes, so a call for a menu id leaves a running start as it is.
void LvIntroDisplay::begin() {
    const int lv = LiveData::current_level;
    if (UILvLoadScreen::isMenuId(lv)) return;
    ++run_;
    waiting_ = false;
    // An overtaken start may have been waiting for its touch; its listener goes so that a touch
    // during the new slide cannot reach `dismiss`.
    Oper::evtRemove(this, E::UICmdEvt::INPUT_TOUCH_BEGUN, core::Callback::method(this, &LvIntroDisplay::dismiss));
    setVisible(true);
    bg->setAlpha(1);
    // Four times the size and fully transparent is the pose from which `beginAnim_1` brings the
    // begin picture in.
    beginTxt->setScaleX(4);
    beginTxt->setScaleY(4);
    beginTxt->setAlpha(0);
    if (lv == 99) {
        infos->setVisible(false);
        bg->toAlpha(0, 2000, "easeInLess", guarded(&LvIntroDisplay::beginAnim_1));
        return;
    }
    if (LiveData::tutorial_mode || LiveData::endless_mode || LiveData::assault_mode || lv == 301) {
        infos->setVisible(false);
        // Chooses the step after the fade. The tutorial test comes last and so overrides the
        // others: in tutorial mode even level 301 goes straight to `onFullyLoadedStarting`.
        void (LvIntroDisplay::*next)() = &LvIntroDisplay::beginAnim_1;
        if ((LiveData::endless_mode && !gridvale::data::StoredData::endlessModeExplained()) ||
            (LiveData::assault_mode && !gridvale::data::StoredData::assaultModeExplained()) || lv == 301)
            next = &LvIntroDisplay::nonGameBeginRemoval;
        if (LiveData::tutorial_mode) next = &LvIntroDisplay::onFullyLoadedStarting;
        bg->toAlpha(0, 2000, "easeInLess", guarded(next));
        return;
    }
    if (LiveData::puzzle_mode)
        drawPzMdStuff();
    else
        drawNormalModeStuff();
    infos->setVisible(true);
    // The column waits one stage height above its place. It starts down at 700 ms and takes 2000
    // ms, so the card accepts a touch about 2700 ms after this point, when the cover has long
    // reached 0.7.
    infos->setY(-480);
    tap->setAlpha(0);
    bg->toAlpha(0.7, 2000, "easeOut");
    later(700, &LvIntroDisplay::slideInfosIn);
    later(700, &LvIntroDisplay::playMusicTrack5);
}

void LvIntroDisplay::slideInfosIn() { infos->toY(0, 2000, "easeOut", guarded(&LvIntroDisplay::onBegun)); }

// `guarded` takes only steps without parameters, and a default argument does not change a member
// function's type, so this wrapper supplies the `true`.
void LvIntroDisplay::onFullyLoadedStarting() { onFullyLoaded(true); }

// The inverse of `drawPzMdStuff`: the same six parts are switched in both, so a new part of the
// normal layout must be added to both lists or it shows through on puzzle levels.
void LvIntroDisplay::drawNormalModeStuff() {
    for (auto* s :
         {casters.get(), infosStatic.get(), lineages.get(), protectees.get(), enemies.get(), infosHeaders.get()})
        s->setVisible(true);
    infosPzMd->setVisible(false);
    clearPzMd();
    drawEnemies();
    drawProtectees();
    drawSpecks();
    drawCasters();
}

void LvIntroDisplay::drawPzMdStuff() {
    for (auto* s :
         {casters.get(), infosStatic.get(), lineages.get(), protectees.get(), enemies.get(), infosHeaders.get()})
        s->setVisible(false);
    infosPzMd->setVisible(true);
    // The panel is rebuilt on each call, so the old pictures go first; otherwise every puzzle
    // start would stack another set on top.
    clearPzMd();
    auto node = plain("lvintro/bg_infonode", 0, 52);
    node->setAlpha(0.8);
    infosPzMd->addChild(node);
    infosPzMd->addChild(plain("lvintro/hd_4", 101, 44));
    auto nfo = plain("lvintro/nfo_1", 0, 190);
    nfo->setScaleX(2);
    nfo->setScaleY(2);
    infosPzMd->addChild(nfo);
    infosPzMd->addChild(plain("lvintro/hd_5", 142, 185));
}

void LvIntroDisplay::clearPzMd() {
    while (infosPzMd->numChildren() > 0) infosPzMd->removeChildAt(0, true);
}

void LvIntroDisplay::fitRow(platform::Sprite& row, RowAnchor anchor, double y) {
    // A row shrunk for an earlier level must start from full size, since the scale is set below
    // only when the row is too wide, and `clearOfHeader` multiplies whatever scale it finds.
    row.setScaleX(1);
    row.setScaleY(1);
    const double home = anchor == RowAnchor::CENTRED ? 160 : casters_x;
    // An empty row has no extent to centre, so it simply takes its home position.
    if (row.numChildren() == 0) {
        row.setX(home);
        row.setY(y);
        return;
    }
    // What the row draws, in its own space: its pictures are centred on
    // their positions and its labels hang from theirs.
    const platform::Rectangle drawn = row.getBounds(&row);
    const double cx = drawn.x + drawn.width / 2, cy = drawn.y + drawn.height / 2;
    // Puts the middle of the drawn extent at 160, rounded to a whole unit: a row drawn from -16 to
    // 116 has its middle at 50 and gets x 110.
    double x = anchor == RowAnchor::CENTRED ? std::floor(home - cx + 0.5) : home;
    // The room is 320 - 16 = 304, so a row 380 wide gets scale 0.8.
    const double room = 320 - 2 * row_margin;
    const double s = drawn.width > room ? room / drawn.width : 1;
    if (s < 1) {  // the whole row shrinks about its centre
        // Scaling happens about the row's origin, and this shift keeps the middle still. With cx
        // 180 and s 0.8, x goes from -20 to 16, and 16 + 0.8 * 180 is 160 again.
        x += (1 - s) * cx;
        y += (1 - s) * cy;
        row.setScaleX(s);
        row.setScaleY(s);
    }
    // The edges as the column sees them, held between 8 and 312. After the scaling the row is at
    // most 304 wide, so no more than one of the two corrections applies.
    const double left = x + s * drawn.x, right = x + s * drawn.right();
    if (left < row_margin) x += row_margin - left;
    if (right > 320 - row_margin) x -= right - (320 - row_margin);
    row.setX(x);
    row.setY(y);
}

// Expects a row already placed by `fitRow`. Everything is measured in the space of `infos`, so the
// column's own position during its slide does not enter into it.
void LvIntroDisplay::clearOfHeader(platform::Sprite& row, int plate) const {
    const platform::DisplayObject* hd = infosHeaders->getChildByName("lvi_hd_" + std::to_string(plate));
    const platform::DisplayObject* bg = infosStatic->getChildByName("lvi_bg_" + std::to_string(plate));
    if (!hd || !bg || row.numChildren() == 0) return;
    const platform::Rectangle words = inkBounds(*hd, infos.get());
    const double clear = words.bottom() + header_clearance;
    // Starting at `clear` means that a row with nothing too high under the words comes out
    // unchanged.
    double top = clear;  // the highest ink under the header
    for (int i = 0; i < row.numChildren(); ++i) {
        const platform::Rectangle ink = inkBounds(*row.getChildAt(i), infos.get());
        // Only pictures that overlap the words sideways count; one that merely touches their edge,
        // or stands beside them, may reach higher.
        if (ink.right() > words.x && ink.x < words.right()) top = std::min(top, ink.y);
    }
    if (top >= clear) return;
    // Down as far as the plate leaves room under the row...
    const platform::Rectangle drawn = row.getBounds(infos.get());
    const double floor = bg->getBounds(infos.get()).bottom() - header_clearance;
    // The need is rounded up and the room rounded down, and the room never counts as negative.
    // With clear at 40, top at 30, the plate's limit at 144 and the row's foot at 140, the need is
    // 10 but the room 4, so the row drops by 4.
    const double lower = std::min(std::ceil(clear - top), std::max(0.0, std::floor(floor - drawn.bottom())));
    row.setY(row.y() + lower);
    top += lower;
    if (top >= clear) return;
    // ...and the rest by scaling the row down about the middle of its foot.
    const double ax = drawn.x + drawn.width / 2, ay = drawn.bottom() + lower;
    // Chosen so that the highest ink lands exactly on `clear` while the foot stays put. In the
    // same example ay is 144 and top 34, so s is 104 / 110, and 110 units of height above the foot
    // become 104.
    const double s = (ay - clear) / (ay - top);
    // The row's origin is pulled towards the fixed point by the same factor as its contents;
    // changing only the scale would shift the row.
    row.setX(ax + s * (row.x() - ax));
    row.setY(ay + s * (row.y() - ay));
    // Multiplied, not set, to keep any shrinking that `fitRow` has already done.
    row.setScaleX(row.scaleX() * s);
    row.setScaleY(row.scaleY() * s);
}

void LvIntroDisplay::drawEnemies() {
    enemies->removeChildren(0, -1, true);
    // Entries are sorted into waves first, so the list may name them in any order; within a wave
    // they keep the order of the list.
    std::array<std::vector<int>, 4> waves;
    if (auto list = gridvale::data::LevelsData::getCurrLvEnemies()) {
        for (const core::Value& entry : *list) {
            const auto wv = waveOf(entry);
            if (!wv || *wv < 1 || *wv > 4) continue;
            waves[*wv - 1].push_back(intOf(entry.asRecord()->get("kind")));
        }
    }
    const bool boss = get_bossLevel();
    // Counts slots of 20 units across all waves, the gaps between waves included.
    int s = 0;
    for (int w = 0; w < 4; ++w) {
        // When the first three waves have used more than 13 slots, one picture stands in for the
        // fourth. Waves of 4, 4 and 3 bring s to 6, 12 and 17, so it appears; three waves of 2 end
        // at 12, and the fourth is drawn in full.
        if (w == 3 && s > 13) {
            enemies->addChildAt(plain("lvintro/wvs_more", 20 * s, 60), 0);
            break;
        }
        if (waves[w].empty()) continue;
        for (int kind : waves[w]) {
            const std::string abbr = gridvale::data::EnemiesData::abbr(kind);
            auto img = image(ScreenTex::e("enemies/" + abbr + "/idle/01"), 20 * s, 0, enemyScale(kind));
            if (isBoss(kind)) {
                // Moves a boss picture 8 units right and down from the slot's position.
                img->setX(img->x() + 8);
                img->setY(img->y() + 8);
            }
            // Inserting at the bottom makes earlier enemies overlap later ones, and puts each
            // wave's label beneath its pictures.
            enemies->addChildAt(img, 0);
            ++s;
        }
        if (!boss) {
            const int c = static_cast<int>(waves[w].size());
            // Steps back half the wave's width from the slot after it: a wave of 3 in slots 5 to 7
            // leaves s at 8, so its label stands at 160 - 30 = 130.
            enemies->addChildAt(plain("lvintro/wvs_" + std::to_string(w + 1), 20 * s - 10 * c, 60), 0);
        }
        // Two empty slots part the waves; an empty wave has already been skipped and takes no gap.
        s += 2;
    }
    fitRow(*enemies, RowAnchor::CENTRED, boss ? 42 : 48);
    clearOfHeader(*enemies, 1);
}

void LvIntroDisplay::drawProtectees() {
    protectees->removeChildren(0, -1, true);
    if (auto list = gridvale::data::LevelsData::getCurrLvProtectees()) {
        int i = 0;
        for (const core::Value& kind : *list) {
            const std::string abbr = gridvale::data::ProtecteesData::abbr(intOf(kind));
            protectees->addChild(image(ScreenTex::e("protectees/" + abbr + "/idle/01"), 52 * i, 0, 2));
            ++i;
        }
    }
    fitRow(*protectees, RowAnchor::CENTRED, 190);
    clearOfHeader(*protectees, 2);
}

// Draws each lineage once, in the order of first appearance. The slot comes from the count of
// distinct ones, so a list of 3, 3, 5 fills x 0 and x 52 without a hole.
void LvIntroDisplay::drawSpecks() {
    lineages->removeChildren(0, -1, true);
    if (auto list = gridvale::data::LevelsData::getCurrLvLineages()) {
        std::vector<int> seen;
        for (const core::Value& v : *list) {
            const int lineage = intOf(v);
            if (std::find(seen.begin(), seen.end(), lineage) != seen.end()) continue;
            seen.push_back(lineage);
            auto img = image(ScreenTex::e("specks/SK_" + gridvale::data::LineageTypes::abbr(lineage)),
                             52 * static_cast<double>(seen.size() - 1), 0);
            const int* tint = LiveData::colmodField("colmod_" + std::to_string(lineage));
            // A missing entry, 0 and white all mean no tint, and the picture keeps its own
            // colours.
            if (tint && *tint != 0 && *tint != 0xFFFFFF) img->setColor(static_cast<std::uint32_t>(*tint));
            lineages->addChild(img);
        }
    }
    fitRow(*lineages, RowAnchor::CENTRED, 332);
    clearOfHeader(*lineages, 3);
}

// The first caster stands at the row's origin and the rest go left in steps of 16, which is why
// `fitRow` anchors this row at its right end. An entry that is no record is drawn as kind 0.
void LvIntroDisplay::drawCasters() {
    casters->removeChildren(0, -1, true);
    int i = 0;
    if (auto list = gridvale::data::LevelsData::getCurrLvCasters()) {
        for (const core::Value& entry : *list) {
            const int kind = entry.isRecord() ? intOf(entry.asRecord()->get("kind")) : 0;
            casters->addChild(image(ScreenTex::e("enemies/" + gridvale::data::EnemiesData::abbr(kind) + "/idle/01"),
                                    -16 * i, 0));
            ++i;
        }
    }
    // Shares the x of the last caster, 10 units lower: with three casters at 0, -16 and -32 it
    // stands at -32.
    if (i > 0) casters->addChild(image(ScreenTex::ui("lvintro/castersplus"), -16 * (i - 1), 10));
    fitRow(*casters, RowAnchor::FROM_RIGHT, casters_y);
}

void LvIntroDisplay::onBegun() {
    playMusicTrack5();
    // The prompt's frames advance only while a juggler drives it; `dismiss` takes it out again.
    platform::Starling::currentJuggler().add(tap);
    tap->doLoop();
    tap->toAlpha(1, 650);
    waiting_ = true;
    Oper::evtOnce(this, E::UICmdEvt::INPUT_TOUCH_BEGUN, core::Callback::method(this, &LvIntroDisplay::dismiss));
}

// The listener goes first and `waiting_` is cleared at once, so a repeated call ends at the check
// and cannot start the closing steps twice.
void LvIntroDisplay::dismiss() {
    Oper::evtRemove(this, E::UICmdEvt::INPUT_TOUCH_BEGUN, core::Callback::method(this, &LvIntroDisplay::dismiss));
    if (!waiting_) return;
    waiting_ = false;
    BGMPlayer::fadeOut(0.02);
    SFXPlayer::play("lvintroscrn_out", SFXPlayer::TYPE_COMMON);
    platform::Starling::currentJuggler().remove(tap.get());
    // The cover takes longer than the column: the begin picture starts after 550 + 380 = 930 ms,
    // while the cover is still fading, and the card is hidden only 1300 ms after that, when the
    // fade is over.
    bg->toAlpha(0, 1500, "easeInOut");
    infos->toY(510, 550, "easeIn", guarded(&LvIntroDisplay::beginAnim_0p5));
}

void LvIntroDisplay::beginAnim_0p5() { later(380, &LvIntroDisplay::beginAnim_1); }

// Silences whatever music is left, then shrinks the begin picture from 4 to 2 as it fades in. It
// stands still from 400 to 900 ms, when `beginAnim_2` takes it away.
void LvIntroDisplay::beginAnim_1() {
    BGMPlayer::stop();
    beginTxt->toScale(2, 2, 400, "easeInOutBack");
    beginTxt->toAlpha(1, 400, "easeIn");
    later(900, &LvIntroDisplay::beginAnim_2);
    SFXPlayer::play("beginlv", SFXPlayer::TYPE_COMMON);
}

void LvIntroDisplay::beginAnim_2() {
    // Only one of the two parallel tweens carries the completion, so the start is ended once.
    beginTxt->toScale(0.1, 0.1, 400, "easeIn", guarded(&LvIntroDisplay::onFullyLoadedStarting));
    beginTxt->toAlpha(0, 400, "easeIn");
}

// Ends a start for every path. `run_` moves on before the event goes out, so a listener that calls
// `begin` at once gets a run of its own that is not cancelled here afterwards.
void LvIntroDisplay::onFullyLoaded(bool startLevel) {
    setVisible(false);
    waiting_ = false;
    for (auto* row : {enemies.get(), protectees.get(), lineages.get(), casters.get()}) row->removeChildren(0, -1, true);
    ++run_;  // the start is over: nothing of it runs any more
    if (startLevel) Oper::dis(E::GameFlowEvt::LEVEL_BEGIN);
}

// Closes the card without `LEVEL_BEGIN` and asks for the explanation instead.
void LvIntroDisplay::nonGameBeginRemoval() {
    onFullyLoaded(false);
    Oper::dis(E::GameFlowEvt::REQ_PRELV_TUTORIAL_INVOKE);
}

// Renews the pictures that live as long as the card. The rows and the puzzle panel are left alone,
// since the next start that shows them draws them afresh.
void LvIntroDisplay::refreshTextures() {
    bg->setTexture(ScreenTex::ui("misc/cover"));
    beginTxt->setTexture(ScreenTex::ui("textpops/begin"));
    tap->Resetter(tapFrames(), 6);
    const std::array<std::pair<const char*, const char*>, 6> byName{{{"lvi_hd_1", "lvintro/hd_1"},
                                                                     {"lvi_hd_2", "lvintro/hd_2"},
                                                                     {"lvi_hd_3", "lvintro/hd_3"},
                                                                     {"lvi_bg_1", "lvintro/bg_infonode"},
                                                                     {"lvi_bg_2", "lvintro/bg_infonode"},
                                                                     {"lvi_bg_3", "lvintro/bg_infonode"}}};
    for (const auto& [name, frame] : byName) {
        for (auto* holder : {infosStatic.get(), infosHeaders.get()}) {
            // A name belongs to one of the two holders; in the other the lookup finds no image and
            // the cast gives null, which skips it.
            if (auto* img = dynamic_cast<platform::Image*>(holder->getChildByName(name)))
                img->setTexture(ScreenTex::ui(frame));
        }
    }
}

}  // namespace gridvale::uui::transitional
