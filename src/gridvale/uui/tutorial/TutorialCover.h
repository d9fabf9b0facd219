#pragma once
// The tutorial's dark veil over the whole game, with holes where the player
// is to look or tap. The veil is one persistent render texture (384 × 568 at
// (−32, −44)): painted opaque black with `coverBase` ("normal"), holes
// stamped into it with the shapes "u_<type>" of the atlas "tut" ("erase"),
// painted black again to close them. It is shown through `cover`, whose
// alpha is the veil's darkness. On each hole the cover lays a fader (unless
// the entry has `noFading`) and, for an entry with `tapIndicator`, a pulsing
// TAP; both fields count by presence. The cover never takes touches.
//
// Neighbouring holes overlap (a tile's shape reaches two units past the tile
// on every side), and so do their faders. So that the veil darkens the
// screen as one sheet, `cover` is drawn offscreen and laid on the screen at
// its alpha once (the faders inside it at the veil's darkness, not on top of
// it), and the faders lie in `faderSheet`, which draws their shapes as one
// union at the alpha of the most opaque of them: the faders of one set of
// holes breathe in step, so each hole still shows its fader's alpha, and the
// strips where two of them overlap are no darker than the holes.
//
// After `init` only events drive it: `UICmdEvt.TUTCOVER_SHOW`, `_HIDE`,
// `_HIDEANDREMOVE`, `_UNCOVERERS`, `_RESET_TOBLACK_IMMEDIATE`, `_FADE` and
// `_RESET_TOTRANSPARENT_VIABLACKFADE`. Its timed calls (removing the
// decorations, the repaint, the fade-out) act on the lists as they are when
// they fall due; a `show` cancels only a pending fade-out. The texture is
// redrawn only when holes change: one repaint and one erase per hole.
//
// Destroy runs once: it announces the cover's going first, then releases
// decorations, texture and stamps at once; timed calls that fall due later
// find a destroyed cover and do nothing. A hole whose target is missing
// (no speck in hand, no protectee) is skipped with a trace line. `init` and
// Destroy are virtual so that a test can stand in for the cover.

#include <memory>
#include <string>
#include <vector>

#include "core/Value.h"
#include "platform/events/Event.h"
#include "platform/scene/DisplayObjectContainer.h"
#include "platform/scene/Image.h"
#include "platform/textures/RenderTexture.h"

namespace kv::ol::vor::kelvar::display {
class KvDisplayObjContainer;
}

namespace gridvale::uui::tutorial {

class TutFaderItem;
class TutTapIndicator;

class TutorialCover : public platform::DisplayObjectContainer {
public:
    static constexpr double show_alpha_default = 0.5;

    TutorialCover() = default;
    ~TutorialCover() override;

    virtual void init();
    virtual void Destroy();

    int get_stockBtnExtraX() const;
    int get_menuAreaExtraY() const;
    int get_bottomHuggerExtraY() const;
    int get_expTutExtraY() const;

    void setupListeners();
    void killListeners();
    void resetDraw();
    void showEvent(platform::Event* event);
    void show(double alpha = show_alpha_default, bool fromZero = true);
    void hideEvent(platform::Event* event);
    void hide(bool andRemove = false);
    void hidden(bool andRemove);
    void resetToBlackEvent(platform::Event* event);
    void resetToBlack(bool immediate);
    void resetToBlackFadeDone();
    void resetToTranspViaBlack();
    void resetCommon();
    void setUncoverersEvent(platform::Event* event);
    void setUncoverers(const ::core::ListPtr& entries);
    void drawUncoverer(const std::string& type, int x, int y, bool tapIndicator, bool noFading);
    void addFader(const std::string& type, int x, int y);
    void blendAndRemoveFaders();
    void removeFaders();
    void addTapIndicator(const std::string& type, int x, int y);
    void blendAndRemoveTapIndicators();
    void removeTapIndicators();

    int show_ms = 500;
    int hide_ms = 300;
    int blend_ms = 120;
    int blend_failsafe = 130;
    int tapindicator_showdelay = 2500;
    std::shared_ptr<kv::ol::vor::kelvar::display::KvDisplayObjContainer> cover;
    // The faders' parent, on top in `cover`.
    std::shared_ptr<platform::DisplayObjectContainer> faderSheet;
    std::shared_ptr<platform::Image> coverBg;
    std::shared_ptr<platform::RenderTexture> tex;
    std::shared_ptr<platform::Image> coverBase;
    std::vector<std::shared_ptr<platform::Image>> uncovers;
    std::vector<std::shared_ptr<TutFaderItem>> activeFaders;
    std::vector<std::shared_ptr<TutTapIndicator>> activeTapIndicators;
    bool destroyed = false;
    std::vector<std::string> uncover_types;

private:
    void construct();
    void hideLater();
    // The hole's top-left corner in the cover's coordinates; false when its
    // target is missing.
    bool holeAt(const std::string& type, const ::core::Record& entry, int& x, int& y) const;
};

}  // namespace gridvale::uui::tutorial
