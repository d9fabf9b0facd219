#pragma once
// What a benchmark that booted the whole game undoes once the game object
// and its renderer are gone, so that the next run boots from nothing: the
// shell's statics, the fonts' compositors, the atlases, the timers, the hub,
// the queries, the screen set-up and the store.

#include "GridVale.h"
#include "Oper.h"
#include "Q.h"
#include "gridvale/util/DataStore.h"
#include "gridvale/util/ScreenSetup.h"
#include "kv/ol/vor/core/KvEvtKingpin.h"
#include "kv/ol/vor/kelvar/asset/KvAssetsCache.h"
#include "platform/app/Timers.h"
#include "platform/text/TextField.h"

namespace benchgame {

inline void tearDownGame() {
    for (const char* f : {"kro65", "04b11", "04b11Nums", "04b11Score", "13px", "11px16", "KroTS1", "KroTS2", "KroTS3",
                          "KroTS4", "LineActIn", "11px3", "11px16intro"})
        platform::TextField::unregisterCompositor(f);
    kv::ol::vor::kelvar::asset::KvAssetsCache::Destroy();
    platform::Timers::reset();
    kv::ol::vor::core::KvEvtKingpin::reset();
    Oper::Destroy();
    Q::reset();
    gridvale::util::ScreenSetup::release();
    gridvale::util::DataStore::release();
}

}  // namespace benchgame
