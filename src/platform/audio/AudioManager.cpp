/*
 * Forwards each call to whichever back end is current when it is made, so this class holds no
 * audio state.
 */
#include "platform/audio/AudioManager.h"

#include "platform/app/Assets.h"
#include "platform/audio/AudioBackEnd.h"

namespace platform::audio {

void AudioManager::prepare() { AudioBackEnd::current()->prepare(); }
void AudioManager::suspend() { AudioBackEnd::current()->suspend(); }
void AudioManager::resume() { AudioBackEnd::current()->resume(); }
bool AudioManager::isSuspended() { return AudioBackEnd::current()->suspended(); }
void AudioManager::update() { AudioBackEnd::current()->deliver(); }

void AudioManager::shutdown() {
    // Cleared first, so sounds destroyed with the cache release their decoded data before the back
    // end shuts down.
    Assets::clearSoundCache();
    AudioBackEnd::current()->shutdown();
}

}  // namespace platform::audio
