/*
 * Picks the back end that new sounds run on, the audio device unless one is installed, and gives
 * the default sound length from the file's bytes.
 */
#include "platform/audio/AudioBackEnd.h"

#include "platform/app/Assets.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/Sound.h"

namespace platform::audio {

namespace {
std::shared_ptr<AudioBackEnd>& installed() {
    static std::shared_ptr<AudioBackEnd> b;
    return b;
}
}  // namespace

std::shared_ptr<AudioBackEnd> AudioBackEnd::current() {
    auto& b = installed();
    return b ? b : AudioDevice::device();
}

void AudioBackEnd::install(std::shared_ptr<AudioBackEnd> backEnd) {
    Assets::clearSoundCache();
    // Must come before the assignment: `current()` still names the old back end here.
    current()->shutdown();
    installed() = std::move(backEnd);
}

int AudioBackEnd::lengthMs(std::string_view, std::string_view bytes) { return Sound::oggLengthMs(bytes); }

}  // namespace platform::audio
