#pragma once
// Every tutorial played from its first step to its end on the real game
// root, headless on the virtual clock with a fixed seed and a profile of
// the test's own, by a bot that only touches the screen through the root's
// touch path. Like a player following the pictures, it taps a prompt once
// it has slid in far enough to take the tap (at a point no touch window
// covers), and otherwise taps where the open touch windows point: a free
// tile for a speck (the one that matches most neighbours in free play), a
// piece for an anti speck (twice: the second tap confirms). It never calls
// the conductor or the scripts and never sends the events steps wait for;
// it reads the screen: the prompt's place, the open windows, the board.
//
// The fixture, its bot and the board helpers are shared by the play-through
// files of the tutorials.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ShellFixture.h"

#include "Q.h"
#include "core/Random.h"
#include "gridvale/entities/VisualEntity.h"
#include "gridvale/conductors/TutorialConductor.h"
#include "gridvale/consts/QCollectionsGame.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/display/core/CoverGameplay.h"
#include "gridvale/entities/Enemy.h"
#include "gridvale/entities/Protectee.h"
#include "gridvale/data/StoredData.h"
#include "gridvale/data/UnitsData.h"
#include "gridvale/entities/Unit.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/mstrmnds/MstMndGameFlow.h"
#include "gridvale/mstrmnds/MstMndMapper.h"
#include "gridvale/mstrmnds/MstMndUnitPlacer.h"
#include "gridvale/uui/intromenu/UIMenuIntro.h"
#include "gridvale/uui/tutorial/TutPromptNext.h"
#include "gridvale/uui/tutorial/TutTapIndicator.h"
#include "gridvale/uui/tutorial/TutorialCover.h"
#include "gridvale/uui/tutorial/TutorialDisplay.h"
#include "kv/ol/vor/core/KvEvtKingpin.h"
#include "kv/ol/vor/kelvar/asset/KvAssetsCache.h"
#include "platform/input/TouchPhase.h"

namespace tutorialplay {

using gridvale::conductors::TutorialConductor;
using gridvale::data::LiveData;
using gridvale::data::StoredData;
using gridvale::events::GameFlowEvt;
using gridvale::events::UICmdEvt;
using gridvale::mstrmnds::MstMndGameFlow;
using gridvale::mstrmnds::MstMndMapper;
using gridvale::mstrmnds::MstMndUnitPlacer;

struct Tile {
    int x, y;
    bool operator==(const Tile& o) const { return x == o.x && y == o.y; }
};

// The kind of the piece on (x, y), 0 for none.
inline int kindAt(int x, int y) {
    for (const auto& e : Q::getObjects(gridvale::consts::QCollectionsGame::UNIT))
        if (auto* u = dynamic_cast<gridvale::entities::Unit*>(e.get()))
            if (!u->isPlacing && u->get_currTileX() == x && u->get_currTileY() == y) return u->kind;
    return 0;
}

// The board as kinds, row by row ("." free).
inline std::string boardKinds() {
    std::string out;
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            out += MstMndMapper::tileContainsUnit(x, y) ? std::to_string(kindAt(x, y)) : ".";
            out += x < 5 ? " " : "";
        }
        out += "\n";
    }
    return out;
}

struct Tut1Result {
    bool cleared = false;
    int next = 0;
    std::string boardAtFreePlay;
    int freePlacements = 0;
    std::map<int, int> atomsAfter;
    int storedAfter22 = 0;
    bool largeAnimAt26 = false;
    int atomsAtEnd = 0;
    std::map<int, std::string> boards;  // after each scripted placement step
};

class TutorialPlayThrough : public shelltest::ShellTest {
protected:
    // The events the test reads, with the time they came (heard from the
    // root's boot on).
    void watch() {
        for (const char* type : {GameFlowEvt::LEVEL_BEGIN, GameFlowEvt::GLOBAL_TURN_PROC, UICmdEvt::TUTCOVER_SHOW,
                                 UICmdEvt::TUTCOVER_UNCOVERERS, UICmdEvt::PLACED_UNIT, GameFlowEvt::LEVELWIN_TRIGGERED,
                                 GameFlowEvt::GAME_OVER_TRIGGERED}) {
            std::string t = type;
            Oper::evtAlways(&watcher_, t, core::Callback::bound(&watcher_, [this, t](platform::Event* e) {
                                seen.push_back({t, platform::Clock::nowMs(), e ? e->data() : core::Value()});
                                if (t == UICmdEvt::TUTCOVER_UNCOVERERS) noteHoles(e ? e->data() : core::Value());
                            }));
        }
        // The game's draws start from the seed when a level is about to begin.
        Oper::evtAlways(&watcher_, GameFlowEvt::LEVEL_ABOUTTOBEGIN,
                        core::Callback::bound(&watcher_, [this] { core::Random::game().seed(seed_); }));
    }
    void TearDown() override {
        Oper::evtRmvAllFromClass(&watcher_);
        TutorialConductor::reset();
        LiveData::tutorial_settings_reset();
        LiveData::endless_mode = false;
        LiveData::assault_mode = false;
        ShellTest::TearDown();
    }

    // The menu starts `level` as it does (its own removal passed on).
    GridVale& start(int level, std::uint64_t seed = 11) {
        if (!root) {
            boot();
            watch();
        }
        GridVale& g = *root;
        wait(1);
        seed_ = seed;
        core::Random::game().seed(seed);
        g.loadLv(level, core::Callback::method(g.intro.get(), &gridvale::uui::intromenu::UIMenuIntro::fullRemoval),
                 core::Callback::method(g.intro.get(), &gridvale::uui::intromenu::UIMenuIntro::finalRemoval));
        waitLoaded();
        return g;
    }

    // Time passes in frames of `frameMs` (1 ms unless a test plays at a
    // phone's pace: the game must play the same at 60 frames a second).
    void wait(int ms) {
        if (frameMs <= 1) return ShellTest::wait(ms);
        for (int left = ms; left > 0; left -= frameMs) {
            const int step = std::min(frameMs, left);
            platform::Clock::advanceMs(step);
            platform::Timers::update(platform::Clock::nowMs());
            if (auto* st = platform::Starling::current()) st->advanceTime(step / 1000.0);
        }
    }

    void touch(platform::TouchPhase phase, double x, double y) {
        starling->touchProcessor().enqueue(1, phase, x, y);
        starling->touchProcessor().advanceTime(0);
    }
    void tapAt(double x, double y) {
        touch(platform::TouchPhase::BEGAN, x, y);
        touch(platform::TouchPhase::ENDED, x, y);
    }
    static double centreX(int column) { return GridVale::xOffset + 4 + 52 * column + 26; }
    static double centreY(int row) { return GridVale::yOffset + 106 + 52 * row + 26; }
    void tapTile(Tile t) { tapAt(centreX(t.x), centreY(t.y)); }

    // --- What the bot sees ------------------------------------------------------
    // The prompt on screen once it has slid in halfway (when it takes a tap).
    gridvale::uui::tutorial::TutPromptNext* armedPrompt() const {
        auto& display = TutorialConductor::display;
        if (!display) return nullptr;
        auto* p = display->lastNextBtn;
        if (!p || !p->visible() || p == tappedPrompt_) return nullptr;
        const double x = p->x() - GridVale::xOffset;
        return x <= (p->start_x + p->home_x) / 2.0 && x >= p->home_x ? p : nullptr;
    }
    // Whether the player has had `readMs` to read the step since its prompt
    // came to take taps.
    bool readFor(const gridvale::uui::tutorial::TutPromptNext* p) {
        if (p != readingPrompt_) {
            readingPrompt_ = p;
            readingSince_ = platform::Clock::nowMs();
        }
        return platform::Clock::nowMs() - readingSince_ >= readMs;
    }
    static std::vector<platform::Rectangle> windows() {
        return LiveData::tutorial_allowed_touchareas ? *LiveData::tutorial_allowed_touchareas
                                                     : std::vector<platform::Rectangle>{};
    }
    static bool inside(const platform::Rectangle& r, double x, double y) {
        return x >= r.x && y >= r.y && x <= r.x + r.width && y <= r.y + r.height;
    }
    static gridvale::entities::Unit* hand() { return MstMndUnitPlacer::currPlacing.get(); }
    static bool readyToPlace() { return hand() && !MstMndGameFlow::turnInProgress && !LiveData::level_over; }

    // Board tiles (and the storage slot) whose centre an open window covers.
    static std::vector<Tile> tilesUnderWindows() {
        std::vector<Tile> out;
        for (int y = -1; y < 6; ++y)
            for (int x = 0; x < 6; ++x) {
                if (y == -1 && x != 5) continue;
                for (const auto& w : windows())
                    if (w.width > 0 && inside(w, 4 + 52 * x + 26, 106 + 52 * y + 26)) {
                        out.push_back({x, y});
                        break;
                    }
            }
        return out;
    }
    // How many side neighbours the speck in hand would match on (x, y).
    static int likeNeighbours(int x, int y, int kind) {
        int n = 0;
        for (auto [dx, dy] : {std::pair(1, 0), std::pair(-1, 0), std::pair(0, 1), std::pair(0, -1)}) {
            if (!MstMndMapper::tileContainsUnit(x + dx, y + dy)) continue;
            const int k = kindAt(x + dx, y + dy);
            if (kind == 15 ? !gridvale::data::UnitsData::isObstacle(k) : k == kind) ++n;
        }
        return n;
    }
    // Where the speck in hand goes among the tiles the windows open.
    static std::optional<Tile> target() {
        auto* h = hand();
        if (!h) return std::nullopt;
        const auto tiles = tilesUnderWindows();
        std::optional<Tile> best;
        int bestScore = -1;
        for (const Tile& t : tiles) {
            int score;
            if (t.y < 0) {
                score = tiles.size() == 1 ? 0 : -1;  // the storage slot only when it is all that is open
            } else if (h->isAntiUnit) {
                score = MstMndMapper::tileContainsUnit(t.x, t.y) && !MstMndMapper::tileOccupiedByProtectee(t.x, t.y) ? 0 : -1;
            } else {
                score = MstMndMapper::unitTileFree(t.x, t.y) ? likeNeighbours(t.x, t.y, h->kind) : -1;
            }
            if (score > bestScore) {
                bestScore = score;
                best = t;
            }
        }
        return best;
    }

    // The kinds of hole the cover shows now.
    void noteHoles(const core::Value& holes) {
        holeTypes_.clear();
        if (holes.asList())
            for (const core::Value& h : *holes.asList())
                if (h.asRecord()) holeTypes_.push_back(h.asRecord()->get("type").toString());
    }
    bool placingStep() const {
        for (const auto& w : windows())
            if (w.width > 300) return true;  // the whole board
        return std::find(holeTypes_.begin(), holeTypes_.end(), "tile") != holeTypes_.end() ||
               std::find(holeTypes_.begin(), holeTypes_.end(), "protectee") != holeTypes_.end();
    }

    // An open window over something other than a free tile, not tapped yet
    // (over anything when the step shows no tile: a menu's button).
    std::optional<platform::Rectangle> thingToTap() const {
        if (MstMndGameFlow::turnInProgress || LiveData::level_over) return std::nullopt;
        if (holeTypes_.empty() && !placingStep()) return std::nullopt;
        const bool tiles = placingStep();
        for (const auto& w : windows()) {
            if (w.width <= 0 || w.width > 300) continue;
            // A window tapped lately is left alone (a player taps again only
            // when nothing came of the tap for a second).
            if (std::find_if(tappedWindows_.begin(), tappedWindows_.end(), [&](const auto& tapped) {
                    const platform::Rectangle& r = tapped.first;
                    return r.x == w.x && r.y == w.y && r.width == w.width && r.height == w.height &&
                           platform::Clock::nowMs() - tapped.second < 1000;
                }) != tappedWindows_.end())
                continue;
            bool freeTile = false;
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 6; ++x)
                    if (tiles && inside(w, 4 + 52 * x + 26, 106 + 52 * y + 26) && MstMndMapper::unitTileFree(x, y))
                        freeTile = true;
            if (!freeTile) return w;
        }
        return std::nullopt;
    }

    // A point of the screen where a touch lands on the game's veil (the
    // dark cover behind an information overlay), if the veil shows.
    std::optional<platform::Point> veilPoint() const {
        for (double y = 470; y >= 10; y -= 20)
            for (double x = 10; x <= 310; x += 20)
                for (auto* d = starling->stage().hitTest(platform::Point(x, y)); d; d = d->parent())
                    if (dynamic_cast<gridvale::display::core::CoverGameplay*>(d)) return platform::Point(x, y);
        return std::nullopt;
    }

    // A pulsing TAP over a hole that no touch window covers (a strip the step
    // opens through full interaction, as the information window's): the
    // player taps where it pulses, once a second at most.
    std::optional<platform::Point> tapIndicatorToTap() const {
        if (MstMndGameFlow::turnInProgress || LiveData::level_over || !TutorialConductor::cover) return std::nullopt;
        const std::vector<platform::Rectangle> open = windows();  // read once: both ends of one copy
        for (const auto& indicator : TutorialConductor::cover->activeTapIndicators) {
            if (!indicator || !indicator->visible() || indicator->alpha() < 0.1) continue;
            const platform::Point at = indicator->localToGlobal({indicator->pivotX(), indicator->pivotY()});
            const double gx = at.x - GridVale::xOffset, gy = at.y - GridVale::yOffset;
            if (std::any_of(open.begin(), open.end(),
                            [&](const platform::Rectangle& w) { return w.width > 0 && inside(w, gx, gy); }))
                continue;
            if (std::any_of(tappedIndicators_.begin(), tappedIndicators_.end(), [&](const auto& tapped) {
                    return tapped.first.x == at.x && tapped.first.y == at.y &&
                           platform::Clock::nowMs() - tapped.second < 1000;
                }))
                continue;
            return at;
        }
        return std::nullopt;
    }

    // Free play: with a full turn banked, a warder with actions left attacks
    // an enemy in view (the speck, its action button, the enemy twice), as
    // the final lessons teach; false when there is nothing to attack with.
    bool attack() {
        if (readyToPlace() && LiveData::cover_ovrgame_shown && windows().size() == 2) {
            // An overlay left open (nothing came of its button): a tap on
            // the veil where no panel of the overlay lies closes it.
            if (auto veil = veilPoint()) tapAt(veil->x, veil->y);
            wait(1500);
            return true;
        }
        if (!readyToPlace() || LiveData::cover_ovrgame_shown ||
            LiveData::get_turnatoms() < gridvale::consts::VUNDERTHEHOOD::turnatoms_per_fullturn)
            return false;
        gridvale::entities::Unit* warder = nullptr;
        for (const auto& e : Q::getObjects(gridvale::consts::QCollectionsGame::UNIT))
            if (auto* u = dynamic_cast<gridvale::entities::Unit*>(e.get()))
                if (u->isActionUnit && !u->isPlacing && u->movesLeft > 0 && u->get_currTileY() >= 0) warder = u;
        gridvale::entities::Enemy* enemy = nullptr;
        for (const auto& e : Q::getObjects(gridvale::consts::QCollectionsGame::ENEMY))
            if (auto* n = dynamic_cast<gridvale::entities::Enemy*>(e.get()))
                if (n->placed && !n->isKilled && !n->get_isCasterHidden()) enemy = n;
        if (!warder || !enemy) return false;
        tapTile({warder->get_currTileX(), warder->get_currTileY()});
        wait(1500);
        tapAt(GridVale::xOffset + 86 + 57, 34 + 23);
        wait(1500);
        const double ex = GridVale::xOffset + 24 + 56 * enemy->get_currTileX() + 27, ey = GridVale::yOffset + 34;
        tapAt(ex, ey);
        wait(600);
        tapAt(ex, ey);
        ++attacks;
        wait(4000);
        return true;
    }

    // The speck in hand goes on `t` (an anti speck is confirmed by a second tap).
    void place(Tile t) {
        auto* before = hand();
        tapTile(t);
        if (hand() == before && before && before->isAntiUnit) tapTile(t);
        ++placements;
        wait(1);
    }

    // One look and at most one action; then `ms` of time passes.
    void botStep(int ms = 10) {
        if (TutorialConductor::currNodeIndex != lastStep_) {
            lastStep_ = TutorialConductor::currNodeIndex;
            stepSinceMs_ = platform::Clock::nowMs();
        }
        if (fighting && attack()) {
        } else if (auto* p = armedPrompt(); p && readFor(p)) {
            tappedPrompt_ = p;
            tapAt(160, GridVale::yOffset + 450);
        } else if (readyToPlace() && placingStep() && target()) {
            // (Until the step has been seen for `reactMs`, nothing else is tapped either.)
            if (platform::Clock::nowMs() - stepSinceMs_ >= reactMs) place(*target());
        } else if (auto w = thingToTap()) {
            // A window over a button, an enemy or a piece: tap its middle once.
            tappedWindows_.push_back({*w, platform::Clock::nowMs()});
            tapAt(GridVale::xOffset + w->x + w->width / 2, GridVale::yOffset + w->y + w->height / 2);
        } else if (auto at = tapIndicatorToTap()) {
            tappedIndicators_.push_back({*at, platform::Clock::nowMs()});
            tapAt(at->x, at->y);
        }
        if (hand() != lastHand_) {
            lastHand_ = hand();
            if (lastHand_ && onIssue) onIssue(TutorialConductor::currNodeIndex + 1, lastHand_->kind);
        }
        if (windows().empty()) {
            tappedWindows_.clear();
            holeTypes_.clear();
        }
        if (tappedPrompt_ && tappedPrompt_->x() - GridVale::xOffset < tappedPrompt_->home_x) tappedPrompt_ = nullptr;
        wait(ms);
    }

    // Plays until `done` holds (false after `limitMs`).
    template <class F>
    bool playUntil(F done, int limitMs, int frameMs = 10) {
        const double until = platform::Clock::nowMs() + limitMs;  // an attack takes seconds of one step
        while (platform::Clock::nowMs() < until) {
            if (done()) return true;
            botStep(frameMs);
        }
        return done();
    }

    std::vector<double> timesOf(const std::string& type) const {
        std::vector<double> out;
        for (const auto& h : seen)
            if (h.type == type) out.push_back(h.atMs);
        return out;
    }
    int countOf(const std::string& type) const { return static_cast<int>(timesOf(type).size()); }

    // What the bot saw when it stopped (for a failure's message).
    std::string describe() const {
        std::ostringstream o;
        o << "atoms " << LiveData::get_turnatoms() << " overlay " << LiveData::cover_ovrgame_shown << " actioning "
          << LiveData::unit_actioning << " turn " << MstMndGameFlow::turnInProgress << " holes";
        for (const auto& h : holeTypes_) o << " " << h;
        o << " windows";
        for (const auto& w : windows()) o << " (" << w.x << "," << w.y << " " << w.width << "x" << w.height << ")";
        o << " tapped " << tappedWindows_.size() << " attacks " << attacks;
        if (TutorialConductor::cover)
            for (const auto& indicator : TutorialConductor::cover->activeTapIndicators)
                if (indicator)
                    o << " TAP at " << indicator->x() << "," << indicator->y() << " alpha " << indicator->alpha()
                      << (indicator->visible() ? "" : " hidden") << " on stage " << (indicator->stage() != nullptr)
                      << " pulsing " << platform::Starling::currentJuggler().containsTweens(indicator.get());
        for (const auto& e : Q::getObjects(gridvale::consts::QCollectionsGame::ENEMY))
            if (auto* n = dynamic_cast<gridvale::entities::Enemy*>(e.get()))
                o << " enemy " << n->kind << " hp " << n->get_hp() << " placed " << n->placed;
        for (const auto& e : Q::getObjects(gridvale::consts::QCollectionsGame::UNIT))
            if (auto* u = dynamic_cast<gridvale::entities::Unit*>(e.get()))
                if (u->isActionUnit) o << " warder " << u->kind << " moves " << u->movesLeft;
        return o.str();
    }

    // Nothing of the tutorial is left on the stage or listening.
    void expectTornDown(const std::string& what) {
        EXPECT_FALSE(TutorialConductor::cover) << what;
        EXPECT_FALSE(TutorialConductor::display) << what;
        EXPECT_FALSE(kv::ol::vor::kelvar::asset::KvAssetsCache::getAtlasTexture("tut")) << what << ": \"tut\" released";
        auto hub = kv::ol::vor::core::KvEvtKingpin::get_evtObj();
        // The cover's and the prompt's commands: only the test's own watcher listens.
        for (const auto& [type, ours] : {std::pair(UICmdEvt::TUT_BTN_ADVANCE, 0u), std::pair(UICmdEvt::TUTCOVER_SHOW, 1u),
                                         std::pair(UICmdEvt::TUTCOVER_UNCOVERERS, 1u),
                                         std::pair(UICmdEvt::TUTCOVER_RESET_TOBLACK_FADE, 0u),
                                         std::pair(UICmdEvt::TUTCOVER_RESET_TOTRANSPARENT_VIABLACKFADE, 0u)})
            EXPECT_EQ(hub->listenerCount(type), ours) << what << " " << type;
    }

    // Plays until the step stays the same for `stillMs` (or the level ends);
    // answers the step reached (from 1). `onStep` hears each new step.
    int playUntilStuck(int stillMs, int limitMs) {
        int last = -2, since = 0;
        for (int t = 0; t < limitMs && since < stillMs && !LiveData::level_over; t += 10, since += 10) {
            if (TutorialConductor::currNodeIndex != last) {
                last = TutorialConductor::currNodeIndex;
                since = 0;
                if (onStep) onStep(last + 1);
            }
            botStep(10);
        }
        return TutorialConductor::currNodeIndex + 1;
    }

    // Tutorial 1 as a player goes through it.
    Tut1Result playTutorial1() {
        Tut1Result r;
        start(98);
        // The welcome step: the board spawned, nine pieces and the speck in hand.
        EXPECT_TRUE(playUntil([] { return TutorialConductor::currNodeIndex == 0; }, 10000));
        int pieces = 0;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) pieces += MstMndMapper::tileContainsUnit(x, y);
        EXPECT_EQ(pieces, 9);
        EXPECT_TRUE(hand() && hand()->kind == 2 && hand()->get_currTileX() == 3 && hand()->get_currTileY() == 4);
        int lastStep = 0;
        const bool reached = playUntil(
            [&] {
                const int step = TutorialConductor::currNodeIndex;
                if (step != lastStep) {
                    r.boards[lastStep + 1] = boardKinds();
                    r.atomsAfter[lastStep + 1] = LiveData::get_turnatoms();
                    if (lastStep + 1 == 22 && LiveData::stored_unit) r.storedAfter22 = LiveData::stored_unit->kind;
                    lastStep = step;
                }
                if (step == 25) r.largeAnimAt26 = LiveData::tutorial_exaddurated_glbtrnnumanim;
                return step == 28;
            },
            200000);
        EXPECT_TRUE(reached) << "stopped at step " << TutorialConductor::currNodeIndex + 1;
        r.boardAtFreePlay = boardKinds();
        const int scripted = placements;
        EXPECT_EQ(scripted, 9) << "the scripted part asks for nine placements";
        EXPECT_TRUE(playUntil([] { return LiveData::level_over; }, 600000)) << "free play ends the level\n" << boardKinds();
        r.freePlacements = placements - scripted;
        r.atomsAtEnd = LiveData::get_turnatoms();
        wait(2000);
        r.cleared = countOf(GameFlowEvt::LEVELWIN_TRIGGERED) == 1;
        r.next = LiveData::get_next_level();
        return r;
    }

    std::vector<shelltest::Heard> seen;
    int placements = 0;
    int attacks = 0;
    bool fighting = false;  // the script's last step: free play with attacks
    int frameMs = 1;        // the length of a frame of `wait`
    int readMs = 0;         // how long the player reads a step before tapping its prompt
    std::function<void(int)> onStep;
    std::function<void(int, int)> onIssue;  // step, kind of a speck just in hand
    int reactMs = 0;  // how long after a step begins the bot places at the soonest

private:
    class Watcher : public core::Object {};
    Watcher watcher_;
    gridvale::uui::tutorial::TutPromptNext* tappedPrompt_ = nullptr;
    std::vector<std::pair<platform::Rectangle, double>> tappedWindows_;
    std::vector<std::pair<platform::Point, double>> tappedIndicators_;
    const gridvale::uui::tutorial::TutPromptNext* readingPrompt_ = nullptr;
    double readingSince_ = 0;
    std::vector<std::string> holeTypes_;
    gridvale::entities::Unit* lastHand_ = nullptr;
    std::uint64_t seed_ = 11;
    int lastStep_ = -2;
    double stepSinceMs_ = 0;
};

// What a play-through saw as each step began.
struct StepLook {
    Tile vip{-1, -1};
    int vipHp = 0;
    std::map<int, int> enemyHp;  // by kind
    int hand = 0;
    int lockLineage = 0, lockTurns = 0;
    int kind35 = 0;  // the piece on (3, 5)
    double startMs = 0;
};

}  // namespace tutorialplay
