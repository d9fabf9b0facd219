#pragma once
// The level intro card between the load screen and play, made once by the
// game root and kept hidden between levels. On
// `UICmdEvt.REQ_LVINTRODISPLAY_BEGIN` it begins for `LiveData.current_level`:
//
//   menu ids (0, 100, 101, 401)   stays hidden, sends nothing
//   99                             cover fades (2000 ms), begin picture, LEVEL_BEGIN
//   tutorial                       cover fades, LEVEL_BEGIN
//   endless / assault / 301        cover fades, then REQ_PRELV_TUTORIAL_INVOKE when the
//                                  mode is not explained yet (always for 301), else the
//                                  begin picture and LEVEL_BEGIN
//   puzzle level                   the puzzle panel, a tap, begin picture, LEVEL_BEGIN
//   any other level                the three plates (enemies by wave with the casters,
//                                  protectees, lineages), a tap, begin picture, LEVEL_BEGIN
//
// With content, the cover fades to 0.7 and the column slides in after
// 700 ms with music track 5; when it has arrived (`onBegun`) the prompt
// pulses and the first touch anywhere (`UICmdEvt.INPUT_TOUCH_BEGUN`, heard
// once) dismisses the card. Touches before that, and a second touch, do
// nothing. Every step belongs to one start: a start that was overtaken by
// the next (or whose card left the stage) runs no late step, so the final
// event is sent exactly once per start.
//
// Rows: enemy entries whose wave is missing, not a whole number, below 1
// or above 4 are left out; a kind without a frame draws nothing and logs.
// Each row is centred on what it draws (its pictures are centred on their
// slots, its labels hang from theirs); the casters' row grows leftwards
// from x 288 and is moved in where it would cross the margin. A row wider
// than the stage less 8 units a side is scaled down as a whole about its
// centre, so no picture or label is cut by the stage's edge. The headers of
// the plates are drawn over the rows.

#include <memory>
#include <string>

#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"

namespace platform {
class Sprite;
}
namespace kv::ol::vor::kelvar::display {
class KvImage;
class KvAnimatedSprite;
}  // namespace kv::ol::vor::kelvar::display

namespace gridvale::uui::transitional {

class LvIntroDisplay : public kv::ol::vor::kelvar::display::KvDisplayObjContainer {
public:
    LvIntroDisplay();
    ~LvIntroDisplay() override;

    bool get_bossLevel() const;
    bool isExpExplainLv() const;
    static bool isBoss(int kind);
    static double enemyScale(int kind);

    void begin();
    void drawNormalModeStuff();
    void drawPzMdStuff();
    void clearPzMd();
    void drawEnemies();
    void drawProtectees();
    void drawSpecks();
    void drawCasters();
    void onBegun();
    void dismiss();
    void beginAnim_0p5();
    void beginAnim_1();
    void beginAnim_2();
    void onFullyLoaded(bool startLevel = true);
    void nonGameBeginRemoval();
    void refreshTextures();
    void slideInfosIn();
    void onFullyLoadedStarting();

    // Whether the card waits for the tap that dismisses it.
    bool waitingForTap() const { return waiting_; }

    std::shared_ptr<kv::ol::vor::kelvar::display::KvImage> bg;
    std::shared_ptr<platform::Sprite> infosStatic;
    std::shared_ptr<KvDisplayObjContainer> infos;
    std::shared_ptr<kv::ol::vor::kelvar::display::KvAnimatedSprite> tap;
    std::shared_ptr<kv::ol::vor::kelvar::display::KvImage> beginTxt;
    std::shared_ptr<platform::Sprite> enemies, protectees, lineages, casters, infosPzMd;
    // The three plates' headers, above the rows (the plates stay beneath
    // them in `infosStatic`).
    std::shared_ptr<platform::Sprite> infosHeaders;

private:
    // Runs `step` later only while this start is the running one.
    void later(int ms, void (LvIntroDisplay::*step)());
    // A completion that runs `step` only while this start is the running one.
    core::Callback guarded(void (LvIntroDisplay::*step)());
    enum class RowAnchor { CENTRED, FROM_RIGHT };
    // Places a drawn row at y: centred on what it draws, or with its first
    // picture at the casters' corner. A row wider than the stage less its
    // margins is scaled down as a whole about its centre, and a row that
    // would still cross a margin is moved in, so nothing of it is cut.
    static void fitRow(platform::Sprite& row, RowAnchor anchor, double y);
    // Lowers a placed row just enough that the ink of every picture under
    // the header of plate 1, 2 or 3 stands `header_clearance` below the
    // header's words (a figure's plume or hat peeped out between the
    // letters); where the plate leaves no room below the row for that, the
    // row is lowered as far as it does and scaled down about its foot for
    // the rest.
    void clearOfHeader(platform::Sprite& row, int plate) const;
    void playMusicTrack5();

    static constexpr double casters_x = 288, casters_y = 34;
    static constexpr double row_margin = 8;
    static constexpr double header_clearance = 2;

    int run_ = 0;
    bool waiting_ = false;
};

}  // namespace gridvale::uui::transitional
