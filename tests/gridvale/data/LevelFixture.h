#pragma once
// Shared set-up of the level and live-state tests: a started hub, the
// shipped level table, a live state just past the start-up resets and the
// running level 0, no pools installed, an unscripted random source, and the
// hub's events and trace lines recorded.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GridVale.h"
#include "Oper.h"
#include "core/Num.h"
#include "core/Random.h"
#include "core/Value.h"
#include "gridvale/data/Catalogue.h"
#include "gridvale/data/LevelsData.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/objpools/PLEnemy.h"
#include "gridvale/objpools/PLProtectee.h"
#include "kv/ol/vor/core/HubFixture.h"

namespace gridvale::data::test {

// A value as text with its kind visible: floats always carry a fraction
// ("1.0"), texts are quoted, record fields are sorted by name.
inline std::string dump(const core::Value& v) {
    switch (v.type()) {
        case core::Value::Type::Float: {
            std::string s = core::Num::toString(v.asFloat());
            if (s.find_first_of(".en") == std::string::npos) s += ".0";
            return s;
        }
        case core::Value::Type::Text: return "\"" + v.asText() + "\"";
        case core::Value::Type::List: {
            std::string s = "[";
            for (const core::Value& e : *v.asList()) s += (s.size() > 1 ? ", " : "") + dump(e);
            return s + "]";
        }
        case core::Value::Type::Record: {
            std::vector<std::pair<std::string, core::Value>> fields(v.asRecord()->fields().begin(),
                                                                      v.asRecord()->fields().end());
            std::sort(fields.begin(), fields.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            std::string s = "{";
            for (const auto& [k, f] : fields) s += (s.size() > 1 ? ", " : "") + k + ": " + dump(f);
            return s + "}";
        }
        default: return v.toString();
    }
}

// The records of the table, one line per id in ascending order.
inline std::string dumpTable(const Catalogue& table, bool (*keep)(int) = nullptr) {
    std::string out;
    for (const auto& [id, record] : table.rows())
        if (!keep || keep(id)) out += std::to_string(id) + " " + dump(record) + "\n";
    return out;
}

class LevelTest : public hubtest::HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        resetAll();
        Oper::noTrace = false;
        Oper::registerOutput([this](const std::string& line) { traces.push_back(line); });
        for (const char* type : {events::GameFlowEvt::TURNATOMS_MODIFIED, events::GameFlowEvt::HIGHSCORE_UPDATED,
                                 events::GameFlowEvt::HIGHSCORE_STOCKITEMAWARD,
                                 events::UICmdEvt::CURR_LINE_ACTS_NUM_CHANGED,
                                 events::UICmdEvt::CURR_MOVES_AND_SCARES_NUM_CHANGED}) {
            Oper::evtAlways(nullptr, type, core::Callback::raw(2, [this](const core::List& a) {
                                auto* e = a.at(0).as<kv::ol::vor::core::KvEvt>();
                                heard.push_back(e->type() + (a.at(1).isNull() ? "" : " " + dump(a.at(1))));
                                return core::Value();
                            }));
        }
    }
    void TearDown() override {
        resetAll();
        HubTest::TearDown();
    }

    // A scripted draw that makes range(0, n - 1) give `index`.
    static double drawFor(int index, int n) { return (index + 0.5) / n; }

    static void resetAll() {
        LevelsData::rebuild();
        objpools::PLEnemy::uninstall();
        objpools::PLProtectee::uninstall();
        core::Random::game().script({});
        GridVale::version = 0;
        LiveData::current_level = 0;
        LiveData::current_stage = 0;
        LiveData::current_enemy_wave = 0;
        LiveData::shuffle_lineages.reset();
        LiveData::lv1Units.clear();
        LiveData::lv2Units.clear();
        LiveData::lv3Units.clear();
        LiveData::lv4Units.clear();
        LiveData::lv5Units.clear();
        LiveData::pergame_reset();
        LiveData::perlv_reset();
    }

    // Makes `record` the running level's record under `id`.
    static void runLevel(int id, core::RecordPtr record) {
        LevelsData::levelsDataShim().put(id, std::move(record));
        LiveData::current_level = id;
    }

    // Traces and events from here on.
    void forget() {
        traces.clear();
        heard.clear();
    }

    std::vector<std::string> traces;
    std::vector<std::string> heard;
};

}  // namespace gridvale::data::test
