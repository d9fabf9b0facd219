#pragma once
// The named collections of live game objects, in insertion order, and the
// condition queries over them. Objects join in their Create and leave in
// their Destroy; a collection holds them weakly, so an object that was freed
// or went back to its pool is never visited, counted or returned.
//
// A walk (`each`, `iterateOverCollection`, every query) goes by position
// over the collection as it is at each step: objects appended meanwhile are
// visited too, and entries of dead objects stay in place until the walk ends.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/Value.h"
#include "kv/ol/vor/query/conditions/KvQueryCondition.h"
#include "kv/ol/vor/query/conditions/KvQueryConditionMulti.h"
#include "kv/ol/vor/query/conditions/KvQueryFnCondition.h"
#include "kv/ol/vor/query/core/KvQueriableRef.h"
#include "kv/ol/vor/query/core/KvQueryProcessor.h"
#include "kv/ol/vor/query/ntrfaces/IKvQueriable.h"
#include "kv/ol/vor/query/ntrfaces/IKvQueryCondition.h"

class Q {
public:
    using IKvQueriable = kv::ol::vor::query::ntrfaces::IKvQueriable;
    using Ref = kv::ol::vor::query::core::KvQueriableRef;
    using Collection = kv::ol::vor::query::core::KvQueriableList;
    using Condition = kv::ol::vor::query::ntrfaces::KvQueryConditionPtr;
    using RangeFn = std::function<core::Value(int min, int max)>;

    static Q& get_i();
    static Q& i() { return get_i(); }

    // The collection itself; a name not yet known starts an empty one.
    static Collection& getCollection(std::string_view name);
    // Gives the object an id (6 characters) when its id is empty, then
    // appends it. Adding an object twice holds it twice.
    static void putIntoCollection(std::string_view name, IKvQueriable* obj);
    static void putIntoCollections(const std::vector<std::string>& names, IKvQueriable* obj);
    // Removes the first entry of the object.
    static void removeFromCollection(std::string_view name, IKvQueriable* obj);
    static void removeFromCollections(const std::vector<std::string>& names, IKvQueriable* obj);
    // Destroys every object of the collection, last first, and forgets the name.
    static void purgeCollection(std::string_view name);
    // Calls `fn` with each object in order; objects appended meanwhile are
    // visited too.
    static void iterateOverCollection(std::string_view name, const std::function<void(IKvQueriable*)>& fn);
    // Calls `fn(T&)` with each object of the collection that is a T (as
    // dynamic_cast tells), in order, as iterateOverCollection does.
    template <class T, class Fn>
    static void each(std::string_view name, Fn&& fn);
    static int collectionLength(std::string_view name);

    // One match: `Oper::q_pref` when it is among them, else a random one
    // (`random`), else the one at `index` (-1: the last); nullptr when none.
    static IKvQueriable* getObject(std::string_view collection, const Condition& condition = nullptr,
                                   bool random = true, int index = 0, const std::string& sortOnProperty = "",
                                   const core::Value& sortOnExtra = core::Value(), const RangeFn& rangeFn = nullptr);
    // Every match, as a new list.
    static Collection getObjects(std::string_view collection, const Condition& condition = nullptr,
                                 const std::string& sortOnProperty = "",
                                 const core::Value& sortOnExtra = core::Value());
    // getObject with its condition written as a test on the class T, for
    // collections that hold objects of exactly that class (the specks, the
    // protectees): `accepts(const T&)` must answer as the condition does and
    // `sortKey(const T&)` (optional) give the key a sort on its property
    // gives. Each object is tested once, in order, and the match is picked
    // as getObject picks it (the same draws), without a condition made or a
    // property read by name. When the collection also holds an object of
    // another class, `general()` answers instead: getObject with the
    // condition itself.
    template <class T, class Accepts, class General, class SortKey = std::nullptr_t>
    static T* getObjectOf(std::string_view collection, Accepts&& accepts, General&& general, bool random = true,
                          int index = 0, SortKey&& sortKey = nullptr);

    using PropertyCondition = std::shared_ptr<kv::ol::vor::query::conditions::KvQueryCondition>;
    static PropertyCondition _EQ(const std::string& propertyName, const core::Value& compareWith);
    static PropertyCondition _NEQ(const std::string& propertyName, const core::Value& compareWith);
    static PropertyCondition _GT(const std::string& propertyName, const core::Value& compareWith);
    static PropertyCondition _LT(const std::string& propertyName, const core::Value& compareWith);
    static PropertyCondition _GTorE(const std::string& propertyName, const core::Value& compareWith);
    static PropertyCondition _LTorE(const std::string& propertyName, const core::Value& compareWith);
    static PropertyCondition _WITHIN(const std::string& propertyName, const core::Value& compareWith);
    static PropertyCondition _WITHOUT(const std::string& propertyName, const core::Value& compareWith);
    static std::shared_ptr<kv::ol::vor::query::conditions::KvQueryConditionMulti> _AND(
        std::vector<Condition> childConditions);
    static std::shared_ptr<kv::ol::vor::query::conditions::KvQueryConditionMulti> _OR(
        std::vector<Condition> childConditions);
    static std::shared_ptr<kv::ol::vor::query::conditions::KvQueryFnCondition> _DIST_LT(
        const core::Value& comparee, const core::Value& compareWith);

    // A random id, never one given before in this run.
    static std::string genId(int length = 6);
    static void rmvFromArr(Collection& arr, const IKvQueriable* obj);

    // Forgets every collection (tests).
    static void reset();

    static constexpr const char* uniqueIdChars = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

private:
    using CollectionPtr = std::shared_ptr<Collection>;
    using Visitor = kv::ol::vor::query::core::KvQueryProcessor::Visitor;
    struct Named {
        std::string name;
        CollectionPtr collection;
    };
    // The collection of the name, made when the name is new.
    static Collection& collectionOf(std::string_view name);
    static CollectionPtr collectionPtr(std::string_view name);
    // Starts a walk: traces it, counts it as under way (entries stay in
    // place until it ends) and gives the collection, held (a visitor may
    // purge the name). endWalk ends it.
    static CollectionPtr beginWalk(std::string_view name);
    static void endWalk();
    // Hands the visitor each live entry in order (the entry itself: see
    // KvQueryProcessor::Visitor).
    static void walk(std::string_view name, Visitor& visitor);
    static void compact(Collection& collection);
    // Where getObject's pick falls among `count` matches (the preferred
    // object's place `preferredAt`, -1 when it is not among them); -1 for
    // none.
    static int pick(int count, int preferredAt, bool random, int index, const RangeFn& rangeFn);
    // Oper::q_pref's object, or nullptr.
    static const core::Object* preferred();
    // The order of sort keys: NaN first, then by value.
    static bool keyBefore(double a, double b);

    // In the order the names were first used; a handful of names, found by
    // comparing them.
    std::vector<Named> collections;
    int walking = 0;
};

template <class T, class Accepts, class General, class SortKey>
T* Q::getObjectOf(std::string_view name, Accepts&& accepts, General&& general, bool random, int index,
                  SortKey&& sortKey) {
    std::vector<T*> matches;
    bool exact = true;
    {
        const CollectionPtr collection = beginWalk(name);
        struct Done {
            ~Done() { endWalk(); }
        } done;
        matches.reserve(collection->size());
        for (std::size_t i = 0; i < collection->size() && exact; ++i) {
            const Ref& entry = (*collection)[i];
            if (!entry.alive()) continue;
            T* object = entry.template exactly<T>();
            if (!object) exact = false;
            else if (accepts(static_cast<const T&>(*object))) matches.push_back(object);
        }
    }
    if (!exact) return general();
    if constexpr (!std::is_same_v<std::decay_t<SortKey>, std::nullptr_t>) {
        std::vector<std::pair<double, T*>> keyed;
        keyed.reserve(matches.size());
        for (T* m : matches) keyed.emplace_back(static_cast<double>(sortKey(static_cast<const T&>(*m))), m);
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return keyBefore(a.first, b.first); });
        for (std::size_t i = 0; i < keyed.size(); ++i) matches[i] = keyed[i].second;
    }
    if (matches.empty()) return nullptr;
    int preferredAt = -1;
    if (const core::Object* pref = preferred())
        for (std::size_t i = 0; i < matches.size() && preferredAt < 0; ++i)
            if (static_cast<const core::Object*>(matches[i]) == pref) preferredAt = static_cast<int>(i);
    const int at = pick(static_cast<int>(matches.size()), preferredAt, random, index, nullptr);
    return at < 0 ? nullptr : matches[static_cast<std::size_t>(at)];
}

template <class T, class Fn>
void Q::each(std::string_view name, Fn&& fn) {
    const CollectionPtr collection = beginWalk(name);
    struct Done {
        ~Done() { endWalk(); }
    } done;
    // By position, the size read at every step: fn may append.
    for (std::size_t i = 0; i < collection->size(); ++i)
        if (T* object = (*collection)[i].template as<T>()) fn(*object);
}
