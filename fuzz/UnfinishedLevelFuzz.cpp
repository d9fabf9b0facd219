// Fuzzes the reader of the unfinished-level record: any text stored under
// "unfings" is either read back as a record that passes its check (and
// survives a write and read) or refused, and every refusal leaves the store
// without the record. Built with clang's libFuzzer (tools/fuzz.sh); the
// store lives in a folder of its own (FuzzStorage.h).

#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzStorage.h"
#include "core/Json.h"
#include "gridvale/data/GameState.h"
#include "gridvale/util/DataStore.h"
#include "gridvale/util/GameStateUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::storageRoot();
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
