#pragma once
// The folder operations the save files share.

#include <string>

namespace platform {

// Opens the folder `dir` for reading (close-on-exec), making it and the
// folders on the way when they are missing (private to the user). The path
// is walked one name at a time, each opened relative to the last, so no
// length of the whole path is too long; links on the way are followed. -1
// with errno set when it cannot be opened or made (ENAMETOOLONG only for a
// single name longer than the system allows).
int openFolder(const std::string& dir);

}  // namespace platform
