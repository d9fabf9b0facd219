/*
 * A two-line score field whose font follows the current stage, chosen again on each update.
 */
#include "gridvale/uui/fonts/FntEMTS.h"

#include <algorithm>
#include <set>

#include "core/Log.h"
#include "core/Num.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/util/GameUtil.h"
#include "gridvale/uui/fonts/FntText.h"

namespace gridvale::uui::fonts {

using H = platform::HorizontalAlign;
using V = platform::VerticalAlign;

namespace {
constexpr int kFirstStage = 1;
constexpr int kLastStage = 4;

// A score of 0 is shown as a dash.
std::string line(int score) { return score == 0 ? "-" : util::GameUtil::commaCoder(score); }
}  // namespace

FntEMTS::FntEMTS(int first, int second) : TextField(72, 28, "") {
    FntText::style(*this, {"KroTS1", 8, 0xFFFFFF, false, H::LEFT, V::TOP});
    // Replaces the font named above with the stage's own.
    update(first, second);
}

std::string FntEMTS::stageFont() {
    const int stage = data::LiveData::current_stage;
    // Stages outside 1 to 4 use the nearest font: stage 6 gets "KroTS4" and stage 0 "KroTS1".
    const int shown = std::clamp(stage, kFirstStage, kLastStage);
    if (shown != stage) {
        // Remembers the stages already reported, so each one is logged once and not on every
        // update.
        static std::set<int> told;
        if (told.insert(stage).second)
            core::Log::warn("Top scores: no font for stage " + core::Num::toString(stage) + ", stage " +
                            core::Num::toString(shown) + "'s is used");
    }
    return "KroTS" + core::Num::toString(shown);
}

void FntEMTS::update(int first, int second) {
    format().font = stageFont();
    setText(line(first) + "\n" + line(second));
}

}  // namespace gridvale::uui::fonts
