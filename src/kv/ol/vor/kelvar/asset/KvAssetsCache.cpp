#include "kv/ol/vor/kelvar/asset/KvAssetsCache.h"

#include <stdexcept>

namespace kv::ol::vor::kelvar::asset {

namespace {
std::unique_ptr<KvAssetsCache>& slot() {
    static std::unique_ptr<KvAssetsCache> instance;
    return instance;
}
}  // namespace

KvAssetsCache::KvAssetsCache() {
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

void KvAssetsCache::putTexture(const std::string& name, std::shared_ptr<platform::Texture> texture) {
    auto& store = i().store_;
    auto it = store.find(name);
    if (it != store.end() && it->second && it->second != texture) it->second->dispose();
    store[name] = std::move(texture);
}

std::shared_ptr<platform::Texture> KvAssetsCache::getTexture(const std::string& name) {
    auto& store = i().store_;
    auto it = store.find(name);
    return it == store.end() ? nullptr : it->second;
}

void KvAssetsCache::disposeTexture(const std::string& name) {
    auto& store = i().store_;
    auto it = store.find(name);
    if (it == store.end()) return;
    if (it->second) it->second->dispose();
    store.erase(it);
}

void KvAssetsCache::Destroy() {
    if (!slot()) return;
    // Textures in the store are not disposed: other displays may show them.
    slot()->store_.clear();
    slot().reset();
}

}  // namespace kv::ol::vor::kelvar::asset
