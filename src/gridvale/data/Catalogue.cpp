/*
 * Keeps each row in an ordered map that shares its ownership, plus a vector of plain pointers
 * indexed by id for the small ids. Both ways of writing, put and add, update the two together, and
 * the typed reads all go through one cell lookup that turns a missing row, missing field or null
 * into the caller's default.
 */
#include "gridvale/data/Catalogue.h"

namespace gridvale::data {

void Catalogue::put(int id, std::initializer_list<Field> fields) {
    auto record = core::makeRecord();
    for (const auto& [name, value] : fields)
        if (!value.isNull()) record->set(name, value);
    put(id, std::move(record));
}

// The pointer is listed before the move, since the move leaves `record` empty; the record itself
// stays at the same address.
void Catalogue::put(int id, core::RecordPtr record) {
    list(id, record.get());
    rows_[id] = std::move(record);
}

// A null value returns before rows_[id] can create an empty row. For an id without a record, one
// is made here.
void Catalogue::add(int id, std::string_view field, const core::Value& value) {
    if (value.isNull()) return;
    auto& record = rows_[id];
    if (!record) record = core::makeRecord();
    list(id, record.get());
    record->set(field, value);
}

// Grows the vector only as far as needed: id 10 in an empty table resizes it to 11, with nullptr
// for 0 to 9.
void Catalogue::list(int id, const core::Record* record) {
    if (id < 0 || id >= kListed) return;
    const auto at = static_cast<std::size_t>(id);
    if (listed_.size() <= at) listed_.resize(at + 1, nullptr);
    listed_[at] = record;
}

// A small id is answered from the vector alone and never falls back to the map, so a row missing
// from the vector would read as absent even though has() finds it. Negative ids and those from
// 4096 up use the map.
const core::Record* Catalogue::find(int id) const {
    if (id >= 0 && id < kListed) {
        const auto at = static_cast<std::size_t>(id);
        return at < listed_.size() ? listed_[at] : nullptr;
    }
    auto it = rows_.find(id);
    return it == rows_.end() ? nullptr : it->second.get();
}

const core::Value* Catalogue::cell(int id, std::string_view field) const {
    const core::Record* record = find(id);
    if (!record) return nullptr;
    const core::Value* value = record->find(field);
    return value && !value->isNull() ? value : nullptr;
}

core::RecordPtr Catalogue::record(int id) const {
    auto it = rows_.find(id);
    return it == rows_.end() ? nullptr : it->second;
}

core::Value Catalogue::grab(int id, std::string_view field, const core::Value& fallback) const {
    const core::Value* value = cell(id, field);
    return value ? *value : fallback;
}

// The typed reads convert the cell itself (the default is of their type
// already), with no value copied.
int Catalogue::grabInt(int id, std::string_view field, int fallback) const {
    const core::Value* value = cell(id, field);
    return value ? value->asInt() : fallback;
}

double Catalogue::grabFloat(int id, std::string_view field, double fallback) const {
    const core::Value* value = cell(id, field);
    return value ? value->asFloat() : fallback;
}

bool Catalogue::grabBool(int id, std::string_view field, bool fallback) const {
    const core::Value* value = cell(id, field);
    return value ? value->asBool() : fallback;
}

// A value that isn't text is converted with toString; the fallback is only for an absent cell.
std::string Catalogue::grabText(int id, std::string_view field, std::string_view fallback) const {
    const core::Value* value = cell(id, field);
    if (!value) return std::string(fallback);
    return value->isText() ? value->asText() : value->toString();
}

Catalogue Catalogue::abbrTable(std::initializer_list<AbbrRow> rows) {
    Catalogue table;
    for (const AbbrRow& row : rows) table.put(row.id, {{"abbr", row.abbr}});
    return table;
}

std::vector<int> Catalogue::ids() const {
    std::vector<int> out;
    out.reserve(rows_.size());
    for (const auto& row : rows_) out.push_back(row.first);
    return out;
}

}  // namespace gridvale::data
