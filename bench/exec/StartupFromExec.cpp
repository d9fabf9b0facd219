// Start-up as the player meets it: from the exec of the program to its first
// frame on screen, for the real game and for the bare SDL + GL ES 2 program
// (BareQuad.cpp: the same window, one textured quad), started alternately in
// rounds (each round one start of each, in an order turned by one from the
// round before), each start in a new empty home (a first start, saves on)
// unless --home gives one to copy. The clock starts in the child just before
// execve and stops when the first frame shown is finished
// (FirstFrameMark.cpp, loaded ahead of SDL into both programs); then the
// program is stopped, its CPU time read (all threads), and killed. Prints
// each program's wall and CPU time to its first frame and the game/bare
// ratios within each round, min/median/max, the executables' sizes, and the
// load average before and after.
// --other PATH adds another build of the game (say, the one before a change)
// to every round. --warm starts each program from a home it has run in once
// before (kept from an untimed start of 60 frames run to their end): the
// start of every day after a player's first, the GL driver's compiled
// shaders in its cache there; without it every start is a first start ever,
// the driver compiling every shader anew. --phases also loads StartupPhases.cpp into each start and
// prints, for each program, the median time of each phase up to the first
// frame (libraries loaded, the window, the GL context, the program's own
// set-up, the first frame) and the time inside shader compiles, draw calls
// and texture uploads. --splash also times, for the game, exec to its
// first frame that shows what is under the start-up picture (the main menu,
// or a resumed level with --home tests/data/e2e/level-home) as the picture
// starts to fade, and to the frame in which the picture has gone (the main
// menu's build-up starts there), each told by the game itself
// (GRIDVALE_FRAME_STATS); its CPU time is then up to the picture's end, and
// the bare program's, which has no picture, up to its first frame.
//
// Build and run (Release):
//   cmake --build build/release -j4 --target gridvale_startup_from_exec
//   build/release/bench/gridvale_startup_from_exec [--rounds N] [--home DIR]
//       [--game PATH] [--other PATH] [--bare PATH] [--args "GAME ARGS"] [--phases]
//       [--warm] [--splash]
// Headless by default (SDL_VIDEODRIVER=offscreen, SDL_AUDIODRIVER=dummy unless
// they are set); in a window with SDL_VIDEODRIVER=x11 under an X server, as
//   xvfb-run -a -s "-screen 0 1280x1024x24" env SDL_VIDEODRIVER=x11 \
//       build/release/bench/gridvale_startup_from_exec
// (the game then shows its frames by copying them to the window, the bare
// program by swapping). The machine is shared, so read the ratios.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "StartupPhases.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::int64_t nowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

struct Options {
    int rounds = 30;
    std::string game = GRIDVALE_GAME_PATH;
    std::string bare = GRIDVALE_BARE_PATH;
    std::string mark = GRIDVALE_MARK_PATH;
    std::string phases;              // the phases library, with --phases
    std::string home;                // copied for each run; empty: a new empty home
    std::string other;               // another build of the game, measured in the same rounds
    bool warm = false;               // each program's starts copy a home it ran in before
    bool splash = false;             // the game's starts run on to the start-up picture's end
    std::vector<std::string> gameArgs;
};

bool readFull(int fd, void* out, std::size_t n, int timeoutMs) {
    auto* p = static_cast<char*>(out);
    const std::int64_t deadline = nowNs() + static_cast<std::int64_t>(timeoutMs) * 1000000;
    while (n > 0) {
        const std::int64_t left = (deadline - nowNs()) / 1000000;
        if (left <= 0) return false;
        pollfd pfd{fd, POLLIN, 0};
        if (poll(&pfd, 1, static_cast<int>(left)) <= 0) continue;
        const ssize_t got = read(fd, p, n);
        if (got <= 0) return false;  // the program ended before its first frame
        p += got;
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

// The phases of one start, in milliseconds, in the order they are printed.
constexpr const char* kPhaseNames[] = {"libraries", "to window", "window", "context",  "own set-up",
                                       "1st frame", "swap",      "shaders", "draws",    "uploads"};
constexpr std::size_t kPhases = std::size(kPhaseNames);

struct Start {
    double wallMs = 0;  // exec to the first finished frame
    double cpuMs = 0;   // the program's CPU time up to then (to the picture's end with --splash)
    double fadingMs = 0, goneMs = 0;  // with --splash: exec to the picture's fade and to its end
    std::optional<std::array<double, kPhases>> phases;
};

std::array<double, kPhases> phasesOf(const StartupPhases& p, std::int64_t execNs, std::int64_t frameNs) {
    auto ms = [](std::int64_t from, std::int64_t to) { return from && to ? static_cast<double>(to - from) / 1e6 : 0; };
    return {ms(execNs, p.loadedNs),       ms(p.loadedNs, p.windowFromNs),   ms(p.windowFromNs, p.windowToNs),
            ms(p.windowToNs, p.contextToNs), ms(p.contextToNs, p.firstPollNs), ms(p.firstPollNs, p.swapNs),
            ms(p.swapNs, frameNs),        static_cast<double>(p.shadersNs) / 1e6, static_cast<double>(p.drawsNs) / 1e6,
            static_cast<double>(p.uploadsNs) / 1e6};
}

// The monotonic time (ns) a line "<what>: frame N ended at T ns ..." tells,
// read from the game's standard error; 0 when it ends first or a minute
// passes.
std::int64_t awaitMark(int fd, std::string& seen, const char* what) {
    const std::string key = std::string(what) + ": frame ";
    const std::int64_t deadline = nowNs() + 60000000000LL;
    for (;;) {
        for (std::size_t at = seen.find(key); at != std::string::npos; at = seen.find(key, at + 1)) {
            const auto end = seen.find('\n', at);
            if (end == std::string::npos) break;
            unsigned long long frame = 0;
            long long ns = 0;
            if (std::sscanf(seen.c_str() + at + key.size(), "%llu ended at %lld ns", &frame, &ns) == 2) return ns;
        }
        const std::int64_t left = (deadline - nowNs()) / 1000000;
        if (left <= 0) return 0;
        pollfd pfd{fd, POLLIN, 0};
        if (poll(&pfd, 1, static_cast<int>(left)) <= 0) continue;
        char buffer[4096];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) return 0;
        seen.append(buffer, static_cast<std::size_t>(got));
    }
}

// One start in `home`, made afresh as a copy of `from` (empty: an empty
// home); nullopt when the program showed no frame within a minute. A
// start that is not `timed` runs its 60 frames to their end and leaves its
// home in place.
std::optional<Start> startOnce(const Options& o, const std::string& program, std::vector<std::string> args,
                                const std::string& from, const fs::path& home, bool timed = true,
                                bool toSplashEnd = false) {
    std::error_code ec;
    fs::remove_all(home, ec);
    if (!from.empty()) {
        fs::copy(from, home, fs::copy_options::recursive, ec);
    } else {
        fs::create_directories(home, ec);
    }
    if (!timed) args.insert(args.end(), {"--frames", "60"});
    auto replaced = [](std::string_view kv) {
        for (const char* name : {"HOME=", "XDG_DATA_HOME=", "XDG_CONFIG_HOME=", "XDG_CACHE_HOME=", "LD_PRELOAD=",
                                 "GRIDVALE_FIRST_FRAME_FD=", "GRIDVALE_FIRST_FRAME_STOP=", "GRIDVALE_PHASES_FD=",
                                 "GRIDVALE_FRAME_STATS=", "ASAN_OPTIONS="})
            if (kv.rfind(name, 0) == 0) return true;
        return false;
    };
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (!replaced(*e)) env.emplace_back(*e);
    if (!std::getenv("SDL_VIDEODRIVER")) env.emplace_back("SDL_VIDEODRIVER=offscreen");
    if (!std::getenv("SDL_AUDIODRIVER")) env.emplace_back("SDL_AUDIODRIVER=dummy");
    // In a sanitizer build, the preloaded marks come ahead of its runtime.
    const char* asan = std::getenv("ASAN_OPTIONS");
    env.push_back(std::string("ASAN_OPTIONS=") + (asan && *asan ? std::string(asan) + ":" : "") +
                  "verify_asan_link_order=0");
    env.push_back("HOME=" + home.string());
    env.push_back("XDG_DATA_HOME=" + (home / ".local/share").string());
    env.push_back("XDG_CONFIG_HOME=" + (home / ".config").string());
    env.push_back("XDG_CACHE_HOME=" + (home / ".cache").string());
    // The mark first: it runs the phases library's swap inside its own.
    env.push_back("LD_PRELOAD=" + o.mark + (o.phases.empty() ? "" : ":" + o.phases));
    if (!o.phases.empty()) env.emplace_back("GRIDVALE_PHASES_FD=4");
    env.emplace_back("GRIDVALE_FIRST_FRAME_FD=3");
    if (timed && !toSplashEnd) env.emplace_back("GRIDVALE_FIRST_FRAME_STOP=1");
    if (toSplashEnd) env.emplace_back("GRIDVALE_FRAME_STATS=splash+1");
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argStore{program};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);

    int fds[2], phaseFds[2] = {-1, -1}, errFds[2] = {-1, -1};
    if (pipe(fds) != 0) return std::nullopt;
    if (toSplashEnd && pipe(errFds) != 0) return std::nullopt;
    if (!o.phases.empty() && pipe(phaseFds) != 0) return std::nullopt;
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0), dup2(null, 1), dup2(errFds[1] >= 0 ? errFds[1] : null, 2);
        if (errFds[1] >= 0) close(errFds[0]), close(errFds[1]);
        close(fds[0]);
        // Out of the way of descriptors 3 and 4 until those are set.
        const int phaseOut = phaseFds[1] >= 0 ? fcntl(phaseFds[1], F_DUPFD, 10) : -1;
        if (phaseFds[1] >= 0) close(phaseFds[0]), close(phaseFds[1]);
        if (fds[1] != 3) {
            dup2(fds[1], 3);
            close(fds[1]);
        }
        if (phaseOut >= 0) dup2(phaseOut, 4), close(phaseOut);
        if (chdir(home.c_str()) != 0) _exit(127);
        const std::int64_t t0 = nowNs();
        if (write(3, &t0, sizeof t0) != sizeof t0) _exit(127);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    close(fds[1]);
    if (phaseFds[1] >= 0) close(phaseFds[1]);
    if (errFds[1] >= 0) close(errFds[1]);
    std::int64_t stamps[2] = {0, 0};
    const bool ok = pid > 0 && readFull(fds[0], stamps, sizeof stamps, 60000);
    close(fds[0]);
    StartupPhases noted;
    const bool phased = ok && phaseFds[0] >= 0 && readFull(phaseFds[0], &noted, sizeof noted, 1000);
    if (phaseFds[0] >= 0) close(phaseFds[0]);
    Start start;
    if (pid > 0 && !timed) {
        // To its end, which writes what the driver compiled to its cache.
        int status = 0;
        for (int waited = 0; waitpid(pid, &status, WNOHANG) == 0; ++waited) {
            if (waited == 600) kill(pid, SIGKILL);
            usleep(100000);
        }
        return ok ? std::optional<Start>(start) : std::nullopt;
    }
    std::int64_t fadingNs = 0, goneNs = 0;
    if (errFds[0] >= 0) {
        std::string seen;
        fadingNs = ok ? awaitMark(errFds[0], seen, "splash fading") : 0;
        goneNs = fadingNs ? awaitMark(errFds[0], seen, "splash gone") : 0;
        if (goneNs) kill(pid, SIGSTOP);
        close(errFds[0]);
    }
    if (pid > 0) {
        // Stopped at its first frame (or at the picture's end), it spends
        // nothing more before the kill: the usage of the ended process is
        // its CPU time up to then.
        int status = 0;
        const bool stopped = ok && (!toSplashEnd || goneNs) && waitpid(pid, &status, WUNTRACED) == pid &&
                             WIFSTOPPED(status);
        kill(pid, SIGKILL);
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1000 + t.tv_usec / 1000.0; };
        if (stopped) start.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    }
    fs::remove_all(home, ec);
    if (!ok || (toSplashEnd && !goneNs)) return std::nullopt;
    start.wallMs = static_cast<double>(stamps[1] - stamps[0]) / 1e6;
    if (toSplashEnd) {
        start.fadingMs = static_cast<double>(fadingNs - stamps[0]) / 1e6;
        start.goneMs = static_cast<double>(goneNs - stamps[0]) / 1e6;
    }
    if (phased) start.phases = phasesOf(noted, stamps[0], stamps[1]);
    return start;
}

// The system's load average, as text.
std::string loadAverage() {
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) != 3) return "load average unknown";
    char text[64];
    std::snprintf(text, sizeof text, "load average %.2f %.2f %.2f", load[0], load[1], load[2]);
    return text;
}

struct Spread {
    double min = 0, median = 0, max = 0;
};
Spread spread(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return {v.front(), median, v.back()};
}

double sizeMb(const std::string& path) {
    struct stat st{};
    return stat(path.c_str(), &st) == 0 ? static_cast<double>(st.st_size) / 1e6 : 0;
}

int usage(const char* self) {
    std::fprintf(stderr,
                 "usage: %s [--rounds N] [--home DIR] [--game PATH] [--other PATH] [--bare PATH] "
                 "[--args \"GAME ARGS\"] [--phases] [--warm] [--splash]\n",
                 self);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--phases") {
            o.phases = GRIDVALE_PHASES_PATH;
            continue;
        }
        if (a == "--warm") {
            o.warm = true;
            continue;
        }
        if (a == "--splash") {
            o.splash = true;
            continue;
        }
        if (i + 1 >= argc) return usage(argv[0]);
        const std::string v = argv[++i];
        if (a == "--rounds") {
            o.rounds = std::max(1, std::atoi(v.c_str()));
        } else if (a == "--home") {
            o.home = fs::absolute(v).string();
        } else if (a == "--game") {
            o.game = fs::absolute(v).string();
        } else if (a == "--other") {
            o.other = fs::absolute(v).string();
        } else if (a == "--bare") {
            o.bare = fs::absolute(v).string();
        } else if (a == "--args") {
            std::istringstream words(v);
            for (std::string w; words >> w;) o.gameArgs.push_back(w);
        } else {
            return usage(argv[0]);
        }
    }
    std::string pattern = (fs::temp_directory_path() / "gridvale-startup-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path scratch = pattern;
    std::printf("%s\n", loadAverage().c_str());

    // The programs of a round: the game, the other build if any, the bare
    // program; each round starts them in an order turned by one from the
    // round before.
    struct Program {
        const char* name;
        std::string path;
        std::vector<std::string> args;
        std::string home;  // what each of its starts copies
        std::vector<double> ms, cpu, fading, gone;
        std::array<std::vector<double>, kPhases> phases;
        bool game = true;
    };
    std::vector<Program> programs{{"game", o.game, o.gameArgs, o.home, {}, {}}};
    if (!o.other.empty()) programs.push_back({"other", o.other, o.gameArgs, o.home, {}, {}});
    programs.push_back({"bare", o.bare, {}, o.home, {}, {}});
    const std::size_t bare = programs.size() - 1;
    programs[bare].game = false;

    // One start of each first, not counted: the executables and libraries
    // come into the page cache; with --warm its home is kept for the rest.
    int run = 0;
    for (std::size_t i = 0; i < programs.size(); ++i) {
        Program& p = programs[i];
        const fs::path home = scratch / (o.warm ? "warm-" + std::to_string(i) : "home-" + std::to_string(run++));
        if (!o.warm) {
            startOnce(o, p.path, p.args, p.home, home);
            continue;
        }
        if (!startOnce(o, p.path, p.args, p.home, home, false)) {
            std::fprintf(stderr, "%s: no frame in its first start\n", p.name);
            return 1;
        }
        p.home = home.string();
    }

    int failed = 0;
    std::vector<std::optional<Start>> round(programs.size());
    for (int r = 0; r < o.rounds; ++r) {
        for (std::size_t k = 0; k < programs.size(); ++k) {
            const std::size_t i = (k + static_cast<std::size_t>(r)) % programs.size();
            round[i] = startOnce(o, programs[i].path, programs[i].args, programs[i].home,
                                 scratch / ("home-" + std::to_string(run++)), true, o.splash && programs[i].game);
        }
        if (!std::all_of(round.begin(), round.end(), [](const auto& t) { return t.has_value(); })) {
            ++failed;
            continue;
        }
        for (std::size_t i = 0; i < programs.size(); ++i) {
            programs[i].ms.push_back(round[i]->wallMs);
            programs[i].cpu.push_back(round[i]->cpuMs);
            programs[i].fading.push_back(round[i]->fadingMs);
            programs[i].gone.push_back(round[i]->goneMs);
            if (round[i]->phases)
                for (std::size_t k = 0; k < kPhases; ++k) programs[i].phases[k].push_back((*round[i]->phases)[k]);
        }
    }
    std::error_code ec;
    fs::remove_all(scratch, ec);

    std::printf("exec to first frame, %zu rounds (%d failed), %s%s; %s\n", programs[0].ms.size(), failed,
                o.warm ? "each from a home it ran in before" : "each a first start",
                o.splash ? "; the game's cpu up to the start-up picture's end" : "", loadAverage().c_str());
    std::printf("%-12s %9s %9s %9s   %9s %9s %9s   %8s\n", "", "wall min", "median", "max", "cpu min", "median",
                "max", "size MB");
    for (const Program& p : programs) {
        const Spread t = spread(p.ms), c = spread(p.cpu);
        std::printf("%-12s %9.1f %9.1f %9.1f   %9.1f %9.1f %9.1f   %8.2f\n", p.name, t.min, t.median, t.max, c.min,
                    c.median, c.max, sizeMb(p.path));
    }
    if (o.splash) {
        std::printf("exec to the frame that first shows what is under the start-up picture, and to its end (the "
                    "build-up's start), ms\n%-12s %9s %9s %9s   %9s %9s %9s\n",
                    "", "shows min", "median", "max", "end min", "median", "max");
        for (const Program& p : programs) {
            if (!p.game) continue;
            const Spread f = spread(p.fading), g = spread(p.gone);
            std::printf("%-12s %9.1f %9.1f %9.1f   %9.1f %9.1f %9.1f\n", p.name, f.min, f.median, f.max, g.min,
                        g.median, g.max);
        }
    }
    // Ratios within each round, so that the machine's load cancels out.
    auto ratios = [&](const std::vector<double>& a, const std::vector<double>& b) {
        std::vector<double> v;
        for (std::size_t n = 0; n < a.size(); ++n) v.push_back(b[n] > 0 ? a[n] / b[n] : 0);
        return spread(v);
    };
    auto printRatio = [&](std::size_t a, std::size_t b) {
        const Spread t = ratios(programs[a].ms, programs[b].ms), c = ratios(programs[a].cpu, programs[b].cpu);
        const std::string name = std::string(programs[a].name) + "/" + programs[b].name;
        // With --splash a game's CPU runs on to the picture's end and the
        // bare program's stops at its first frame: unlike work, no ratio.
        if (o.splash && programs[a].game != programs[b].game) {
            std::printf("%-12s %9.3f %9.3f %9.3f   %9s %9s %9s\n", name.c_str(), t.min, t.median, t.max, "-", "-",
                        "-");
            return;
        }
        std::printf("%-12s %9.3f %9.3f %9.3f   %9.3f %9.3f %9.3f\n", name.c_str(), t.min, t.median, t.max, c.min,
                    c.median, c.max);
    };
    std::printf("ratios within a round:\n");
    for (std::size_t i = 0; i < bare; ++i) printRatio(i, bare);
    if (bare == 2) printRatio(0, 1);
    if (!o.phases.empty()) {
        // From exec: the libraries, up to the window, its creation, the GL
        // context's, the program's own set-up up to its first event poll,
        // its first frame up to the swap, the swap and the finish of the
        // frame; then the time inside GL calls over all of those.
        std::printf("phases, median ms (%zu starts each):\n%-12s", programs[0].phases[0].size(), "");
        for (const char* name : kPhaseNames) std::printf(" %10s", name);
        std::printf("\n");
        for (const Program& p : programs) {
            std::printf("%-12s", p.name);
            for (const auto& v : p.phases) std::printf(" %10.1f", spread(v).median);
            std::printf("\n");
        }
    }
    return failed == o.rounds ? 1 : 0;
}
