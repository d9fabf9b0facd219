#pragma once
// The names of the things a tutorial step can uncover: each is the `type`
// of an uncover entry, the hole shape "u_<type>" of the atlas "tut" and a key
// of the cover's and the tap indicator's position tables. The scripts write
// them as text, so they stay text here.

#include <array>

namespace gridvale::data {

class TutUncoverTypes {
public:
    TutUncoverTypes() = delete;

    static constexpr const char* TILE = "tile";
    static constexpr const char* BTN_ACTION = "actbtn";
    static constexpr const char* ENEMY = "enemy";
    static constexpr const char* ENEMY_HP = "enemy_hp";
    static constexpr const char* ENEMY_TURNCOUNT = "enemy_turncount";
    static constexpr const char* ENEMY_TURNCOUNT2 = "enemy_turncount2";
    static constexpr const char* PLACER = "place";
    static constexpr const char* ACTAREA = "actions";
    static constexpr const char* PROTECTEE = "protectee";
    static constexpr const char* PROTECTEE_HP = "protectee_hp";
    static constexpr const char* ACTIONINFO = "actinfo";
    static constexpr const char* UNIT_ACTION_DOTS_1 = "acts1";
    static constexpr const char* UNIT_ACTION_DOTS_2 = "acts2";
    static constexpr const char* UNIT_ACTION_DOTS_3 = "acts3";
    static constexpr const char* UNIT_ACTION_DOTS_4 = "acts4";
    static constexpr const char* MENUBTN_STOCK = "menubtn";
    static constexpr const char* STOCKITEM_1 = "stockitem";
    static constexpr const char* SHOPBTN = "shopbtn";
    static constexpr const char* STOCKCONFBTN = "minibtn";
    static constexpr const char* WAVESIND = "wvs";
    static constexpr const char* STATUSEFFECTS = "status";
    static constexpr const char* STATUSTURNS = "statusturns";
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* TARGS = "targs";

    // Every type, in the order of the cover's stamps.
    static constexpr std::array<const char*, 24> all{
        TILE, ENEMY, BTN_ACTION, PLACER, ACTAREA, PROTECTEE, PROTECTEE_HP, ENEMY_HP,
        ENEMY_TURNCOUNT, ENEMY_TURNCOUNT2, ACTIONINFO, UNIT_ACTION_DOTS_1, UNIT_ACTION_DOTS_2,
        UNIT_ACTION_DOTS_3, UNIT_ACTION_DOTS_4, MENUBTN_STOCK, STOCKITEM_1, SHOPBTN, STOCKCONFBTN,
        WAVESIND, STATUSEFFECTS, STATUSTURNS, ACTIVATE, TARGS};
};

}  // namespace gridvale::data
