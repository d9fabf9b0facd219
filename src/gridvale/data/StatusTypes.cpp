/*
 * Builds the table from status id to its `abbr` text, which is the name of the constant itself,
 * and looks texts up in it. A status added to the header needs a row here as well, or `abbr` finds
 * no record for it.
 */
#include "gridvale/data/StatusTypes.h"

namespace gridvale::data {

// Makes the id and its text from one word, so the two cannot drift apart: STATUS(HOT) becomes
// {StatusTypes::HOT, "HOT"}. Renaming a constant therefore changes its text too.
#define STATUS(name) {StatusTypes::name, #name}

Catalogue StatusTypes::build() {
    return Catalogue::abbrTable({
        STATUS(NONE),             STATUS(PROTECT),          STATUS(SPEED_UP),         STATUS(SPEED_DOWN),
        STATUS(CRITICAL),         STATUS(MISS),             STATUS(PLUSHP),           STATUS(TURNCOUNT_PLUS_1),
        STATUS(TURNCOUNT_PLUS_2), STATUS(TURNCOUNT_PLUS_3), STATUS(TURNCOUNT_PLUS_4), STATUS(TURNCOUNT_MINUS),
        STATUS(CHARGING),         STATUS(STUNNED),          STATUS(POISONED),         STATUS(PLAGUED),
        STATUS(PANACEA),          STATUS(CELERITY),         STATUS(NO_EFFECT),        STATUS(BLINDED),
        STATUS(TRANSFIXED),       STATUS(HOT),              STATUS(NIGHTMARE),        STATUS(INVISIBLE),
        STATUS(PETRIFIED),        STATUS(FROZEN),           STATUS(THROAT_STAB),      STATUS(TURNCOUNT_PLUS_5),
        STATUS(TURNCOUNT_PLUS_6), STATUS(TAR),              STATUS(DEFLECT),          STATUS(FURY),
        STATUS(VULNERABLE),       STATUS(EXPOSED),          STATUS(UNCLOAKED),        STATUS(TRANSMUTED),
        STATUS(DOPPELGANGER),
    });
}

#undef STATUS

std::string StatusTypes::abbr(int status) { return StatusTypesShim().grabText(status, "abbr"); }

}  // namespace gridvale::data
