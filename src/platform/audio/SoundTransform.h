#pragma once
// The volume and pan a sound plays with: volume 0 (silent) to 1 (as
// recorded), pan -1 (left) to 1 (right), 0 in the middle. A plain value:
// copying it and changing the copy changes nothing that plays.

namespace platform::audio {

class SoundTransform {
public:
    SoundTransform() = default;
    explicit SoundTransform(double volume, double pan = 0.0) : volume(volume), pan(pan) {}

    double volume = 1.0;
    double pan = 0.0;

    bool operator==(const SoundTransform& o) const { return volume == o.volume && pan == o.pan; }
};

}  // namespace platform::audio
