// The game as it is installed: `cmake --install` of this build into a
// folder of the test's own, and the Debian package `cpack -G DEB` makes of
// this very build, unpacked there (no system install). Both must hold what
// a desktop and the phone's launcher need and nothing else, pass the
// desktop-entry and AppStream validators, and start.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <stb_image.h>

#include "TestPaths.h"
#include "platform/audio/AudioDevice.h"
#include "platform/net/CurlLibrary.h"

namespace installtest {

namespace fs = std::filesystem;

struct Outcome {
    int code;
    std::string out;  // standard output and error
};

Outcome run(const std::string& command) {
    Outcome r{-1, ""};
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) r.out.append(buffer, n);
    const int status = ::pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string quoted(const fs::path& p) { return std::string("'").append(p.string()).append("'"); }

std::string slurp(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, by);)
        if (!part.empty()) out.push_back(part);
    return out;
}

std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    return s;
}

// The keys of a group of the desktop entry, by default its main group.
std::map<std::string, std::string> desktopEntry(const fs::path& file, const std::string& group = "Desktop Entry") {
    std::map<std::string, std::string> keys;
    bool in = false;
    for (const std::string& line : split(slurp(file), '\n')) {
        if (line.front() == '[') in = line == "[" + group + "]";
        else if (auto eq = line.find('='); in && eq != std::string::npos) keys[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return keys;
}

// The architecture an ELF file was built for, in Debian's and in rpm's
// words ("" for a file that is not ELF or a machine not known here).
struct ElfArchitecture {
    std::string debian, rpm;
};
ElfArchitecture elfArchitecture(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[20] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header) || header[0] != 0x7f || header[1] != 'E' ||
        header[2] != 'L' || header[3] != 'F' || header[5] != 1)  // little-endian
        return {};
    switch (header[18] | header[19] << 8) {  // e_machine
        case 62: return {"amd64", "x86_64"};
        case 183: return {"arm64", "aarch64"};
        case 40: return {"armhf", "armv7hl"};
        case 3: return {"i386", "i486"};
        default: return {};
    }
}

// The text of the first element `tag` in an XML file.
std::string element(const std::string& xml, const std::string& tag) {
    const auto open = xml.find("<" + tag);
    if (open == std::string::npos) return "";
    const auto start = xml.find('>', open) + 1;
    return xml.substr(start, xml.find("</" + tag + ">", start) - start);
}

// Every file under `root`, relative to it.
std::set<std::string> filesUnder(const fs::path& root) {
    std::set<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (!entry.is_directory()) out.insert(fs::relative(entry.path(), root).string());
    return out;
}

std::string appFile() { return testpaths::kAppFile; }

// What the installation holds, relative to its prefix.
std::set<std::string> expectedFiles() {
    std::set<std::string> out{"bin/" + appFile(), "share/applications/" + appFile() + ".desktop",
                              "share/metainfo/" + std::string(testpaths::kAppPackage) + ".metainfo.xml"};
    for (const std::string& size : split(testpaths::kAppIconSizes, ';'))
        out.insert("share/icons/hicolor/" + size + "x" + size + "/apps/" + appFile() + ".png");
    return out;
}

// The installed game started from `folder`, with the sanitizer's leak check
// off as for every run of the game binary (GameBinaryTest.cpp says why).
Outcome startGame(const fs::path& executable, const fs::path& folder, const std::string& args) {
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string options = asan ? std::string(asan) + ":detect_leaks=0" : "detect_leaks=0";
    return run("cd " + quoted(folder) + " && env ASAN_OPTIONS='" + options + "' XDG_DATA_HOME=" + quoted(folder) +
               " " + quoted(executable) + " " + args);
}

// The package names of a Depends or Recommends list: each entry's, without
// its version or architecture, every choice of an entry "a | b".
std::set<std::string> packageNames(const std::string& list) {
    std::set<std::string> out;
    for (const std::string& entry : split(list, ','))
        for (const std::string& choice : split(entry, '|')) {
            const std::string name = trimmed(choice.substr(0, choice.find('(')));
            if (!name.empty()) out.insert(name.substr(0, name.find(':')));
        }
    return out;
}

// The installed packages that come with `packages`: they and, followed
// through, what each of them depends on (Depends and Pre-Depends; every
// choice of an entry "a | b", and what provides a virtual package). What
// they only recommend is left out: apt may be told not to install it.
std::set<std::string> withWhatTheyNeed(const std::set<std::string>& packages, bool* listed) {
    std::string command =
        "apt-cache depends --recurse --installed --no-recommends --no-suggests --no-conflicts --no-breaks "
        "--no-replaces --no-enhances";
    for (const std::string& name : packages) command += " " + name;
    const Outcome depends = run(command);
    *listed = depends.code == 0;
    std::set<std::string> out = packages;
    for (std::string line : split(depends.out, '\n')) {
        if (line.starts_with("W: ") || line.starts_with("E: ") || line.starts_with("N: ")) continue;
        if (const auto kind = line.find("Depends: "); kind != std::string::npos) line = line.substr(kind + 9);
        std::string name = trimmed(line);
        if (name.starts_with('<') && name.ends_with('>')) name = name.substr(1, name.size() - 2);
        if (!name.empty()) out.insert(name.substr(0, name.find(':')));
    }
    return out;
}

// The package that holds `file` here, "" when none does. The name a library
// is opened by is often a link, and with a merged /usr a library is reached
// under /lib as well as under /usr/lib while the package database lists it
// under one of them: the file, the one its links lead to, and each of them
// with and without the leading /usr are looked up.
std::string owner(const fs::path& file) {
    std::vector<std::string> names;
    auto add = [&names](const std::string& path) {
        names.push_back(path);
        names.push_back(path.starts_with("/usr/") ? path.substr(4) : "/usr" + path);
    };
    add(file.string());
    std::error_code ec;
    if (const fs::path real = fs::canonical(file, ec); !ec) add(real.string());
    for (const std::string& name : names) {
        const Outcome found = run("dpkg-query -S " + quoted(fs::path(name)));
        if (found.code != 0) continue;
        for (const std::string& line : split(found.out, '\n'))
            if (!line.starts_with("diversion") && line.find(": /") != std::string::npos)
                return line.substr(0, line.find_first_of(":,"));
    }
    return "";
}

// The files a process opened with dlopen, from the dynamic loader's report
// of it (LD_DEBUG=files): its "opening file=" lines, the program's own
// handle (an empty name) left out. The libraries those files need come in
// with them and are their packages' business.
std::set<std::string> openedFiles(const fs::path& report) {
    std::set<std::string> out;
    for (const std::string& line : split(slurp(report), '\n')) {
        const auto at = line.find("opening file=");
        if (at == std::string::npos) continue;
        const std::string file = line.substr(at + 13, line.find(" [", at) - at - 13);
        if (!file.empty()) out.insert(file);
    }
    return out;
}

bool opens(const std::set<std::string>& files, const std::string& library) {
    for (const std::string& file : files)
        if (fs::path(file).filename() == library) return true;
    return false;
}

using Environment = std::map<std::string, std::optional<std::string>>;

// Starts `program` with `args` in `folder`, in this process's environment
// changed by `changes` (nothing: the variable taken away), its standard
// output and error written to `log`.
pid_t spawn(const fs::path& program, const std::vector<std::string>& args, const fs::path& folder,
            const Environment& changes, const fs::path& log) {
    std::vector<std::string> words{program.string()}, env;
    words.insert(words.end(), args.begin(), args.end());
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (!changes.count(text.substr(0, text.find('=')))) env.push_back(text);
    }
    for (const auto& [name, value] : changes)
        if (value) env.push_back(name + "=" + *value);
    std::vector<char*> argv, envp;
    for (std::string& word : words) argv.push_back(word.data());
    for (std::string& entry : env) envp.push_back(entry.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || ::chdir(folder.c_str()) != 0) _exit(127);
        dup2(out, 1);
        dup2(out, 2);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    return pid;
}

// Waits up to `seconds` for `pid` to end; kills it when it does not (false).
bool waitForEnd(pid_t pid, int& status, int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return false;
}

// Polls `done` for up to `seconds`, running `step` between two looks.
bool awaitWhile(int seconds, const std::function<bool()>& done, const std::function<void()>& step) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    return true;
}

// An X server of the test's own (Xvfb) on a display number no other one
// holds, its screen larger than the game's window.
class VirtualDisplay {
public:
    VirtualDisplay() {
        for (int n = 90 + getpid() % 100; n < 400 && !up(); ++n) {
            if (fs::exists(socket(n)) || fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
            const pid_t server = fork();
            if (server < 0) return;
            if (server == 0) {
                const std::string name = displayName(n);
                execl("/usr/bin/Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                      static_cast<char*>(nullptr));
                _exit(127);
            }
            // Another server may take the number first: this one then ends.
            int status = 0;
            bool ended = false;
            for (int i = 0; i < 100 && !fs::exists(socket(n)) && !ended; ++i) {
                ended = waitpid(server, &status, WNOHANG) == server;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            if (!ended) pid_ = server, number_ = n;
        }
    }
    ~VirtualDisplay() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool up() const { return pid_ > 0 && fs::exists(socket(number_)); }
    std::string name() const { return displayName(number_); }

private:
    static std::string displayName(int n) { return std::string(1, ':').append(std::to_string(n)); }
    static std::string socket(int n) { return "/tmp/.X11-unix/X" + std::to_string(n); }
    pid_t pid_ = -1;
    int number_ = -1;
};

// A port on this machine that refuses every connection: bound, never
// listening, for as long as the object lives.
class RefusingPort {
public:
    RefusingPort() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            port_ = ntohs(address.sin_port);
    }
    ~RefusingPort() {
        if (fd_ >= 0) ::close(fd_);
    }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    int port() const { return port_; }

private:
    int fd_;
    int port_ = 0;
};

// The Debian package of the build the tests belong to, made once for the
// suite, and its files unpacked beside it (no system install).
struct Package {
    std::string fault;  // why there is no package, or ""
    fs::path deb, root;
    std::string field(const std::string& name) const {
        return trimmed(run("dpkg-deb -f " + quoted(deb) + " " + name).out);
    }
};

fs::path packageFolder() { return fs::path(::testing::TempDir()) / "gridvale_install_package"; }

const Package& package() {
    static const Package made = [] {
        Package p;
        const fs::path folder = packageFolder(), out = folder / "package";
        fs::remove_all(folder);
        fs::create_directories(folder);
        const Outcome pack = run(std::string(testpaths::kCpack) + " -G DEB --config '" + testpaths::kBuildDir +
                                 "/CPackConfig.cmake' -B " + quoted(out));
        if (pack.code != 0) {
            p.fault = "cpack failed: " + pack.out;
            return p;
        }
        std::vector<fs::path> debs;
        for (const auto& entry : fs::directory_iterator(out))
            if (entry.path().extension() == ".deb") debs.push_back(entry.path());
        if (debs.size() != 1) {
            p.fault = std::to_string(debs.size()) + " packages made: " + pack.out;
            return p;
        }
        p.deb = debs[0];
        p.root = folder / "root";
        const Outcome unpack = run("dpkg-deb -x " + quoted(p.deb) + " " + quoted(p.root));
        if (unpack.code != 0) p.fault = "dpkg-deb -x failed: " + unpack.out;
        return p;
    }();
    return made;
}

class Installation : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) /
              ("gridvale_install_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(packageFolder(), ec);
    }

    // Checks an installation under `prefix`: exactly the expected files, the
    // validators' consent, the names a launcher reads, the icons' sizes, and
    // the installed program's answer to --version.
    void checkInstalled(const fs::path& prefix) {
        EXPECT_EQ(filesUnder(prefix), expectedFiles());

        const fs::path desktop = prefix / "share/applications" / (appFile() + ".desktop");
        Outcome valid = run("desktop-file-validate " + quoted(desktop));
        EXPECT_EQ(valid.code, 0) << valid.out;
        EXPECT_EQ(trimmed(valid.out), "") << "no warning either";
        auto keys = desktopEntry(desktop);
        EXPECT_EQ(keys["Type"], "Application");
        EXPECT_EQ(keys["Name"], testpaths::kAppName);
        EXPECT_EQ(keys["Exec"], appFile()) << "the installed executable, found on the PATH";
        EXPECT_EQ(keys["Icon"], appFile());
        const auto categories = split(keys["Categories"], ';');
        EXPECT_EQ(std::set<std::string>(categories.begin(), categories.end()),
                  (std::set<std::string>{"Game", "StrategyGame"}));

        const fs::path metainfo = prefix / "share/metainfo" / (std::string(testpaths::kAppPackage) + ".metainfo.xml");
        valid = run("appstreamcli validate --no-net " + quoted(metainfo));
        EXPECT_EQ(valid.code, 0) << valid.out;
        const std::string xml = slurp(metainfo);
        EXPECT_EQ(element(xml, "id"), testpaths::kAppPackage);
        EXPECT_EQ(element(xml, "name"), testpaths::kAppName);
        EXPECT_EQ(element(xml, "launchable"), appFile() + ".desktop");
        EXPECT_EQ(element(xml, "binary"), appFile());

        for (const std::string& size : split(testpaths::kAppIconSizes, ';')) {
            SCOPED_TRACE("icon " + size);
            const fs::path png = prefix / "share/icons/hicolor" / (size + "x" + size) / "apps" / (appFile() + ".png");
            int w = 0, h = 0, n = 0;
            unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 4);
            ASSERT_TRUE(px);
            EXPECT_EQ(w, std::stoi(size));
            EXPECT_EQ(h, w);
            // A picture on a rounded plate: clear in the corners, solid inside.
            EXPECT_EQ(px[3], 0);
            EXPECT_EQ(px[(static_cast<std::size_t>(h / 2) * w + w / 2) * 4 + 3], 255);
            stbi_image_free(px);
        }

        const fs::path executable = prefix / "bin" / appFile();
        Outcome version = startGame(executable, dir, "--version");
        EXPECT_EQ(version.code, 0);
        EXPECT_EQ(version.out, std::string(testpaths::kAppName) + " " + testpaths::kAppVersion + " (build " +
                                   testpaths::kAppBuild + ")\n");
    }

    fs::path dir;
};

TEST_F(Installation, TheInstallHoldsWhatALauncherNeedsAndPassesTheValidators) {
    const fs::path prefix = dir / "prefix";
    Outcome install = run(std::string(testpaths::kCmake) + " --install '" + testpaths::kBuildDir + "' --prefix " +
                      quoted(prefix));
    ASSERT_EQ(install.code, 0) << install.out;
    checkInstalled(prefix);
}

// The package of the build the tests belong to: its dependencies worked out
// from the executable, the libraries the game loads only when it needs them
// named by hand, and its files, unpacked, the installation under /usr.
TEST_F(Installation, TheDebianPackageOfThisBuildUnpacksAndRuns) {
    const Package& p = package();
    ASSERT_EQ(p.fault, "");
    // Labelled with the architecture its program was built for (a cross
    // build's too).
    const std::string arch = elfArchitecture(p.root / "usr/bin" / appFile()).debian;
    EXPECT_EQ(p.field("Architecture"), arch);
    const std::string version = std::string(testpaths::kAppVersion) + "-" + testpaths::kAppBuild;
    EXPECT_EQ(p.deb.filename(), appFile() + "_" + version + "_" + arch + ".deb");

    EXPECT_EQ(p.field("Package"), appFile());
    EXPECT_EQ(p.field("Version"), version);
    EXPECT_EQ(p.field("Section"), "games");
    const std::set<std::string> depends = packageNames(p.field("Depends")),
                                recommends = packageNames(p.field("Recommends"));
    // Worked out from the executable: the libraries it links.
    for (const char* linked : {"libc6", "libstdc++6", "libsdl2-2.0-0", "libgles2", "libpcre2-8-0", "libpugixml1v5"})
        EXPECT_TRUE(depends.count(linked)) << linked << " in " << p.field("Depends");
    // The libraries the game opens at run time, each found by the name the
    // game or SDL opens it by: the package that holds it here is needed
    // (SDL_mixer, the GL library SDL draws through in an X window and EGL,
    // which it draws through headless) or recommended (libcurl, libdbus).
    const struct {
        std::string soname;
        bool needed;
    } loaded[] = {{platform::audio::AudioDevice::kMixerLibrary, true},
                  {"libGL.so.1", true},   // SDL's GLX
                  {"libEGL.so.1", true},  // SDL's offscreen driver, GlContext.cpp
                  {platform::net::CurlLibrary::kDefaultName, false},
                  {"libdbus-1.so.3", false}};  // System.cpp
    for (const auto& lib : loaded) {
        SCOPED_TRACE(lib.soname);
        Outcome owner = run("dpkg-query -S '*/" + lib.soname + "'");
        ASSERT_EQ(owner.code, 0) << owner.out;
        const std::string package = owner.out.substr(0, owner.out.find_first_of(":,"));
        EXPECT_TRUE((lib.needed ? depends : recommends).count(package))
            << package << " in " << (lib.needed ? p.field("Depends") : p.field("Recommends"));
    }
    EXPECT_TRUE(recommends.count("xdg-utils")) << "web pages open with xdg-open on a desktop";
    // SDL draws the window's frame on a Wayland desktop through libdecor,
    // which needs a plugin to draw it with.
    EXPECT_TRUE(recommends.count("libdecor-0-plugin-1-cairo")) << p.field("Recommends");

    checkInstalled(p.root / "usr");

    // The unpacked game starts headless, draws its first frames and ends.
    const fs::path shot = dir / "first.png";
    Outcome game =
        startGame(p.root / "usr/bin" / appFile(), dir, "--virtual-clock --frames 3 --screenshot " + quoted(shot));
    EXPECT_EQ(game.code, 0) << game.out;
    int w = 0, h = 0, n = 0;
    EXPECT_EQ(stbi_info(shot.c_str(), &w, &h, &n), 1);
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 720);
}

// Every library the unpacked game opens at run time comes with its package:
// in a real X window (SDL draws through GLX there), where the player also
// opens the supporters' page (its list asked of a service that refuses) and
// its donation page (the session bus asked first), and headless (SDL's
// offscreen driver, through EGL); both with their sound. The dynamic
// loader reports what each run opens. A library comes with the package when
// the package holding it is named in Depends or Recommends or is one those
// depend on, followed through: the GL and EGL libraries bring their vendor's
// driver (Mesa's here) that way. What a library opened needs itself comes in
// through its own package's dependencies.
TEST_F(Installation, EveryLibraryTheUnpackedGameOpensComesWithThePackage) {
    if (!fs::exists("/usr/bin/Xvfb") || !fs::exists("/usr/bin/xdotool")) GTEST_SKIP() << "no Xvfb or xdotool";
    const Package& p = package();
    ASSERT_EQ(p.fault, "");
    const fs::path game = p.root / "usr/bin" / appFile(), home = dir / "home", none = dir / "none";
    fs::create_directories(home);
    fs::create_directories(none);
    const RefusingPort service;
    ASSERT_GT(service.port(), 0);
    const std::string site = "https://127.0.0.1:" + std::to_string(service.port());
    const char* asan = std::getenv("ASAN_OPTIONS");
    // A home of the test's own, the maker's services set, no session bus and
    // no desktop to open a page with but `true`.
    Environment env{{"ASAN_OPTIONS", asan ? std::string(asan) + ":detect_leaks=0" : "detect_leaks=0"},
                    {"HOME", home.string()},
                    {"XDG_DATA_HOME", (home / ".local/share").string()},
                    {"XDG_CONFIG_HOME", (home / ".config").string()},
                    {"XDG_DATA_DIRS", none.string()},
                    {"XDG_CONFIG_DIRS", none.string()},
                    {"XDG_CURRENT_DESKTOP", std::nullopt},
                    {"DESKTOP_SESSION", std::nullopt},
                    {"BROWSER", "true"},
                    {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (dir / "no-bus").string()},
                    {"GRIDVALE_LEADERBOARD_URL", site + "/"},
                    {"GRIDVALE_LEADERBOARD_KEY", "0123abcd-4567-89ef-0123-456789abcdef"},
                    {"GRIDVALE_DONATE_URL", site + "/donate"},
                    {"SDL_AUDIODRIVER", "dummy"},
                    {"WAYLAND_DISPLAY", std::nullopt},
                    {"LD_DEBUG", "files"}};
    std::map<std::string, std::set<std::string>> opened;

    {
        SCOPED_TRACE("headless");
        Environment headless = env;
        headless["SDL_VIDEODRIVER"] = "offscreen";
        headless["LD_DEBUG_OUTPUT"] = (dir / "loader-headless").string();
        const pid_t pid = spawn(game, {"--virtual-clock", "--frames", "30"}, dir, headless, dir / "headless.log");
        ASSERT_GT(pid, 0);
        int status = 0;
        EXPECT_TRUE(waitForEnd(pid, status, 120));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << slurp(dir / "headless.log");
        opened["headless"] = openedFiles(dir.string() + "/loader-headless." + std::to_string(pid));
        EXPECT_TRUE(opens(opened["headless"], "libEGL.so.1"));
    }

    {
        SCOPED_TRACE("in an X window");
        const VirtualDisplay display;
        ASSERT_TRUE(display.up());
        Environment window = env;
        window["SDL_VIDEODRIVER"] = std::nullopt;
        window["DISPLAY"] = display.name();
        window["LD_DEBUG_OUTPUT"] = (dir / "loader-x11").string();
        const fs::path log = dir / "x11.log";
        const pid_t pid = spawn(game, {}, dir, window, log);
        ASSERT_GT(pid, 0);
        const fs::path report = dir.string() + "/loader-x11." + std::to_string(pid);
        auto xdo = [&](const std::string& args) {
            return run("env DISPLAY=" + display.name() + " timeout 60 /usr/bin/xdotool " + args);
        };
        Outcome found = xdo("search --sync --name '^Valewarden$'");
        const std::string id = trimmed(found.out.substr(0, found.out.find('\n')));
        EXPECT_EQ(found.code, 0) << found.out << slurp(log);
        if (found.code == 0 && !id.empty()) {
            // The window shows the stage at 1.5 times: the supporters' button
            // at the menu's top left, the donate button below their list.
            auto click = [&](int x, int y) {
                return [&xdo, &id, x, y] { xdo("mousemove --window " + id + " " + std::to_string(x) + " " +
                                               std::to_string(y) + " click 1"); };
            };
            EXPECT_TRUE(awaitWhile(
                90, [&] { return opens(openedFiles(report), platform::net::CurlLibrary::kDefaultName); },
                click(28, 31)))
                << "the supporters' page asks for its list\n" << slurp(log);
            EXPECT_TRUE(awaitWhile(
                60, [&] { return slurp(log).find("sailfish_dbus_open_url") != std::string::npos; },
                click(240, 525)))
                << "the donate button opens a page\n" << slurp(log);
        }
        kill(pid, SIGTERM);
        int status = 0;
        EXPECT_TRUE(waitForEnd(pid, status, 60));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << slurp(log);
        opened["in an X window"] = openedFiles(report);
        for (const std::string library : {"libGL.so.1", "libdbus-1.so.3"})
            EXPECT_TRUE(opens(opened["in an X window"], library)) << library;
    }

    for (const auto& [path, files] : opened)
        EXPECT_TRUE(opens(files, platform::audio::AudioDevice::kMixerLibrary)) << path << ": the sound";

    std::set<std::string> named = packageNames(p.field("Depends"));
    named.merge(packageNames(p.field("Recommends")));
    bool listed = false;
    const std::set<std::string> comes = withWhatTheyNeed(named, &listed);
    ASSERT_TRUE(listed);
    for (const auto& [path, files] : opened)
        for (const std::string& file : files) {
            const std::string holder = owner(file);
            EXPECT_NE(holder, "") << file << ", opened " << path << ", is in no package";
            EXPECT_TRUE(comes.count(holder))
                << file << " (" << holder << "), opened " << path << ", comes with neither Depends: "
                << p.field("Depends") << " nor Recommends: " << p.field("Recommends");
        }
}

// --- The phone's store package ------------------------------------------------
// The package rpm/ describes, built by rpmbuild from these sources for the
// build machine (the game alone, Release, in a build folder of its own kept
// beside this build's, so a second run rebuilds nothing), and held to the
// store's rules that this game meets: its name, what it installs where, the
// libraries it links and requires against the short list of the phone's
// that it relies on (tests/data/store/libraries.txt), what it provides, and
// its desktop entry with the sandbox's keys. The phone's own package is the
// same spec file cross-built (tools/phone-package.sh, which also runs the
// store's own validator on it).
struct StorePackage {
    std::string fault;  // why there is none, or ""
    fs::path rpm, root;
    std::string query(const std::string& format) const {
        return run("rpm -qp --queryformat '" + format + "' " + quoted(rpm)).out;
    }
    std::vector<std::string> list(const std::string& what) const {
        std::vector<std::string> out;
        for (const std::string& line : split(run("rpm -qp --" + what + " " + quoted(rpm)).out, '\n'))
            out.push_back(trimmed(line));
        return out;
    }
};

const StorePackage& storePackage() {
    static const StorePackage made = [] {
        StorePackage p;
        const fs::path folder = fs::path(testpaths::kBuildDir) / "store-package";
        const fs::path spec = fs::path(testpaths::kSourceDir) / "rpm" / (appFile() + ".spec");
        const unsigned jobs = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
        const Outcome built =
            run("cd " + quoted(testpaths::kSourceDir) + " && rpmbuild -bb --build-in-place --nodeps --define '_topdir " +
                (folder / "rpmbuild").string() + "' --define 'gridvale_build_dir " + (folder / "build").string() +
                "' --define '_smp_mflags -j" + std::to_string(jobs) + "' " + quoted(spec));
        if (built.code != 0) {
            p.fault = "rpmbuild failed: " + built.out;
            return p;
        }
        const std::string arch = trimmed(run("rpm --eval '%{_arch}'").out);
        p.rpm = folder / "rpmbuild/RPMS" / arch /
                (appFile() + "-" + testpaths::kAppVersion + "-" + testpaths::kAppBuild + "." + arch + ".rpm");
        if (!fs::exists(p.rpm)) {
            p.fault = "no " + p.rpm.string() + " after: " + built.out;
            return p;
        }
        p.root = fs::path(::testing::TempDir()) / "gridvale_store_package";
        fs::remove_all(p.root);
        fs::create_directories(p.root);
        const Outcome unpack = run("cd " + quoted(p.root) + " && rpm2cpio " + quoted(p.rpm) + " | cpio -idm --quiet");
        if (unpack.code != 0) p.fault = "rpm2cpio | cpio failed: " + unpack.out;
        return p;
    }();
    return made;
}

// The sonames of the phone's libraries the game may link and require.
std::set<std::string> phoneLibraries() {
    std::set<std::string> out;
    for (const std::string& line : split(slurp(fs::path(testpaths::kTestData) / "store/libraries.txt"), '\n'))
        if (line.front() != '#') out.insert(trimmed(line));
    return out;
}

// The entries of one kind in an ELF file's dynamic section ("NEEDED",
// "RPATH", "RUNPATH"), as readelf shows them in brackets.
std::vector<std::string> dynamicEntries(const fs::path& file, const std::string& kind) {
    std::vector<std::string> out;
    for (const std::string& line : split(run("readelf -dW " + quoted(file)).out, '\n'))
        if (line.find("(" + kind + ")") != std::string::npos) {
            const auto open = line.find('['), close = line.rfind(']');
            if (open != std::string::npos && close > open) out.push_back(line.substr(open + 1, close - open - 1));
        }
    return out;
}

class StorePackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (run("command -v rpmbuild && command -v rpm2cpio && command -v cpio && command -v readelf").code != 0)
            GTEST_SKIP() << "rpmbuild, rpm2cpio, cpio or readelf missing (tools/setup.sh installs them)";
        const StorePackage& p = storePackage();
        ASSERT_EQ(p.fault, "");
    }
    static const StorePackage& p() { return storePackage(); }
    static std::string privateLibraries() { return "/usr/share/" + appFile() + "/lib"; }
};

// The file's name is the store's NAME-VERSION-RELEASE.ARCH.rpm, its release
// the build, its architecture its program's; no vendor, no scripts.
TEST_F(StorePackageTest, IsNamedVersionedAndLabelledAsTheStoreReadsIt) {
    EXPECT_EQ(p().query("%{NAME}"), appFile());
    EXPECT_EQ(p().query("%{VERSION}"), testpaths::kAppVersion);
    EXPECT_EQ(p().query("%{RELEASE}"), testpaths::kAppBuild);
    EXPECT_EQ(p().query("%{ARCH}"), elfArchitecture(p().root / "usr/bin" / appFile()).rpm);
    EXPECT_EQ(p().rpm.filename().string(), p().query("%{NAME}-%{VERSION}-%{RELEASE}.%{ARCH}.rpm"));
    EXPECT_EQ(p().query("%{VENDOR}"), "(none)");
    EXPECT_NE(p().query("%{LICENSE}"), "unknown");
    EXPECT_EQ(p().query("%{SUMMARY}"), std::string(testpaths::kAppName) + ": a turn-based tile-merging strategy game");
    EXPECT_EQ(trimmed(run("rpm -qp --scripts --triggers " + quoted(p().rpm)).out), "");
}

// Only the program, the application's own folder, its desktop entry and its
// icons: no AppStream file, no links under /usr/lib/.build-id, nothing
// executable but the program and its private libraries.
TEST_F(StorePackageTest, InstallsOnlyWhereTheStoreAllows) {
    const std::string name = appFile();
    std::set<std::string> files;
    for (const std::string& line : split(p().query("[%{FILEMODES:octal} %{FILEUSERNAME}:%{FILEGROUPNAME} %{FILENAMES}\n]"), '\n')) {
        const auto parts = split(line, ' ');
        ASSERT_EQ(parts.size(), 3u) << line;
        const std::string& path = parts[2];
        EXPECT_EQ(parts[1], "root:root") << path;
        const bool dir = parts[0].starts_with("40");
        const bool allowed = path == "/usr/bin/" + name || path == "/usr/share/" + name ||
                             path.starts_with("/usr/share/" + name + "/") ||
                             path == "/usr/share/applications/" + name + ".desktop" ||
                             std::regex_match(path, std::regex("/usr/share/icons/hicolor/[0-9]+x[0-9]+/apps/" +
                                                               std::regex_replace(name, std::regex("\\."), "\\.") +
                                                               "\\.png"));
        EXPECT_TRUE(allowed) << path << " is outside the paths the store allows";
        if (dir) continue;
        files.insert(path);
        const bool executable = (std::stoi(parts[0], nullptr, 8) & 0111) != 0;
        EXPECT_EQ(executable, path == "/usr/bin/" + name || path.starts_with(privateLibraries() + "/")) << path;
    }
    EXPECT_TRUE(files.count("/usr/bin/" + name));
    EXPECT_TRUE(files.count("/usr/share/applications/" + name + ".desktop"));
    for (const char* size : {"86", "108", "128", "172"})  // the launcher's sizes
        EXPECT_TRUE(files.count("/usr/share/icons/hicolor/" + std::string(size) + "x" + size + "/apps/" + name + ".png"))
            << size;
}

// Every ELF file links only the phone's libraries of the list or those the
// package ships in the application's folder, which the program finds
// through its run-time path (DT_RPATH, the one the store reads); the
// program is stripped and names main() among its exported symbols. The
// package requires those libraries of the phone, and nothing it ships.
TEST_F(StorePackageTest, LinksAndRequiresOnlyThePhonesLibraries) {
    const std::set<std::string> phone = phoneLibraries();
    std::set<std::string> shipped;
    const fs::path own = p().root / privateLibraries().substr(1);
    if (fs::exists(own))
        for (const auto& entry : fs::directory_iterator(own)) shipped.insert(entry.path().filename().string());
    bool linksShipped = false;
    for (const auto& entry : fs::recursive_directory_iterator(p().root)) {
        if (!entry.is_regular_file() || elfArchitecture(entry.path()).rpm.empty()) continue;
        const std::string file = "/" + fs::relative(entry.path(), p().root).string();
        for (const std::string& needed : dynamicEntries(entry.path(), "NEEDED")) {
            linksShipped = linksShipped || shipped.count(needed);
            EXPECT_TRUE(phone.count(needed) || shipped.count(needed)) << file << " links " << needed;
        }
        EXPECT_EQ(run("readelf -SW " + quoted(entry.path())).out.find(" .symtab "), std::string::npos)
            << file << " is not stripped";
    }
    const fs::path program = p().root / "usr/bin" / appFile();
    EXPECT_EQ(dynamicEntries(program, "RUNPATH"), std::vector<std::string>{});
    EXPECT_EQ(dynamicEntries(program, "RPATH"),
              linksShipped ? std::vector<std::string>{privateLibraries()} : std::vector<std::string>{});
    EXPECT_TRUE(std::regex_search(run("readelf --dyn-syms -W " + quoted(program)).out,
                                  std::regex("FUNC +GLOBAL +DEFAULT +[0-9]+ main\n")))
        << "main() is not exported";

    for (const std::string& require : p().list("requires")) {
        if (require.starts_with("rpmlib(") || require == "rtld(GNU_HASH)") continue;
        const std::string soname = require.substr(0, require.find('('));
        EXPECT_TRUE(phone.count(soname)) << "Requires: " << require;
        EXPECT_FALSE(shipped.count(soname)) << "Requires: " << require << ", which the package ships";
    }
}

// The package provides itself and its desktop entry, nothing for others to
// depend on (no library it ships, no metainfo()).
TEST_F(StorePackageTest, ProvidesOnlyItselfAndItsDesktopEntry) {
    for (const std::string& provide : p().list("provides"))
        EXPECT_TRUE(provide.starts_with(appFile()) || provide == "application()" ||
                    provide == "application(" + appFile() + ".desktop)")
            << "Provides: " << provide;
}

// The launcher's keys, and the sandbox's: the application's names (which
// name its data folders there) and the permissions the game needs, the
// Internet for the supporters' list and the sound.
TEST_F(StorePackageTest, TheDesktopEntryStartsTheProgramInItsSandbox) {
    const fs::path desktop = p().root / "usr/share/applications" / (appFile() + ".desktop");
    auto keys = desktopEntry(desktop);
    EXPECT_EQ(keys["Type"], "Application");
    EXPECT_EQ(keys["Name"], testpaths::kAppName);
    EXPECT_EQ(keys["Exec"], appFile());
    EXPECT_EQ(keys["Icon"], appFile());
    EXPECT_EQ(keys["X-Nemo-Application-Type"], "no-invoker") << "started as it is, not through a Qt booster";
    auto sandbox = desktopEntry(desktop, "X-Sailjail");
    const std::string package = testpaths::kAppPackage;
    EXPECT_EQ(sandbox["OrganizationName"], package.substr(0, package.rfind('.')));
    EXPECT_EQ(sandbox["ApplicationName"], package.substr(package.rfind('.') + 1));
    const auto permissions = split(sandbox["Permissions"], ';');
    EXPECT_EQ(std::set<std::string>(permissions.begin(), permissions.end()),
              (std::set<std::string>{"Internet", "Audio"}));
    for (const auto& [key, value] : sandbox)
        EXPECT_TRUE(key == "OrganizationName" || key == "ApplicationName" || key == "Permissions") << key;
    EXPECT_TRUE(std::regex_match(sandbox["OrganizationName"], std::regex("[a-z][0-9a-z_-]*(\\.[a-z_-][0-9a-z_-]*)*")));
    EXPECT_TRUE(std::regex_match(sandbox["ApplicationName"], std::regex("[A-Za-z_-][A-Za-z0-9_-]*")));
}

// The sandbox keeps only the folders named after the application's
// organization and name: the packaged game writes its saves in
// ~/.local/share/<organization>/<name>/, with SAILFISH_PACKAGE set (the
// phone's launcher) or not, and nowhere else under the home.
TEST_F(StorePackageTest, TheProgramSavesInTheFolderItsSandboxKeeps) {
    const fs::path desktop = p().root / "usr/share/applications" / (appFile() + ".desktop");
    auto sandbox = desktopEntry(desktop, "X-Sailjail");
    const fs::path kept = fs::path(".local/share") / sandbox["OrganizationName"] / sandbox["ApplicationName"];
    const fs::path program = p().root / "usr/bin" / appFile();
    const fs::path work = fs::path(::testing::TempDir()) / "gridvale_store_package_saves";
    for (const char* package : {"", "harbour-com.quillmar.gridvale"}) {
        SCOPED_TRACE(std::string("SAILFISH_PACKAGE=") + package);
        const fs::path home = work / "home";
        fs::remove_all(work);
        fs::create_directories(home);
        Environment env{{"HOME", home.string()},
                        {"XDG_DATA_HOME", std::nullopt},
                        {"XDG_CONFIG_HOME", std::nullopt},
                        {"SAILFISH_PACKAGE", *package ? std::optional<std::string>(package) : std::nullopt},
                        {"LD_LIBRARY_PATH", (p().root / privateLibraries().substr(1)).string()},
                        {"SDL_VIDEODRIVER", "offscreen"},
                        {"SDL_AUDIODRIVER", "dummy"}};
        const pid_t pid = spawn(program, {"--virtual-clock", "--frames", "600"}, work, env, work / "game.log");
        ASSERT_GT(pid, 0);
        int status = 0;
        ASSERT_TRUE(waitForEnd(pid, status, 120));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << slurp(work / "game.log");
        EXPECT_TRUE(fs::exists(home / kept / "gvy1.0.0.json")) << slurp(work / "game.log");
        std::set<std::string> written;
        for (const auto& entry : fs::recursive_directory_iterator(home))
            if (!entry.is_directory()) written.insert(fs::relative(entry.path(), home).string());
        for (const std::string& file : written)
            EXPECT_TRUE(file.starts_with(kept.string() + "/")) << file << " is outside " << kept;
    }
    fs::remove_all(work);
}

}  // namespace installtest
