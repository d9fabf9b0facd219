#pragma once
// The root of every board object with a pooled life: specks, enemies,
// protectees and strikers. An entity has an id (given by the query layer the
// first time it joins a collection, kept through every reuse), a name and a
// debug colour, belongs to the query collections its class names, and
// announces the start and the end of each life through the hub with the
// payload [entity, paramount collection]: display layers adopt and release
// its display on these two events only.
//
// A life runs from `Create` to `Destroy`. `Create` on a live entity is
// refused (false, nothing changes), so nothing is in a collection twice;
// `Destroy` runs once per life, a second call does nothing. Each class sets
// its part up in `onCreate` (its own keys first, then its base's onCreate,
// then what needs the id) and tears it down in `onDestroy` (its own part
// first, ending with its base's). A class may refuse in its onCreate before
// its base's part has run. `Destroy` ends with `returnToPool`, which the
// pooled classes point at their pool; listeners of the destroying event
// still find the entity in its collections.
//
// Fields and properties answer lookups by name ("id", "grabId", "name",
// "debugCol", "sortProperty", ...), as the queries, strikers and the hub's
// caller keys read them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Object.h"
#include "core/Value.h"
#include "gridvale/ntrfaces/IPooledObj.h"
#include "kv/ol/vor/query/ntrfaces/IKvQueriable.h"

namespace gridvale::entities {

class Entity : public core::Object,
               public ntrfaces::IPooledObj,
               public kv::ol::vor::query::ntrfaces::IKvQueriable {
public:
    Entity();
    ~Entity() override;

    // --- Life ----------------------------------------------------------------
    // Starts a life from the creation record; false when refused (the entity
    // is live already, or its class refused the record).
    bool Create(const core::RecordPtr& args) final;
    // Ends the life: the teardown, then back to the pool. Once per life.
    void Destroy() final;
    // True from a Create until its Destroy begins.
    bool live() const { return live_; }
    bool isDestroying() const { return isDestroying_; }
    bool announcedDestruction() const { return announcedDestruction_; }

    // --- Announcements and collections ---------------------------------------
    virtual std::string get_creationEvt() const;
    virtual std::string get_destroyingEvt() const;
    // The collections to join, most general first; overrides answer a new
    // list each time.
    std::vector<std::string> getCollectionTypes() const override;
    const std::vector<std::string>& collectionTypes() const { return collectionTypes_; }
    std::optional<std::string> getParamountCollection() const override;
    void announceCreation();
    // Once per life.
    void announceDestruction();
    void putIntoCollections();
    void removeFromCollections();

    // --- Identity ------------------------------------------------------------
    void setId(const std::string& id) override;
    std::string getId() const override { return id_; }
    std::string get_grabId() const { return id_; }
    core::Value get_sortProperty() const override { return sortProp_; }
    core::Value set_sortProperty(const core::Value& value) override;

    std::optional<core::Value> getProperty(std::string_view name) const override;
    bool setProperty(std::string_view name, const core::Value& value) override;

    std::string name;
    int debugCol = 0;

protected:
    // The set-up of one life; see the class comment.
    virtual bool onCreate(const core::RecordPtr& args);
    // The teardown of one life; see the class comment.
    virtual void onDestroy();
    // The last step of Destroy. Without a pool: the life ends here.
    virtual void returnToPool();

private:
    std::string id_;
    core::Value sortProp_;
    std::vector<std::string> collectionTypes_;
    bool isDestroying_ = false;
    bool announcedDestruction_ = false;
    bool live_ = false;
};

}  // namespace gridvale::entities
