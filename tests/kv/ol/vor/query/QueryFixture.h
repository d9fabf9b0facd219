/*
 * Supplies a configurable entity for query tests, readable both through the queriable interface
 * and through property lookup by name. Tests set its public fields directly, and lookups reflect
 * the current values. Destroying it takes it out of the Q collections it lists and can record the
 * order of destruction.
 */
#pragma once
// Objects for the query tests: entities with stored fields and computed
// properties, the way board entities offer them.

#include <optional>
#include <string>
#include <vector>

#include "Q.h"
#include "core/Object.h"
#include "core/Value.h"
#include "kv/ol/vor/query/ntrfaces/IKvQueriable.h"

namespace querytest {

struct Thing : core::Object, kv::ol::vor::query::ntrfaces::IKvQueriable {
    std::string id;
    int kind = 0;
    int mHp = 0;       // stored; "hp" is computed from it
    core::Value text;  // a stored value of any kind
    double frac = 0;
    // While unset, the lookup reports the property as absent, which differs from a present value
    // of 0.
    std::optional<double> mx, my;  // "middleX"/"middleY" when set
    core::Value sortProp;
    std::vector<std::string> collections{"u"};
    // Borrowed and optional: a log set here must outlive every Destroy call on this object.
    std::vector<std::string>* destroyLog = nullptr;

    Thing(std::string id = "", int kind = 0) : id(std::move(id)), kind(kind) {}

    // Unknown names yield nullopt directly and aren't passed on to the base class.
    std::optional<core::Value> getProperty(std::string_view n) const override {
        if (n == "id") return core::Value(id);
        if (n == "kind") return core::Value(kind);
        if (n == "mHp") return core::Value(mHp);
        if (n == "hp") return core::Value(mHp);  // computed
        if (n == "text") return text;
        if (n == "frac") return core::Value(frac);
        if (n == "middleX") return mx ? std::optional<core::Value>(core::Value(*mx)) : std::nullopt;
        if (n == "middleY") return my ? std::optional<core::Value>(core::Value(*my)) : std::nullopt;
        if (n == "sortProperty") return sortProp;
        return std::nullopt;
    }

    core::Value get_sortProperty() const override { return sortProp; }
    core::Value set_sortProperty(const core::Value& v) override { return sortProp = v; }
    void setId(const std::string& i) override { id = i; }
    std::string getId() const override { return id; }
    std::vector<std::string> getCollectionTypes() const override { return collections; }
    std::optional<std::string> getParamountCollection() const override {
        if (collections.empty()) return std::nullopt;
        // The last collection listed is the paramount one, so the order of the vector matters.
        return collections.back();
    }
    void Destroy() override {
        // The id is logged before removal, and a second Destroy would log it again.
        if (destroyLog) destroyLog->push_back(id);
        Q::removeFromCollections(collections, this);
    }
};

}  // namespace querytest
