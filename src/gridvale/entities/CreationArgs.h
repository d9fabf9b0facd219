#pragma once
// Reads of an entity's creation record by field name, as Oper::getVar reads
// them: a field that is absent or null gives the caller's default, any other
// value is converted in place. The name is read as it is written at the call
// (no text is made for it) and no value is copied, so an onCreate may read
// the dozen fields of every new speck for the cost of the searches alone.

#include <string>
#include <string_view>

#include "core/Value.h"

namespace gridvale::entities::creation {

// The field's value when present and not null, else nullptr. The pointer
// lasts until the record next changes.
inline const core::Value* field(const core::RecordPtr& record, std::string_view name) {
    if (!record) return nullptr;
    const core::Value* v = record->find(name);
    return v && !v->isNull() ? v : nullptr;
}

inline bool given(const core::RecordPtr& record, std::string_view name) { return field(record, name) != nullptr; }

inline int intOf(const core::RecordPtr& record, std::string_view name, int fallback) {
    const core::Value* v = field(record, name);
    return v ? v->asInt() : fallback;
}

inline bool boolOf(const core::RecordPtr& record, std::string_view name, bool fallback) {
    const core::Value* v = field(record, name);
    return v ? v->asBool() : fallback;
}

// A text field as the entity keeps it: text as it is, another value in its
// text form.
inline std::string textOf(const core::RecordPtr& record, std::string_view name, std::string_view fallback) {
    const core::Value* v = field(record, name);
    if (!v) return std::string(fallback);
    return v->isText() ? v->asText() : v->toString();
}

}  // namespace gridvale::entities::creation
