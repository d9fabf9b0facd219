/*
 * Serves display resources from one instance that is made on first use and reached through static
 * calls. Atlas requests go on to the asset manager, which has to be set up first; the named store
 * works without it. Each store entry holds either a texture or a bitmap, and put, the dispose
 * calls and Destroy all hand entries to release, which knows how to free each kind. Destroy
 * empties the slot, and the next call through i() starts over with an empty store and no asset
 * manager.
 */
#include "kv/ol/vor/kelvar/asset/KvAssetsCache.h"

#include <stdexcept>

#include "platform/app/Assets.h"
#include "platform/textures/BitmapData.h"

namespace kv::ol::vor::kelvar::asset {

namespace {
std::unique_ptr<KvAssetsCache>& slot() {
    static std::unique_ptr<KvAssetsCache> instance;
    return instance;
}
}  // namespace

KvAssetsCache::KvAssetsCache() {
    // While i() builds the instance the slot is still empty, so this check passes; the slot is
    // filled only after the constructor returns.
    if (slot()) throw std::logic_error("KvAssetsCache should be a Singleton.");
}

KvAssetsCache::~KvAssetsCache() = default;

KvAssetsCache& KvAssetsCache::i() {
    if (!slot()) slot().reset(new KvAssetsCache());
    return *slot();
}

void KvAssetsCache::initStarlingAssetManager(double scaleFactor, bool verbose) {
    auto next = std::make_unique<platform::AssetManager>(scaleFactor);
    next->verbose = verbose;
    // The new manager is complete before the old one is purged, so an exception while building it
    // leaves the old one in place.
    auto& cache = i();
    if (cache.stAssetMgr_) cache.stAssetMgr_->purge();
    cache.stAssetMgr_ = std::move(next);
}

platform::AssetManager* KvAssetsCache::starlingAssetManager() { return i().stAssetMgr_.get(); }

platform::AssetManager& KvAssetsCache::assetManager() {
    platform::AssetManager* m = starlingAssetManager();
    if (!m) throw std::logic_error("KvAssetsCache: the asset manager is not set up (initStarlingAssetManager)");
    return *m;
}

std::shared_ptr<platform::TextureAtlas> KvAssetsCache::getAtlasTexture(const std::string& name) {
    return assetManager().getTextureAtlas(name);
}

void KvAssetsCache::disposeAtlasTexture(const std::string& name) { assetManager().removeTextureAtlas(name, true); }

bool KvAssetsCache::exists(const std::string& name) { return i().store_.count(name) != 0; }

void KvAssetsCache::release(const Entry& entry, bool disposeTextures) {
    // get_if gives null for the other kind, so the entry's actual type picks the branch. The flag
    // spares textures only; bitmap data is disposed either way.
    if (auto* t = std::get_if<std::shared_ptr<platform::Texture>>(&entry)) {
        if (*t && disposeTextures) (*t)->dispose();
    } else if (auto* b = std::get_if<std::shared_ptr<platform::Bitmap>>(&entry)) {
        if (*b && (*b)->bitmapData()) (*b)->bitmapData()->dispose();
    }
}

void KvAssetsCache::put(const std::string& name, Entry entry) {
    auto& store = i().store_;
    auto it = store.find(name);
    if (it != store.end()) {
        // Entries are equal when they hold the same kind and the same pointer. Putting the object
        // already stored under its own name therefore does not dispose it.
        if (it->second != entry) release(it->second, true);
        it->second = std::move(entry);
    } else {
        store.emplace(name, std::move(entry));
    }
}

void KvAssetsCache::putTexture(const std::string& name, std::shared_ptr<platform::Texture> texture) {
    put(name, Entry(std::move(texture)));
}

void KvAssetsCache::putBmp(const std::string& name, std::shared_ptr<platform::Bitmap> bitmap) {
    put(name, Entry(std::move(bitmap)));
}

std::shared_ptr<platform::Texture> KvAssetsCache::getTexture(const std::string& name) {
    auto& store = i().store_;
    auto it = store.find(name);
    if (it == store.end()) return nullptr;
    auto* t = std::get_if<std::shared_ptr<platform::Texture>>(&it->second);
    return t ? *t : nullptr;
}

std::shared_ptr<platform::Bitmap> KvAssetsCache::getBmp(const std::string& name) {
    auto& store = i().store_;
    auto it = store.find(name);
    if (it == store.end()) return nullptr;
    auto* b = std::get_if<std::shared_ptr<platform::Bitmap>>(&it->second);
    return b ? *b : nullptr;
}

void KvAssetsCache::disposeTexture(const std::string& name) {
    auto& store = i().store_;
    auto it = store.find(name);
    if (it == store.end()) return;
    // Release comes before erase because the entry lives inside the map node that erase destroys.
    release(it->second, true);
    store.erase(it);
}

// Removal goes by name alone, whatever kind the entry is.
void KvAssetsCache::disposeBmp(const std::string& name) { disposeTexture(name); }

std::shared_ptr<platform::Bitmap> KvAssetsCache::bmpFromImport(const std::string& assetPath) {
    return std::make_shared<platform::Bitmap>(platform::BitmapData::fromImage(*platform::Assets::getImage(assetPath)));
}

void KvAssetsCache::Destroy() {
    // Checks the slot itself, since i() would make an instance just to drop it.
    if (!slot()) return;
    // Textures in the store are not disposed: other displays may show them.
    for (const auto& [name, entry] : slot()->store_) release(entry, false);
    slot()->store_.clear();
    slot().reset();
}

}  // namespace kv::ol::vor::kelvar::asset
