#pragma once
// The one base of every animated thing on the board (speck, enemy and
// protectee displays): a multi-animation sprite over the atlas "all" that
// adds a row of status icons, an optional hit-point display and an optional
// invisible touch target, the colour handling (a permanent colour, a flash
// driven by the striker kind that hit, a back-and-forth fade), facing, the
// "killed" pose and an ordered teardown. It holds no game state: its owner
// drives it.
//
// Facing. Facing left is a horizontal scale of -1 on the whole display; the
// hit-point display is counter-scaled so that it stays unmirrored at
// -24 + `get_hpDisplayOffset()` on screen, and the status row always draws
// mirrored at -15 + `get_statusDisplayOffsetX()` (its layout is made for
// that). `get_facingRight()` is true exactly while the display is mirrored,
// that is after `faceLeft`: the owning entities mirror their horizontal
// offsets by it.
//
// Colours. Every colour goes to one clip: the permanent colour, the touch
// darkening and the "killed" reset to the clip on show, flash and fade steps
// to the clip being drawn. A flash or fade is a modifier installed on every
// clip: it takes at most one step per drawn frame, never faster than
// `flashEvery` ms by the game clock (platform::Clock), so a clip that is not
// drawn (invisible, alpha 0, off the stage) holds its flash.
//
// Teardown (`Destroy`, once): modifiers off, the hit-point display, the
// touch target and the status row taken down, then the sprite and its clips.
// Its last step ends the display's life: no tween, timed call or listener
// started on it reaches it afterwards.
//
// For the owners' and tests' sake it also remembers what it was told: the
// animation mode last asked for, the statuses shown and the striker kinds
// of the hits it showed.

#include <memory>
#include <string>
#include <vector>

#include "core/Value.h"
#include "kv/ol/vor/kelvar/display/KvMultiAnimSprite.h"

namespace gridvale::ntrfaces {
class IHPDisplay;
}
namespace gridvale::uui::btns {
class SimpleBtn;
}
namespace gridvale::display::indicative {
class StatusEffectsDisplay;
}

namespace gridvale::display::core {

class AnimatedEntityDisplay : public kv::ol::vor::kelvar::display::KvMultiAnimSprite {
public:
    enum class AnimMode { None, Playing, Looping, Paused, Stopped };

    static constexpr int TOUCH_DARKEN = 0x888888;
    static constexpr int NO_TINT = 0xFFFFFF;

    AnimatedEntityDisplay(const std::vector<std::string>& animIds, double x = 0, double y = 0, int fps = 30,
                          int offsetX = 0, int offsetY = 0, const ::core::ListPtr& fpsList = nullptr,
                          double scale = 1);
    ~AnimatedEntityDisplay() override;

    // The atlas every entity display cuts its clips from ("all"); an empty
    // one while it is not loaded (the clips then draw nothing).
    static const platform::TextureAtlas& entityAtlas();

    // --- Animations (the sprite's, remembered) ---------------------------------
    void play(const std::string& animId, bool fromCurrent = false, const ::core::Callback& onComplete = {},
              const ::core::ListPtr& args = nullptr);
    void loop(const std::string& animId, bool keepFrame = true);
    void pause(const std::string& animId, int frame = -1);
    void stop(const std::string& animId = "");
    // The id of the clip on show ("" for none), the mode last asked for and
    // the current frame of the clip on show.
    std::string animId() const;
    AnimMode animMode() const { return animMode_; }
    int animFrame() const;
    const std::vector<std::string>& animIds() const { return animIds_; }

    // --- Facing ---------------------------------------------------------------------
    void setScaleX(double v) override;
    double set_scaleX(double v) {
        setScaleX(v);
        return v;
    }
    void faceLeft() { set_scaleX(-1); }
    void faceRight() { set_scaleX(1); }
    // True while mirrored (after faceLeft), false after faceRight.
    bool get_facingRight() const { return scaleX() == -1; }

    // --- Attachments ----------------------------------------------------------------
    virtual void killedPose(bool withPose = true);
    virtual void hpDisplayVisible(bool visible);
    void hpSetAsFraction(double fraction);
    virtual int get_hpDisplayOffset() const { return 0; }
    virtual int get_statusDisplayOffsetX() const { return 0; }
    virtual int get_statusDisplayOffsetY() const { return 0; }
    void addStatusEffect(int statusType);
    void rmvStatusEffect(int statusType);
    void clearStatusEffects();
    bool showsStatus(int statusType) const;
    const std::vector<int>& statusIcons() const { return statusIcons_; }
    ntrfaces::IHPDisplay* hpDisplay() const { return hpDisplay_.get(); }
    uui::btns::SimpleBtn* hitBtn() const { return hitBtn_.get(); }
    indicative::StatusEffectsDisplay* statusDisplay() const { return statusDisplay_.get(); }

    // --- Colours ----------------------------------------------------------------------
    void setPermaColour(int colour);
    int permaColour() const { return defCol; }
    void affected(int strikerKind);
    const std::vector<int>& hitsTaken() const { return hitsTaken_; }
    void doFlash(int times, int colour);
    void doFade(int times, int fromCol, int toCol);
    void ceaseFade(bool restore = true);
    void flashColMod(const ::core::Value& clip);
    void fadeColMod(const ::core::Value& clip);

    // --- Touch --------------------------------------------------------------------------
    void onHitDown();
    void onHitUp();

    void Destroy() override;

    std::optional<::core::Value> getProperty(std::string_view name) const override;

    int flashEvery = 0;
    int lastFlashAt = 0;
    int numFlashesLeft = 0;
    int numFlashesOrig = 0;
    int flashCol = 0;
    int fadeToCol = 0;
    bool fading = false;
    int defCol = NO_TINT;

protected:
    // Puts the invisible touch target on top of the children at (x, y),
    // pivot (26, 26).
    uui::btns::SimpleBtn& makeHitBtn(const std::string& frame, const ::core::Callback& onTouched, double x,
                                     double y);
    // Whole ms a frame of the clip lasts (the fraction dropped) times the
    // frames, rounded; 0 for an id without a clip.
    int procFrameMs(const std::string& animId, double frames) const;
    void setHpDisplay(std::shared_ptr<ntrfaces::IHPDisplay> display);
    // Takes the touch target down (off the children, destroyed).
    void dropHitBtn();

private:
    void colourShown(int colour);

    std::shared_ptr<uui::btns::SimpleBtn> hitBtn_;
    std::shared_ptr<ntrfaces::IHPDisplay> hpDisplay_;
    std::shared_ptr<indicative::StatusEffectsDisplay> statusDisplay_;
    std::vector<std::string> animIds_;
    std::vector<int> statusIcons_;
    std::vector<int> hitsTaken_;
    AnimMode animMode_ = AnimMode::None;
};

}  // namespace gridvale::display::core
