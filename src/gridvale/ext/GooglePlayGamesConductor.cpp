/*
 * Gates sign-in on platform and edition, and records earned achievements in the stored data. An
 * achievement goes from earnAchievement, at once or by timer, to doEarnAchievement, which writes
 * the record. The extension is called only to sign in, and that needs init to have run before.
 */
#include "gridvale/ext/GooglePlayGamesConductor.h"

#include <exception>

#include "GridVale.h"
#include "Oper.h"
#include "core/Log.h"
#include "gridvale/data/GPlayGamesData.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/StoredData.h"
#include "gridvale/data/Versions.h"
#include "gridvale/uui/informational/RenderedDisplayInOut.h"
#include "kv/ol/vor/kelvar/ntrfaces/IKvDisplayObj.h"
#include "platform/app/Timers.h"

namespace gridvale::ext {

using data::LiveData;
using data::StoredData;

bool GooglePlayGamesConductor::get_allowed() {
    return GridVale::version == data::Versions::ANDROID && GridVale::coreVersion == data::Versions::CORE_GOOGLEPLAY;
}

void GooglePlayGamesConductor::init(const core::Value&, const core::Value&) { inited = true; }

void GooglePlayGamesConductor::onSignedIn(const core::Value&) {}

void GooglePlayGamesConductor::onViewClosed(const core::Value&) {}

void GooglePlayGamesConductor::onSignInFailed(const core::Value&) {
    authed = false;
    // The flag is already down and the notice asked for when the callback runs, so the callback
    // sees the failed state.
    uui::informational::RenderedDisplayInOut::create("misc/signinfail", 2100, -1, 408, 1, 300);
    if (signingFailCallback) signingFailCallback();
}

void GooglePlayGamesConductor::signInPlayer() {
    if (!get_allowed() || !inited) return;
    // The object held in signinfail_popover is destroyed before a new attempt starts; the cast
    // skips one that is not a display object.
    if (core::Object* shown = LiveData::signinfail_popover.get())
        if (auto* notice = dynamic_cast<kv::ol::vor::kelvar::ntrfaces::IKvDisplayObj*>(shown)) notice->Destroy();
    if (!GoogleGames || !GoogleGames->games) {
        core::Log::warn("GooglePlayGamesConductor: no play-games extension to sign in with");
        return;
    }
    GoogleGames->games->signIn();
}

void GooglePlayGamesConductor::syncAchievements() {}

void GooglePlayGamesConductor::onAchievements(const core::Value&) {}

void GooglePlayGamesConductor::onAchievementsFailed(const core::Value&) {}

void GooglePlayGamesConductor::earnAchievement(const std::string& id, int delayMs) {
    if (StoredData::hasAlreadyEarnedAchievement(id)) {
        if (debugging) Oper::tr("already earned achievement", id);
        return;
    }
    // A delay of 0 or less records within this call; 1500 records from a timer 1500 ms later, with
    // the id carried as the callback's argument.
    if (delayMs <= 0)
        doEarnAchievement(id);
    else
        platform::Timers::setTimeout(core::Callback::fn(&GooglePlayGamesConductor::doEarnAchievement), delayMs,
                                     {core::Value(id)});
}

void GooglePlayGamesConductor::doEarnAchievement(const std::string& id) {
    const std::optional<std::string> serviceId = data::GPlayGamesData::grab(id);
    // Only an id mapped to an empty service id stops here. An id without a mapping is still
    // recorded.
    if (serviceId && serviceId->empty()) return;
    StoredData::setAchievementEarned(id);
}

void GooglePlayGamesConductor::showAchievements() {}

void GooglePlayGamesConductor::showGlobalLB(const std::string&) {}

void GooglePlayGamesConductor::submitScore(const std::string&, double) {}

}  // namespace gridvale::ext
