#include "gridvale/data/StatusTypes.h"

namespace gridvale::data {

namespace {

struct StatusRow {
    int id;
    const char* abbr;
};

#define STATUS(name) {StatusTypes::name, #name}

constexpr StatusRow kStatuses[] = {
    STATUS(NONE),             STATUS(PROTECT),          STATUS(SPEED_UP),    STATUS(SPEED_DOWN),
    STATUS(CRITICAL),         STATUS(MISS),             STATUS(PLUSHP),      STATUS(TURNCOUNT_PLUS_1),
    STATUS(TURNCOUNT_PLUS_2), STATUS(TURNCOUNT_PLUS_3), STATUS(TURNCOUNT_PLUS_4), STATUS(TURNCOUNT_MINUS),
    STATUS(CHARGING),         STATUS(STUNNED),          STATUS(POISONED),    STATUS(PLAGUED),
    STATUS(PANACEA),          STATUS(CELERITY),         STATUS(NO_EFFECT),   STATUS(BLINDED),
    STATUS(TRANSFIXED),       STATUS(HOT),              STATUS(NIGHTMARE),   STATUS(INVISIBLE),
    STATUS(PETRIFIED),        STATUS(FROZEN),           STATUS(THROAT_STAB), STATUS(TURNCOUNT_PLUS_5),
    STATUS(TURNCOUNT_PLUS_6), STATUS(TAR),              STATUS(DEFLECT),     STATUS(FURY),
    STATUS(VULNERABLE),       STATUS(EXPOSED),          STATUS(UNCLOAKED),   STATUS(TRANSMUTED),
    STATUS(DOPPELGANGER),
};

#undef STATUS

}  // namespace

const Catalogue& StatusTypes::StatusTypesShim() {
    static const Catalogue table = [] {
        Catalogue t;
        for (const StatusRow& r : kStatuses) t.put(r.id, {{"abbr", r.abbr}});
        return t;
    }();
    return table;
}

core::Value StatusTypes::grab(int status, std::string_view field, const core::Value& fallback) {
    return StatusTypesShim().grab(status, field, fallback);
}

std::string StatusTypes::abbr(int status) { return StatusTypesShim().grabText(status, "abbr"); }

void StatusTypes::initer() { StatusTypesShim(); }

}  // namespace gridvale::data
