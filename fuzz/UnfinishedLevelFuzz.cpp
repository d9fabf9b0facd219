// Fuzzes the reader of the unfinished-level record: any text stored under
// "unfings" is either read back as a record that passes its check (and
// survives a write and read) or refused, and every refusal leaves the store
// without the record. Built with clang's libFuzzer (tools/fuzz.sh); the
// store lives in a folder of its own under /dev/shm (or the temp folder).

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "Oper.h"
#include "core/Json.h"
#include "gridvale/data/GameState.h"
#include "gridvale/util/DataStore.h"
#include "gridvale/util/GameStateUtil.h"

namespace {

bool setUp() {
    const std::filesystem::path base =
        std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
    std::string folder = (base / "gridvale-fuzz-XXXXXX").string();
    if (!mkdtemp(folder.data())) std::abort();
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    unsetenv("SAILFISH_PACKAGE");
    Oper::noTrace = true;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = setUp();
    (void)ready;
    using gridvale::util::DataStore;
    using gridvale::util::GameStateUtil;
    const std::string text(reinterpret_cast<const char*>(data), size);
    DataStore::insert("unfings", text);
    core::RecordPtr record = GameStateUtil::unfinishedGameState();
    if (!record) {
        // A refusal (or the empty text) leaves no record behind.
        if (GameStateUtil::hasFullCurrState()) std::abort();
        return 0;
    }
    if (gridvale::data::GameState::check(core::Value(record))) std::abort();
    // What was accepted survives being written and read again.
    DataStore::insert("unfings", core::Json::stringify(core::Value(record)));
    if (!GameStateUtil::unfinishedGameState()) std::abort();
    return 0;
}
