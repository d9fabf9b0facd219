#pragma once
// Reads a whole file that must be a plain file of at most a given size, without
// ever blocking: a FIFO, a device or a folder in the file's place is refused at
// once instead of holding the caller (the game reads its save and settings
// files on the main thread, before its first frame or while a screen opens).

#include <cstddef>
#include <string>

namespace platform {

enum class RegularFileRead { OK, MISSING, FAILED };

// On OK `text` holds the file's bytes; on FAILED `failure` says why ("not a
// regular file", "larger than N bytes", "open: …", "read: …"). MISSING: no
// file of that name.
RegularFileRead readRegularFile(const std::string& path, std::size_t maxBytes, std::string& text,
                                std::string& failure);
// The same for the file `name` in the folder open as `folder`.
RegularFileRead readRegularFileAt(int folder, const std::string& name, std::size_t maxBytes, std::string& text,
                                  std::string& failure);

}  // namespace platform
