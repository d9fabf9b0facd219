#pragma once
// The star-targets panel of every level but the shadow ones, opened by
// `SHOW_TARGETS_INFO`: over a white cover (alpha 0.94 in 300 ms) three rows
// slide in (protectees' health, turns taken, highest tier unit), each with
// the value reached so far, the ranges that earn no, half and full star,
// and a marker under the column the value reaches. The texts are set in the
// "LineActIn" face, whose "-" reads "to", "_" "upto", "[" "TIER" and the
// backslash, "}", "{" and "]" one to four dots.
//
// Ranges and markers give what the award gives (the thresholds are
// FlowUtil's): health full from F, half from H; turns full up to M, half
// up to M2 = FlowUtil::getMovesTaken_halfStar, none beyond ("_M",
// "(M+1)-M2", "(M2+1)+"); tier full from merge value U, half from U - 1.
//
// It pauses the game and refuses placements only when the game was running;
// opened over the pause menu it leaves both alone. A tap or the back key
// closes it once its fade-in has ended; taps during the fade-in are
// ignored. The tree is built on the first show and kept; later shows re-read
// the textures. The rows' delayed slides run on the framework's timer.

#include <array>
#include <memory>
#include <string>

#include "platform/scene/DisplayObjectContainer.h"

namespace platform {
class Event;
class Image;
class Touch;
}  // namespace platform
namespace kv::ol::vor::kelvar::display {
class KvDisplayObjContainer;
class KvImage;
}  // namespace kv::ol::vor::kelvar::display
namespace gridvale::uui::fonts {
class FntLineActIn;
}

namespace gridvale::uui::midgame {

class UINewTargetsInfo : public platform::DisplayObjectContainer {
public:
    UINewTargetsInfo();
    ~UINewTargetsInfo() override;

    int get_currVIPsHealth() const;
    int get_currTier() const;
    int get_currTurns() const;
    static std::string tierText(int n);
    double get_targ_vip_full() const;
    double get_targ_vip_half() const;
    int get_targ_turns_full() const;
    int get_targ_turns_half() const;
    int get_targ_tier_full() const;
    int get_targ_tier_half() const;
    int get_targ_tier_none() const;

    int hide_x_r = 360;
    double bg_alpha = 0.94;
    int ind_x_full = 208;
    int ind_x_half = 108;
    int ind_x_none = 8;
    bool built = false;
    std::shared_ptr<kv::ol::vor::kelvar::display::KvImage> bg;
    std::shared_ptr<kv::ol::vor::kelvar::display::KvImage> title;
    std::shared_ptr<kv::ol::vor::kelvar::display::KvDisplayObjContainer> lineacts;
    std::shared_ptr<kv::ol::vor::kelvar::display::KvDisplayObjContainer> moves;
    std::shared_ptr<kv::ol::vor::kelvar::display::KvDisplayObjContainer> vip;
    std::shared_ptr<fonts::FntLineActIn> tier_current, tier_none, tier_half, tier_full;
    std::shared_ptr<fonts::FntLineActIn> turns_current, turns_none, turns_half, turns_full;
    std::shared_ptr<fonts::FntLineActIn> vip_current, vip_none, vip_half, vip_full;
    bool selfPauseGameplay = false;
    std::shared_ptr<platform::Image> ind_tier, ind_turns, ind_vip;
    int hide_x_l = -360;

    void show();
    void build();
    void refreshTextures();
    void dismissEvent(platform::Event* event);
    void dismiss(platform::Touch* touch = nullptr);
    void dismissed();

private:
    void setTexts();
    void placeIndicators();
};

}  // namespace gridvale::uui::midgame
