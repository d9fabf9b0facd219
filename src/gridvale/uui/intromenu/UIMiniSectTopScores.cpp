/*
 * Builds its pictures and text on the first showing and reads its lines anew on each one. The
 * title name and the number flag are fixed at construction, and setup and refresh branch on them.
 * Scores are written to the text at once, while supporters come back later through onDonators,
 * which checks the request number first.
 */
#include "gridvale/uui/intromenu/UIMiniSectTopScores.h"

#include "gridvale/data/StoredData.h"
#include "gridvale/uui/fonts/FntTopScore.h"
#include "gridvale/util/kvas/ClassForKvaIn.h"
#include "gridvale/uui/intromenu/UIMenuIntro.h"
#include "platform/scene/Image.h"

namespace gridvale::uui::intromenu {

using util::kvas::ClassForKvaIn;

namespace {
std::shared_ptr<platform::Image> framed(const std::string& frame, int x, int y, double scale) {
    return UIMenuIntro::setImg(frame, scale, x, y, false, false);
}
}  // namespace

UIMiniSectTopScores::UIMiniSectTopScores(double x, double y, const std::string& titleName_, bool hideNumbers)
    : KvDisplayObjContainer(x, y), titleName(titleName_), shouldHideNumbers(hideNumbers) {
    KvDisplayObjContainer::setVisible(false);
    setTouchable(false);
    beenSetup = false;
}

UIMiniSectTopScores::~UIMiniSectTopScores() { endLife(); }

// The order matters: refresh returns without reading anything while `scores` is null, so setup has
// to create it first. Hiding stops after the base call and keeps the pictures for the next
// showing.
void UIMiniSectTopScores::setVisible(bool flag) {
    KvDisplayObjContainer::setVisible(flag);
    if (!flag) return;
    setup();
    refresh();
}

void UIMiniSectTopScores::setup() {
    if (beenSetup) return;
    beenSetup = true;
    title = framed("intro/othermodes/t_" + titleName, shouldHideNumbers ? 9 : 44, 0, 2);
    addChild(title);
    bg = framed(shouldHideNumbers ? "intro/othermodes/tsbg_donors" : "intro/othermodes/tsbg", 0, 44, 2);
    addChild(bg);
    if (!shouldHideNumbers) {
        nums = framed("intro/othermodes/tsnums", 60, 113, 1);
        addChild(nums);
    }
    const std::string prefix = titleName == "assault" ? "WAVE " : "";
    scores = shouldHideNumbers ? std::make_shared<fonts::FntTopScore>(40, 116, 14, 248, prefix)
                               : std::make_shared<fonts::FntTopScore>(92, 116, 18, 124, prefix);
    addChild(scores);
}

void UIMiniSectTopScores::refresh() {
    if (!scores) return;
    if (titleName == "supporters") {
        // Hiding and showing again before the first answer makes the latest number 2, so answer 1
        // no longer matches and only answer 2 fills the text.
        const int request = ++latestRequest;
        data::StoredData::getTopDonators(
            10, core::Callback::bound(this, [this, request](const core::ListPtr& list) { onDonators(request, list); }));
        return;
    }
    scores->update(data::StoredData::getTopScores(core::Value(titleName)));
}

void UIMiniSectTopScores::onDonators(int request, const core::ListPtr& supporters) {
    if (request != latestRequest || !scores || !beenSetup) return;
    // A null answer becomes an empty list, so setDonators never receives null.
    scores->setDonators(supporters ? supporters : std::make_shared<core::List>());
}

void UIMiniSectTopScores::Destroy() {
    if (destroying()) return;
    KvDisplayObjContainer::setVisible(false);
    beenSetup = false;
    // Raising the number makes an answer still on its way fail the check in onDonators.
    ++latestRequest;
    removeChildren(0, -1, true);
    title.reset();
    bg.reset();
    nums.reset();
    scores.reset();
    KvDisplayObjContainer::Destroy();
}

}  // namespace gridvale::uui::intromenu
