// The game as it is installed: `cmake --install` of this build into a
// folder of the test's own, and the Debian package `cpack -G DEB` makes of
// this very build, unpacked there (no system install). Both must hold what
// a desktop and the phone's launcher need and nothing else, pass the
// desktop-entry and AppStream validators, and start.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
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

// The keys of the desktop entry's main group.
std::map<std::string, std::string> desktopEntry(const fs::path& file) {
    std::map<std::string, std::string> keys;
    bool main = false;
    for (const std::string& line : split(slurp(file), '\n')) {
        if (line.front() == '[') main = line == "[Desktop Entry]";
        else if (auto eq = line.find('='); main && eq != std::string::npos) keys[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return keys;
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
    const fs::path out = dir / "package";
    Outcome pack = run(std::string(testpaths::kCpack) + " -G DEB --config '" + testpaths::kBuildDir +
                   "/CPackConfig.cmake' -B " + quoted(out));
    ASSERT_EQ(pack.code, 0) << pack.out;
    std::vector<fs::path> debs;
    for (const auto& entry : fs::directory_iterator(out))
        if (entry.path().extension() == ".deb") debs.push_back(entry.path());
    ASSERT_EQ(debs.size(), 1u) << pack.out;
    const std::string arch = trimmed(run("dpkg --print-architecture").out);
    const std::string version = std::string(testpaths::kAppVersion) + "-" + testpaths::kAppBuild;
    EXPECT_EQ(debs[0].filename(), appFile() + "_" + version + "_" + arch + ".deb");

    auto field = [&](const std::string& name) { return trimmed(run("dpkg-deb -f " + quoted(debs[0]) + " " + name).out); };
    EXPECT_EQ(field("Package"), appFile());
    EXPECT_EQ(field("Version"), version);
    EXPECT_EQ(field("Section"), "games");
    // A package name of each entry, without its version.
    auto names = [](const std::string& list) {
        std::set<std::string> out;
        for (std::string entry : split(list, ',')) out.insert(trimmed(entry.substr(0, entry.find('('))));
        return out;
    };
    const std::set<std::string> depends = names(field("Depends")), recommends = names(field("Recommends"));
    // Worked out from the executable: the libraries it links.
    for (const char* linked : {"libc6", "libstdc++6", "libsdl2-2.0-0", "libgles2", "libpcre2-8-0", "libpugixml1v5"})
        EXPECT_TRUE(depends.count(linked)) << linked << " in " << field("Depends");
    // The libraries the game opens at run time, each found by the name the
    // game opens it by: the package that holds it here is needed
    // (SDL_mixer, EGL) or recommended (libcurl, libdbus).
    const struct {
        std::string soname;
        bool needed;
    } loaded[] = {{platform::audio::AudioDevice::kMixerLibrary, true},
                  {"libEGL.so.1", true},  // GlContext.cpp
                  {platform::net::CurlLibrary::kDefaultName, false},
                  {"libdbus-1.so.3", false}};  // System.cpp
    for (const auto& lib : loaded) {
        SCOPED_TRACE(lib.soname);
        Outcome owner = run("dpkg-query -S '*/" + lib.soname + "'");
        ASSERT_EQ(owner.code, 0) << owner.out;
        const std::string package = owner.out.substr(0, owner.out.find_first_of(":,"));
        EXPECT_TRUE((lib.needed ? depends : recommends).count(package))
            << package << " in " << (lib.needed ? field("Depends") : field("Recommends"));
    }
    EXPECT_TRUE(recommends.count("xdg-utils")) << "web pages open with xdg-open on a desktop";

    const fs::path root = dir / "root";
    Outcome unpack = run("dpkg-deb -x " + quoted(debs[0]) + " " + quoted(root));
    ASSERT_EQ(unpack.code, 0) << unpack.out;
    checkInstalled(root / "usr");

    // The unpacked game starts headless, draws its first frames and ends.
    const fs::path shot = dir / "first.png";
    Outcome game = startGame(root / "usr/bin" / appFile(), dir, "--virtual-clock --frames 3 --screenshot " + quoted(shot));
    EXPECT_EQ(game.code, 0) << game.out;
    int w = 0, h = 0, n = 0;
    EXPECT_EQ(stbi_info(shot.c_str(), &w, &h, &n), 1);
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 720);
}

}  // namespace installtest
