// The six tutorial scripts as data: their step maps (sizes, gapless keys,
// built once), the rules every step must keep for the conductor to play it,
// the pictures and animations they name against the embedded atlas "tut",
// the hole types, and every kind they name against the content tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gridvale/conductors/TutorialConductor.h"
#include "gridvale/data/EnemiesData.h"
#include "gridvale/data/ProtecteesData.h"
#include "gridvale/data/TutLv1Data.h"
#include "gridvale/data/TutLv2Data.h"
#include "gridvale/data/TutLv3Data.h"
#include "gridvale/data/TutLv4Data.h"
#include "gridvale/data/TutLv5Data.h"
#include "gridvale/data/TutLv6Data.h"
#include "gridvale/data/TutUncoverTypes.h"
#include "gridvale/data/UnitsData.h"
#include "platform/app/Assets.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/textures/Texture.h"
#include "platform/textures/TextureAtlas.h"

namespace tutscripttest {
namespace {

using core::Record;
using core::RecordPtr;
using core::Value;
using gridvale::data::TutScript;

// One row per tutorial: its number, a getter for its script and the expected number of steps. The
// getter is stored instead of the script, so building this list does not yet ask for the scripts.
struct Script {
    int number;
    std::function<const std::shared_ptr<TutScript>&()> script;
    std::size_t steps;
};

// The rows stand in order of their numbers, and other tests find a script at index number - 1.
// Keep that order when adding one, and raise the step count whenever a script gains or loses a
// step.
const std::vector<Script>& scripts() {
    using namespace gridvale::data;
    static const std::vector<Script> list = {
        {1, &TutLv1Data::script, 29}, {2, &TutLv2Data::script, 55}, {3, &TutLv3Data::script, 67},
        {4, &TutLv4Data::script, 8},  {5, &TutLv5Data::script, 8},  {6, &TutLv6Data::script, 17},
    };
    return list;
}

// The page is a plain white texture, because the tests look only at names and frame sizes, which
// come from the XML. Both objects are static, so the XML is parsed once for the whole run.
std::shared_ptr<platform::TextureAtlas> tutAtlas() {
    static const std::shared_ptr<platform::Texture> page(platform::Texture::fromColor(1024, 1024, 0xFFFFFFFF));
    static auto atlas = std::make_shared<platform::TextureAtlas>(
        page, platform::Assets::getText("assets/atlases/gridvale.consts.Kv_SPRSH_TUT_tut.xml"));
    return atlas;
}

// Gives an empty vector when the field is missing or holds no list, so callers can loop without
// asking first. A test built on it may therefore visit nothing, which is why the picture test also
// counts what it saw.
std::vector<RecordPtr> listOf(const Record& step, const char* field) {
    std::vector<RecordPtr> out;
    if (const Value* v = step.find(field); v && v->asList())
        for (const Value& e : *v->asList()) out.push_back(e.asRecord());
    return out;
}

// Calls `f(number, key, step)` on every step of every script.
template <class F>
void everyStep(F f) {
    for (const Script& s : scripts())
        for (const auto& [key, step] : *s.script()->get_shim()) f(s.number, key, *step);
}

TEST(TutScriptsData, EachScriptHasItsStepsUnderGaplessKeysBuiltOnce) {
    const auto& conductorList = gridvale::conductors::TutorialConductor::get_tutorials();
    // Has to stop the test on a wrong size, since the loop indexes this list with number - 1.
    ASSERT_EQ(conductorList.size(), 6u);
    for (const Script& s : scripts()) {
        const auto& first = s.script()->get_shim();
        // Compares addresses, not contents: two equal maps built by separate calls would fail.
        EXPECT_EQ(first.get(), s.script()->get_shim().get()) << "tutorial " << s.number << ": the same map twice";
        ASSERT_EQ(first->size(), s.steps) << "tutorial " << s.number;
        int expected = 0;
        for (const auto& [key, step] : *first) {
            // Walks the keys in map order against a counter from 0, so the 29 steps of the first
            // tutorial must have keys 0 to 28 without a gap.
            EXPECT_EQ(key, expected++) << "tutorial " << s.number;
            EXPECT_TRUE(step) << "tutorial " << s.number << " key " << key;
        }
        // Pointer equality again: the conductor has to hold the same script object, and at the
        // position that matches its number.
        EXPECT_EQ(conductorList[static_cast<std::size_t>(s.number - 1)], s.script())
            << "the conductor plays tutorial " << s.number << " from its own entry";
    }
}

TEST(TutScriptsData, EveryStepKeepsTheFieldsTheConductorRequires) {
    everyStep([](int t, int key, const Record& step) {
        const std::string at = "tutorial " + std::to_string(t) + " key " + std::to_string(key);
        // The end marker decides which rules apply: a step with endEvt may leave out both cover
        // types, the others need them.
        const bool ending = step.has("endEvt");
        EXPECT_TRUE(step.get("procDelay").isNumber()) << at;
        if (!ending) {
            EXPECT_TRUE(step.has("exitCoverType")) << at;
            EXPECT_TRUE(step.has("coverShowType")) << at;
        }
        // A time for the cursor change makes sense only with the status to change to, so one field
        // requires the other, except on the ending step.
        if (step.has("cursorStatusInMs") && !ending) {
            EXPECT_TRUE(step.has("cursorStatus")) << at;
        }
        if (const Value* f = step.find("execute")) {
            EXPECT_TRUE(f->asFunction()) << at;
        }
        // Only the last step ends the walk: it has an end marker and no end event.
        const bool last = static_cast<std::size_t>(key) + 1 == scripts()[static_cast<std::size_t>(t - 1)].steps;
        // Both comparisons work in two directions: the last step must have the marker, and an
        // earlier one must not. In tutorial 4 with its 8 steps, key 7 is the last.
        EXPECT_EQ(ending, last) << at;
        EXPECT_EQ(step.has("nextEvt"), !last) << at;
    });
}

TEST(TutScriptsData, TextsArePicturesOfTheirTutorialAndFullSizeExactlyWhenShownUnscaled) {
    int texts = 0;
    everyStep([&](int t, int key, const Record& step) {
        for (const RecordPtr& text : listOf(step, "texts")) {
            // Frames are named by tutorial and picture id, so picture 38 of tutorial 2 is pt2/38.
            const std::string frame = "pt" + std::to_string(t) + "/" + std::to_string(text->get("id").asInt());
            auto tex = tutAtlas()->getTexture(frame);
            ASSERT_TRUE(tex) << frame << " (tutorial " << t << " key " << key << ")";
            const bool full = tex->frameWidth() == 304 && tex->frameHeight() == 54;
            // Pictures come in two sizes, 304 x 54 and exactly half of that. noScale has to be set
            // for the full size and unset for the half size; other sizes fail.
            EXPECT_EQ(text->get("noScale", false).asBool(), full) << frame << " at key " << key;
            if (!full) {
                EXPECT_EQ(tex->frameWidth(), 152) << frame;
                EXPECT_EQ(tex->frameHeight(), 27) << frame;
            }
            ++texts;
        }
        for (const RecordPtr& anim : listOf(step, "anims")) {
            // An id stands for a group of frames here, and more than one is needed for the picture
            // to move.
            EXPECT_GT(tutAtlas()->getNames(anim->get("id").toString()).size(), 1u) << anim->get("id").toString();
            EXPECT_EQ(anim->get("fps").asInt(), 300);
        }
    });
    // Guards against an empty run: if the field name changed, the loops above would find nothing
    // and pass.
    EXPECT_GT(texts, 200);
}

TEST(TutScriptsData, PicturesShownTwiceAreTheSameFrame) {
    // The keys are listed in ascending order, because they are collected in map order and compared
    // as a sequence. Picture 38 of tutorial 2 must turn up at keys 28 and 35 and nowhere else in
    // that script.
    struct Twice { int tutorial; int id; std::vector<int> keys; };
    const Twice cases[] = {{2, 38, {28, 35}}, {3, 32, {30, 42}}, {6, 17, {12, 13, 14}}};
    for (const Twice& c : cases) {
        std::vector<int> keys;
        for (const auto& [key, step] : *scripts()[static_cast<std::size_t>(c.tutorial - 1)].script()->get_shim())
            for (const RecordPtr& text : listOf(*step, "texts"))
                if (text->get("id").asInt() == c.id) keys.push_back(key);
        EXPECT_EQ(keys, c.keys) << "tutorial " << c.tutorial << " picture " << c.id;
    }
}

TEST(TutScriptsData, EveryHoleIsOfAKnownTypeAndOnlyTilesAndEnemiesCarryAPlace) {
    const auto& all = gridvale::data::TutUncoverTypes::all;
    everyStep([&](int t, int key, const Record& step) {
        for (const RecordPtr& hole : listOf(step, "uncovers")) {
            const std::string type = hole->get("type").toString();
            EXPECT_NE(std::find(all.begin(), all.end(), type), all.end()) << type << " tutorial " << t << " key " << key;
            if (type == "tile") {
                EXPECT_TRUE(hole->has("tileX") && hole->has("tileY")) << "tutorial " << t << " key " << key;
                // A hole may lie at row -1, one less than the first board row, but no lower.
                EXPECT_GE(hole->get("tileY").asInt(), -1);
            }
            if (type == "enemy") {
                EXPECT_TRUE(hole->has("tileX"));
            }
        }
    });
}

TEST(TutScriptsData, TheFirstBoardRevealOpensExactlyTheTilesWithoutAPlacedPiece) {
    // Keys start at 0, so the third step is the one under key 2.
    const Record& step3 = *gridvale::data::TutLv1Data::get_shim()->at(2);
    std::set<std::pair<int, int>> holes;
    for (const RecordPtr& h : listOf(step3, "uncovers")) holes.insert({h->get("tileX").asInt(), h->get("tileY").asInt()});
    std::set<std::pair<int, int>> placed;
    // Only units without autoInit count as placed pieces; the others are left out of this set, so
    // their tiles must be open.
    for (const Value& u : *gridvale::data::TutLv1Data::units())
        if (!u.asRecord()->has("autoInit")) placed.insert({u.asRecord()->get("tileX").asInt(), u.asRecord()->get("tileY").asInt()});
    // The 27 holes and 9 placed pieces add up to the 36 tiles of the 6 x 6 board.
    EXPECT_EQ(holes.size(), 27u);
    EXPECT_EQ(placed.size(), 9u);
    // In a set the count is 0 or 1, so unequal counts mean that each tile is either open or taken,
    // not both and not neither.
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 6; ++y) EXPECT_NE(holes.count({x, y}), placed.count({x, y})) << x << "," << y;
    EXPECT_TRUE(holes.count({3, 4})) << "the speck in hand's tile is open";
}

TEST(TutScriptsData, EveryKindNamedExistsInTheContentTables) {
    using namespace gridvale::data;
    const auto& unitsTable = UnitsData::unitsDataShim();
    for (const Script& s : scripts()) {
        const auto& sc = *s.script();
        // The loop over a braced list needs elements of one type, so each list is paired with a
        // pointer to its table, and the three tables must share a class.
        for (const auto& [list, table] : {std::pair(sc.units, &unitsTable), std::pair(sc.enemies, &EnemiesData::EnemiesDataShim()),
                                          std::pair(sc.protectees, &ProtecteesData::ProtecteesDataShim())}) {
            // A script may have no list of one sort, and then there is nothing to look up.
            if (!list) continue;
            for (const Value& e : *list) EXPECT_TRUE(table->has(e.asRecord()->get("kind").asInt())) << "tutorial " << s.number;
        }
    }
    everyStep([&](int t, int key, const Record& step) {
        if (const Value* k = step.find("forceNextUnitToBe")) {
            EXPECT_TRUE(unitsTable.has(k->asInt())) << "tutorial " << t << " key " << key;
        }
    });
    // Kinds the step actions create: the anti speck; the orc, the bandit, the
    // medusa and the bandit prophet, which enters as a caster.
    EXPECT_TRUE(unitsTable.has(16));
    for (int enemy : {1, 3, 10, 15}) EXPECT_TRUE(EnemiesData::EnemiesDataShim().has(enemy)) << enemy;
    // A chargeTurns above 0 goes with a caster. The bandit prophet, 15, must have it, since the
    // third tutorial's final battle takes hit points off a caster; the orc, 3, must not.
    EXPECT_GT(EnemiesData::EnemiesDataShim().grabInt(15, "chargeTurns", 0), 0);
    EXPECT_EQ(EnemiesData::EnemiesDataShim().grabInt(3, "chargeTurns", 0), 0);
}

TEST(TutScriptsData, OneCloseOverlayActionServesBothOfItsSteps) {
    const auto& map = *gridvale::data::TutLv3Data::get_shim();
    const Value a = map.at(42)->get("execute"), b = map.at(64)->get("execute");
    ASSERT_TRUE(a.asFunction());
    EXPECT_TRUE(a == b);
    // Shows that the comparison can tell two actions apart. Without this line, the equality above
    // would also hold if any two functions compared as equal.
    EXPECT_FALSE(a == map.at(66)->get("execute"));
}

}  // namespace
}  // namespace tutscripttest
