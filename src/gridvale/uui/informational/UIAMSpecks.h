#pragma once
// The lineage shuffle panel of assault and endless levels, on the turn-meter
// pallet: a plate ("actions/ambgs/<stage>") with three small speck icons of
// the level's lineages (slot 1 on top, slot 3 at the bottom) and a pooled
// turn badge counting the global turns to the next shuffle (it reads
// `turnCount`, the live `skshuffle_tc`, by name).
//
// Cycle in one level: slot 1 shuffles after 50 turns (assault) or 75
// (endless), slot 2 after 99 or 75 more, then none; the badge shows while
// the index is below 3. A shuffle raises `LiveData::flowactivity_count`,
// grows the slot's icon, plays "common_shuffle", flickers it through random
// lineages (one step per 80 ms of a linear tween on a plain object's
// "progress", on the main juggler), settles, writes the new set with
// `LiveData::alter_amlineages`, lowers the count and sends
// `ACTIVITY_FLOW_ENDED` [true]. A drawn lineage is never one of the other
// two slots'.
//
// The countdown subscribes to `GLOBAL_TURN_PROC` while the panel is shown in
// those modes (once, however often it is shown), and unsubscribes when the
// level is left (`LEVEL_CLEARPREVIOUS`): the next level shows it again if it
// is one of those modes. A shuffle belongs to its level: `LEVEL_ABOUTTOBEGIN`
// or `LEVEL_CLEARPREVIOUS` during it drops its tween and end step, so it
// writes no lineages and touches neither the activity count nor the next
// level's flow.
//
// A resumed level's stored index ("ampssi", an integer 1 to 3) and count
// ("ampstc", an integer) are read back; other values give a fresh level's
// with a log line.

#include <memory>

#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"

namespace platform {
class Event;
class Image;
class Tween;
}  // namespace platform
namespace kv::ol::vor::kelvar::display {
class KvImage;
}
namespace gridvale::display::indicative {
class TurnNumDisplay;
}

namespace gridvale::uui::informational {

class UIAMSpecks : public kv::ol::vor::kelvar::display::KvDisplayObjContainer {
public:
    UIAMSpecks();
    ~UIAMSpecks() override;

    int shuffle_itrs = 14;
    std::shared_ptr<platform::Image> bg;
    std::shared_ptr<kv::ol::vor::kelvar::display::KvImage> sk_1, sk_2, sk_3;
    int lin_1 = 0, lin_2 = 0, lin_3 = 0;
    gridvale::display::indicative::TurnNumDisplay* turnDisplay = nullptr;

    int get_turnCount() const;

    // Loads the level's lineages, plate and countdown.
    void update();
    void setVisible(bool v) override;
    void onGlobalTurn();
    void shuffleBegin();
    void shuffleAnimTick();
    void shuffleEnded();
    void shuffleFinalize(int slot);
    bool shuffling() const { return flicker_ != nullptr; }

    std::optional<::core::Value> getProperty(std::string_view name) const override;

private:
    kv::ol::vor::kelvar::display::KvImage* icon(int slot) const;
    int& lineage(int slot);
    static void paint(kv::ol::vor::kelvar::display::KvImage& icon, int lineage);
    void dropShuffle();
    // The level is left: its shuffle dropped, its countdown unsubscribed.
    void levelLeft();
    void unsubscribe();
    void readStoredCountdown();

    std::shared_ptr<platform::Tween> flicker_;
    std::shared_ptr<::core::Object> progress_;
    int lastStep_ = -1;
    int slot_ = 1;
    bool subscribed_ = false;
};

}  // namespace gridvale::uui::informational
