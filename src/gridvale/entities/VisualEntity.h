#pragma once
// A board entity that is seen: specks directly, enemies and protectees
// through the combatants. It adds the board geometry (tiles 52 stage units
// on a side, each class's added offsets), the tile it was created on and the
// stage position it stands at now, a display object that a layer takes on
// the creation event, an instant move to another tile, the abbreviations for
// sounds and overlays, and a registry of timed status effects that counts
// down once per global turn.
//
// Position. The tile and stage position belong to the model: `stageX` and
// `stageY` start on the creation tile's centre and change with `moveToTile`
// (or `setStagePos`); the display is put there and follows, so every tile
// and position query answers without a display or a renderer. Bumps and
// merges animate the display alone.
//
// Display. Built by `setupDisplay` when a layer first asks for it on the
// creation event, else right after the announcement, so every live entity
// has one; Destroy releases it (its Destroy, else its dispose). A display is
// never built while the entity is being destroyed. Whether it is an animated
// entity display is settled once, when it is set, not at every look-up.
//
// Status effects. Per status id: the global turns it still lasts and the
// callback that ends it, with its icon on the animated display. Every live
// entity listens to the turn engine's global turn (registered in Create,
// after the id is known, so a reused entity listens once) and counts every
// active effect down by one, outside a line act's action-tile issuing; an
// effect registered for n turns ends inside the n-th global turn: icon
// first, then its callback. The countdown stops at once when a callback
// ends the entity's life. Destroy drops the registry without running any
// callback.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Callback.h"
#include "gridvale/entities/Entity.h"
#include "kv/ol/vor/kelvar/ntrfaces/IKvGameDisplayEntity.h"
#include "platform/scene/DisplayObject.h"

namespace gridvale::display::core {
class AnimatedEntityDisplay;
}

namespace gridvale::entities {

class VisualEntity : public Entity, public kv::ol::vor::kelvar::ntrfaces::IKvGameDisplayEntity {
public:
    // --- Display ---------------------------------------------------------------
    // Builds the display when there is none (not while being destroyed).
    platform::DisplayObject* getDisplayObject() override;
    void preSetupDisplay();
    void destroyDisplay();
    platform::DisplayObject* display() const { return display_.get(); }
    // The display when it is an animated entity display, else nullptr
    // (typed once when the display is set).
    display::core::AnimatedEntityDisplay* get_animDisplay() const { return animDisplay_; }

    // --- Geometry --------------------------------------------------------------
    // Stage position of a tile's centre, with this entity's added offsets.
    virtual int calcPixelX(int column) const;
    virtual int calcPixelY(int row) const;
    // The tile the entity stands on: (position - offset - 26) / 52, truncated
    // toward zero, so it changes at tile centres.
    virtual int get_currTileX() const;
    virtual int get_currTileY() const;
    // The centre of the current tile.
    virtual int get_currPixelX() const;
    virtual int get_currPixelY() const;
    virtual int get_futurePixelX() const;
    int get_initPixelX() const { return calcPixelX(initTileX); }
    int get_initPixelY() const { return calcPixelY(initTileY); }
    int get_middleX() const { return get_currPixelX(); }
    int get_middleY() const { return get_currPixelY(); }
    double stageX() const { return stageX_; }
    double stageY() const { return stageY_; }
    // Moves the entity, and its display, to a stage position.
    void setStagePos(double x, double y);
    // An instant move to the tile's centre, announced with VISENT_MOVED.
    virtual void moveToTile(int column, int row);

    virtual std::string get_sfxAbbr() const { return abbr; }
    virtual std::string get_infOvrAbbr() const { return abbr; }

    // --- Status effects --------------------------------------------------------
    // Starts (or restarts, replacing count and callback) an effect.
    void registerStatusEffect(int status, int turns, const core::Callback& onEnd);
    // Turns left; 0 when inactive or on a destroyed entity.
    int statusEffectLength(int status) const;
    // Ends an active effect now: icon, then its callback. Nothing for an
    // inactive one.
    void negateStatusEffect(int status);
    // `negateStatusEffect` as a callback value of this entity (one argument:
    // the status), for timed calls that end an effect later.
    core::Callback negateStatusEffectFn();
    // The global-turn listener.
    virtual void onGlobalTurn();
    // The remaining turns by status id (empty: inactive); nothing on a
    // destroyed entity.
    std::optional<std::vector<std::optional<int>>> activeStatusEffects() const;

    std::optional<core::Value> getProperty(std::string_view name) const override;
    bool setProperty(std::string_view name, const core::Value& value) override;

    // --- Fields ----------------------------------------------------------------
    bool destroying = false;
    int kind = 0;
    std::string abbr;
    int initTileX = 0;
    int initTileY = 0;
    int initAddedPixelX = 0;
    int initAddedPixelY = 0;
    int motionType = 0;

protected:
    VisualEntity();
    ~VisualEntity() override;

    // Reads the tile, the offsets and the motion type, starts an empty
    // registry, puts the entity on its creation tile, runs the entity's
    // set-up (which announces it), makes sure the display exists and listens
    // to the global turn.
    bool onCreate(const core::RecordPtr& args) override;
    void onDestroy() override;
    // Builds the display and hands it to `setDisplay` (or
    // `setAnimatedDisplay`); nothing in the base.
    virtual void setupDisplay();
    // The display at the entity's stage position.
    void setDisplay(std::shared_ptr<platform::DisplayObject> display);
    // The same for a display the caller knows to be an animated entity
    // display: nothing to find out at run time.
    void setAnimatedDisplay(std::shared_ptr<display::core::AnimatedEntityDisplay> display);

private:
    struct StatusEntry {
        int turns = 0;
        core::Callback onEnd;
    };
    void endStatus(std::size_t status);
    void placeDisplay(std::shared_ptr<platform::DisplayObject> display, display::core::AnimatedEntityDisplay* animated);

    std::shared_ptr<platform::DisplayObject> display_;
    // display_ seen as an animated entity display (null when it is none);
    // changes only with display_, when one is set and in destroyDisplay.
    display::core::AnimatedEntityDisplay* animDisplay_ = nullptr;
    double stageX_ = 0;
    double stageY_ = 0;
    // Index = status id; empty optional: inactive. Absent: destroyed.
    std::optional<std::vector<std::optional<StatusEntry>>> statuses_;
};

}  // namespace gridvale::entities
