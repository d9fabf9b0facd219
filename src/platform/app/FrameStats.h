#pragma once
// What each frame of the loop cost, as the setting GRIDVALE_FRAME_STATS asks
// (read once when the loop starts), told on standard error when the loop
// ends:
//   K        from frame K on (1: the first frame), to the end;
//   K+N      N frames from frame K;
//   splash   from the first frame after the start-up picture has gone
//            (see markSplashGone), to the end;
//   splash+N N frames from there.
// With any of these, the frame in which the start-up picture first fades
// (what is under it shows: the main menu, or a resumed level) and the one
// in which it has gone (the menu's build-up starts) are told as they end,
// on lines of their own ("splash fading: frame N ended at T ns of the
// monotonic clock, M ms from exec"; "splash gone: ...").
// The report: the frames run and drawn, the frames that took over 50 ms
// (the first ten), and for the chosen frames the process's CPU time over
// the wall time, the frames drawn a second, the share of the stage a drawn
// frame drew anew, and the distribution of each frame's main-thread CPU time
// and wall time (median, 90th percentile, the longest, and how many frames
// went over 8.33, 16.7 and 33 ms), with the costliest frames listed
// (number, main-thread CPU / wall in ms, ms since the process started).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class FrameStats {
public:
    struct Range {
        std::uint64_t from = 0;    // 0: from the frame after the splash has gone
        std::uint64_t count = 0;   // 0: to the end
    };
    // The setting's value read; nullopt for no statistics (unset, empty or
    // not understood).
    static std::optional<Range> parse(std::string_view setting);

    struct Frame {
        std::uint64_t number = 0;
        double cpuMs = 0, wallMs = 0;
        double sinceStartMs = 0;  // when the frame ended, from the process's start
    };
    struct Distribution {
        double median = 0, p90 = 0, max = 0;
        int over8 = 0, over16 = 0, over33 = 0;  // over 8.33, 16.7 and 33.3 ms
    };
    static Distribution distribution(std::vector<double> ms);
    // The report's lines on the chosen frames.
    static std::string describe(const std::vector<Frame>& frames);

    // The frame now running is the first in which the start-up picture fades,
    // or the last with it on screen.
    static void markSplashFading();
    static bool splashFading();
    static void markSplashGone();
    static bool splashGone();
    // Both marks cleared (a benchmark's next start in the same process).
    static void clearMarks();
    // The line that tells a mark, at the end of frame `frame`.
    static std::string markLine(const char* what, std::uint64_t frame);
    // Main-thread CPU time and the process's CPU time (all threads), in
    // seconds; the wall clock (monotonic) in seconds.
    static double threadCpuSeconds();
    static double processCpuSeconds();
    static double wallSeconds();
    static std::int64_t monotonicNs();
    // Milliseconds since the process started (its exec), when it can be told.
    static double sinceStartMs();
};

}  // namespace platform
