#include "gridvale/data/StoredData.h"

#include <map>
#include <string>

#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/LiveData.h"

namespace gridvale::data {

namespace {

struct Counters {
    std::map<std::string, int> created;
    int megaspecks = 0;
    int voids = 0;
};

Counters& counters() {
    static Counters c;
    return c;
}

}  // namespace

void StoredData::init() {}

bool StoredData::isSfxMuted() { return false; }

bool StoredData::isMusicMuted() { return false; }

void StoredData::defaultAllColMods() {
    for (int n = 1; n <= 6; ++n) {
        if (int* slot = LiveData::colmodField(consts::VUNDERTHEHOOD::dsid_colmodprefix + std::to_string(n)))
            *slot = 0;
    }
}

void StoredData::increaseNum_createdUnit(const std::string& abbr) { ++counters().created[abbr]; }

void StoredData::increaseNum_usedMegaspecks() { ++counters().megaspecks; }

void StoredData::increaseNum_usedVoids() { ++counters().voids; }

int StoredData::getNum_createdUnit(const std::string& abbr) {
    auto it = counters().created.find(abbr);
    return it == counters().created.end() ? 0 : it->second;
}

int StoredData::getNum_usedMegaspecks() { return counters().megaspecks; }

int StoredData::getNum_usedVoids() { return counters().voids; }

void StoredData::resetCounters() { counters() = Counters(); }

}  // namespace gridvale::data
