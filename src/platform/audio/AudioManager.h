#pragma once
// The application's audio context: the shell suspends it when the
// application is deactivated (every sound holds where it is) and resumes it
// on activation. The frame loop calls `update` once a frame to deliver the
// sounds' completion events on the main thread; `shutdown` closes the
// device at the end of the program (and between tests).

namespace platform::audio {

class AudioManager {
public:
    // Once the first frame is on screen: the back end gets ready to sound
    // (the device opens beside the frames that follow).
    static void prepare();
    static void suspend();
    static void resume();
    static bool isSuspended();
    static void update();
    static void shutdown();
};

}  // namespace platform::audio
