#pragma once
// What may stand at the lock file's name in a data folder in place of a
// lock file the game can use, for the lock's own tests and the game
// binary's: each made in the folder, and what must be found afterwards.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace locktest {

namespace fs = std::filesystem;

struct LockFileEntry {
    const char* what;
    // Makes the entry at `entry`; `elsewhere` is a folder outside the data
    // folder a link may lead to.
    void (*make)(const fs::path& entry, const fs::path& elsewhere);
    fs::file_type type;  // what stands there afterwards
    bool unreadable;                  // a file of mode 000: root reads it all the same
};

inline const LockFileEntry kUnusableLockFileEntries[] = {
    {"a folder", [](const fs::path& e, const fs::path&) { fs::create_directory(e); },
     fs::file_type::directory, false},
    {"a FIFO", [](const fs::path& e, const fs::path&) { ::mkfifo(e.c_str(), 0600); },
     fs::file_type::fifo, false},
    {"a link to a file elsewhere",
     [](const fs::path& e, const fs::path& elsewhere) {
         std::ofstream(elsewhere / "target") << "someone else's";
         fs::create_symlink(elsewhere / "target", e);
     },
     fs::file_type::symlink, false},
    {"a dangling link",
     [](const fs::path& e, const fs::path& elsewhere) {
         fs::create_symlink(elsewhere / "missing", e);
     },
     fs::file_type::symlink, false},
    {"a file that cannot be read",
     [](const fs::path& e, const fs::path&) {
         std::ofstream(e) << "";
         fs::permissions(e, fs::perms::none);
     },
     fs::file_type::regular, true},
};

// The entry stands as it was made, the file a link leads to is unchanged
// and nothing was made where a dangling link leads.
inline void expectLeftAlone(const LockFileEntry& c, const fs::path& entry,
                            const fs::path& elsewhere) {
    EXPECT_EQ(fs::symlink_status(entry).type(), c.type) << "the entry stands as it stood";
    std::ifstream in(elsewhere / "target", std::ios::binary);
    std::stringstream target;
    target << in.rdbuf();
    EXPECT_EQ(target.str(), fs::exists(elsewhere / "target") ? "someone else's" : "");
    EXPECT_FALSE(fs::exists(elsewhere / "missing")) << "nothing is made where a link leads";
}

// Gives the unreadable file back its owner's access, so it can be removed.
inline void restoreAccess(const LockFileEntry& c, const fs::path& entry) {
    if (c.unreadable)
        fs::permissions(entry, fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace locktest
