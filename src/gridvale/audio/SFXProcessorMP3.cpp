#include "gridvale/audio/SFXProcessorMP3.h"

#include "Oper.h"
#include "platform/app/Assets.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundChannel.h"

namespace gridvale::audio {

std::shared_ptr<platform::audio::SoundChannel> SFXProcessorMP3::sChan_I;
std::shared_ptr<platform::audio::SoundChannel> SFXProcessorMP3::sChan_II;
std::optional<platform::audio::SoundTransform> SFXProcessorMP3::mSt;
int SFXProcessorMP3::chanItr = 1;

platform::audio::SoundTransform& SFXProcessorMP3::get_st() {
    if (!mSt) mSt = platform::audio::SoundTransform(0.5, 0);
    return *mSt;
}

std::shared_ptr<platform::audio::SoundChannel> SFXProcessorMP3::get_next() {
    return chanItr == 1 ? sChan_I : sChan_II;
}

void SFXProcessorMP3::play(const std::string& name) {
    const std::string path = "assets/sfx/" + name + ".ogg";
    // A sound heard before comes from the cache in one look-up; a path the
    // executable does not embed gives no sound and is traced.
    auto sound = platform::Assets::getSound(path);
    if (!sound) {
        if (!platform::Assets::exists(path))
            Oper::tr("-----------------------------------------------------> MISSING SOUND!! " + name);
        return;
    }
    if (auto next = get_next()) next->stop();
    sound->play(0, 0, get_st());
}

}  // namespace gridvale::audio
