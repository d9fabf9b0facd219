// Every frame an information overlay can ask for is in the embedded atlas
// "all": the action bodies and titles of every action speck and every enemy
// (by the key the enemy gives the overlay), the lineage plates, a status
// page for every status an entity can hold, the header tags, the page
// indicators, the turns-left numbers, the refusal messages, the boxes and
// the buttons.

#include <gtest/gtest.h>

#include "OverlayFixture.h"
#include "gridvale/data/EnemiesData.h"
#include "gridvale/data/LineageTypes.h"
#include "gridvale/data/StatusTypes.h"
#include "gridvale/data/UnitTypes.h"

using namespace overlaytest;
using gridvale::data::EnemiesData;
using gridvale::data::LineageTypes;
using gridvale::data::StatusTypes;
using gridvale::data::UnitsData;
using gridvale::data::UnitTypes;

namespace {

class InfoOverlayFramesTest : public OverlayTest {
protected:
    void expectFrame(const std::string& name) {
        static const auto all = widgettest::embeddedAtlas("all", false);
        EXPECT_TRUE(all->hasTexture(name)) << name;
    }
};

TEST_F(InfoOverlayFramesTest, EveryFrameAnOverlayCanAskForIsInTheAtlas) {
    for (int kind : UnitsData::unitsDataShim().ids()) {
        if (UnitsData::unitsDataShim().grabInt(kind, "type", -1) != UnitTypes::ACTION) continue;
        expectFrame("ui/infoovr/actions/en/" + UnitsData::abbr(kind));
        expectFrame("ui/infoovr/headers/en/unitacts/" + UnitsData::abbr(kind));
    }
    int enemies = 0;
    for (int kind : EnemiesData::EnemiesDataShim().ids()) {
        Enemy* e = enemy(kind, 1);
        if (!e) continue;
        ++enemies;
        expectFrame("ui/infoovr/actions/en/" + e->get_infOvrAbbr());
        expectFrame("ui/infoovr/headers/en/unitacts/" + e->get_infOvrAbbr());
        e->Destroy();
    }
    EXPECT_GT(enemies, 20);
    for (int lineage : LineageTypes::metadata().ids())
        if (lineage > 0) expectFrame("ui/infoovr/lineages/" + LineageTypes::abbr(lineage));
    // The statuses the entities register, and the page for none.
    for (int s : {StatusTypes::NONE, StatusTypes::PROTECT, StatusTypes::POISONED, StatusTypes::PLAGUED,
                  StatusTypes::CELERITY, StatusTypes::BLINDED, StatusTypes::TRANSFIXED, StatusTypes::HOT,
                  StatusTypes::NIGHTMARE, StatusTypes::INVISIBLE, StatusTypes::PETRIFIED, StatusTypes::FROZEN,
                  StatusTypes::TAR, StatusTypes::DEFLECT, StatusTypes::FURY, StatusTypes::VULNERABLE,
                  StatusTypes::EXPOSED})
        expectFrame("ui/infoovr/statuses/en/" + StatusTypes::abbr(s));
    for (const char* t : {"actions", "lineages", "statuses"}) expectFrame(std::string("ui/infoovr/headers/en/") + t + "/0");
    for (int total = 0; total <= 7; ++total)
        for (int view = 0; view <= total; ++view)
            expectFrame("ui/" + UIActEntInfoOverlay::pgIndicatorFrame(view, total));
    for (int n = 1; n <= 35; ++n) expectFrame("ui/nums/turnsleft/" + std::to_string(n));
    for (const char* f : {"ui/infoovr/msgs/en/noacts", "ui/infoovr/msgs/en/nobarrages", "ui/infoovr/bg_top",
                          "ui/infoovr/bg_btm", "ui/infoovr/actbg", "ui/infoovr/pgs/blank", "ui/btns/action_off"})
        expectFrame(f);
    for (const char* name : {"move", "expmove", "scare", "expscare"})
        for (const char* side : {"l", "r"}) expectFrame(std::string("ui/btns/") + name + "_" + side + "_off");
}

}  // namespace
