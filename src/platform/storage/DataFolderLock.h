#pragma once
// One copy of the game at a time on one data folder. Every copy writes the
// whole save file on its own, so two copies on one folder would each
// overwrite the other's progress; the second one to start must end instead.
//
// The guard is an exclusive `flock` on the data folder itself (its own
// descriptor; the folder is made when missing), which nothing put into the
// folder can take away. Beside it the plain file "gridvale.lock" in the
// folder is locked too, so a copy of an earlier version, which locks only
// that file, and this one exclude each other. An entry of that name that is
// not a plain file (a folder, a FIFO, a symbolic link) or that cannot be
// opened is left alone, never followed or waited on, and the folder's lock
// guards alone.
//
// Both are held for the rest of the process through descriptors that are
// never closed and not inherited by programs the game starts
// (close-on-exec): the system releases them when the process ends in any
// way. A killed copy keeps them a moment longer while the system tears it
// down, so a lock found held is waited for a short while before the start
// is refused. The folder is locked first and the file only once the folder
// is this copy's, so a copy that waits holds nothing the other one needs.
// The save store writes through the descriptor of the folder locked
// (`lockedFolder`), so its saves follow the folder the lock holds even when
// the folder is moved, and a copy started on a new folder at the old name
// shares nothing with this one.
// Only a lock held by another process answers HELD; where
// nothing can be locked (a file system without locks) the game runs
// unlocked, with a log line.

#include <chrono>
#include <string>

namespace platform {

class DataFolderLock {
public:
    DataFolderLock() = delete;

    enum class Outcome { TAKEN, HELD, UNAVAILABLE };

    static constexpr const char* kFileName = "gridvale.lock";
    // How long a lock held by another process is waited for, and the step
    // between two tries.
    static constexpr std::chrono::milliseconds kWait{2000};
    static constexpr std::chrono::milliseconds kPollStep{25};

    // Takes the lock of `folder` for the rest of the process.
    static Outcome take(const std::string& folder);
    // The descriptor of the folder this process locked under the name
    // `folder` (wherever it has been moved since), or -1; it stays open for
    // the rest of the process.
    static int lockedFolder(const std::string& folder);
};

}  // namespace platform
