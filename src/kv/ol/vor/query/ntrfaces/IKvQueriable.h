#pragma once
// What an object kept in a query collection offers. Such an object is also a
// core::Object: the collections hold it weakly and read its properties by
// name through getProperty (stored or computed).

#include <optional>
#include <string>
#include <vector>

#include "core/Value.h"

namespace kv::ol::vor::query::ntrfaces {

class IKvQueriable {
public:
    virtual ~IKvQueriable() = default;
    // The sort value the object keeps (the distance sort hands it its distance).
    virtual ::core::Value get_sortProperty() const = 0;
    virtual ::core::Value set_sortProperty(const ::core::Value& value) = 0;
    virtual void setId(const std::string& id) = 0;
    // The empty text until an id is given.
    virtual std::string getId() const = 0;
    // The collections the object joins, most specific last.
    virtual std::vector<std::string> getCollectionTypes() const = 0;
    // The last of its collection types; nothing when it has none.
    virtual std::optional<std::string> getParamountCollection() const = 0;
    // Ends the object's life; part of it is leaving every collection it joined.
    virtual void Destroy() = 0;
};

}  // namespace kv::ol::vor::query::ntrfaces
