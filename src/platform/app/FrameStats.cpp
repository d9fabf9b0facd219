/*
 * Measures and reports what frames cost. parse turns the setting into a range of frames, and
 * describe turns the frames it is given into text, using distribution for the summary figures and
 * adding the page decoder's band counts. The clock functions supply CPU, wall and since-start
 * times from the system. The two splash marks are process-wide flags that stay set until
 * clearMarks.
 */
#include "platform/app/FrameStats.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/textures/PageDecoder.h"

namespace platform {

namespace {

bool splashFadingFlag = false, splashGoneFlag = false;

double seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The whole text has to be a decimal number that fits 64 bits: "12x", "-1", " 5" and an
// overflowing value give nullopt.
std::optional<std::uint64_t> number(std::string_view text) {
    std::uint64_t v = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

std::string ms(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

// The process's start, in seconds of the boot clock (the kernel's record,
// to its clock tick).
double processStartBootSeconds() {
    std::ifstream in("/proc/self/stat");
    std::string line;
    std::getline(in, line);
    // The fields after the command (which may hold spaces) from its ')'.
    const auto close = line.rfind(')');
    if (close == std::string::npos) return -1;
    // Skipping two characters passes the parenthesis and the space after it, so for "42 (a b) S 1"
    // reading starts at "S".
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    // starttime is field 22; the state (field 3) comes first here.
    for (int i = 3; i <= 22 && fields >> field; ++i)
        if (i == 22) return static_cast<double>(std::stoull(field)) / static_cast<double>(sysconf(_SC_CLK_TCK));
    return -1;
}

}  // namespace

// "5+3" gives from 5 and count 3, "5" gives from 5 and count 0, and "splash+3" gives from 0 and
// count 3. A typed zero is refused, since zero in a Range already means the splash or no end.
std::optional<FrameStats::Range> FrameStats::parse(std::string_view setting) {
    if (setting.empty()) return std::nullopt;
    Range r;
    std::string_view first = setting, count;
    if (const auto plus = setting.find('+'); plus != std::string_view::npos) {
        first = setting.substr(0, plus);
        count = setting.substr(plus + 1);
        const auto n = number(count);
        if (!n || *n == 0) return std::nullopt;
        r.count = *n;
    }
    if (first == "splash") {
        r.from = 0;
        return r;
    }
    const auto from = number(first);
    if (!from || *from == 0) return std::nullopt;
    r.from = *from;
    return r;
}

FrameStats::Distribution FrameStats::distribution(std::vector<double> ms) {
    Distribution d;
    if (ms.empty()) return d;
    std::sort(ms.begin(), ms.end());
    // Nearest rank in the sorted values, without interpolation: for ten values the median is index
    // 5 (0.5 * 9 + 0.5) and the 90th percentile index 8 (8.6 cut down).
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * (ms.size() - 1) + 0.5))]; };
    d.median = at(0.5);
    d.p90 = at(0.9);
    d.max = ms.back();
    for (double v : ms) {
        // The counts overlap: a frame of 20 ms adds to over8 and over16, one of 40 ms to all
        // three.
        d.over8 += v > 1000.0 / 120;
        d.over16 += v > 1000.0 / 60;
        d.over33 += v > 1000.0 / 30;
    }
    return d;
}

std::string FrameStats::describe(const std::vector<Frame>& frames) {
    if (frames.empty()) return "no frame ran in the chosen range\n";
    std::vector<double> cpu, wall;
    for (const Frame& f : frames) cpu.push_back(f.cpuMs), wall.push_back(f.wallMs);
    // The span is read off the first and last entries, so the frames must come in frame order.
    std::string out = "frames " + std::to_string(frames.front().number) + " to " + std::to_string(frames.back().number) +
                      " (" + std::to_string(frames.size()) + ", over 8.33 / 16.7 / 33 ms):\n";
    for (const auto& [name, values] : {std::pair{"main-thread cpu", &cpu}, std::pair{"wall", &wall}}) {
        const Distribution d = distribution(*values);
        out += "  " + std::string(name) + " ms: median " + ms(d.median) + ", 90 % " + ms(d.p90) + ", max " + ms(d.max) +
               "; over " + std::to_string(d.over8) + " / " + std::to_string(d.over16) + " / " +
               std::to_string(d.over33) + "\n";
    }
    // The costliest frames, in frame order.
    std::vector<Frame> costly;
    for (const Frame& f : frames)
        if (f.cpuMs > 1000.0 / 120 || f.wallMs > 1000.0 / 60) costly.push_back(f);
    if (costly.size() > 20) {
        // Past twenty, the frames are ranked by the larger of their two times, cut to the top
        // twenty and put back in frame order. The stable sort lets the frame that came first in
        // the list win a tie at the cut.
        std::stable_sort(costly.begin(), costly.end(),
                         [](const Frame& a, const Frame& b) { return std::max(a.cpuMs, a.wallMs) > std::max(b.cpuMs, b.wallMs); });
        costly.resize(20);
        std::sort(costly.begin(), costly.end(), [](const Frame& a, const Frame& b) { return a.number < b.number; });
    }
    if (!costly.empty()) {
        out += "  over 8.33 ms of cpu or 16.7 ms of wall (frame: cpu / wall ms @ ms from exec):";
        for (const Frame& f : costly)
            out.append(" ").append(std::to_string(f.number)).append(": ").append(ms(f.cpuMs)).append(" / ")
                .append(ms(f.wallMs)).append(" @ ").append(ms(f.sinceStartMs));
        out += "\n";
    }
    out += "  atlas bands decoded: " + std::to_string(DecodedPage::bandsDecodedByWorker()) + " by the worker, " +
           std::to_string(DecodedPage::bandsDecodedOnMainThread()) + " on the main thread\n";
    return out;
}

void FrameStats::markSplashFading() { splashFadingFlag = true; }
bool FrameStats::splashFading() { return splashFadingFlag; }
void FrameStats::clearMarks() { splashFadingFlag = splashGoneFlag = false; }
void FrameStats::markSplashGone() { splashGoneFlag = true; }
bool FrameStats::splashGone() { return splashGoneFlag; }

double FrameStats::threadCpuSeconds() { return seconds(CLOCK_THREAD_CPUTIME_ID); }

double FrameStats::processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double FrameStats::wallSeconds() { return seconds(CLOCK_MONOTONIC); }

std::int64_t FrameStats::monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

std::string FrameStats::markLine(const char* what, std::uint64_t frame) {
    char line[160];
    // snprintf cuts the line at 159 characters, newline included, so `what` has to be short.
    std::snprintf(line, sizeof line, "%s: frame %llu ended at %lld ns of the monotonic clock, %.1f ms from exec\n", what,
                  static_cast<unsigned long long>(frame), static_cast<long long>(monotonicNs()), sinceStartMs());
    return line;
}

double FrameStats::sinceStartMs() {
    // Read once, since the start cannot change; a failed read stays -1 for the rest of the run.
    static const double start = processStartBootSeconds();
    if (start < 0) return -1;
    // The boot clock matches the kernel's start time, which also counts from boot; CLOCK_MONOTONIC
    // leaves out time spent suspended and would fall behind.
    return (seconds(CLOCK_BOOTTIME) - start) * 1000;
}

}  // namespace platform
