#pragma once
// The protocol the three HUD buttons share (undo, stock, menu): each is
// built once per run at its home position, then moved to `hide_x` and made
// invisible. `LEVEL_ABOUTTOBEGIN` hides it at once; `LEVEL_BEGIN` schedules
// `show` after the button's delay, which re-skins it, makes it visible (the
// undo button stays invisible in tutorials and puzzles) and slides x to
// `home_x` over 500 ms ("easeInOut"); y never changes.
// `GAMEDISPLAY_MEMBERS_SHOW`/`_HIDE` switch visibility only.
//
// A pending show belongs to the level that asked for it: `LEVEL_ABOUTTOBEGIN`
// or `LEVEL_CLEARPREVIOUS` before the delay ends drops it (a level token the
// pending call checks).
//
// Touches: `touchDisabled` refuses while the button's own veto holds
// (`vetoed`), else the rendered button's tutorial rule applies. A release
// runs the command 20 ms later (the rendered button's trigger).

#include <optional>
#include <string>

#include "gridvale/uui/btns/BtnUIRendered.h"

namespace platform {
class Event;
}

namespace gridvale::uui::midgame {

class UIHudBtn : public btns::BtnUIRendered {
public:
    // What one button puts into the protocol.
    struct Config {
        int hide_x;
        int home_x;
        int home_y;
        const char* skin;       // at construction
        const char* objName;    // display-object name
        double alphaWhenDisabled;
        bool enabled;           // after construction
        int showDelayMs;
        bool appTimer;          // the delay runs on the framework's one-shot timer, else the hub's timed call
    };

    UIHudBtn(const Config& config, ::core::Callback onTouch, ::core::ListPtr onTouchArgs);
    ~UIHudBtn() override;

    int hide_x;
    int home_x;
    int home_y;

    void show();
    void hide();
    void setVisibilityEventTrue(platform::Event* event);
    void setVisibilityEventFalse(platform::Event* event);
    void setVisibility(bool visible);
    bool touchDisabled(platform::Touch& touch) override;

protected:
    // Registers the protocol's four listeners; subclasses add theirs after.
    void listen();
    // The skin `show` puts on.
    virtual std::string showSkin() const;
    // Whether `show` and the show event may make the button visible.
    virtual bool mayBeVisible() const { return true; }
    // The button's own veto, asked before the tutorial rule; empty: none.
    // A value of false accepts the touch outright.
    virtual std::optional<bool> ownVeto() const;

private:
    void onLevelAboutToBegin();
    void onLevelBegin();
    void onLevelClear();
    void showIfCurrent(int token);

    std::string skin_;
    int showDelayMs_;
    bool appTimer_;
    int levelToken_ = 0;
    int timer_ = -1;
};

}  // namespace gridvale::uui::midgame
