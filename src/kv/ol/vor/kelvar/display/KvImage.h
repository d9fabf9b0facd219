#pragma once
// The in-house single-texture image: an id, optional membership of the
// query collection "KvImg" with announcements of its creation and
// destruction on the hub, a hit area that follows the image, the tween
// shortcuts and a virtual Destroy that takes it off the screen, out of the
// hub and out of its collection.
//
// Destroy ends the image's life: its listeners, timed calls and tweens die
// with it. A second Destroy in the same life does nothing.
//
// A collected image joins its collection in its constructor and is made
// with core::makeAnnounced, which announces its creation once a shared_ptr
// owns it (a layer may then adopt it).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kv/ol/vor/kelvar/display/KvDisplayShortcuts.h"
#include "kv/ol/vor/kelvar/display/KvHitArea.h"
#include "kv/ol/vor/kelvar/display/KvHubKey.h"
#include "kv/ol/vor/kelvar/display/KvLife.h"
#include "kv/ol/vor/kelvar/ntrfaces/IKvHitTestable.h"
#include "kv/ol/vor/query/ntrfaces/IKvQueriable.h"
#include "platform/textures/Bitmap.h"
#include "platform/textures/BitmapData.h"
#include "platform/scene/Image.h"
#include "platform/textures/Texture.h"

namespace kv::ol::vor::kelvar::display {

class KvImage : public platform::Image,
                public kv::ol::vor::query::ntrfaces::IKvQueriable,
                public KvDisplayShortcuts<KvImage>,
                public ntrfaces::IKvHitTestable {
public:
    // A null texture is refused: "KvImage: Provided textureBitmap is neither
    // a Bitmap nor a BitmapData".
    explicit KvImage(std::shared_ptr<platform::Texture> texture, double x = 0, double y = 0,
                     const std::string& name = "", bool hitAreaFromBitmap = false, bool inCollections = false,
                     bool withId = true, bool centred = true);
    // From a bitmap: a new texture; with hitAreaFromBitmap, a hit area of
    // the bitmap's size.
    explicit KvImage(const platform::BitmapData& bitmap, double x = 0, double y = 0, const std::string& name = "",
                     bool hitAreaFromBitmap = false, bool inCollections = false, bool withId = true,
                     bool centred = true);
    // From the bitmap data a bitmap shows (refused like a null texture when
    // it shows none).
    explicit KvImage(const platform::Bitmap& bitmap, double x = 0, double y = 0, const std::string& name = "",
                     bool hitAreaFromBitmap = false, bool inCollections = false, bool withId = true,
                     bool centred = true);

    bool destroying() const { return destroying_; }
    const std::optional<std::vector<std::string>>& collectionTypes() const { return collectionTypes_; }

    // IKvQueriable
    ::core::Value get_sortProperty() const override { return sortProp_; }
    ::core::Value set_sortProperty(const ::core::Value& value) override { return sortProp_ = value; }
    void setId(const std::string& id) override { id_ = id; }
    std::string getId() const override { return id_; }
    std::vector<std::string> getCollectionTypes() const override;
    std::optional<std::string> getParamountCollection() const override;

    void putIntoCollections();
    void removeFromCollections();
    void announceCreation();
    void announceDestruction();

    // IKvHitTestable. Without a hit area, getHitArea and debugDrawHitArea
    // throw std::logic_error "\nHitArea is null\n\n".
    void setHitArea(int width, int height, int offsetX = 0, int offsetY = 0) override;
    ntrfaces::KvHitRect* getHitArea() override;
    bool kvHitTest(ntrfaces::IKvHitTestable* other) override;
    void debugDrawHitArea() override;

    void toWidth(double width, int ms, const std::string& transition = "", const ::core::Callback& onComplete = {},
                 const ::core::ListPtr& args = nullptr);
    void toRotation(double rotation, int ms, const std::string& transition = "",
                    const ::core::Callback& onComplete = {}, const ::core::ListPtr& args = nullptr);

    void Destroy() override;

    std::optional<::core::Value> getProperty(std::string_view name) const override;
    bool setProperty(std::string_view name, const ::core::Value& value) override;

private:
    void setUp(double x, double y, const std::string& name, bool inCollections, bool withId, bool centred);

    std::string id_;
    ::core::Value sortProp_;
    std::optional<std::vector<std::string>> collectionTypes_;
    KvHitArea hitArea_;
    bool destroying_ = false;
    KvHubKey hubKey_;
    KvLife life_;
};

}  // namespace kv::ol::vor::kelvar::display
