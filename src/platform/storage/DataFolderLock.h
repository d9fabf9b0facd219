#pragma once
// One copy of the game at a time on one data folder. Every copy writes the
// whole save file on its own, so two copies on one folder would each
// overwrite the other's progress; the second one to start must end instead.
//
// The lock is an exclusive `flock` on the file "gridvale.lock" in the data
// folder, beside the save file (the folder is made when missing). It is held
// for the rest of the process through a descriptor that is never closed and
// not inherited by programs the game starts (close-on-exec): the system
// releases it when the process ends in any way, so a copy that was killed
// never blocks the next start. Only a lock held by another process answers
// HELD; a folder or file that cannot be locked (read-only, a file system
// without locks) lets the game run unlocked, with a log line.

#include <string>

namespace platform {

class DataFolderLock {
public:
    DataFolderLock() = delete;

    enum class Outcome { TAKEN, HELD, UNAVAILABLE };

    static constexpr const char* kFileName = "gridvale.lock";

    // Takes the lock of `folder` for the rest of the process.
    static Outcome take(const std::string& folder);
};

}  // namespace platform
