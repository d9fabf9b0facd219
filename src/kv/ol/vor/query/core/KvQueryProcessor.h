#pragma once
// Runs one query over one named collection: keeps the objects a condition
// accepts, in collection order, and optionally sorts them by one property
// ("-" in front: descending; "dist": by distance to `sortOnExtra`).
//
// Sort keys are the property's value as the class offers it: numbers compare
// as numbers; any other value by the integer its text begins with (0 when
// none). The sort is stable in both directions: equal keys keep collection
// order.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/Value.h"
#include "kv/ol/vor/query/core/KvQueriableRef.h"
#include "kv/ol/vor/query/ntrfaces/IKvQueryCondition.h"

namespace kv::ol::vor::query::core {

class KvQueryProcessor {
public:
    // What a walk calls: first `expect` with the number of entries the
    // collection holds, then `visit` with each live entry in order. The entry
    // is the collection's own: a visitor copies what it keeps before it calls
    // anything that may change the collection.
    class Visitor {
    public:
        virtual void expect(std::size_t /*entries*/) {}
        virtual void visit(const KvQueriableRef& entry) = 0;

    protected:
        ~Visitor() = default;
    };
    // Walks a named collection with the visitor. The query facade provides it.
    using Walker = void (*)(std::string_view collection, Visitor& visitor);
    static void setWalker(Walker walker);

    KvQueryProcessor& selectObjs() { return *this; }
    KvQueryProcessor& select() { return *this; }
    KvQueryProcessor& where(ntrfaces::KvQueryConditionPtr condition);
    KvQueryProcessor& sortOn(const std::string& property, const ::core::Value& extra);
    KvQueriableList eval(std::string_view collection);

    void sortObjects(KvQueriableList& list);
    int simpleSort(const KvQueriableRef& a, const KvQueriableRef& b) const;
    int simpleSortReverse(const KvQueriableRef& a, const KvQueriableRef& b) const;
    void distSort(KvQueriableList& list);

    // The sort key of a value.
    static double sortKey(const ::core::Value& value);
    // Whether key a sorts before key b (NaN first, then by value).
    static bool keyBefore(double a, double b);
    // The system's integer parse of a text: leading white space, an optional
    // sign, "0x" for hexadecimal, digits up to the first other character.
    static std::optional<int> parseIntText(const std::string& text);

    ntrfaces::KvQueryConditionPtr condition;
    std::string sortOnProperty;
    ::core::Value sortOnExtra;
    bool sortReverse = false;

private:
    double keyOf(const KvQueriableRef& ref) const;
    void sortByKeys(KvQueriableList& list, const std::vector<double>& keys) const;
};

}  // namespace kv::ol::vor::query::core
