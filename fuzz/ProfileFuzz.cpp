// Fuzzes the profile as the game reads it at start-up: any bytes in the
// store's file give a game that starts (a damaged file is set aside whole or
// in part, and the store opens with what could be read), every reader of the
// profile answers, and a second start from what the first one left on disk
// reads the same profile again, with nothing set aside. Built with clang's
// libFuzzer (tools/fuzz.sh). The store's files are kept in memory
// (SharedObject::keepFilesIn), in the storage folder of the run
// (FuzzStorage.h): each input is the one file there, and the two starts read
// and write it as the disk would hold it, with no system call and no writer
// thread.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzStorage.h"
#include "core/Value.h"
#include "gridvale/data/StockItems.h"
#include "gridvale/data/StoredData.h"
#include "gridvale/util/DataStore.h"
#include "gridvale/util/GameStateUtil.h"
#include "platform/app/AppDirectories.h"
#include "platform/storage/SharedObject.h"

namespace {

using gridvale::data::StoredData;
using gridvale::util::DataStore;

// Everything the menus and a resume read of the profile, as one text.
std::string readProfile() {
    StoredData::init();
    std::string seen;
    auto add = [&seen](const core::Value& v) { seen += v.toString() + "|"; };
    add(core::Value(StoredData::getStarsAwarded()));
    add(StoredData::hasUnlockedAllLevels());
    add(StoredData::regularGameBeenBeaten());
    add(core::Value(StoredData::getExpLvStars(true)));
    add(core::Value(StoredData::getExpLvStars(false)));
    add(StoredData::expGameBeenBeaten());
    add(StoredData::getLastLvSelTab());
    add(core::Value(StoredData::getStockItemsCount()));
    for (int kind = 0; kind < gridvale::data::StockItems::KINDS; ++kind) add(StoredData::getStockItemCount(kind));
    add(core::Value(StoredData::getTopScores("endless")));
    add(core::Value(StoredData::getTopScores("assault")));
    add(StoredData::isSfxMuted());
    add(StoredData::isMusicMuted());
    add(StoredData::get_wasMidTut());
    add(StoredData::get_lastExpLvSelMode_isNormal());
    add(StoredData::endlessModeExplained());
    add(StoredData::assaultModeExplained());
    add(StoredData::seenIntroCS());
    add(core::Value(StoredData::getTutorialsDone()));
    add(StoredData::tutorialsExplained());
    for (int slot = 1; slot <= 6; ++slot) add(StoredData::getColMod(slot));
    add(StoredData::hasAlreadyEarnedAchievement("firstocc_seedonors"));
    add(StoredData::getNum_merges());
    add(StoredData::getNum_usedMegaspecks());
    add(StoredData::getNum_usedVoids());
    add(StoredData::getNum_createdUnit("a1"));
    add(core::Value(gridvale::util::GameStateUtil::unfinishedGameState()));
    return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Never freed: the store's objects may still write at the exit.
    static auto* files = new platform::SharedObject::MemoryFiles();
    static const std::string file = [] {
        fuzz::storageRoot();
        platform::SharedObject::keepFilesIn(files);
        return platform::AppDirectories::storageDirectory().value() + DataStore::shobj_name + ".json";
    }();
    DataStore::release();
    // Only the input: what the last one left (its file, a copy set aside) goes.
    files->clear();
    files->emplace(file, std::string(reinterpret_cast<const char*>(data), size));

    const std::string first = readProfile();
    DataStore::release();
    const std::string second = readProfile();
    if (DataStore::get_i().so().setAsidePath()) std::abort();  // the first start wrote a damaged file
    if (first != second) std::abort();                          // the profile changed between starts
    // The next input starts from nothing: an empty store is cheaper to
    // write at its release than the second start's whole one.
    DataStore::fullyClear();
    return 0;
}
