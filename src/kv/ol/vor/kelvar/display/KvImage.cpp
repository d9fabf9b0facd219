/*
 * Builds an image from a texture or bitmap and ties it to the hub and the Q collections. The
 * constructors end in setUp, which either enters the image into its collections or may give it a
 * generated id. A filled collectionTypes_ marks a collected image, and Destroy reads it to decide
 * whether to announce the end and withdraw from the collections. Creation is announced by a
 * separate call, not by the constructors.
 */
#include "kv/ol/vor/kelvar/display/KvImage.h"

#include <stdexcept>

#include "Oper.h"
#include "core/Log.h"
#include "Q.h"
#include "kv/ol/vor/kelvar/data/KelvarCoreQCollections.h"
#include "kv/ol/vor/kelvar/events/KvDisplayObjEvent.h"
#include "kv/ol/vor/kelvar/simplephys/KvSimpleHitTest.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/scene/DisplayObjectContainer.h"

namespace kv::ol::vor::kelvar::display {

using ::core::Callback;
using kv::ol::vor::kelvar::events::KvDisplayObjEvent;

namespace {
// A missing frame draws nothing: the image gets a clear 1 x 1 texture and the
// fault is logged, so a screen with a frame short still opens.
std::shared_ptr<platform::Texture> required(std::shared_ptr<platform::Texture> texture) {
    if (texture) return texture;
    ::core::Log::error("KvImage: no texture (a missing frame); it draws nothing");
    return platform::Texture::fromColor(1, 1, 0x00000000);
}
const char* const kNoHitArea = "\nHitArea is null\n\n";
const platform::BitmapData& shown(const platform::Bitmap& bitmap) {
    if (!bitmap.bitmapData()) throw std::invalid_argument("KvImage: Provided textureBitmap is neither a Bitmap nor a BitmapData");
    return *bitmap.bitmapData();
}
}  // namespace

// This overload sets no hit area, so getHitArea throws until setHitArea has been called.
KvImage::KvImage(std::shared_ptr<platform::Texture> texture, double x, double y, const std::string& name, bool,
                 bool inCollections, bool withId, bool centred)
    : Image(required(std::move(texture))) {
    setUp(x, y, name, inCollections, withId, centred);
}

KvImage::KvImage(const platform::BitmapData& bitmap, double x, double y, const std::string& name,
                 bool hitAreaFromBitmap, bool inCollections, bool withId, bool centred)
    : Image(platform::Texture::fromBitmapData(bitmap)) {
    // A 64 x 32 bitmap gives a 64 x 32 area. Setting it before the position is harmless, since x
    // and y are read from the image on every ask.
    if (hitAreaFromBitmap) setHitArea(bitmap.width(), bitmap.height());
    setUp(x, y, name, inCollections, withId, centred);
}

// `shown` runs before the other constructor starts, so a Bitmap without data throws before any
// part of the image is built.
KvImage::KvImage(const platform::Bitmap& bitmap, double x, double y, const std::string& name, bool hitAreaFromBitmap,
                 bool inCollections, bool withId, bool centred)
    : KvImage(shown(bitmap), x, y, name, hitAreaFromBitmap, inCollections, withId, centred) {}

void KvImage::setUp(double x, double y, const std::string& name, bool inCollections, bool withId, bool centred) {
    setX(x);
    setY(y);
    if (!name.empty()) setName(name);
    if (centred) pivotCentre();
    // This branch returns before an id is made, so withId counts only for an image outside the
    // collections.
    if (inCollections) {
        // Announced once a shared_ptr owns it (core::makeAnnounced).
        putIntoCollections();
        return;
    }
    if (withId) id_ = Oper::generateUniqueId(5);
}

std::optional<::core::Value> KvImage::getProperty(std::string_view name) const {
    // An image without an id reports its own "~" key here, so "id" is never empty.
    if (name == "id") return ::core::Value(hubKey_.of(id_));
    if (name == "sortProperty") return sortProp_;
    if (name == "destroying") return ::core::Value(destroying_);
    return Image::getProperty(name);
}

bool KvImage::setProperty(std::string_view name, const ::core::Value& value) {
    if (name == "sortProperty") {
        sortProp_ = value;
        return true;
    }
    return Image::setProperty(name, value);
}

std::vector<std::string> KvImage::getCollectionTypes() const {
    return {kv::ol::vor::kelvar::data::KelvarCoreQCollections::KVIMAGES};
}

// The last name in the list wins: for {A, B} the answer is B. An image that never entered the
// collections has none.
std::optional<std::string> KvImage::getParamountCollection() const {
    if (!collectionTypes_ || collectionTypes_->empty()) return std::nullopt;
    return collectionTypes_->back();
}

void KvImage::putIntoCollections() {
    // The list is stored because getParamountCollection and Destroy depend on it.
    collectionTypes_ = getCollectionTypes();
    Q::putIntoCollections(*collectionTypes_, this);
}

// Asks for the types again instead of using the stored list, so getCollectionTypes must give the
// same names throughout the image's life.
void KvImage::removeFromCollections() { Q::removeFromCollections(getCollectionTypes(), this); }

namespace {
::core::ListPtr announcement(KvImage* image) {
    // The order [image, collection name] is what KvDisplayBase's display handlers read. Without a
    // collection, member 1 is null, which a strict layer refuses.
    auto coll = image->getParamountCollection();
    return std::make_shared<::core::List>(::core::List{::core::Value(static_cast<::core::Object*>(image)),
                                                       coll ? ::core::Value(*coll) : ::core::Value()});
}
}  // namespace

void KvImage::announceCreation() { Oper::dis(KvDisplayObjEvent::KVIMAGE_CREATED, announcement(this)); }

void KvImage::announceDestruction() { Oper::dis(KvDisplayObjEvent::KVIMAGE_DESTROYING, announcement(this)); }

void KvImage::setHitArea(int width, int height, int offsetX, int offsetY) {
    hitArea_.set(*this, width, height, offsetX, offsetY);
}

// Unlike the container's version, this throws when there is no area. The pointer is to one reused
// rectangle, whose position changes on the next ask, so don't keep it as a snapshot.
ntrfaces::KvHitRect* KvImage::getHitArea() {
    ntrfaces::KvHitRect* r = hitArea_.get(*this);
    if (!r) throw std::logic_error(kNoHitArea);
    return r;
}

bool KvImage::kvHitTest(ntrfaces::IKvHitTestable* other) { return simplephys::KvSimpleHitTest::hitTest(this, other); }

void KvImage::debugDrawHitArea() {
    if (!hitArea_.has()) throw std::logic_error(kNoHitArea);
    hitArea_.debugDraw(*this);
}

void KvImage::toWidth(double width, int ms, const std::string& transition, const Callback& onComplete,
                      const ::core::ListPtr& args) {
    KvTweens::single(this, "width", width, ms, transition, onComplete, args);
}

void KvImage::toRotation(double rotation, int ms, const std::string& transition, const Callback& onComplete,
                         const ::core::ListPtr& args) {
    KvTweens::single(this, "rotation", rotation, ms, transition, onComplete, args);
}

void KvImage::Destroy() {
    if (!life_.begin(*this)) return;
    // Leaving the parent or the collections may drop the last other owner; this one, if the image
    // is shared, keeps it alive to the end of the method.
    auto keep = weak_from_this().lock();
    destroying_ = true;
    // Goes out first, while the image still has its parent and collections, so that a listening
    // layer can release it in the ordinary way.
    if (collectionTypes_) announceDestruction();
    // A layer may already have released the image during the announcement, so the parent is looked
    // up only now and may be null.
    if (parent()) parent()->removeChild(this, false);
    Oper::evtRmvAllFromClass(this);
    if (collectionTypes_) removeFromCollections();
    dispose();
    life_.finish(*this);
}

}  // namespace kv::ol::vor::kelvar::display
