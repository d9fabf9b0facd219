#pragma once
// The arguments an event carries, as the game's listeners read them. A
// listener that declares two parameters is handed the event and the event's
// data; it reads its arguments from the data as it is, with no search for
// the event's class (a listener of one parameter has the event converted to
// the class it declares). The data is an argument list; no list, or an
// empty one, is no arguments.
//
// An argument read as an object of class T answers what dynamic_cast
// answers: nullptr for a missing argument, one that holds no live object or
// an object of another class. An object of exactly class T (the specks are
// all `Unit`s) is converted without a search.

#include <cstddef>

#include "core/Value.h"
#include "kv/ol/vor/query/core/KvQueriableRef.h"

namespace gridvale::events {

class Payload {
public:
    // The arguments, or nullptr when there are none.
    static const core::List* args(const core::ListPtr& data);
    template <class T>
    static T* objectAt(const core::ListPtr& data, std::size_t n = 0) {
        const core::List* list = args(data);
        return list && list->size() > n ? kv::ol::vor::query::core::KvQueriableRef::cast<T>((*list)[n].asObject())
                                        : nullptr;
    }
    // The truth of argument n; false when it is missing.
    static bool flagAt(const core::ListPtr& data, std::size_t n);
    // Argument n as a whole number (cut toward zero); 0 when it is missing
    // or no number.
    static int intAt(const core::ListPtr& data, std::size_t n);
};

}  // namespace gridvale::events
