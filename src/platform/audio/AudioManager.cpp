#include "platform/audio/AudioManager.h"

#include "platform/app/Assets.h"
#include "platform/audio/AudioDevice.h"

namespace platform::audio {

void AudioManager::suspend() { AudioDevice::suspend(); }
void AudioManager::resume() { AudioDevice::resume(); }
bool AudioManager::isSuspended() { return AudioDevice::suspended(); }
void AudioManager::update() { AudioDevice::deliver(); }

void AudioManager::shutdown() {
    Assets::clearSoundCache();
    AudioDevice::close();
}

}  // namespace platform::audio
