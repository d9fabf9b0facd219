#pragma once
// The folder operations the save files share.

#include <string>

namespace platform {

// mkdir -p, the folders it creates private to the user; true when `dir` is a
// folder afterwards.
bool makeDirectories(const std::string& dir);
// Syncs the folder's entries (a rename or a new file in it) to the device.
bool syncDirectory(const std::string& dir);

}  // namespace platform
