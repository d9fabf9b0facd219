#pragma once
// The single asset cache: it owns the framework's asset manager, in which
// every atlas and bitmap font of the game is registered by name, and a
// store of further display resources under names of the callers' choosing.
//
// Rules of this cache:
// - asking for the asset manager's content before `initStarlingAssetManager`
//   ran throws std::logic_error;
// - replacing the asset manager, or a store entry, disposes the old one
//   (a texture is disposed, a bitmap's bitmap data is disposed);
// - `disposeAtlasTexture` takes an atlas out of the asset manager and
//   disposes it (the game swaps atlases).

#include <map>
#include <memory>
#include <string>
#include <variant>

#include "platform/textures/Bitmap.h"

#include "platform/textures/AssetManager.h"
#include "platform/textures/Texture.h"
#include "platform/textures/TextureAtlas.h"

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
    // The entry when it is a texture; null for a missing name or another kind.
    static std::shared_ptr<platform::Texture> getTexture(const std::string& name);
    static void disposeTexture(const std::string& name);
    static void putBmp(const std::string& name, std::shared_ptr<platform::Bitmap> bitmap);
    // The entry when it is a bitmap; null otherwise.
    static std::shared_ptr<platform::Bitmap> getBmp(const std::string& name);
    // Disposes the entry's bitmap data and removes it; a missing name does
    // nothing.
    static void disposeBmp(const std::string& name);
    // A new bitmap showing an embedded PNG (smoothing off); nothing is
    // stored. Throws std::runtime_error for a missing or broken asset.
    static std::shared_ptr<platform::Bitmap> bmpFromImport(const std::string& assetPath);

    // Releases the store (bitmaps' bitmap data disposed, textures left as
    // they are) and forgets the instance; the asset manager's content is not
    // disposed, and the next use makes a fresh cache.
    static void Destroy();

    // The asset manager; std::logic_error before `initStarlingAssetManager`.
    static platform::AssetManager& assetManager();

private:

    using Entry = std::variant<std::shared_ptr<platform::Texture>, std::shared_ptr<platform::Bitmap>>;
    static void put(const std::string& name, Entry entry);
    static void release(const Entry& entry, bool disposeTextures);

    std::map<std::string, Entry> store_;
    std::unique_ptr<platform::AssetManager> stAssetMgr_;
};

}  // namespace kv::ol::vor::kelvar::asset
