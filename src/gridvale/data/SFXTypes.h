#pragma once
// Sound-event ids (the event part of an entity's sound name) and the names
// of every sound effect the game ships.

#include <string>
#include <string_view>
#include <vector>

#include "core/Value.h"
#include "gridvale/data/Catalogue.h"
#include "gridvale/data/StaticCatalogue.h"

namespace gridvale::data {

class SFXTypes : public StaticCatalogue<SFXTypes> {
public:
    static constexpr int PRE_ACTION = 0;
    static constexpr int STRIKER_CREATED = 1;
    static constexpr int STRIKER_STRUCK = 2;

    // Event id to record (path).
    static const Catalogue& SFXTypesShim() { return table(); }
    // "pre_action", "created" or "hit"; empty for another id.
    static std::string path(int event);
    // The names of the shipped sounds (each is "assets/sfx/" + name +
    // ".ogg"): the game asks only for these; any other name is a missing
    // sound, which plays nothing.
    static const std::vector<std::string>& shippedSounds();
    static void initer();

private:
    friend class StaticCatalogue<SFXTypes>;
    static Catalogue build();
};

}  // namespace gridvale::data
