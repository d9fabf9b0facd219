#pragma once
// The named collections of live game objects, in insertion order, and the
// condition queries over them. Objects join in their Create and leave in
// their Destroy; a collection holds them weakly, so an object that was freed
// or went back to its pool is never visited, counted or returned.
//
// A walk (`each`, `iterateOverCollection`, every query) goes by position
// over the collection as it is at each step: objects appended meanwhile are
// visited too, and entries of dead objects stay in place until the walk ends.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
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

    // In the order the names were first used; a handful of names, found by
    // comparing them.
    std::vector<Named> collections;
    int walking = 0;
};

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
