#pragma once
// The game's compiled-in constants: the save store's name and keys, level
// ids and their ranges, rule tuning, next-speck weights, timings and easing
// curves, board and layout geometry, object-pool sizes and the parts of
// atlas frame names. A static holder: nothing creates it, nothing writes it,
// every value is fixed before any game object exists. Lists are read by
// index from 0; key prefixes are completed with a decimal number.
//
// Three values are not compiled in: the donor service's address and key are
// settings read from the environment when first asked for
// (GRIDVALE_DONORS_URL, GRIDVALE_DONORS_KEY; empty when unset), and are never
// traced.

#include <array>
#include <string>

namespace gridvale::consts {

class VUNDERTHEHOOD {
public:
    VUNDERTHEHOOD() = delete;

    // --- Save store and save-data keys ---------------------------------------
    static constexpr const char* shobj_name = "gvy1.0.0";
    static constexpr const char* dsid_ds_ver = "ds_ver";
    static constexpr const char* dsid_sfx_muted = "sfxmuted";
    static constexpr const char* dsid_music_muted = "musicmuted";
    static constexpr const char* dsid_stars = "stars";
    static constexpr const char* dsid_stock = "stock";
    static constexpr const char* dsid_endlessmode_explained = "ex_endmode";
    static constexpr const char* dsid_assaultmode_explained = "ex_assaultmode";
    static constexpr const char* dsid_tutsdone = "tutsdone";
    static constexpr const char* dsid_topscores = "topscores";
    static constexpr const char* dsid_topscores_assault = "topassaultscores";
    static constexpr const char* dsid_lastbgm = "lastbgm";
    static constexpr const char* dsid_lastlvtab = "lastlvtab";
    static constexpr const char* dsid_achievements = "achs";
    static constexpr const char* dsid_colmodprefix = "colmod_";  // + slot 1-6
    static constexpr const char* dsid_num_3stars = "num_3stars";
    static constexpr const char* dsid_num_merges = "num_merges";
    static constexpr const char* dsid_num_mss = "num_mss";
    static constexpr const char* dsid_num_voids = "num_voids";
    static constexpr const char* dsid_androidsquareratio = "andr_sqr";
    static constexpr const char* dsid_unfingamestate = "unfings";
    static constexpr const char* dsid_regulargame_beaten = "reggmb";
    static constexpr const char* dsid_seencs_intro = "cs_intro";
    static constexpr const char* dsid_bg_self_exit = "bgselfexit";
    static constexpr const char* dsid_crash_during_tut = "crshtut";
    static constexpr const char* dsid_ratedver = "ratedver";
    static constexpr const char* dsid_auto_gpsi = "autogpsi";
    static constexpr const char* dsid_last_explvselmode_isnormal = "explvselmode";
    static constexpr const char* dsid_explv = "TESTexplvst_";  // + second-campaign level id
    static constexpr const char* dsid_exp_game_beaten = "expgmb";

    // --- Level ids ------------------------------------------------------------
    static constexpr int num_levels_total = 36;
    static constexpr int num_levels_total_p1 = 37;
    static constexpr std::array<int, 3> lvs_tutorial{98, 97, 96};  // in playing order
    static constexpr std::array<int, 3> lvs_tutorial_trns{1, 2, 3};
    static constexpr int lv_explainexp = 301;
    static constexpr int lv_staged = 66;
    static constexpr int lv_endless = 77;
    static constexpr int lv_assault = 78;
    static constexpr int lv_autogen = 99;
    static constexpr int spLvId_menu_lvsel = 0;
    static constexpr int spLvId_menu_tutsel = 100;
    static constexpr int spLvId_menu_mainmenu = 101;
    static constexpr int spLvId_menu_explvsel = 401;
    static constexpr int lvids_all_exp_lvs_live_beyond = 200;
    static constexpr int lvids_shadow_exp_lvs_live_beyond = 300;
    static constexpr int lvids_exp_classic_start = 201;
    static constexpr int lvids_exp_classic_end = 220;
    static constexpr int lvids_exp_classic_end_plusone = 221;
    static constexpr int lvids_exp_classic_limit = 221;
    static constexpr int lvids_exp_classic_translator = 200;
    static constexpr int lvids_exp_shadow_start = 301;
    static constexpr int lvids_exp_shadow_end = 320;
    static constexpr int lvids_exp_shadow_end_plusone = 321;
    static constexpr int lvids_exp_shadow_limit = 321;
    static constexpr int lvids_exp_shadow_translator = 300;

    // --- Turns, stock items, modes and rewards --------------------------------
    // A turn is made of turn atoms, and the bank holds a few whole turns:
    // every count of atoms, turns and bubbles follows from these two.
    static constexpr int turnatoms_per_fullturn = 20;
    static constexpr int fullturns_max = 5;  // whole turns banked at most
    static constexpr int turnatoms_totalfull = fullturns_max * turnatoms_per_fullturn;  // the full bank
    // Price of a move or scare by its uses index; 5 and beyond take the last.
    static constexpr std::array<int, 6> usesindex_turnatomvals{10, 20, 40, 60, 80, 100};
    static constexpr int stockitemslimit_default = 4;
    static constexpr int stockitemslimit_emam = 5;
    static constexpr int stockitemslimit_expshadowlv = 2;
    static constexpr int midgamelootaward_chance_easylv = 11;
    static constexpr int midgamelootaward_chance_normlv = 17;
    static constexpr int midgamelootaward_chance_toughlv = 28;
    static constexpr int midgamelootaward_chance_am = 25;
    static constexpr int midgamelootaward_chance_explv = 18;
    static constexpr int hs_awardstockitem_every = 20000;
    static constexpr int am_awardstockitem_everywv = 8;
    static constexpr int am_turns_to_shuffle_1 = 50;
    static constexpr int am_turns_to_shuffle_2 = 99;
    static constexpr int em_turns_to_shuffle_1 = 75;
    static constexpr int em_turns_to_shuffle_2 = 75;
    // Endless-mode points of a global action by the latest merge's highest tier.
    static constexpr std::array<int, 7> em_points{10, 0, 100, 500, 2000, 10000, 25000};
    static constexpr int em_points_highest_inonego = 25000;
    static constexpr int em_thirdlinafterpts = 100000;
    static constexpr int em_protshp = 8;
    static constexpr int am_protshp = 12;
    static constexpr int tuts_protshp = 12;

    // --- Combatants -------------------------------------------------------------
    static constexpr int movementStatus_none = 0;
    static constexpr int movementStatus_static = 1;
    static constexpr int movementStatus_moved = 2;
    static constexpr int movementStatus_trapped = 3;
    // Critical chance added to a strike on a protectee, by its movement status.
    static constexpr std::array<int, 4> protectee_movementAddedCrit_vals{0, 18, -25, 60};
    static constexpr int protectee_mv_prob_default = 70;
    static constexpr int protectee_mv_prob_max = 96;
    static constexpr int vulnerable_num_hits = 2;
    static constexpr int undefined_int = -999;
    static constexpr int enemies_walkin_start_y = -24;
    static constexpr int enemies_walkin_start_offset = 64;
    static constexpr int enemies_walkin_yperturn = 10;
    static constexpr int enemies_walkin_yperturn_lvbegin_def = 4;
    static constexpr int explv_walkin_yperturn = 20;
    static constexpr int boss_walkin_yperturn = 1;
    static constexpr int exp_boss_walkin_yperturn = 15;

    // --- Next-speck weights (rolls from 0 to 1000) ------------------------------
    static constexpr int weight_lv_2 = 98;
    static constexpr int weight_lv_3 = 10;
    static constexpr int weight_lv_4 = 0;
    static constexpr int weight_withlinlock_lv_2 = 138;
    static constexpr int weight_withlinlock_lv_3 = 18;
    static constexpr int weight_withlinlock_lv_4 = 1;
    static constexpr int weight_megaspeck = 35;
    static constexpr int weight_antispeck = 70;
    static constexpr int weight_obstacle = 120;
    static constexpr int weight_clonelastlineage = 700;
    static constexpr int weighting_mpcutoff = 35;
    static constexpr int weighting_mpcutoff_added = 75;
    static constexpr int weighting_apcutoff = 18;
    static constexpr int weighting_apcutoff_added = 35;

    // --- Object pools ----------------------------------------------------------
    static constexpr int objpool_type1_initsize = 1;
    static constexpr int objpool_type1_growthsize = 1;
    static constexpr int objpool_type2_initsize = 3;
    static constexpr int objpool_type2_growthsize = 2;
    static constexpr int objpool_type3_initsize = 6;
    static constexpr int objpool_type3_growthsize = 3;

    // --- Timings (ms) and easing curves ------------------------------------------
    static constexpr int actioners_queue_delay = 600;
    static constexpr int unit_proccedActStriker_addedDelay = 500;
    static constexpr int enemy_proccedActStriker_addedDelay = 500;
    static constexpr int delayed_glbactflow_hailstorm_sfx = 200;
    static constexpr int delayed_glbactflow_hailstorm = 250;
    static constexpr int delayed_glbactflow_flash = 650;
    static constexpr int delayed_glbactflow_rmvunits = 750;
    static constexpr int delayed_glbactflow_points = 1000;
    static constexpr int units_bump_animlen = 300;
    static constexpr int units_bump_dist = 4;
    static constexpr const char* units_bump_animtrns = "easeOut";
    static constexpr int units_merge_animlen = 300;
    static constexpr const char* units_merge_animtrns = "easeOut";
    static constexpr int units_animinfrmerge_animlen = 300;
    static constexpr const char* units_animinfrmerge_animtrns = "easeOut";
    static constexpr double cover_showalpha = 0.7;
    static constexpr int cover_animlen = 300;
    static constexpr const char* cover_animtrns = "easeOut";
    static constexpr int protectee_mvanim_ms = 500;
    static constexpr const char* protectee_mvanim_trns = "linear";
    static constexpr int enemies_anim_caster_inoutfps = 16;

    // --- Board, placement and layout (stage units) ------------------------------
    // The board's geometry has its one home here: every position of a tile,
    // a touch's tile and the board's displays are worked out from these.
    // Tile (c, r) has its top-left corner at (units_initadded_x + tilesize
    // x c, units_initadded_y + tilesize x r) in the game root and its centre
    // tilesize_h further on each axis.
    static constexpr int tilesize = 52;
    static constexpr int tilesize_h = 26;
    static constexpr int tilesize_q = 13;
    static constexpr int unitboard_tiles = 5;  // the highest tile index, not the count
    static constexpr int unitboard_tiles_pls1 = 6;
    static constexpr int unitboard_tiles_sq = 36;
    static constexpr int unitboard_tiles_h = 2;
    // The side of the whole board.
    static constexpr int unitboard_side = tilesize * unitboard_tiles_pls1;
    static constexpr int unitboard_storage_x = 5;
    static constexpr int unitboard_storage_y = -1;
    static constexpr int units_initadded_x = 4;
    static constexpr int units_initadded_y = 106;
    static constexpr int enemies_initadded_x = 24;
    static constexpr int enemies_initadded_y = 36;
    static constexpr int enemies_gap_w = 56;
    static constexpr int unitplacer_miny = 104;
    static constexpr int unitplacer_maxymaxx = 264;
    static constexpr int unitplacer_maxy = 420;
    static constexpr int covers_offset_x = -32;
    static constexpr int covers_offset_y = -44;
    static constexpr const char* units_hitarea = "hitareas/unit";
    static constexpr int units_hitarea_offset = 4;
    static constexpr const char* enemies_hitarea = "hitareas/enemy";
    static constexpr int enemies_hitarea_offset_x = -2;
    static constexpr int enemies_hitarea_offset_y = -10;
    static constexpr const char* bosses_hitarea = "hitareas/boss";
    static constexpr int bosses_hitarea_offset_x = -58;
    static constexpr int bosses_hitarea_offset_y = -10;
    static constexpr int units_turndisp_x = 20;
    static constexpr int units_turndisp_y = 19;
    static constexpr int units_mvsleftdisp_x = 14;
    static constexpr int units_mvsleftdisp_y = 14;
    static constexpr int hpdots_jumpx = 5;
    static constexpr int protectee_hpdisp_x = -24;
    static constexpr int protectee_hpdisp_y = -22;
    static constexpr int enemies_hpdisp_y = -28;
    static constexpr int animdispent_statusdisp_x = -15;
    static constexpr int animdispent_statusdisp_y = 15;
    static constexpr int mergeresdisp_x = 32;
    static constexpr int mergeresdisp_y = 77;
    static constexpr const char* mergeresdisp_x3Id = "misc/mergeovr";
    static constexpr int mergeresdisp_x3_y = 10;
    static constexpr int mergeresdisp_x3_xuptojump = 32;
    static constexpr int mergeresdisp_x3_xjump = 32;
    static constexpr int striker_trail_deviation_min = -6;
    static constexpr int striker_trail_deviation_max = 6;
    static constexpr int tutscrn_actbtn_x = 86;
    static constexpr int tutscrn_actbtn_y = 34;
    static constexpr int tutscrn_actbtn_w = 114;
    static constexpr int tutscrn_actbtn_h = 46;
    static constexpr int tutscrn_actbtn_tapaddedx = 74;
    static constexpr int tutscrn_uenemy_y = 3;
    static constexpr int tutscrn_uenemy_w = 54;
    static constexpr int tutscrn_uenemy_h = 62;

    // --- Parts of atlas frame names ---------------------------------------------
    static constexpr const char* specks_anim_pre = "e/specks/";
    static constexpr const char* megaspeck_anim_pre = "e/specks/mega/";
    static constexpr const char* antispeck_anim_pre = "e/specks/anti/";
    static constexpr const char* obstacles_anim_pre = "e/obstacles/";
    static constexpr const char* buffs_anim_pre = "e/buffs/";
    static constexpr const char* actiontile_anim_pre = "e/actiontile/";
    static constexpr const char* units_anim_pre = "e/units/";
    static constexpr const char* units_anim_def = "/proc/";
    static constexpr const char* protectees_anim_pre = "e/protectees/";
    static constexpr const char* protectees_anim_idle = "/idle/";
    static constexpr const char* protectees_anim_walk = "/walk/";
    static constexpr const char* protectees_anim_fume = "/fume/";
    static constexpr const char* protectees_anim_death = "/death/";
    static constexpr const char* protectees_anim_dead = "/dead/";
    static constexpr const char* enemies_anim_pre = "e/enemies/";
    static constexpr const char* enemies_anim_def = "/idle/";
    static constexpr const char* enemies_anim_idle = "/idle/";
    static constexpr const char* enemies_anim_walk = "/walk/";
    static constexpr const char* enemies_anim_proc = "/proc/";
    static constexpr const char* enemies_anim_charge = "/charge/";
    static constexpr const char* enemies_anim_chargeloop = "/chargeloop/";
    static constexpr const char* enemies_anim_caster_in = "/in/";
    static constexpr const char* enemies_anim_caster_out = "/out/";
    static constexpr const char* strikers_animPre = "strikers/";
    static constexpr const char* strikers_anim_def = "/anim/";
    static constexpr const char* strikers_anim_trails = "/trails/";
    static constexpr const char* nmdasset_trailblank = "strikers/trail_blank";
    static constexpr const char* nmdeasset_statusespath = "statuses/";
    static constexpr const char* nmdasset_statusblank = "statuses/blank";
    static constexpr const char* txt_wave = "WAVE ";
    static constexpr const char* txt_dot = ".";

    // --- Names of operations and settings ---------------------------------------
    static constexpr const char* destroy_fnname = "Destroy";
    static constexpr const char* dispose_fnname = "dispose";
    static constexpr const char* donate_url = "https://www.quillmar.com/donate";
    // The donor service's base address and its API key: settings, not
    // compiled in (util::GameSettings; empty when not set).
    static const std::string& leaderboard_url();
    static const std::string& leaderboard_key();
    // The level-select tab touches that unlock every level.
    static constexpr std::array<int, 10> ulpw{0, 1, 2, 3, 3, 2, 1, 0, 0, 3};
};

// The board's derived sizes follow from the tile and the count.
static_assert(VUNDERTHEHOOD::tilesize_h * 2 == VUNDERTHEHOOD::tilesize);
static_assert(VUNDERTHEHOOD::tilesize_q * 4 == VUNDERTHEHOOD::tilesize);
static_assert(VUNDERTHEHOOD::unitboard_tiles_pls1 == VUNDERTHEHOOD::unitboard_tiles + 1);
static_assert(VUNDERTHEHOOD::unitboard_tiles_sq ==
              VUNDERTHEHOOD::unitboard_tiles_pls1 * VUNDERTHEHOOD::unitboard_tiles_pls1);
static_assert(VUNDERTHEHOOD::unitboard_tiles_h == VUNDERTHEHOOD::unitboard_tiles / 2);
// The storage slot is the tile above the right column.
static_assert(VUNDERTHEHOOD::unitboard_storage_x == VUNDERTHEHOOD::unitboard_tiles);
static_assert(VUNDERTHEHOOD::unitboard_storage_y == -1);

}  // namespace gridvale::consts
