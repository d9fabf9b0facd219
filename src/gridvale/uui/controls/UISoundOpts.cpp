#include "gridvale/uui/controls/UISoundOpts.h"

#include "gridvale/audio/BGMPlayer.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/data/StoredData.h"
#include "gridvale/uui/btns/BtnUIRendered.h"
#include "gridvale/uui/controls/ScreenTex.h"
#include "platform/scene/Image.h"

namespace gridvale::uui::controls {

using gridvale::audio::BGMPlayer;
using gridvale::data::LiveData;
using gridvale::data::StoredData;
using gridvale::uui::btns::BtnUIRendered;

std::shared_ptr<platform::Texture> UISoundOpts::kva(const std::string& name) { return ScreenTex::active(name); }

UISoundOpts::UISoundOpts() {
    setPivotX(0);
    setPivotY(0);
    auto at = [](const std::string& frame, double x, double y) {
        auto img = std::make_shared<platform::Image>(kva(frame));
        img->setX(x);
        img->setY(y);
        img->setTouchable(false);
        return img;
    };
    bg = at("misc/bg_sfxopts", 0, 0);
    addChild(bg);
    tickSfx = at("misc/tick", 31, 33);
    addChild(tickSfx);
    tickMusic = at("misc/tick", 31, 89);
    addChild(tickMusic);
    auto none = std::make_shared<core::List>();
    btnSfx = std::make_shared<BtnUIRendered>(22, 22, "sfxopt", core::Callback::method(this, &UISoundOpts::onTouchSfx), none);
    addChild(btnSfx);
    btnMenu = std::make_shared<BtnUIRendered>(22, 78, "sfxopt", core::Callback::method(this, &UISoundOpts::onTouchMusic),
                                              none);
    addChild(btnMenu);
    setX(46);
    tickSfx->setVisible(StoredData::isSfxMuted());
    tickMusic->setVisible(StoredData::isMusicMuted());
}

UISoundOpts::~UISoundOpts() { endLife(); }

UISoundOpts* UISoundOpts::get_i() {
    if (UISoundOpts* live = get_inst()) return live;
    return build();
}

void UISoundOpts::onTouchSfx() {
    const bool v = set_sfxIsMuted(!StoredData::isSfxMuted());
    if (tickSfx) tickSfx->setVisible(v);
}

void UISoundOpts::onTouchMusic() {
    const bool v = set_musicIsMuted(!StoredData::isMusicMuted());
    if (tickMusic) tickMusic->setVisible(v);
}

bool UISoundOpts::get_sfxIsMuted() const { return StoredData::isSfxMuted(); }

bool UISoundOpts::set_sfxIsMuted(bool v) {
    StoredData::setSfxMuted(v);
    LiveData::sfx_muted = v;
    return v;
}

bool UISoundOpts::get_musicIsMuted() const { return StoredData::isMusicMuted(); }

bool UISoundOpts::set_musicIsMuted(bool v) {
    StoredData::setMusicMuted(v);
    LiveData::music_muted = v;
    if (v) {
        BGMPlayer::stop();
    } else if (LiveData::current_level == 101) {
        BGMPlayer::play(BGMPlayer::TRACK_INTRO, 0.004);
    } else if (LiveData::in_active_play) {
        BGMPlayer::play(-1, 0.004);
    }
    return v;
}

void UISoundOpts::onRemovedFromStage() {
    btnSfx.reset();
    btnMenu.reset();
    bg.reset();
    tickSfx.reset();
    tickMusic.reset();
    emptyAndForget(this);  // last: the panel may be freed with it
}

}  // namespace gridvale::uui::controls
