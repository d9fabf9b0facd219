/*
 * Keeps named lists of weakly held game objects and answers condition queries over them. The lists
 * and a count of walks under way live in one instance made on first use, which also hands Q::walk
 * to the query processor, so queries and iterateOverCollection share one visiting loop. While that
 * count is above zero, compaction is off and the loop's positions keep their meaning. A query runs
 * through runQuery, which yields the sorted matches; getObjects returns them whole and getObject
 * lets pick choose one. The underscore helpers build the conditions passed to both.
 */
#include "Q.h"

#include <algorithm>

#include "Oper.h"
#include "core/Num.h"
#include "core/Random.h"
#include "kv/ol/vor/core/KvUniqueIds.h"
#include "kv/ol/vor/query/core/KvQueryProcessor.h"
#include "kv/ol/vor/query/math/KvQuMath.h"

using kv::ol::vor::query::conditions::KvQueryCondition;
using kv::ol::vor::query::conditions::KvQueryConditionMulti;
using kv::ol::vor::query::conditions::KvQueryFnCondition;
using kv::ol::vor::query::core::KvQueryProcessor;
using kv::ol::vor::query::math::KvQuMath;

// The walker is installed in the same step that makes the instance, so a query must come after the
// first call here. The instance is never deleted, so objects that leave their collections while
// the program shuts down still find it.
Q& Q::get_i() {
    static Q* instance = [] {
        KvQueryProcessor::setWalker(&Q::walk);
        return new Q();
    }();
    return *instance;
}

namespace {
bool sameName(const std::string& known, std::string_view name) {
    // Collection names are a few characters: compared in place.
    if (known.size() != name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (known[i] != name[i]) return false;
    return true;
}
}  // namespace

// A linear search that appends an empty collection on a miss, so even a lookup or a length query
// registers the name. Returning the shared pointer lets a caller keep the collection after its
// name is purged.
Q::CollectionPtr Q::collectionPtr(std::string_view name) {
    auto& collections = get_i().collections;
    for (Named& named : collections)
        if (sameName(named.name, name)) return named.collection;
    collections.push_back({std::string(name), std::make_shared<Collection>()});
    return collections.back().collection;
}

Q::Collection& Q::collectionOf(std::string_view name) {
    for (Named& named : get_i().collections)
        if (sameName(named.name, name)) return *named.collection;
    return *collectionPtr(name);
}

// The reference stays valid when further names are added, because the vector holds pointers to the
// collections. It ends when the name is purged or everything is reset, unless a walk still holds
// the collection.
Q::Collection& Q::getCollection(std::string_view name) { return collectionOf(name); }

void Q::compact(Collection& collection) {
    // Entries of objects whose life is over go, unless a walk is under way
    // (it visits by position).
    if (get_i().walking > 0) return;
    collection.erase(std::remove_if(collection.begin(), collection.end(), [](const Ref& r) { return !r.alive(); }),
                     collection.end());
}

void Q::putIntoCollection(std::string_view name, IKvQueriable* obj) {
    if (!obj) return;
    // An id already set is kept, so an object joining several collections gets its id at the first
    // and carries it into the rest.
    if (obj->getId().empty()) obj->setId(genId());
    Collection& collection = collectionOf(name);
    compact(collection);
    collection.push_back(Ref(obj));
}

void Q::putIntoCollections(const std::vector<std::string>& names, IKvQueriable* obj) {
    for (const auto& name : names) putIntoCollection(name, obj);
}

void Q::removeFromCollection(std::string_view name, IKvQueriable* obj) {
    Collection& collection = collectionOf(name);
    if (get_i().walking > 0) {
        rmvFromArr(collection, obj);
        return;
    }
    // Compaction and the removal in one pass: the entries of ended lives go,
    // and the object's first entry with them.
    bool found = false;
    // `found` is captured by reference because remove_if may copy its predicate, and the copies
    // must share the flag. With entries A, dead, B, A, removing A leaves B, A: the dead entry and
    // the first A go, the second A stays.
    collection.erase(std::remove_if(collection.begin(), collection.end(),
                                    [&](const Ref& r) {
                                        if (!r.alive()) return true;
                                        if (found || !r.is(obj)) return false;
                                        found = true;
                                        return true;
                                    }),
                     collection.end());
}

void Q::removeFromCollections(const std::vector<std::string>& names, IKvQueriable* obj) {
    for (const auto& name : names) removeFromCollection(name, obj);
}

void Q::rmvFromArr(Collection& arr, const IKvQueriable* obj) {
    auto it = std::find_if(arr.begin(), arr.end(), [&](const Ref& r) { return r.is(obj); });
    if (it != arr.end()) arr.erase(it);
}

void Q::purgeCollection(std::string_view name) {
    auto collection = collectionPtr(name);
    // The entry is copied and popped before Destroy runs, so the list shrinks at each turn whether
    // or not the object removes itself in its Destroy. Emptiness is tested anew each time, so an
    // object added to this collection by a Destroy is destroyed too.
    while (!collection->empty()) {
        Ref last = collection->back();
        collection->pop_back();
        if (IKvQueriable* obj = last.get()) obj->Destroy();
    }
    // The name is searched for again here, since a Destroy above may have registered new names and
    // moved the vector's storage.
    auto& collections = get_i().collections;
    for (auto it = collections.begin(); it != collections.end(); ++it)
        if (sameName(it->name, name)) {
            collections.erase(it);
            break;
        }
}

Q::CollectionPtr Q::beginWalk(std::string_view name) {
    CollectionPtr collection = collectionPtr(name);
    if (!Oper::noTrace) {
        Oper::tr("--- [Q.iterateOverCollection] Iterating over \"" + std::string(name) + "\". Found " +
                 core::Num::toString(static_cast<int>(collection->size())) + " items.");
    }
    // A count and not a flag, because a visitor may start another walk; compaction must wait until
    // the outermost one has ended.
    ++get_i().walking;
    return collection;
}

void Q::endWalk() { --get_i().walking; }

void Q::walk(std::string_view name, Visitor& visitor) {
    const CollectionPtr collection = beginWalk(name);
    // The destructor lowers the count even when a visitor throws; otherwise compaction would stay
    // off for the rest of the run.
    struct Done {
        ~Done() { endWalk(); }
    } done;
    // The size given here includes entries of ended lives and misses later appends, so the number
    // of visits can be lower or higher.
    visitor.expect(collection->size());
    // By position, the size read at every step: a visitor may append.
    for (std::size_t i = 0; i < collection->size(); ++i) {
        const Ref& entry = (*collection)[i];
        if (entry.alive()) visitor.visit(entry);
    }
}

void Q::iterateOverCollection(std::string_view name, const std::function<void(IKvQueriable*)>& fn) {
    struct Plain final : Visitor {
        const std::function<void(IKvQueriable*)>& fn;
        explicit Plain(const std::function<void(IKvQueriable*)>& f) : fn(f) {}
        // The pointer is read out of the entry before fn starts, so fn may append to the
        // collection without the entry being needed again.
        void visit(const Ref& entry) override { fn(entry.get()); }
    } plain(fn);
    walk(name, plain);
}

int Q::collectionLength(std::string_view name) {
    Collection& collection = collectionOf(name);
    compact(collection);
    // Counting live entries is still needed after compact, which does nothing during a walk and
    // then leaves dead entries in the list.
    return static_cast<int>(std::count_if(collection.begin(), collection.end(), [](const Ref& r) { return r.alive(); }));
}

namespace {
Q::Collection runQuery(std::string_view collection, const Q::Condition& condition, const std::string& sortOn,
                       const core::Value& sortOnExtra) {
    // Called for its side effect: it makes sure the walker is installed before eval needs it.
    Q::get_i();
    KvQueryProcessor processor;
    return processor.selectObjs().where(condition).sortOn(sortOn, sortOnExtra).eval(collection);
}
}  // namespace

Q::IKvQueriable* Q::getObject(std::string_view collection, const Condition& condition, bool random, int index,
                              const std::string& sortOnProperty, const core::Value& sortOnExtra,
                              const RangeFn& rangeFn) {
    Collection result = runQuery(collection, condition, sortOnProperty, sortOnExtra);
    if (result.empty()) return nullptr;
    int preferredAt = -1;
    if (const core::Object* pref = preferred())
        for (std::size_t i = 0; i < result.size() && preferredAt < 0; ++i)
            if (result[i].object() == pref) preferredAt = static_cast<int>(i);
    const int at = pick(static_cast<int>(result.size()), preferredAt, random, index, rangeFn);
    return at < 0 ? nullptr : result[static_cast<std::size_t>(at)].get();
}

// Gives a position or -1. The preferred place wins over both `random` and `index`, and no number
// is drawn then. With 5 matches, index -1 gives 4, while index 5 or -2 gives -1. `index` is
// ignored when `random` is set, and a number from rangeFn passes the same bounds check as an
// index.
int Q::pick(int count, int preferredAt, bool random, int index, const RangeFn& rangeFn) {
    if (count <= 0) return -1;
    if (preferredAt >= 0) return preferredAt;
    int position = index;
    if (random) {
        const core::Value drawn =
            rangeFn ? rangeFn(0, count - 1) : core::Value(KvQuMath::randRange(0, count - 1));
        position = drawn.asInt();
    } else if (index == -1) {
        position = count - 1;
    }
    return position < 0 || position >= count ? -1 : position;
}

const core::Object* Q::preferred() { return Oper::q_pref.get(); }

// Forwards to the processor's ordering so that the sort in getObjectOf ranks keys by the same
// rule.
bool Q::keyBefore(double a, double b) { return KvQueryProcessor::keyBefore(a, b); }

Q::Collection Q::getObjects(std::string_view collection, const Condition& condition,
                            const std::string& sortOnProperty, const core::Value& sortOnExtra) {
    return runQuery(collection, condition, sortOnProperty, sortOnExtra);
}

namespace {
Q::PropertyCondition property(const char* code, const std::string& name, const core::Value& compareWith) {
    return std::make_shared<KvQueryCondition>(code, name, compareWith);
}
}  // namespace

Q::PropertyCondition Q::_EQ(const std::string& n, const core::Value& c) { return property("eq", n, c); }
Q::PropertyCondition Q::_NEQ(const std::string& n, const core::Value& c) { return property("neq", n, c); }
Q::PropertyCondition Q::_GT(const std::string& n, const core::Value& c) { return property("gt", n, c); }
Q::PropertyCondition Q::_LT(const std::string& n, const core::Value& c) { return property("lt", n, c); }
Q::PropertyCondition Q::_GTorE(const std::string& n, const core::Value& c) { return property("gte", n, c); }
Q::PropertyCondition Q::_LTorE(const std::string& n, const core::Value& c) { return property("lte", n, c); }
Q::PropertyCondition Q::_WITHIN(const std::string& n, const core::Value& c) { return property("within", n, c); }
Q::PropertyCondition Q::_WITHOUT(const std::string& n, const core::Value& c) { return property("without", n, c); }

std::shared_ptr<KvQueryConditionMulti> Q::_AND(std::vector<Condition> children) {
    return std::make_shared<KvQueryConditionMulti>("and", std::move(children));
}

std::shared_ptr<KvQueryConditionMulti> Q::_OR(std::vector<Condition> children) {
    return std::make_shared<KvQueryConditionMulti>("or", std::move(children));
}

std::shared_ptr<KvQueryFnCondition> Q::_DIST_LT(const core::Value& comparee, const core::Value& compareWith) {
    return std::make_shared<KvQueryFnCondition>("distlt", comparee, compareWith);
}

// Ids come from a source of their own: whether an object needs a new id
// depends on what its pool kept, so drawing them from the game's source
// would make a level's play depend on how many objects its pools held (a
// level resumed in a fresh program would not play on as the stored one).
std::string Q::genId(int length) {
    using kv::ol::vor::core::KvUniqueIds;
    // The bounds 0 and 61 are inclusive and match the 62 characters of uniqueIdChars: 26 small
    // letters, 26 capitals and 10 digits.
    return KvUniqueIds::draw(length, [] { return KvUniqueIds::source().range(0, 61); });
}

// Drops the names and their lists without calling Destroy on the objects. The instance, its walker
// and the count of walks stay, so a walk under way still ends properly on the collection it holds.
void Q::reset() { get_i().collections.clear(); }
