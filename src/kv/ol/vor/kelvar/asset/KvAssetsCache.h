#pragma once
// The single asset cache: it owns the framework's asset manager, in which
// every atlas and bitmap font of the game is registered by name, and a
// store of further display resources under names of the callers' choosing.
//
// Rules of this cache:
// - asking for the asset manager's content before `initStarlingAssetManager`
//   ran throws std::logic_error;
// - replacing the asset manager, or a store entry, disposes the old one;
// - `disposeAtlasTexture` takes an atlas out of the asset manager and
//   disposes it (the game swaps atlases).

#include <map>
#include <memory>
#include <string>
#include <variant>

#include "platform/AssetManager.h"
#include "platform/Texture.h"
#include "platform/TextureAtlas.h"

namespace kv::ol::vor::kelvar::asset {

class KvAssetsCache {
public:
    // Throws std::logic_error "KvAssetsCache should be a Singleton." when
    // the instance exists already.
    KvAssetsCache();
    ~KvAssetsCache();

    static KvAssetsCache& i();

    static void initStarlingAssetManager(double scaleFactor = 1, bool verbose = true);
    // nullptr before `initStarlingAssetManager`.
    static platform::AssetManager* starlingAssetManager();
    // nullptr when no atlas of that name is registered.
    static std::shared_ptr<platform::TextureAtlas> getAtlasTexture(const std::string& name);
    static void disposeAtlasTexture(const std::string& name);

    static bool exists(const std::string& name);
    static void putTexture(const std::string& name, std::shared_ptr<platform::Texture> texture);
    static std::shared_ptr<platform::Texture> getTexture(const std::string& name);
    static void disposeTexture(const std::string& name);

    // Releases the store and forgets the instance; the asset manager is not
    // disposed, and the next use makes a fresh cache.
    static void Destroy();

    // The asset manager; std::logic_error before `initStarlingAssetManager`.
    static platform::AssetManager& assetManager();

private:

    std::map<std::string, std::shared_ptr<platform::Texture>> store_;
    std::unique_ptr<platform::AssetManager> stAssetMgr_;
};

}  // namespace kv::ol::vor::kelvar::asset
