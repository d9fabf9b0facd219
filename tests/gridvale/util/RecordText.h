#pragma once
// A stored record as text without its entity ids: ids are random names
// each run draws for its objects, the rest must match from run to run.

#include <string>

#include "core/Json.h"
#include "core/Value.h"

namespace gridvale::test {

inline std::string withoutIds(const ::core::Value& v) {
    if (const ::core::RecordPtr& r = v.asRecord()) {
        std::string out = "{";
        for (const auto& [k, f] : r->fields())
            if (k != "id") out += k + ":" + withoutIds(f) + ",";
        return out + "}";
    }
    if (const ::core::ListPtr& l = v.asList()) {
        std::string out = "[";
        for (const ::core::Value& e : *l) out += withoutIds(e) + ",";
        return out + "]";
    }
    return ::core::Json::stringify(v);
}

}  // namespace gridvale::test
