#pragma once
// Boards drawn as six rows of six characters for the speck tests: one
// character per kind ('.' an empty tile), a board built from them row by
// row (each speck placed at once, so it joins the neighbours placed before
// it), the board read back from the specks still in play, and the names of
// the table tests' cases.
//
//   a b   specks of two lineages (4 and 3)        M  mega speck
//   A B C D   the first lineage's kinds 50, 60, 70, 80 (what `a` becomes)
//   r     what `b` becomes (51)                   o t  the stage-1 obstacles
//   1 2   the line action tile and its buff       L  the lineage lock buff

#include <array>
#include <cctype>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Q.h"
#include "gridvale/consts/QCollectionsGame.h"
#include "gridvale/data/UnitsData.h"
#include "gridvale/entities/Unit.h"
#include "gridvale/objpools/entities/PLUnit.h"

namespace entitytest {

using Board = std::array<const char*, 6>;

inline const std::vector<std::pair<char, int>>& boardLegend() {
    using U = gridvale::data::UnitsData;
    static const std::vector<std::pair<char, int>> legend{
        {'a', U::SK_MAGICAL}, {'A', U::WZD}, {'B', U::SOR},        {'C', U::WRL},           {'D', U::MGI},
        {'b', U::SK_RANGED},  {'r', U::RNG}, {'M', U::SK_MEGA},    {'o', U::ObsStg1_ROCK},  {'t', U::ObsStg1_TREE},
        {'1', U::LN_ACT},     {'2', U::BF_LINEACT}, {'L', U::BF_RNDLINEAGELOCK},
    };
    return legend;
}

inline int kindOf(char c) {
    for (const auto& [ch, kind] : boardLegend())
        if (ch == c) return kind;
    throw std::invalid_argument(std::string("no kind drawn as ") + c);
}

inline char charOf(int kind) {
    for (const auto& [ch, k] : boardLegend())
        if (k == kind) return ch;
    return '?';
}

// Places one speck of the drawn kind on the tile.
inline gridvale::entities::Unit* placeDrawn(char c, int x, int y) {
    return gridvale::objpools::entities::PLUnit::Create(
        core::makeRecord({{"kind", kindOf(c)}, {"tileX", x}, {"tileY", y}}));
}

// Every drawn speck, row by row; answers the specks made, in that order.
inline std::vector<gridvale::entities::Unit*> buildBoard(const Board& board) {
    std::vector<gridvale::entities::Unit*> made;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            if (board[static_cast<std::size_t>(y)][x] != '.') made.push_back(placeDrawn(board[static_cast<std::size_t>(y)][x], x, y));
    return made;
}

// The board as the specks in play stand on it.
inline std::vector<std::string> readBoard() {
    std::vector<std::string> rows(6, std::string(6, '.'));
    for (const auto& ref : Q::getCollection(gridvale::consts::QCollectionsGame::UNIT)) {
        auto* u = ref.as<gridvale::entities::Unit>();
        if (!u || u->decommissioned || u->occupyingX < 0 || u->occupyingY < 0) continue;
        char& tile = rows[static_cast<std::size_t>(u->occupyingY)][static_cast<std::size_t>(u->occupyingX)];
        tile = tile == '.' ? charOf(u->kind) : '#';  // '#': two on one tile
    }
    return rows;
}

inline std::vector<std::string> rowsOf(const Board& board) { return {board.begin(), board.end()}; }

// A test name from a case's description: every character that is no letter or digit becomes '_'.
inline std::string caseName(const char* description) {
    std::string name;
    for (const char* p = description; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

}  // namespace entitytest
