/*
 * Checks how AppDirectories turns environment variables into the folders for saves and settings.
 * Each test walks a table of environments, sets the variables through the fixture, then compares
 * the resolved paths with the row. The fixture also collects the log, because a rejected value has
 * to be reported as well as passed over. Variables and log sink are shared by the whole process,
 * so each row sets what it depends on, and the log is cleared just before the lookups whose lines
 * are counted.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <string>

#include "core/Log.h"
#include "gridvale/util/StoreFixture.h"
#include "platform/app/AppDirectories.h"

using platform::AppDirectories;

namespace {

class AppDirectoriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed. Each message arrives as a view and is copied into a string that outlasts the
        // call.
        core::Log::setSink([this](core::Log::Level, std::string_view m) { log.emplace_back(m); });
    }
    void TearDown() override { core::Log::setSink(nullptr); }

    static void set(const char* name, const char* value) {
        // Null removes the variable, while "" sets it to an empty value; the tables use both, as
        // the two are different inputs.
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

    std::vector<std::string> log;
    gridvale::test::SavedEnv home_{"HOME"}, pkg_{"SAILFISH_PACKAGE"}, data_{"XDG_DATA_HOME"},
        config_{"XDG_CONFIG_HOME"};
};

TEST_F(AppDirectoriesTest, StorageAndConfigFoldersByEnvironment) {
    struct Case {
        const char* home;
        const char* package;
        const char* xdgData;
        const char* xdgConfig;
        const char* storage;
        const char* config;
    };
    const Case cases[] = {
        // The phone: the package under the home's .local/share.
        {"/home/p", "harbour-x", nullptr, nullptr, "/home/p/.local/share/harbour-x/", "/home/p/.config/harbour-x/"},
        {"/home/p/", "harbour-x", "/xdg", "/cfg", "/home/p/.local/share/harbour-x/", "/home/p/.config/harbour-x/"},
        // The desktop: XDG folders, else the home's, under the app's name.
        {"/home/d", nullptr, nullptr, nullptr, "/home/d/.local/share/harbour-com.quillmar.gridvale/",
         "/home/d/.config/harbour-com.quillmar.gridvale/"},
        {"/home/d", "", "/xdg/data/", "/xdg/cfg", "/xdg/data/harbour-com.quillmar.gridvale/",
         "/xdg/cfg/harbour-com.quillmar.gridvale/"},
        // A relative XDG folder is ignored.
        {"/home/d", nullptr, "rel/data", "rel", "/home/d/.local/share/harbour-com.quillmar.gridvale/",
         "/home/d/.config/harbour-com.quillmar.gridvale/"},
        // A package that is not a plain file name counts as unset.
        {"/home/d", "../../etc", nullptr, nullptr, "/home/d/.local/share/harbour-com.quillmar.gridvale/",
         "/home/d/.config/harbour-com.quillmar.gridvale/"},
        {"/home/d", "..", nullptr, nullptr, "/home/d/.local/share/harbour-com.quillmar.gridvale/",
         "/home/d/.config/harbour-com.quillmar.gridvale/"},
        {"/home/d", "a b", "/x", "/y", "/x/harbour-com.quillmar.gridvale/", "/y/harbour-com.quillmar.gridvale/"},
    };
    // All four variables are set on each pass, null ones included, so no row inherits a value from
    // the row before.
    for (const Case& c : cases) {
        set("HOME", c.home);
        set("SAILFISH_PACKAGE", c.package);
        set("XDG_DATA_HOME", c.xdgData);
        set("XDG_CONFIG_HOME", c.xdgConfig);
        EXPECT_EQ(AppDirectories::storageDirectory().value_or("<none>"), c.storage) << (c.package ? c.package : "");
        EXPECT_EQ(AppDirectories::configDirectory().value_or("<none>"), c.config) << (c.package ? c.package : "");
    }
    set("SAILFISH_PACKAGE", "../../etc");
    // The rows above may have logged too. From here one lookup with a bad package must give
    // exactly one line.
    log.clear();
    EXPECT_FALSE(AppDirectories::package().has_value());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("SAILFISH_PACKAGE"), std::string::npos);
    set("SAILFISH_PACKAGE", "harbour-com.quillmar.gridvale");
    EXPECT_EQ(AppDirectories::package().value_or(""), "harbour-com.quillmar.gridvale");
}

// An unset, empty or relative HOME (a relative one would put the save under
// whatever folder the game is started from): the password database's home,
// and one log line for a HOME that was set, however often it is asked.
TEST_F(AppDirectoriesTest, AnUnsetEmptyOrRelativeHomeComesFromThePasswordDatabase) {
    const passwd* pw = getpwuid(getuid());
    ASSERT_NE(pw, nullptr);
    // Copied at once, because getpwuid may return static storage that a later password lookup
    // overwrites.
    const std::string dbHome = pw->pw_dir;
    struct Case {
        const char* home;
        const char* logged;  // nullptr: nothing
    };
    // The three different relative values share one message yet each expects its own line, and
    // "home" is reported again after "/abs". A report is therefore held back only while the same
    // value is asked for repeatedly.
    const Case cases[] = {
        {nullptr, nullptr},
        {"", "HOME is empty"},
        {"home", "HOME is not an absolute path"},
        {"./home/", "HOME is not an absolute path"},
        {"~/p", "HOME is not an absolute path"},
        {"/abs", nullptr},
        {"home", "HOME is not an absolute path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.home ? c.home : "unset");
        set("HOME", c.home);
        set("XDG_DATA_HOME", nullptr);
        set("XDG_CONFIG_HOME", nullptr);
        set("SAILFISH_PACKAGE", "harbour-p");
        log.clear();
        // An empty HOME has '\0' as its first character, so it falls to the database home just as
        // a relative one does.
        const std::string home = c.home && *c.home == '/' ? c.home : dbHome;
        EXPECT_EQ(AppDirectories::home().value_or(""), home);
        std::string expected = home;
        if (expected.back() != '/') expected += '/';
        EXPECT_EQ(AppDirectories::storageDirectory().value_or(""), expected + ".local/share/harbour-p/");
        set("SAILFISH_PACKAGE", nullptr);
        EXPECT_EQ(AppDirectories::storageDirectory().value_or(""),
                  expected + ".local/share/harbour-com.quillmar.gridvale/");
        EXPECT_EQ(AppDirectories::configDirectory().value_or(""), expected + ".config/harbour-com.quillmar.gridvale/");
        // Four lookups have run since the log was cleared, so a single line shows that the repeats
        // stayed silent.
        if (!c.logged) {
            // The streamed part is evaluated only on failure, when the log has a front line to
            // show.
            EXPECT_TRUE(log.empty()) << log.front();
        } else {
            ASSERT_EQ(log.size(), 1u);
            EXPECT_NE(log[0].find(c.logged), std::string::npos) << log[0];
        }
    }
}

}  // namespace
