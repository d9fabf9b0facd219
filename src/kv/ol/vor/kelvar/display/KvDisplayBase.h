#pragma once
// The self-filling, depth-sorting layer. It adopts what a pair of hub
// events announces with the argument list [object, collection name]: in
// entity mode the entity's display object, otherwise the display object
// itself. With the strict collection check on, only announcements naming
// its collection count. With auto-sort on it restacks its children by the
// comparator (a stable sort) after every adoption and release, on its sort
// request, and keeps force-topmost requests until the next sort.

#include <functional>
#include <string>

#include "kv/ol/vor/kelvar/display/KvLayer.h"
#include "kv/ol/vor/kelvar/ntrfaces/IKvGameDisplayEntity.h"

namespace kv::ol::vor::kelvar::display {

class KvDisplayBase : public KvLayer {
public:
    KvDisplayBase(const std::string& baseId, const std::string& autoAddAndRemoveInCollection = "",
                  const std::string& createdEvt = "", const std::string& destroyingEvt = "", bool autoSort = false,
                  Comparator sortFn = nullptr, const std::string& reqSortEvt = "", bool entityMode = false,
                  bool strictCollectionCheck = true, bool touchable = false, const std::string& forceTopmostEvt = "");

    // What runs after an entity's display was adopted: the game's deferred
    // destruction queue is released there.
    static void setOnEntityAdopted(std::function<void()> hook);

    void entityObj_created_handler(platform::Event* event);
    void entityObj_destroying_handler(platform::Event* event);
    void displayObj_created_handler(platform::Event* event);
    void displayObj_destroying_handler(platform::Event* event);
    void entityObj_created(ntrfaces::IKvGameDisplayEntity* entity, const ::core::Value& collection);
    void entityObj_destroying(ntrfaces::IKvGameDisplayEntity* entity, const ::core::Value& collection);
    void displayObj_created(platform::DisplayObject* object, const ::core::Value& collection);
    void displayObj_destroying(platform::DisplayObject* object, const ::core::Value& collection);
    void entityObj_forceTopmostEvent(platform::Event* event);
    // Puts the entity's display object on top; refused (std::invalid_argument)
    // when it is not a child of this layer.
    void entityObj_forceTopmost(ntrfaces::IKvGameDisplayEntity* entity);
    // Tweens the layer's y; an empty curve name means "linear".
    void toY(int y, int ms, const std::string& transition);
    void Destroy();

private:
    bool passes(const ::core::Value& collection) const;

    bool strictCollectionCheck_;
    std::string autoAddAndRemoveInCollection_;
};

}  // namespace kv::ol::vor::kelvar::display
