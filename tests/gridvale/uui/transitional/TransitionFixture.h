#pragma once
// The widget fixture with what the transition screens read besides: the
// atlas "persistent", the hub's events recorded by type, the loader's
// requests recorded by id (the loader itself would tear the screen down),
// the music's tracks through the real player, and the live level state
// these screens read put back after each test.

#include <string>
#include <vector>

#include "../WidgetFixture.h"
#include "GridVale.h"
#include "gridvale/audio/BGMPlayer.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/StoredData.h"
#include "platform/scene/Starling.h"

namespace transtest {

class TransitionFixture : public widgettest::WidgetFixture {
protected:
    void SetUp() override {
        using gridvale::data::LiveData;
        WidgetFixture::SetUp();
        static auto persistent = widgettest::embeddedAtlas("persistent", false);
        addAtlas("persistent", persistent);
        GridVale::ForTests::loadRequested = [this](int id) { loads.push_back(id); };
        saved_ = {LiveData::endless_mode, LiveData::assault_mode, LiveData::puzzle_mode, LiveData::music_muted,
                  LiveData::in_active_play,  LiveData::currlv_staraward_protshp, LiveData::currlv_staraward_mvs,
                  LiveData::currlv_staraward_unitsval, LiveData::stockitem_awards};
        gridvale::audio::BGMPlayer::reset();
        LiveData::music_muted = false;
        platform::Starling::unpauseGame();
    }
    void TearDown() override {
        using gridvale::data::LiveData;
        Oper::evtRmvAllFromClass(&ear_);
        WidgetFixture::TearDown();
        GridVale::ForTests::loadRequested = nullptr;
        gridvale::audio::BGMPlayer::reset();
        platform::Starling::unpauseGame();
        LiveData::endless_mode = saved_.endless;
        LiveData::assault_mode = saved_.assault;
        LiveData::puzzle_mode = saved_.puzzle;
        LiveData::music_muted = saved_.music;
        LiveData::in_active_play = saved_.active;
        LiveData::currlv_staraward_protshp = saved_.s1;
        LiveData::currlv_staraward_mvs = saved_.s2;
        LiveData::currlv_staraward_unitsval = saved_.s3;
        LiveData::stockitem_awards = saved_.awards;
    }

    // Records every event of a type in `events` (type names), with the time.
    void hear(const std::string& type) {
        Oper::evtAlways(&ear_, type, core::Callback::bound(&ear_, [this, type] { events.push_back(type); }));
    }
    int count(const std::string& type) const {
        int n = 0;
        for (const auto& e : events) n += e == type;
        return n;
    }

    std::vector<int> loads;
    std::vector<std::string> events;

private:
    struct Saved {
        bool endless, assault, puzzle, music, active;
        int s1, s2, s3;
        std::vector<double> awards;
    };
    Saved saved_{};
    core::Object ear_;
};

}  // namespace transtest
