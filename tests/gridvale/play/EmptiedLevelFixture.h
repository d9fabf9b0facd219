#pragma once
// A level played headless (the play fixture), begun and then emptied of
// every speck but the one in hand, of its enemies and its protectees, so a
// test lays out the board it needs: `speck` puts one on a tile (the hand
// steps aside when it stands there), `played` counts a common sound. A
// test's stage flashes run out before it ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "gridvale/objpools/entities/PLProtectee.h"
#include "gridvale/objpools/entities/PLUnit.h"
#include "gridvale/play/PlayFixture.h"

namespace playtest {

class EmptiedLevelTest : public PlayTest {
protected:
    void TearDown() override {
        pass(400);  // a stage flash of the test ends and gives the touches back
        PlayTest::TearDown();
    }
    void emptyLevel(int id) {
        begin(id);
        for (Unit* u : gridvale::objpools::entities::PLUnit::inUse())
            if (u != inHand()) u->Destroy();
        for (entitytest::Enemy* e : entitytest::EnemyPool::inUse()) e->Destroy();
        for (auto* p : gridvale::objpools::entities::PLProtectee::inUse()) p->Destroy();
        LiveData::flowactivity_count = 0;
        forget();
    }
    void forget() {
        events.clear();
        sounds.clear();
        effects.clear();
    }
    Unit* speck(int kind, int x, int y) {
        if (Unit* h = inHand(); h && h->get_currTileX() == x && h->get_currTileY() == y) h->moveToTile(x == 0 ? 5 : 0, 5);
        return make(kind, x, y);
    }
    int played(const std::string& name) const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), "common_" + name));
    }
};

}  // namespace playtest
