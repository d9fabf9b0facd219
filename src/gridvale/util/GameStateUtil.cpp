#include "gridvale/util/GameStateUtil.h"

#include "Oper.h"
#include "core/Json.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/util/DataStore.h"

namespace gridvale::util {

void GameStateUtil::captureCurrentState() {
    if (data::LiveData::can_capture_states) ++capturesTaken;
}

core::RecordPtr GameStateUtil::unfinishedGameState() {
    core::Value stored = DataStore::peek(unfings_key);
    if (stored.isNull()) return nullptr;
    if (stored.isRecord()) return stored.asRecord();
    if (!stored.isText()) {
        Oper::tr("[!] JSON Decode Error");
        clearFullCurrState();
        return nullptr;
    }
    const std::string text = stored.asText();
    if (text.empty()) return nullptr;
    auto parsed = core::Json::parse(text);
    if (!parsed || !parsed->isRecord()) {
        Oper::tr("[!] JSON Decode Error");
        clearFullCurrState();
        return nullptr;
    }
    return parsed->asRecord();
}

void GameStateUtil::clearFullCurrState() {
    fullCurrState.reset();
    DataStore::Put(unfings_key, "");
}

}  // namespace gridvale::util
