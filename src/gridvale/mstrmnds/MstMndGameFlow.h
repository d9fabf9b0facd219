#pragma once
// The turn-flow controller: one for the run, made by the game root after the
// occupancy map and the placer (a second one is refused with "Singleton").
// On the level's clear it drops the previous level's objects; on the level's
// begin it lets the board take input again.
//
// Least form, until the turn engine is built: only the begin (it clears
// `LiveData.total_game_interaction_disabled`); no flow of a turn.

#include "core/Object.h"
#include "platform/events/Event.h"

namespace gridvale::mstrmnds {

class MstMndGameFlow : public core::Object {
public:
    MstMndGameFlow();
    ~MstMndGameFlow() override;
    static MstMndGameFlow* instance() { return instance_; }

    void onLevelClearPrevious();
    void onLevelBegin();

private:
    static inline MstMndGameFlow* instance_ = nullptr;
};

}  // namespace gridvale::mstrmnds
