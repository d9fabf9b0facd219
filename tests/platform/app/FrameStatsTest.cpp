// What GRIDVALE_FRAME_STATS reports: the frames chosen, and how many of them
// missed 8.33, 16.7 and 33 ms of main-thread CPU time and of wall time.

#include <gtest/gtest.h>

#include <time.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/Clock.h"
#include "platform/app/FrameStats.h"
#include "platform/app/LeakCheck.h"

using namespace platform;

TEST(FrameStats, TheSettingChoosesTheFrames) {
    struct Case {
        const char* setting;
        bool valid;
        std::uint64_t from, count;
    };
    // "3+4" means four frames starting at 3. A count of 0 comes only from leaving it out, since
    // "3+0" is refused; "splash" is given as frame 0.
    const Case cases[] = {
        {"1", true, 1, 0},        {"600", true, 600, 0},     {"3+4", true, 3, 4},       {"splash", true, 0, 0},
        {"splash+168", true, 0, 168}, {"", false, 0, 0},     {"0", false, 0, 0},        {"3+0", false, 0, 0},
        {"3+", false, 0, 0},      {"-3", false, 0, 0},       {"x", false, 0, 0},        {"splash+x", false, 0, 0},
        {"12ms", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        const auto range = FrameStats::parse(c.setting);
        ASSERT_EQ(range.has_value(), c.valid);
        if (!range) continue;
        EXPECT_EQ(range->from, c.from);
        EXPECT_EQ(range->count, c.count);
    }
}

// Each frame falls in the bins above 8.33, 16.7 and 33 ms it passes; the
// median, the 90th percentile and the longest are read off the frames.
TEST(FrameStats, TheDistributionCountsTheFramesOverEachMark) {
    // The values sit close on either side of each mark: 8.3 and 8.4, 16.6 and 16.8, 33.2 and 33.4.
    // As 33.2 is not counted in over33, that mark lies a little above 33.
    const auto d = FrameStats::distribution({1, 8.3, 8.4, 16.6, 16.8, 33.2, 33.4, 70, 2, 3});
    EXPECT_EQ(d.over8, 6);
    EXPECT_EQ(d.over16, 4);
    EXPECT_EQ(d.over33, 2);
    EXPECT_DOUBLE_EQ(d.max, 70);
    // Sorted, the ten values have 8.4 and 16.6 in the middle; the upper one is taken, not their
    // average of 12.5. The 90th percentile is the ninth value, 33.4, not the longest.
    EXPECT_DOUBLE_EQ(d.median, 16.6);
    EXPECT_DOUBLE_EQ(d.p90, 33.4);
    // An empty list has no element to read a median from, and must still give zero counts.
    const auto none = FrameStats::distribution({});
    EXPECT_EQ(none.over8 + none.over16 + none.over33, 0);

    // Each row is frame number, CPU ms, wall ms and the time printed after "@". Frame 7 stays
    // under all the marks in both measures, so it is not listed singly.
    const std::string text = FrameStats::describe({{7, 1.0, 2.0, 100}, {8, 20.0, 40.0, 110}, {9, 0.5, 9.0, 120}});
    EXPECT_NE(text.find("frames 7 to 9 (3,"), std::string::npos) << text;
    EXPECT_NE(text.find("main-thread cpu ms: median 1.0, 90 % 20.0, max 20.0; over 1 / 1 / 0"), std::string::npos) << text;
    EXPECT_NE(text.find("wall ms: median 9.0, 90 % 40.0, max 40.0; over 2 / 1 / 1"), std::string::npos) << text;
    EXPECT_NE(text.find(" 8: 20.0 / 40.0 @ 110.0"), std::string::npos) << text;
    EXPECT_EQ(text.find(" 7: "), std::string::npos) << text;
}

// The loop measures only the frames asked for, each with its own main-thread
// CPU time: a frame that works 20 ms of CPU is the one over 16.7 ms.
TEST(FrameStats, TheLoopReportsTheChosenFramesCosts) {
    LeakCheck::Pause driverAllocations;
    WindowConfig config;
    config.width = 48;
    config.height = 72;
    config.hidden = true;
    Application app(config);
    if (!app.init()) GTEST_SKIP() << "no window";
    const bool wasVirtual = Clock::isVirtual();
    Clock::setVirtual(true);
    setenv("GRIDVALE_FRAME_STATS", "3+4", 1);
    app.setFrameHandler([&] {
        // framesRun() counts finished frames, so during frame 5 it is still 4.
        if (app.framesRun() + 1 != 5) return;
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        // The deadline is on the thread's CPU clock, so time spent waiting for a processor does
        // not shorten the work. The volatile counter keeps the loop from being optimised away.
        const double until = t.tv_sec + t.tv_nsec / 1e9 + 0.020;
        volatile unsigned spin = 0;
        do {
            for (int i = 0; i < 10000; ++i) spin = spin + 1;
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        } while (t.tv_sec + t.tv_nsec / 1e9 < until);
    });
    testing::internal::CaptureStderr();
    app.run(10);
    const std::string text = testing::internal::GetCapturedStderr();
    unsetenv("GRIDVALE_FRAME_STATS");
    // The clock mode is shared by the process, so it is put back before the ASSERT below can leave
    // the test early.
    Clock::setVirtual(wasVirtual);
    EXPECT_NE(text.find("frames run 10"), std::string::npos) << text;
    EXPECT_NE(text.find("from frame 3: cpu"), std::string::npos) << text;
    EXPECT_NE(text.find("frames 3 to 6 (4,"), std::string::npos) << text;
    EXPECT_NE(text.find("main-thread cpu ms:"), std::string::npos) << text;
    const auto cpu = text.find("main-thread cpu ms:");
    const auto over = text.find("; over ", cpu);
    // Has to stop the test here: npos + 7 would wrap to 6, and substr would compare unrelated
    // text.
    ASSERT_NE(over, std::string::npos) << text;
    // "; over " is 7 characters long and "1 / 1" is 5. The count over 33 ms is left out of the
    // comparison.
    EXPECT_EQ(text.substr(over + 7, 5), "1 / 1") << text;
    // Matches a CPU time that starts with 2, such as 20.3, as the loop may run slightly past 20
    // ms.
    EXPECT_NE(text.find(" 5: 2"), std::string::npos) << "the busy frame listed: " << text;
}
