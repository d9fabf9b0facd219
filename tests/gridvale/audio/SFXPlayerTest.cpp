// The sound names the players compose, mute, and "none".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gridvale/audio/SFXPlayer.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/SFXTypes.h"
#include "gridvale/data/StatusTypes.h"

using gridvale::audio::SFXPlayer;
using gridvale::data::LiveData;

TEST(SFXPlayer, NamesAreComposedByGroupAndMutedOrNoneSoundsPlayNothing) {
    std::vector<std::string> played;
    SFXPlayer::setOutput([&](const std::string& name) { played.push_back(name); });
    LiveData::sfx_muted = false;
    SFXPlayer::play("btn_1_down", SFXPlayer::TYPE_COMMON);
    SFXPlayer::play("common_placed");
    SFXPlayer::play("none", SFXPlayer::TYPE_COMMON);
    SFXPlayer::play("none");
    SFXPlayer::play("StatusAnim", gridvale::data::StatusTypes::PROTECT);
    LiveData::sfx_muted = true;
    SFXPlayer::play("btn_1_up", SFXPlayer::TYPE_COMMON);
    LiveData::sfx_muted = false;
    SFXPlayer::setOutput(nullptr);
    SFXPlayer::play("btn_1_up", SFXPlayer::TYPE_COMMON);
    EXPECT_EQ(played, (std::vector<std::string>{"common_btn_1_down", "common_placed",
                                                "statuses_" + gridvale::data::StatusTypes::abbr(1)}));
}
