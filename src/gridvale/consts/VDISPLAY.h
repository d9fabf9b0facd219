#pragma once
// Screen widths of the device classes, the game's stage sizes and a few
// colours (24-bit RGB). A static holder fixed before any game code runs.
// The stage is 320 x 480 stage units; the screen set-up fits it to the
// screen (on the desktop, to the window's drawable size).

namespace gridvale::consts {

class VDISPLAY {
public:
    VDISPLAY() = delete;

    static constexpr int valid_w_sd = 320;
    static constexpr int valid_w_hd = 640;
    static constexpr int valid_w_tab = 768;
    static constexpr int valid_w_tab_hd = 1536;
    static constexpr int valid_w_ip6 = 750;
    static constexpr int valid_w_ip6plus = 1242;
    static constexpr int valid_w_ip6_DEBUG_HALF = 375;
    static constexpr int valid_w_ip6plus_DEBUG_HALF = 621;
    static constexpr int valid_w_tab_DEBUG_HALF = 384;
    static constexpr int total_w = 320;
    static constexpr int total_h = 480;
    static constexpr int total_w_half = 160;
    static constexpr int total_h_half = 240;
    static constexpr int total_h_extra = 510;
    static constexpr int total_w_fullall = 384;
    static constexpr int total_h_fullall = 568;
    static constexpr int total_h_semitall = 534;
    static constexpr int total_w_tab = 384;
    static constexpr int total_h_tab = 512;
    static constexpr int col_stage = 0xA3C5D0;
    static constexpr int col_white = 0xFFFFFF;
    static constexpr int col_mover_text = 0xEFBB09;
    static constexpr int col_currently = 0xDB5571;
    static constexpr int col_expTargsNow = 0xFFFD5C;
};

}  // namespace gridvale::consts
