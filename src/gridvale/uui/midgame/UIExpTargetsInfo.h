#pragma once
// The star-targets panel of a shadow level (id above 300), opened by
// `SHOW_EXP_TARGETS_INFO` from the pause menu, the pallet's shadow targets
// button or the end-of-level stars. Over a white cover (alpha 0.94 in
// 300 ms) three rows slide in, top to bottom protectees' health, perfect
// clears and turns taken; each prints the value reached so far, the ranges
// that earn a full, a half and no star in the "LineActIn" face, and places
// its marker under the star the value earns now.
//
// Ranges and markers give what the shadow award gives (FlowUtil's
// thresholds): health full from F %, half from H %; perfect clears full
// from P, none up to N; turns full up to M, half up to
// M2 = FlowUtil::getMovesTaken_halfStar ("_M", "(M+1)-M2", "(M2+1)+").
//
// It pauses the game and refuses placements only when the game was running;
// over the pause menu it leaves both alone. A tap or the back key closes it
// once the cover's fade-in has ended; taps during the fade-in, or once it is
// closing, are ignored. The tree is built on the first show and kept; later
// shows re-read the textures. The rows' staggered slides are hub timed calls.

#include <memory>
#include <string>

#include "platform/scene/DisplayObjectContainer.h"

namespace platform {
class Event;
class Image;
}  // namespace platform
namespace kv::ol::vor::kelvar::display {
class KvDisplayObjContainer;
class KvImage;
}  // namespace kv::ol::vor::kelvar::display
namespace gridvale::uui::fonts {
class FntLineActIn;
}

namespace gridvale::uui::midgame {

class UIExpTargetsInfo : public platform::DisplayObjectContainer {
public:
    using Row = kv::ol::vor::kelvar::display::KvDisplayObjContainer;
    using Text = fonts::FntLineActIn;

    UIExpTargetsInfo();
    ~UIExpTargetsInfo() override;

    int hide_x_r = 360;
    double bg_alpha = 0.94;
    int ind_x_full = 208;
    int ind_x_half = 108;
    int ind_x_none = 8;
    bool built = false;
    std::shared_ptr<kv::ol::vor::kelvar::display::KvImage> bg;
    std::shared_ptr<kv::ol::vor::kelvar::display::KvImage> title;
    std::shared_ptr<Row> turns, perfClears, vip;
    std::shared_ptr<Text> turns_current, turns_none, turns_half, turns_full;
    std::shared_ptr<Text> perfClears_current, perfClears_none, perfClears_half, perfClears_full;
    std::shared_ptr<Text> vip_current, vip_none, vip_half, vip_full;
    bool selfPauseGameplay = false;
    std::shared_ptr<platform::Image> ind_turns, ind_perfClears, ind_vip;
    int hide_x_l = -360;

    // Values read afresh on every call.
    int get_currTurns() const;
    int get_currPerfectClears() const;
    int get_currVIPsHealth() const;
    int get_currLineActs() const;
    int get_currMoves() const;
    // The first turn count that no longer earns a full star, and a half one.
    int get_targ_turns_full() const;
    int get_targ_turns_half() const;
    int get_targ_perfectclears_full() const;
    int get_targ_perfectclears_none() const;
    int get_targ_perfectclears_half() const;
    int get_targ_vip_full() const;
    int get_targ_vip_half() const;

    void show();
    void build();
    void refreshTextures();
    void dismissEvent(platform::Event* event);
    void dismiss();
    void dismissed();

private:
    void setTexts();
    void placeIndicators();
    void slideVip();
    void slidePerfClears();
    void slideTurns();
};

}  // namespace gridvale::uui::midgame
