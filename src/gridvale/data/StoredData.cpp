#include "gridvale/data/StoredData.h"

#include <string>

#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/LiveData.h"

namespace gridvale::data {

void StoredData::init() {}

bool StoredData::isSfxMuted() { return false; }

bool StoredData::isMusicMuted() { return false; }

void StoredData::defaultAllColMods() {
    for (int n = 1; n <= 6; ++n) {
        if (int* slot = LiveData::colmodField(consts::VUNDERTHEHOOD::dsid_colmodprefix + std::to_string(n)))
            *slot = 0;
    }
}

}  // namespace gridvale::data
