#pragma once
// The tutorial presenter: one container over the darkened game (announced
// to the layer "ovrevry" after the cover, so it lies above it) that owns the
// text panels, the animation panel and the two tap-to-continue prompts of a
// running tutorial. Text panels are pooled: a panel is idle in `textsPool`
// or handed out in `inUse` (shown or still sliding out), and the pool grows
// only when no idle panel is left. The two prompts take turns (1, 0, 1, …),
// so one can slide out while the other slides in.
//
// `clearAll` slides the step's texts out `stagger` ms apart (60 by
// default), the animation panel at once (it then destroys itself), and the
// last prompt when it is still visible. Destroy runs once: it announces the
// presenter's going first, then destroys every panel, both prompts and an
// animation panel still held, so no frame timer or call outlives it.
//
// The operations the conductor calls are virtual so that a test can stand
// in for the presenter.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/DisplayObjectContainer.h"

namespace gridvale::uui::tutorial {

class TutAnimDisplay;
class TutPromptNext;
class TutTextDisplay;

class TutorialDisplay : public platform::DisplayObjectContainer {
public:
    TutorialDisplay();
    ~TutorialDisplay() override;
    // Hands the presenter to the layer "ovrevry" (after construction).
    void announceCreation();

    virtual void addText(int id, int y, int delay, bool noScale);
    virtual void addAnim(const std::string& id, int y, int fps);
    virtual void showBtn(int y, int delay);
    virtual void clearAll(std::optional<int> stagger = std::nullopt);
    virtual void Destroy();

    void textRecycle(TutTextDisplay* panel);
    TutTextDisplay* get_nextText();
    TutPromptNext* get_nextBtn();

    std::vector<std::shared_ptr<TutTextDisplay>> textsPool;
    std::vector<std::shared_ptr<TutTextDisplay>> inUse;
    std::shared_ptr<TutPromptNext> nextBtn_0;
    std::shared_ptr<TutPromptNext> nextBtn_1;
    TutPromptNext* lastNextBtn = nullptr;
    int nextBtn_itr = 0;
    std::shared_ptr<TutAnimDisplay> anim;
    bool destroyed = false;

private:
    void construct();
};

}  // namespace gridvale::uui::tutorial
