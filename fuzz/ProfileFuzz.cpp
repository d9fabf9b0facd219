// Fuzzes the profile as the game reads it at start-up: any bytes in the
// store's file give a game that starts (a damaged file is set aside and the
// store opens empty), every reader of the profile answers, and a second start
// from what the first one left on disk reads the same profile again, with
// nothing set aside. Built with clang's libFuzzer (tools/fuzz.sh); the store
// lives in a folder of its own (FuzzStorage.h).

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzStorage.h"
#include "core/Value.h"
#include "gridvale/data/StoredData.h"
#include "gridvale/util/DataStore.h"
#include "gridvale/util/GameStateUtil.h"
#include "platform/app/AppDirectories.h"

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
    for (int kind = 0; kind < 4; ++kind) add(StoredData::getStockItemCount(kind));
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
    fuzz::storageRoot();
    DataStore::release();
    const std::string folder = platform::AppDirectories::storageDirectory().value();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/" + DataStore::shobj_name + ".json", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    const std::string first = readProfile();
    DataStore::release();
    const std::string second = readProfile();
    if (DataStore::get_i().so().setAsidePath()) std::abort();  // the first start wrote a damaged file
    if (first != second) std::abort();                          // the profile changed between starts
    DataStore::release();
    return 0;
}
