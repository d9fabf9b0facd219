/*
 * Runs one menu section for two game modes; the title name given to `setup` tells them apart. Four
 * children slide between away and home positions, two of them sideways and two vertically. `show`
 * schedules two steps, and each step checks the children it moves, which is what makes a step that
 * comes due after `Destroy` harmless. The owner supplies the back and play callbacks, while the
 * global-scores button is answered here with an event.
 */
#include "gridvale/uui/intromenu/UIIntroSectEndlessModes.h"

#include "Oper.h"
#include "gridvale/events/GameFlowEvt.h"
#include "gridvale/uui/btns/KvBtnUIRendered.h"
#include "gridvale/uui/intromenu/UIMiniSectTopScores.h"

namespace gridvale::uui::intromenu {

using btns::KvBtnUIRendered;

UIIntroSectEndlessModes::UIIntroSectEndlessModes() = default;

UIIntroSectEndlessModes::~UIIntroSectEndlessModes() { endLife(); }

void UIIntroSectEndlessModes::setup(const core::Callback& back, const core::ListPtr& backArgs,
                                    const core::Callback& play, const core::ListPtr& playArgs,
                                    const std::string& titleName_) {
    // The title is stored before the children are made because the score list is built from it,
    // and `onGlobal` compares it later.
    titleName = titleName_;
    btnBack = std::make_shared<KvBtnUIRendered>(btnBack_hide, 457, "introbkleft", back, backArgs);
    addChild(btnBack);
    btnGlobal = std::make_shared<KvBtnUIRendered>(btnGlobal_hide, 448, get_globalName(),
                                                  core::Callback::method(this, &UIIntroSectEndlessModes::onGlobal));
    addChild(btnGlobal);
    btnPlay = std::make_shared<KvBtnUIRendered>(160, btnPlay_hide, "introplay", play, playArgs);
    addChild(btnPlay);
    topScores = std::make_shared<UIMiniSectTopScores>(40, topScores_hide, titleName);
    addChild(topScores);
    btnPlay->alphaWhenDisabled = 1;
    btnBack->alphaWhenDisabled = 1;
    btnGlobal->alphaWhenDisabled = 1;
    setVisible(false);
}

void UIIntroSectEndlessModes::show() {
    if (!btnBack) return;
    // Only the side buttons and the list are switched on here; the play button's own visibility is
    // not touched, and the section as a whole appears in `doShow`.
    btnBack->setVisible(true);
    btnGlobal->setVisible(true);
    topScores->setVisible(true);
    // The steps overlap: the list and the play button start at 200 ms, and the side buttons start
    // at 500 ms and arrive at 800 ms, when the play button also gets home (200 + 600).
    Oper::evtOnceTimed(this, core::Callback::method(this, &UIIntroSectEndlessModes::doShow), 200);
    Oper::evtOnceTimed(this, core::Callback::method(this, &UIIntroSectEndlessModes::doShow_2), 500);
}

void UIIntroSectEndlessModes::doShow() {
    if (!btnPlay || !topScores) return;
    setVisible(true);
    topScores->toY(topScores_home, 520, "easeOut");
    btnPlay->toY(btnPlay_home, 600, "easeInOut");
}

void UIIntroSectEndlessModes::doShow_2() {
    if (!btnBack || !btnGlobal) return;
    btnBack->toX(btnBack_home, 300, "easeOut");
    btnGlobal->toX(btnGlobal_home, 300, "easeOut");
}

void UIIntroSectEndlessModes::hide() {
    // `setup` makes the four children together and `Destroy` resets them together, so testing one
    // of them covers the other three.
    if (!btnBack) return;
    btnBack->toX(btnBack_hide, 400, "easeOut");
    btnGlobal->toX(btnGlobal_hide, 400, "easeOut");
    btnPlay->toY(btnPlay_hide, 200, "easeOut");
    topScores->toY(topScores_hide, 400, "easeOut");
}

void UIIntroSectEndlessModes::enableBtns(bool flag) {
    if (!btnPlay) return;
    // The global button follows `get_allowGlobal` and not the flag; as that returns true, the
    // button stays enabled even for `enableBtns(false)`.
    btnGlobal->setEnabled(get_allowGlobal());
    btnPlay->setEnabled(flag);
    btnBack->setEnabled(flag);
}

void UIIntroSectEndlessModes::onGlobal() {
    // Only the exact title "assault" asks for the assault scores; any other title, an empty one
    // included, asks for the endless ones.
    Oper::dis(titleName == "assault" ? events::GameFlowEvt::REQ_HIGHSCORE_ASSAULT
                                     : events::GameFlowEvt::REQ_HIGHSCORE_ENDLESS);
}

void UIIntroSectEndlessModes::Destroy() {
    titleName.clear();
    // Each child is detached only if it is still in the display list, then destroyed, then
    // released. The resets are what the null checks in `doShow`, `doShow_2`, `hide` and
    // `enableBtns` rely on.
    for (auto* child : {static_cast<platform::DisplayObject*>(btnBack.get()), static_cast<platform::DisplayObject*>(btnGlobal.get()),
                        static_cast<platform::DisplayObject*>(btnPlay.get()), static_cast<platform::DisplayObject*>(topScores.get())})
        if (child && getChildIndex(child) >= 0) removeChild(child);
    if (btnBack) btnBack->Destroy();
    if (btnPlay) btnPlay->Destroy();
    if (topScores) topScores->Destroy();
    if (btnGlobal) btnGlobal->Destroy();
    btnBack.reset();
    btnPlay.reset();
    topScores.reset();
    btnGlobal.reset();
    Oper::evtRmvAllFromClass(this);
    dispose();
}

}  // namespace gridvale::uui::intromenu
