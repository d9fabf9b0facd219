/*
 * Runs the common part of an entity's pooled life and answers its base properties by name. Create
 * marks the object live and calls onCreate, whose base part resets the fields, joins the query
 * collections and then announces. Destroy clears the mark, announces, leaves the collections and
 * hands the object back. The joined list is stored in collectionTypes_, so the teardown leaves the
 * same collections that were entered, and its last name goes out as the default paramount
 * collection.
 */
#include "gridvale/entities/Entity.h"

#include "Oper.h"
#include "Q.h"
#include "core/Log.h"
#include "gridvale/consts/QCollectionsGame.h"
#include "gridvale/events/EntityEvt.h"
#include "kv/ol/vor/core/KvCaller.h"

namespace gridvale::entities {

namespace {

using core::Value;

const core::PropertyTable<Entity>& entityProperties() {
    static const core::PropertyTable<Entity> table = [] {
        core::PropertyTable<Entity> t;
        t.add("id", [](const Entity& e) { return Value(e.getId()); });
        t.add("grabId", [](const Entity& e) { return Value(e.get_grabId()); });
        t.add("sortProperty", [](const Entity& e) { return e.get_sortProperty(); },
              [](Entity& e, const Value& v) { e.set_sortProperty(v); });
        t.add("creationEvt", [](const Entity& e) { return Value(e.get_creationEvt()); });
        t.add("destroyingEvt", [](const Entity& e) { return Value(e.get_destroyingEvt()); });
        t.add("isDestroying", [](const Entity& e) { return Value(e.isDestroying()); });
        t.add("announcedDestruction", [](const Entity& e) { return Value(e.announcedDestruction()); });
        t.add("name", [](const Entity& e) { return Value(e.name); },
              [](Entity& e, const Value& v) { e.name = v.isText() ? v.asText() : v.toString(); });
        t.add("debugCol", [](const Entity& e) { return Value(e.debugCol); },
              [](Entity& e, const Value& v) { e.debugCol = v.asInt(); });
        t.add("collectionTypes", [](const Entity& e) {
            core::List names;
            for (const std::string& n : e.collectionTypes()) names.emplace_back(n);
            return Value(std::move(names));
        });
        return t;
    }();
    return table;
}

}  // namespace

// Only a seed: each life replaces the list in putIntoCollections. The base getCollectionTypes
// answers this stored list itself, so a class without an override stays in ENTITY alone.
Entity::Entity() : collectionTypes_{consts::QCollectionsGame::ENTITY} {}

Entity::~Entity() = default;

bool Entity::Create(const core::RecordPtr& args) {
    if (live_) {
        core::Log::error(kv::ol::vor::core::KvCaller(this).key() + ": Create refused, the entity is live");
        return false;
    }
    // Set before onCreate, so a nested Create is refused and a listener of the creation
    // announcement can already call Destroy with effect.
    live_ = true;
    if (!onCreate(args ? args : core::makeRecord())) {
        // A refusal only clears the mark. Neither onDestroy nor returnToPool runs, so a refusing
        // class must not have joined or registered anything yet.
        live_ = false;
        return false;
    }
    // Also true when a listener ended the life during onCreate. An override must therefore check
    // live() after its base's onCreate, as Protectee does.
    return true;
}

void Entity::Destroy() {
    if (!live_) return;
    // Cleared before the teardown, so a destroying listener that calls Destroy again stops at the
    // guard above.
    live_ = false;
    onDestroy();
    returnToPool();
}

bool Entity::onCreate(const core::RecordPtr& args) {
    isDestroying_ = false;
    announcedDestruction_ = false;
    const Value n = Oper::getVar(args, "name", "");
    name = n.isText() ? n.asText() : n.toString();
    debugCol = Oper::getVar(args, "col", 0xFF00FF).asInt();
    // The object is reused, so a sort key from the last life would otherwise carry over into this
    // one.
    sortProp_ = Value();
    putIntoCollections();  // reads this life's collection types first
    announceCreation();
    return true;
}

void Entity::onDestroy() {
    isDestroying_ = true;
    announceDestruction();
    Q::removeFromCollections(collectionTypes_, this);
}

void Entity::returnToPool() { renewLife(); }

std::string Entity::get_creationEvt() const { return events::EntityEvt::ENTITY_CREATED; }

std::string Entity::get_destroyingEvt() const { return events::EntityEvt::ENTITY_DESTROYING; }

std::vector<std::string> Entity::getCollectionTypes() const { return collectionTypes_; }

std::optional<std::string> Entity::getParamountCollection() const {
    if (collectionTypes_.empty()) return std::nullopt;
    return collectionTypes_.back();
}

void Entity::announceCreation() {
    const std::optional<std::string> paramount = getParamountCollection();
    Oper::dis(get_creationEvt(), core::makeList({Value(this), paramount ? Value(*paramount) : Value()}));
}

void Entity::announceDestruction() {
    if (announcedDestruction_) return;
    announcedDestruction_ = true;
    const std::optional<std::string> paramount = getParamountCollection();
    Oper::dis(get_destroyingEvt(), core::makeList({Value(this), paramount ? Value(*paramount) : Value()}));
}

void Entity::putIntoCollections() {
    // The virtual's answer is stored once here and removal uses the stored list, even if an
    // override would answer differently later.
    collectionTypes_ = getCollectionTypes();
    Q::putIntoCollections(collectionTypes_, this);
}

void Entity::removeFromCollections() { Q::removeFromCollections(collectionTypes_, this); }

void Entity::setId(const std::string& id) { id_ = id; }

Value Entity::set_sortProperty(const Value& value) {
    sortProp_ = value;
    return sortProp_;
}

std::optional<Value> Entity::getProperty(std::string_view name) const {
    // The own table is asked first, so a name listed there hides the same name in core::Object.
    if (auto v = entityProperties().get(*this, name)) return v;
    return core::Object::getProperty(name);
}

bool Entity::setProperty(std::string_view name, const Value& value) {
    return entityProperties().set(*this, name, value) || core::Object::setProperty(name, value);
}

}  // namespace gridvale::entities
