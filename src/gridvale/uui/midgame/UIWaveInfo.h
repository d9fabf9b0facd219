#pragma once
// The wave indicator at the board's top right (a child of "GmBase", never
// touchable): the pair (running wave, number of waves) as a ready-drawn
// frame "nums/wvind/<wave>_<waves>", four pegs lit while an enemy stands in
// the matching entry column, and a wave label that slides in and out on
// each new wave. In assault mode a number "<wave>.<fraction>" takes the
// pair's place.
//
// `LEVEL_ABOUTTOBEGIN` resets it for wave 1 of the level (hidden, pegs
// dark, frames read again); `LEVEL_BEGIN` fades it in over 800 ms and then
// plays the label (300 ms in, out 1200 ms later in 250 ms); `NEW_WAVE_IN`
// plays the label 1800 ms later and advances the count 350 ms after that.
// Tutorials keep it hidden unless `TUT_WAVESIND_FORCESHOW` forces it on for
// the level; endless and puzzle levels keep it hidden. `FAKE_WAVE_INFO`
// [w, n] shows that pair at once.
//
// A pair without a frame (more than six waves, or 0_0) keeps the last count
// frame and traces; that frame is read again by name at every set-up and
// `GAMEDISPLAY_MEMBERS_SHOW`, so a count kept across an atlas reload never
// draws from the disposed page. Pegs are indexed by entry column; a column outside 0-3
// changes nothing and traces. The delayed steps of a level (the 1800 ms and
// 350 ms calls and the label's return) are dropped once the next level is
// being set up.

#include <array>
#include <memory>
#include <string>

#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"

namespace platform {
class Event;
class Image;
class Texture;
}  // namespace platform
namespace kv::ol::vor::kelvar::display {
class KvImage;
}
namespace gridvale::entities {
class Enemy;
}
namespace gridvale::uui::fonts {
class FntKro65;
}

namespace gridvale::uui::midgame {

class UIWaveInfo : public kv::ol::vor::kelvar::display::KvDisplayObjContainer {
public:
    UIWaveInfo();
    ~UIWaveInfo() override;

    int wvTxt_home_x = 14;
    int wvTxt_hide_x = 50;
    std::shared_ptr<platform::Texture> texPegOff;
    std::shared_ptr<platform::Texture> texPegOn;
    std::array<std::shared_ptr<platform::Image>, 4> pegs;
    std::shared_ptr<kv::ol::vor::kelvar::display::KvImage> waveTxt;
    std::shared_ptr<platform::Image> count;
    int currWave = 0;
    int currLvWavesCount = 0;
    bool tut_override = false;
    std::shared_ptr<fonts::FntKro65> amWaveNum;

    std::string liveFract() const;

    void setup(bool fromTutorial = false);
    void show(bool force = false);
    void newWaveSetup(bool force = false);
    void showEvent(platform::Event* event);
    void newWaveSetupEvent(platform::Event* event);
    void onSetupEvent(platform::Event* event);
    void tutForceShow(platform::Event* event);
    void alertNewWave();
    void wvTxtInNOut();
    void updateCount();
    void pegOnEvent(platform::Event* event);
    void pegOffEvent(platform::Event* event);
    void pegOn(entities::Enemy* enemy);
    void pegOff(entities::Enemy* enemy);
    void amMidUpdate(platform::Event* event);
    void amUpdate(platform::Event* event);
    void onFakeWaveInfoEvent(platform::Event* event);
    void onFakeWaveInfo(int wave, int waves);
    void setVisibilityEventTrue(platform::Event* event);
    void setVisibilityEventFalse(platform::Event* event);
    void setVisibility(bool visible);
    void quickHide();

private:
    void build();
    void setupListeners();
    void onLevelClear();
    void showPair(int wave, int waves);
    void setPeg(entities::Enemy* enemy, bool on);

    void rereadCount();

    int levelToken_ = 0;
    std::string countFrame_ = "nums/wvind/2_4";
};

}  // namespace gridvale::uui::midgame
