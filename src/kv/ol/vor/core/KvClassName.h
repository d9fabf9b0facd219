#pragma once
// The full dotted class name of a C++ type, as the hub files callers under
// it. Namespaces mirror the package folders, so gridvale::entities::Unit
// reads "gridvale.entities.Unit".

#include <string>
#include <typeinfo>

namespace kv::ol::vor::core {

class KvClassName {
public:
    // "a::b::C" becomes "a.b.C"; a name that cannot be read gives the empty text.
    // The name is kept for the run: the reference stays valid.
    static const std::string& of(const std::type_info& type);
    template <class T>
    static const std::string& of() {
        return of(typeid(T));
    }
};

}  // namespace kv::ol::vor::core
