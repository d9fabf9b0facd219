// The level intro card: which path each kind of level takes, the rows it
// draws, the touches it hears and its textures after an atlas switch.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <sstream>

#include "TransitionFixture.h"
#include "gridvale/data/EnemiesData.h"
#include "gridvale/data/LevelsData.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/transitional/LvIntroDisplay.h"
#include "gridvale/util/CoreUtil.h"
#include "kv/ol/vor/kelvar/display/KvImage.h"
#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"
#include "platform/textures/SubTexture.h"

using gridvale::data::LiveData;
using gridvale::data::StoredData;
using gridvale::uui::transitional::LvIntroDisplay;
namespace E = gridvale::events;

namespace {

class LvIntroDisplayTest : public transtest::TransitionFixture {
protected:
    void SetUp() override {
        TransitionFixture::SetUp();
        card = onStage(std::make_shared<LvIntroDisplay>());
        hear(E::GameFlowEvt::LEVEL_BEGIN);
        hear(E::GameFlowEvt::REQ_PRELV_TUTORIAL_INVOKE);
    }
    void touchAnywhere() { Oper::dis(E::UICmdEvt::INPUT_TOUCH_BEGUN); }
    LvIntroDisplay* card = nullptr;
};

TEST_F(LvIntroDisplayTest, EachKindOfLevelTakesItsPath) {
    struct Row {
        int level;
        bool tutorial, endless, assault, puzzle, explained;
        bool content, beginPicture;
        const char* ends;  // nullptr: nothing
    };
    const char* BEGIN = E::GameFlowEvt::LEVEL_BEGIN;
    const char* PRE = E::GameFlowEvt::REQ_PRELV_TUTORIAL_INVOKE;
    const Row rows[] = {
        {0, false, false, false, false, true, false, false, nullptr},
        {100, false, false, false, false, true, false, false, nullptr},
        {101, false, false, false, false, true, false, false, nullptr},
        {401, false, false, false, false, true, false, false, nullptr},
        {99, false, false, false, false, true, false, true, BEGIN},
        {98, true, false, false, false, true, false, false, BEGIN},
        {77, false, true, false, false, false, false, false, PRE},
        {77, false, true, false, false, true, false, true, BEGIN},
        {78, false, false, true, false, false, false, false, PRE},
        {78, false, false, true, false, true, false, true, BEGIN},
        {301, false, false, false, false, true, false, false, PRE},
        {4, false, false, false, true, true, true, true, BEGIN},
        {36, false, false, false, false, true, true, true, BEGIN},
        {66, false, false, false, false, true, true, true, BEGIN},
        {13, false, false, false, false, true, true, true, BEGIN},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.level);
        events.clear();
        sounds.clear();
        LiveData::current_level = r.level;
        LiveData::tutorial_mode = r.tutorial;
        LiveData::endless_mode = r.endless;
        LiveData::assault_mode = r.assault;
        LiveData::puzzle_mode = r.puzzle;
        StoredData::setEndlessModeExplained(r.explained);
        StoredData::setAssaultModeExplained(r.explained);
        Oper::dis(E::UICmdEvt::REQ_LVINTRODISPLAY_BEGIN);
        EXPECT_EQ(card->visible(), r.ends != nullptr);
        if (card->visible()) {
            EXPECT_EQ(card->infos->visible(), r.content);
        }
        if (r.content) {
            touchAnywhere();  // the column has not arrived: ignored
            wait(2700);
            EXPECT_TRUE(card->waitingForTap());
            EXPECT_EQ(card->infos->y(), 0);
            touchAnywhere();
            touchAnywhere();  // a second touch does nothing more
            EXPECT_EQ(sounds, std::vector<std::string>{"common_lvintroscrn_out"});
        }
        wait(4000);
        bool pictured = false;
        for (const auto& s : sounds) pictured |= s == "common_beginlv";
        EXPECT_EQ(pictured, r.beginPicture);
        EXPECT_EQ(count(BEGIN), r.ends == BEGIN ? 1 : 0);
        EXPECT_EQ(count(PRE), r.ends == PRE ? 1 : 0);
        EXPECT_FALSE(card->visible());
        wait(3000);
        EXPECT_EQ(static_cast<int>(events.size()), r.ends ? 1 : 0);
    }
}

TEST_F(LvIntroDisplayTest, TheEnemyRowPlacesWavesLabelsAndBosses) {
    using gridvale::data::LevelsData;
    auto entry = [](const core::Value& wv, int kind) {
        auto r = std::make_shared<core::Record>();
        if (!wv.isNull()) r->set("wv", wv);
        r->set("kind", kind);
        return core::Value(r);
    };
    auto level = [&](std::vector<core::Value> enemies) {
        auto rec = std::make_shared<core::Record>();
        rec->set("enemies", core::Value(std::make_shared<core::List>(std::move(enemies))));
        LevelsData::levelsDataShim().put(13, rec);
        LiveData::current_level = 13;
        card->drawEnemies();
    };
    auto names = [&] {
        std::vector<std::pair<double, double>> at;
        for (int i = card->enemies->numChildren() - 1; i >= 0; --i) {
            auto* c = card->enemies->getChildAt(i);
            at.emplace_back(c->x(), c->y());
        }
        return at;
    };
    const int B = gridvale::data::EnemiesData::BANDIT, G = gridvale::data::EnemiesData::GOBLIN;
    const int BOSS = gridvale::data::EnemiesData::BOSS_DEMON;
    // two waves: pictures at 20 s (later ones beneath), each wave's label after it
    level({entry(1, B), entry(1, G), entry(2, B)});
    EXPECT_EQ(names(), (std::vector<std::pair<double, double>>{{0, 0}, {20, 0}, {20, 60}, {80, 0}, {90, 60}}));
    EXPECT_EQ(card->enemies->getChildAt(0)->x(), 90) << "the last label lies beneath";
    // a missing wave, a fraction, a wave below 1 and one above 4 are left out
    level({entry(core::Value(), B), entry(1.5, B), entry(0, B), entry(5, B), entry(1, G)});
    EXPECT_EQ(names(), (std::vector<std::pair<double, double>>{{0, 0}, {10, 60}}));
    // a boss kind: scale 1, shifted by 8
    level({entry(1, BOSS)});
    EXPECT_EQ(names()[0], (std::pair<double, double>{8, 8}));
    EXPECT_EQ(card->enemies->getChildAt(1)->scaleX(), 1);
    // more than 13 slots before the fourth wave: "+MORE" at (20 s, 60) and no fourth wave
    std::vector<core::Value> many;
    for (int i = 0; i < 8; ++i) many.push_back(entry(1, B));
    for (int i = 0; i < 6; ++i) many.push_back(entry(2, G));
    many.push_back(entry(4, B));
    level(many);
    EXPECT_EQ(card->enemies->numChildren(), 14 + 2 + 1);
    EXPECT_EQ(card->enemies->getChildAt(0)->x(), 20 * 18);
    EXPECT_EQ(card->enemies->getChildAt(0)->y(), 60);
    // an empty row is centred at 160; a boss level raises it
    level({});
    EXPECT_EQ(card->enemies->x(), 160);
    EXPECT_EQ(card->enemies->y(), 48);
    // (lower where the boss would reach into the header: see below)
    LiveData::current_level = 36;
    card->drawEnemies();
    EXPECT_GE(card->enemies->y(), 42);
    EXPECT_LT(card->enemies->y(), 48 + 40);
    LevelsData::rebuild();
}

// Where each object stands in the card's drawing order: its child indices
// from the card down. Of two objects the one with the later path is drawn
// over the other.
std::vector<int> drawingPath(const platform::DisplayObject* object, const platform::DisplayObject* card) {
    std::vector<int> path;
    for (; object && object != card; object = object->parent())
        path.insert(path.begin(), object->parent() ? object->parent()->getChildIndex(object) : -1);
    return path;
}

const platform::DisplayObject* childNamed(const platform::DisplayObjectContainer& in, const std::string& name) {
    for (int i = 0; i < in.numChildren(); ++i) {
        const platform::DisplayObject* child = in.getChildAt(i);
        if (child->name() == name) return child;
        if (auto* box = dynamic_cast<const platform::DisplayObjectContainer*>(child))
            if (const auto* found = childNamed(*box, name)) return found;
    }
    return nullptr;
}

bool boundsMeet(const platform::Rectangle& a, const platform::Rectangle& b) {
    return std::min(a.right(), b.right()) > std::max(a.left(), b.left()) &&
           std::min(a.bottom(), b.bottom()) > std::max(a.top(), b.top());
}

// The part of a picture that holds ink, in the card: its frame less the
// margins the atlas trimmed.
platform::Rectangle inkIn(const platform::DisplayObject* object, const platform::DisplayObject* card) {
    const platform::Rectangle b = object->getBounds(card);
    const auto* img = dynamic_cast<const platform::Image*>(object);
    const auto sub = img ? std::dynamic_pointer_cast<platform::SubTexture>(img->texture()) : nullptr;
    if (!sub || !sub->frame()) return b;
    const double sx = b.width / sub->frameWidth(), sy = b.height / sub->frameHeight();
    return {b.x - sub->frame()->x * sx, b.y - sub->frame()->y * sy, sub->region().width * sx,
            sub->region().height * sy};
}

// Every level that shows the three plates, as the game starts it: each row
// of the card at rest (its pictures, their labels and the casters) lies
// within 8 units of the stage's sides, the three centred rows are centred on
// what they draw, a row is scaled down (about its centre) only when it is
// wider than 304, no picture of a row is drawn over a header it meets, and
// the ink of no picture reaches into a header's words: a centred row stands
// at its y, or lower (scaled down about its foot where its plate leaves no
// more room) by no more than it takes for its pictures under its header to
// stand 2 units below the words (a protectee's plume peeped out beside the
// S of "VIPS", a wizard's hat between the letters of "ENEMIES").
TEST_F(LvIntroDisplayTest, EveryLevelsRowsLieInsideTheStageAndLeaveTheHeadersShowing) {
    using gridvale::data::LevelsData;
    gridvale::util::CoreUtil::loadWavesData();  // the level file completes the first campaign
    std::vector<std::string> faults;
    std::set<int> shown;
    auto fault = [&](int level, const std::string& what) {
        faults.push_back("level " + std::to_string(level) + ": " + what);
    };
    for (int level : LevelsData::levelsDataShim().ids()) {
        LiveData::current_level = level;
        LiveData::tutorial_mode = level >= 96 && level <= 98;
        LiveData::endless_mode = level == 77;
        LiveData::assault_mode = level == 78;
        LiveData::puzzle_mode = LevelsData::levelIsPuzzleKind(level);
        StoredData::setEndlessModeExplained(true);
        StoredData::setAssaultModeExplained(true);
        Oper::dis(E::UICmdEvt::REQ_LVINTRODISPLAY_BEGIN);
        wait(2700);
        const bool plates = card->visible() && card->infos->visible() && card->infosStatic->visible();
        if (plates) {
            shown.insert(level);
            EXPECT_TRUE(card->waitingForTap()) << level;
            struct Row {
                const char* name;
                platform::Sprite* row;
                bool centred;
                double y;
                const char* header;
            };
            const Row rows[] = {{"enemies", card->enemies.get(), true, card->get_bossLevel() ? 42.0 : 48.0, "lvi_hd_1"},
                                {"protectees", card->protectees.get(), true, 190, "lvi_hd_2"},
                                {"lineages", card->lineages.get(), true, 332, "lvi_hd_3"},
                                {"casters", card->casters.get(), false, 34, nullptr}};
            for (const Row& r : rows) {
                if (r.row->numChildren() == 0) continue;
                const platform::Rectangle drawn = r.row->getBounds(card);
                const platform::Rectangle own = r.row->getBounds(r.row);
                std::ostringstream at;
                at << r.name << " drawn from x " << drawn.left() << " to " << drawn.right();
                if (drawn.left() < 8 - 1e-9 || drawn.right() > 312 + 1e-9) fault(level, at.str() + ", past 8..312");
                if (r.centred && std::abs(drawn.x + drawn.width / 2 - 160) > 0.5)
                    fault(level, at.str() + ", not centred on 160");
                // How far below its header's words its pictures under them
                // stand: a row that stands within 3 there was lowered (and,
                // where its plate left no room, scaled down) for its header.
                double gap = 1e9;
                if (r.header) {
                    const platform::Rectangle words = inkIn(childNamed(*card->infos, r.header), card);
                    for (int i = 0; i < r.row->numChildren(); ++i) {
                        const platform::Rectangle ink = inkIn(r.row->getChildAt(i), card);
                        if (ink.right() > words.left() && ink.left() < words.right())
                            gap = std::min(gap, ink.top() - words.bottom());
                    }
                }
                if (gap <= 3) {
                    const platform::DisplayObject* plate =
                        childNamed(*card->infos, std::string("lvi_bg_") + r.header[std::strlen(r.header) - 1]);
                    if (r.row->y() < r.y - 1e-6) fault(level, std::string(r.name) + " raised to " + std::to_string(r.row->y()));
                    if (drawn.bottom() > plate->getBounds(card).bottom() + 1e-6)
                        fault(level, at.str() + ", down to " + std::to_string(drawn.bottom()) + " past its plate");
                    if (drawn.width > std::min(own.width, 304.0) + 1e-6) fault(level, at.str() + ", wider than fitted");
                    continue;
                }
                const double rowY = own.width > 304 ? drawn.y + drawn.height / 2 - own.height / 2 - own.y : r.row->y();
                if (own.width <= 304 ? r.row->scaleX() != 1 : std::abs(drawn.width - 304) > 1e-6)
                    fault(level, at.str() + " at scale " + std::to_string(r.row->scaleX()));
                if (std::abs(rowY - r.y) > 1e-6) fault(level, std::string(r.name) + " at y " + std::to_string(rowY));
            }
            for (const char* header : {"lvi_hd_1", "lvi_hd_2", "lvi_hd_3"}) {
                const platform::DisplayObject* hd = childNamed(*card->infos, header);
                ASSERT_NE(hd, nullptr) << header;
                const platform::Rectangle hb = hd->getBounds(card), words = inkIn(hd, card);
                for (const Row& r : rows) {
                    for (int i = 0; i < r.row->numChildren(); ++i) {
                        const platform::DisplayObject* picture = r.row->getChildAt(i);
                        if (boundsMeet(picture->getBounds(card), hb) &&
                            drawingPath(picture, card) > drawingPath(hd, card))
                            fault(level, std::string(r.name) + " picture " + std::to_string(i) + " covers " + header);
                        if (boundsMeet(inkIn(picture, card), words))
                            fault(level, std::string(r.name) + " picture " + std::to_string(i) + " reaches into " + header);
                    }
                }
            }
        }
        if (card->visible() && card->infos->visible()) touchAnywhere();  // a puzzle panel waits too
        wait(2500);
        EXPECT_FALSE(card->visible()) << level;
    }
    for (int level : {1, 2, 19, 21, 35, 36, 66, 201, 209, 220, 302, 320}) EXPECT_TRUE(shown.count(level)) << level;
    EXPECT_GE(shown.size(), 65u);
    std::string first;
    for (std::size_t i = 0; i < faults.size() && i < 25; ++i) first += "\n  " + faults[i];
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults over " << shown.size() << " levels:" << first;
    LevelsData::rebuild();
}

TEST_F(LvIntroDisplayTest, TexturesComeBackAfterAnAtlasSwitch) {
    auto before = card->bg->texture();
    addAtlas("all", widgettest::embeddedAtlas("all", false));
    Oper::dis(E::UICmdEvt::GAMEDISPLAY_MEMBERS_SHOW);
    EXPECT_NE(card->bg->texture(), before);
    EXPECT_EQ(card->bg->texture(), frame("all", "ui/misc/cover"));
    EXPECT_EQ(card->beginTxt->texture(), frame("all", "ui/textpops/begin"));
    addAtlas("all", whiteAtlas("all"));
    Oper::dis(E::UICmdEvt::GAMEDISPLAY_MEMBERS_SHOW);
}

}  // namespace
