#pragma once
// The framework's local shared object: a named record of fields that lives
// in one file of a folder, read whole when it is opened and written whole on
// every flush. The file holds the record as JSON text (core::Json), so every
// kind of value the save data uses keeps its kind: null, booleans, ints,
// floats, texts, lists with missing elements, records.
//
// Every file operation goes through the descriptor of the folder, opened
// once when the object is (the data folder's lock's own descriptor when
// this process locked that folder, DataFolderLock::lockedFolder): names are
// relative to it, so no length of the folder's path is too long, and a
// folder moved while the game runs is followed, never written to again at
// its old name. A folder deleted while the game runs is said once, and the
// run keeps its changes in memory from then on.
//
// Writes are atomic and durable: the text goes to a temporary file of a name
// of its own in the same folder (the file's name, ".tmp-" and a unique
// suffix), which is synced, renamed over the old file, and the folder is
// synced. The writing is done by the object's writer thread, which keeps the
// text of every field ("name":value) and owns nothing but those bytes: a
// post hands it the text of the fields that changed (made on the calling
// thread) and returns at once; the writer puts them in place, joins the
// fields into the file's text and writes it; `flush` posts and waits until
// the text is on the device. While a write is under way, what is posted
// next waits and gathers, so the file is never more than the write in
// flight behind. Changes marked with `markChanged` are posted by
// `postAllChanged`, which the frame loop calls once at the end of every
// step; `waitAllWritten` waits for every object's writer. Where no thread
// can be made for the writer, a post writes itself. A failed write is
// reported (FAILED and a log line) and the previous file stays whole; the
// data in memory keeps the change, and the next write that succeeds writes
// it. Where nothing changed since the last write that succeeded, and the
// file is still there at that size, nothing is written (no sync): the file
// already holds it. Temporary files that a killed run left behind are
// deleted when the object is opened.
//
// What a post costs the calling thread: an object whose changes are named
// (`markChangesByName`, then `markChanged(field)` for each change) makes the
// text of the fields named since the last post alone, so a step costs what
// it changed, whatever the size of the file; the writer reads the other
// fields' texts from the file the start read. Any other post (an object
// whose changes are not named, or `markChanged()` without a name) makes the
// text of every field. The fields are written in the record's order, but
// those named by `writeLast` (large values rewritten often) come after all
// the others, so a file cut inside one of them keeps every other field.
//
// The record is read field by field (core::Json::parseFields): a field whose
// value cannot be read (a number beyond a double's range, invalid UTF-8, a
// lone surrogate, nesting too deep) is left out, so it takes its default,
// and every other field is kept. Where the record's outline breaks (cut
// short, a closing brace missing, a comma with no field after it, a second
// record after the first), every whole field before the break is kept and
// the rest is left out. Each field left out, each name given more than
// once, and the place where the outline breaks, is logged on a line of its
// own; the file's bytes as the start read them are then copied beside it
// (the same name followed by ".damaged-<date>-<time>"), synced, and the
// record read is written at the next flush. The file itself is left as it
// is until then, so a run that ends first finds it again.
//
// A file that cannot be read, is not a record of fields at all (not JSON,
// another kind of value), or breaks before its first field is whole, is
// damaged whole: the object opens empty, logs a line naming the file, and renames
// the file aside (under the same kind of name) so that the next flush never
// overwrites it. The rename never replaces a file: where the file system
// refuses renameat2's RENAME_NOREPLACE, the file is linked under the new
// name and unlinked from the old, and where links are refused too, renamed
// to a name seen free. When the damaged file cannot be set aside or copied,
// the run keeps its changes in memory only and says so.
//
// Without a folder (no home on this device), or with one that cannot be
// opened or made (the log line says why: a name of the path longer than the
// system allows, a folder the player cannot read), the object lives in
// memory for the run: flushes answer MEMORY_ONLY and nothing is written.
//
// The fuzz targets, which open and write the store thousands of times a
// second, keep the files in memory instead (`keepFilesIn`): the same reading,
// copies set aside and writes, on a map of paths to bytes, each write done
// at once on the calling thread (the writer's own work, with no thread of
// its own). A test can put its own calls in the place of the system's that
// move a damaged file aside (`moveAsideWith`), to play a file system that
// refuses some of them.
//
// Every operation but the writer's own work runs on the main thread.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/Value.h"

namespace platform {

class SharedObject {
public:
    enum class FlushStatus { FLUSHED, MEMORY_ONLY, FAILED };
    using MemoryFiles = std::map<std::string, std::string>;

    // A saved file larger than this is taken as damaged.
    static constexpr std::size_t kMaxFileBytes = 64u << 20;

    // Opens the object `name` kept in `directory` (created when missing), or
    // a memory-only object when there is no directory.
    static std::unique_ptr<SharedObject> getLocal(const std::string& name,
                                                  const std::optional<std::string>& directory);

    const std::string& name() const { return name_; }
    // The record of fields. Changes reach the file at the next flush.
    const core::RecordPtr& data() const { return data_; }
    // Writes the record and waits until it is on the device.
    FlushStatus flush();
    // Hands the record's text to the writer and returns at once: FAILED when
    // the last write that ended failed, else FLUSHED (or MEMORY_ONLY).
    FlushStatus post();
    // Waits until every text posted is written; FAILED when the last one
    // failed.
    FlushStatus wait();
    // The data changed: the next `postAllChanged` posts it (every field's
    // text is made again).
    void markChanged() { everyField_ = true; }
    // The field `field` changed (set, changed in place, or removed): the next
    // `postAllChanged` posts it.
    void markChanged(const std::string& field);
    // From now on every change of the data is marked with its field's name
    // (or with `markChanged()`): a post makes the text of the fields named.
    void markChangesByName() { byName_ = true; }
    // The fields written after all others, in this order (before the first
    // post).
    void writeLast(std::vector<std::string> fields) { writtenLast_ = std::move(fields); }
    bool changed() const { return everyField_ || rewrite_ || !named_.empty(); }
    // Whether the last write that ended failed (cleared by one that succeeds).
    bool lastWriteFailed();
    // From now on every object opened reads and writes its file in `files`
    // (by path) instead of on the disk; nullptr: the disk again.
    static void keepFilesIn(MemoryFiles* files);
    // The system calls that move a damaged file aside, names in the folder
    // `folder` (each answers as the system call does: 0, or -1 with errno
    // set).
    struct MoveCalls {
        int (*renameNoReplace)(int folder, const char* from, const char* to);  // renameat2 with RENAME_NOREPLACE
        int (*link)(int folder, const char* from, const char* to);             // linkat
    };
    // From now on a damaged file is moved aside with `calls`; nullptr: the
    // system's own.
    static void moveAsideWith(const MoveCalls* calls);
    // Posts every open object marked changed (the end of a frame step).
    static void postAllChanged();
    // Posts what changed and waits for every open object's writer.
    static bool waitAllWritten();
    // A value read from the file turned out to be damaged (a caller's own
    // check refused it): the file's bytes as the start read them (not what
    // a write since may have put there) are copied aside as for a value that
    // cannot be read, unless they were copied or set aside already when the
    // object was opened. The caller logs what it refused.
    void keepDamagedFile();
    // Empties the data and deletes the file.
    void clear();
    ~SharedObject();
    // Bytes of the text last read or written.
    std::size_t size() const { return size_; }
    // The file, or nothing for a memory-only object.
    const std::optional<std::string>& path() const { return path_; }
    // Where a damaged file was set aside when this object was opened.
    const std::optional<std::string>& setAsidePath() const { return setAside_; }

private:
    SharedObject() = default;
    void load();
    void setAside(const std::string& reason);
    // Writes the text of a file read in part beside it (".damaged-…").
    void keepDamagedCopy(const std::string& text);
    // Logs the outcome of writes that ended since the last report.
    void reportWrites();
    // The name in the folder of the `n`th place for a copy of the file.
    std::string asideName(const std::string& stamp, int n) const;

    std::string name_;
    std::optional<std::string> directory_;
    std::optional<std::string> path_;
    std::optional<std::string> setAside_;
    std::string fileName_;  // in the folder
    int folder_ = -1;       // the folder's descriptor (none for files kept in memory)
    MemoryFiles* files_ = nullptr;
    core::RecordPtr data_ = std::make_shared<core::Record>();
    // The bytes the start read (nothing when there was no file to read), and
    // whether it read every field of them.
    std::shared_ptr<const std::string> startBytes_;
    bool startWhole_ = false;
    std::size_t size_ = 0;
    bool byName_ = false;
    bool everyField_ = false;
    // The file is written at the next post even if nothing changed.
    bool rewrite_ = false;
    // The fields named since the last post, in the order they were first named.
    std::vector<std::string> named_;
    std::unordered_set<std::string> namedSet_;
    std::vector<std::string> writtenLast_;
    struct Writer;
    std::unique_ptr<Writer> writer_;
    bool memoryOnly_ = false;
};

}  // namespace platform
