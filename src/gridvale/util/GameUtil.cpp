/*
 * Stateless helpers that turn tile indexes into pixels, format numbers as text, price the move and
 * scare actions, map expansion level numbers to ids and back, and decide which touches the
 * tutorial blocks. Most return a value computed from their arguments, the constants in
 * VUNDERTHEHOOD and the shared LiveData. The wave progress helper instead writes its text back
 * into LiveData, so it has to run again after the wave's hit points change. Both tutorial checks
 * end in one point test in game-root coordinates.
 */
#include "gridvale/util/GameUtil.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "GridVale.h"
#include "core/Num.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/StoredData.h"
#include "gridvale/entities/VisualEntity.h"
#include "kv/ol/vor/kelvar/util/KvMath.h"
#include "kv/ol/vor/kelvar/util/KvUtil.h"
#include "platform/input/Touch.h"

namespace gridvale::util {

using consts::VUNDERTHEHOOD;
using data::LiveData;
using kv::ol::vor::kelvar::util::KvMath;

namespace {

// The tutorial's answer for a point in game-root coordinates.
bool deniedAt(double px, double py) {
    if (!LiveData::tutorial_mode || LiveData::tutorial_fullinteraction_enabled) return false;
    // During a restricted tutorial step a missing or empty list blocks the whole board, not
    // nothing.
    if (!LiveData::tutorial_allowed_touchareas || LiveData::tutorial_allowed_touchareas->empty()) return true;
    // One matching area is enough, and points on an area's edges count as inside.
    for (const auto& r : *LiveData::tutorial_allowed_touchareas)
        if (r.x <= px && px <= r.x + r.width && r.y <= py && py <= r.y + r.height) return false;
    return true;
}

}  // namespace

int GameUtil::calcUnitPixelX(int tile) { return tileLeft(tile) + VUNDERTHEHOOD::tilesize_h; }
int GameUtil::calcUnitPixelY(int tile) { return tileTop(tile) + VUNDERTHEHOOD::tilesize_h; }
// Enemies are laid out from their own origin, so a tile index must go through the enemy pair here,
// not the unit pair.
int GameUtil::calcEnemyPixelX(int tile) {
    return VUNDERTHEHOOD::tilesize * tile + VUNDERTHEHOOD::enemies_initadded_x + VUNDERTHEHOOD::tilesize_h;
}
int GameUtil::calcEnemyPixelY(int tile) {
    return VUNDERTHEHOOD::tilesize * tile + VUNDERTHEHOOD::enemies_initadded_y + VUNDERTHEHOOD::tilesize_h;
}
int GameUtil::tileLeft(int column) { return VUNDERTHEHOOD::units_initadded_x + VUNDERTHEHOOD::tilesize * column; }
int GameUtil::tileTop(int row) { return VUNDERTHEHOOD::units_initadded_y + VUNDERTHEHOOD::tilesize * row; }
platform::Rectangle GameUtil::tileArea(int column, int row) {
    return {static_cast<double>(tileLeft(column)), static_cast<double>(tileTop(row)), VUNDERTHEHOOD::tilesize,
            VUNDERTHEHOOD::tilesize};
}

double GameUtil::angleBetween(double x1, double y1, double x2, double y2, double offset) {
    return KvMath::fixAngle(offset + KvMath::angleBetween(x1, y1, x2, y2));
}

double GameUtil::distBetween(double x1, double y1, double x2, double y2) {
    return KvMath::distEuclidian(x1, y1, x2, y2);
}

std::string GameUtil::commaCoder(int n) {
    const std::string s = core::Num::toString(n);
    const std::size_t first = (!s.empty() && s[0] == '-') ? 1 : 0;
    const std::size_t digits = s.size() - first;
    std::string out = s.substr(0, first);
    for (std::size_t i = 0; i < digits; ++i) {
        // A comma goes in when the digits still to be written are a multiple of three: 1234567 has
        // seven, so commas precede i = 1 and i = 4, giving 1,234,567. The sign is left out of the
        // count, so -123 gets none.
        if (i != 0 && (digits - i) % 3 == 0) out += ',';
        out += s[first + i];
    }
    return out;
}

// Only pads, never rounds or cuts: "2.5" becomes "2.50", while "1.234" stays as it is.
std::string GameUtil::twoDecimalCoder(double x) {
    const std::string s = core::Num::toString(x);
    const std::size_t point = s.find('.');
    if (point == std::string::npos) return s + ".00";
    if (s.size() - point - 1 == 1) return s + "0";
    return s;
}

double GameUtil::zSort(platform::DisplayObject* a, platform::DisplayObject* b) {
    return kv::ol::vor::kelvar::util::KvUtil::zSortOnBottomY(a, b);
}

void GameUtil::recalcAMWaveCompleteFract() {
    // Without hit points to divide by, the progress stays at "00".
    if (LiveData::waveEnemies_totalHp == 0) {
        LiveData::waveEnemies_completedFract = "00";
        return;
    }
    const double taken = 1 - static_cast<double>(LiveData::waveEnemies_currHp) / LiveData::waveEnemies_totalHp;
    const double percent = std::floor(taken * 100 + 0.5);
    // Keeps two digits: 19 of 20 hit points left gives 5, written "05", and a full 100 wraps to
    // "00".
    const int digits = std::isfinite(percent) ? static_cast<int>(std::fmod(std::fabs(percent), 100.0)) : 0;
    LiveData::waveEnemies_completedFract = (digits < 10 ? "0" : "") + std::to_string(digits);
}

int GameUtil::getMoveScareTurnAtomsVal(bool isMove) {
    const auto& prices = VUNDERTHEHOOD::usesindex_turnatomvals;
    const int uses = isMove ? LiveData::move_usesindex : LiveData::scare_usesindex;
    const int last = static_cast<int>(prices.size()) - 1;
    // Uses beyond the table keep paying its last price; the table needs at least one entry.
    return prices[static_cast<std::size_t>(std::clamp(uses, 0, last))];
}

int GameUtil::translate_untranslatedExpLvNum(bool isNormal, int n) {
    return n + (isNormal ? VUNDERTHEHOOD::lvids_exp_classic_translator : VUNDERTHEHOOD::lvids_exp_shadow_translator);
}

int GameUtil::untranslate_translatedExpLvNum(int id) {
    // The comparison is strict, so an id equal to an offset is not reduced by it; level numbers
    // survive the round trip only from 1 up.
    if (id > VUNDERTHEHOOD::lvids_exp_shadow_translator) return id - VUNDERTHEHOOD::lvids_exp_shadow_translator;
    if (id > VUNDERTHEHOOD::lvids_exp_classic_translator) return id - VUNDERTHEHOOD::lvids_exp_classic_translator;
    return id;
}

int GameUtil::autoTranslateExpLvNumIfExpLv(int n) {
    // The offset follows the stored mode selection, so the same number can give another id after
    // the player switches.
    return translate_untranslatedExpLvNum(data::StoredData::get_lastExpLvSelMode_isNormal(), n);
}

bool GameUtil::touchIsDeniedByTutorial(const platform::Touch& touch) {
    // Global touch positions include the game root's offset, which must come off before comparing
    // with the areas.
    return deniedAt(touch.globalX() - GridVale::xOffset, touch.globalY() - GridVale::yOffset);
}

bool GameUtil::visEntityTouchIsDeniedByTutorial(const entities::VisualEntity& entity) {
    // Tests the entity's current position, not where the finger landed.
    return deniedAt(entity.get_currPixelX(), entity.get_currPixelY());
}

}  // namespace gridvale::util
