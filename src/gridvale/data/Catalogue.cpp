#include "gridvale/data/Catalogue.h"

namespace gridvale::data {

void Catalogue::put(int id, std::initializer_list<Field> fields) {
    auto record = core::makeRecord();
    for (const auto& [name, value] : fields)
        if (!value.isNull()) record->set(name, value);
    rows_[id] = std::move(record);
}

void Catalogue::put(int id, core::RecordPtr record) { rows_[id] = std::move(record); }

void Catalogue::add(int id, std::string_view field, const core::Value& value) {
    if (value.isNull()) return;
    auto& record = rows_[id];
    if (!record) record = core::makeRecord();
    record->set(field, value);
}

const core::Record* Catalogue::find(int id) const {
    auto it = rows_.find(id);
    return it == rows_.end() ? nullptr : it->second.get();
}

core::RecordPtr Catalogue::record(int id) const {
    auto it = rows_.find(id);
    return it == rows_.end() ? nullptr : it->second;
}

core::Value Catalogue::grab(int id, std::string_view field, const core::Value& fallback) const {
    const core::Record* record = find(id);
    if (!record) return fallback;
    const core::Value* value = record->find(field);
    if (!value || value->isNull()) return fallback;
    return *value;
}

int Catalogue::grabInt(int id, std::string_view field, int fallback) const {
    return grab(id, field, fallback).asInt();
}

double Catalogue::grabFloat(int id, std::string_view field, double fallback) const {
    return grab(id, field, fallback).asFloat();
}

bool Catalogue::grabBool(int id, std::string_view field, bool fallback) const {
    return grab(id, field, fallback).asBool();
}

std::string Catalogue::grabText(int id, std::string_view field, std::string_view fallback) const {
    core::Value value = grab(id, field, std::string(fallback));
    return value.isText() ? value.asText() : value.toString();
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
