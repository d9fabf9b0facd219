#pragma once
// The frame drawn around the tile of the speck being placed: a 60 x 60
// image with its pivot at (4, 4), placed at the speck's tile centre less 26
// on each axis, so it overhangs the tile by 4 units on every side. It shows
// "ui/misc/cursor", or "ui/misc/cursor_alt" while the speck it follows is an
// anti speck; both frames are fetched whenever one is set, so the forced
// normal frame of each level begin picks up a reloaded atlas.
//
// It follows the speck through the hub: the speck becoming the one being
// placed shows it (and it then follows that speck's moves), the placement
// hides it, a swap changes the speck it follows. Two layers of hiding: a
// hard hide also forgets the visibility, a soft hide (the gameplay cover
// coming up) remembers it and the soft unhide restores exactly that, except
// while `LiveData.tutorial_alt_tc` is set. After every hide and unhide it
// tells the speck placer how to show the speck: "UICmdEvt-z" when visible,
// otherwise "UICmdEvt-y" while `LiveData.forced_fullyhide_currplace` is set,
// else "UICmdEvt-x". Bad payloads are ignored without a trace.
//
// It lives for the run; its Destroy drops the speck it follows, its hub
// registrations and its texture, so a freed cursor hears nothing.

#include <string>

#include "core/Object.h"
#include "platform/events/Event.h"
#include "platform/scene/Image.h"

namespace gridvale::entities {
class Unit;
class VisualEntity;
}  // namespace gridvale::entities

namespace gridvale::display::indicative {

class TileCursor : public platform::Image {
public:
    TileCursor();

    void show(entities::Unit* unit);
    void showEvent(platform::Event* event);
    void hide(entities::Unit* unit);
    void hideEvent(platform::Event* event);
    void swap(entities::Unit* unit);
    void swapEvent(platform::Event* event);
    void onVisEntMoved(entities::VisualEntity* entity);
    void onVisEntMovedEvent(platform::Event* event);
    void syncWithShowOver();
    void showNormal(bool force = false);
    void showAlt();
    void softHide();
    void softUnhide();
    void hardHide();
    void hardUnhide();
    void lvBeginHardUnhide();
    void broadcast();
    void Destroy();

    entities::Unit* showOver() const { return showOver_.get(); }
    bool lastVis() const { return lastVis_; }
    bool showingNormal() const { return showingNormal_; }

private:
    ::core::WeakRef<entities::Unit> showOver_;
    bool lastVis_ = false;
    bool showingNormal_ = true;
    bool destroyed_ = false;
};

}  // namespace gridvale::display::indicative
