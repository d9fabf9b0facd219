#pragma once

// Where the tests find their data, the sources and the programs they start.
// The paths depend on the checkout and the build folder, so they live in one
// file the build generates (TestPaths.cpp in the build folder) instead of on
// every test file's command line: the other test files then compile the same
// in any checkout, and the compiler cache serves a fresh clone.

namespace testpaths {

extern const char* const kTestData;          // tests/data
extern const char* const kSourceDir;         // the repository root
extern const char* const kGameBinary;        // the game program of this build
extern const char* const kFakeDbus;          // the stand-in libdbus
extern const char* const kFakeDbusPartial;   // the stand-in without a flush
extern const char* const kFakePasswd;        // the password entry with a home of the test's
extern const char* const kBuildDir;          // the build folder these tests belong to
extern const char* const kCmake;             // the cmake and cpack of that build
extern const char* const kCpack;

// The application as the build names it for its installation.
extern const char* const kAppName;       // "Valewarden"
extern const char* const kAppFile;       // the installed name
extern const char* const kAppPackage;    // the package name (the AppStream id)
extern const char* const kAppVersion;
extern const char* const kAppBuild;
extern const char* const kAppIconSizes;  // "86;108;...": the icon sizes installed

}  // namespace testpaths

#define GRIDVALE_TEST_DATA (::testpaths::kTestData)
#define GRIDVALE_SOURCE_DIR (::testpaths::kSourceDir)
#define GRIDVALE_GAME_BINARY (::testpaths::kGameBinary)
#define GRIDVALE_FAKE_DBUS (::testpaths::kFakeDbus)
#define GRIDVALE_FAKE_DBUS_PARTIAL (::testpaths::kFakeDbusPartial)
#define GRIDVALE_FAKE_PASSWD (::testpaths::kFakePasswd)
