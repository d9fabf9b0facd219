#pragma once
// A content table: one open record of named fields per integer kind id.
// A row carries only the fields that apply to it; readers name the field and
// their own default.
//
// The rows of small ids (the kinds: specks, enemies, strikers, ...) are also
// listed by id, so a read (the board rules read the speck table on every
// merge search) finds its row without a search. The table changes only
// through put and add, which keep that list.

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Value.h"

namespace gridvale::data {

class Catalogue {
public:
    using Field = core::Record::Field;

    // Stores the record under the id, replacing a record stored before. A
    // field given a null value is left out, so it reads as absent.
    void put(int id, std::initializer_list<Field> fields);
    void put(int id, core::RecordPtr record);
    // Adds (or replaces) one field of an existing record; null is left out.
    void add(int id, std::string_view field, const core::Value& value);

    // The stored value, or `fallback` when the id has no record, the record
    // lacks the field or the value is null. A stored 0, false, "" or empty
    // list is returned as it is.
    core::Value grab(int id, std::string_view field, const core::Value& fallback = core::Value()) const;
    int grabInt(int id, std::string_view field, int fallback) const;
    double grabFloat(int id, std::string_view field, double fallback) const;
    bool grabBool(int id, std::string_view field, bool fallback) const;
    std::string grabText(int id, std::string_view field, std::string_view fallback = {}) const;

    bool has(int id) const { return rows_.count(id) != 0; }
    const core::Record* find(int id) const;
    core::RecordPtr record(int id) const;  // nullptr without a record
    std::size_t size() const { return rows_.size(); }
    std::vector<int> ids() const;  // ascending
    const std::map<int, core::RecordPtr>& rows() const { return rows_; }

    // A table whose records hold only their `abbr`.
    struct AbbrRow {
        int id;
        const char* abbr;
    };
    static Catalogue abbrTable(std::initializer_list<AbbrRow> rows);

    // A table cell that may be empty: empty gives null, which `put` leaves out.
    template <class T>
    static core::Value opt(const std::optional<T>& cell) {
        return cell ? core::Value(*cell) : core::Value();
    }

private:
    // Ids below this are listed by id.
    static constexpr int kListed = 4096;
    void list(int id, const core::Record* record);
    // The cell's value, or nullptr when the id has no record, the record
    // lacks the field or the value is null.
    const core::Value* cell(int id, std::string_view field) const;

    std::map<int, core::RecordPtr> rows_;
    std::vector<const core::Record*> listed_;
};

}  // namespace gridvale::data
