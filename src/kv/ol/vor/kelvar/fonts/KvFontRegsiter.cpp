/*
 * Keeps a bitmap font under one style in two places, the text field's compositors and the asset
 * manager. Registering builds the new font, releases whatever held the style and then adds the new
 * font to both places; unregistering does the release alone.
 */
#include "kv/ol/vor/kelvar/fonts/KvFontRegsiter.h"

#include "kv/ol/vor/kelvar/asset/KvAssetsCache.h"
#include "platform/textures/AssetManager.h"
#include "platform/app/Assets.h"
#include "platform/text/BitmapFont.h"
#include "platform/text/TextField.h"

namespace kv::ol::vor::kelvar::fonts {

namespace {

std::string styleOf(const std::string& fontName, const std::string& styleName) {
    return styleName.empty() ? fontName : styleName;
}

// Takes the style out of the text field and the asset manager and disposes
// its font (once, wherever it was).
void release(platform::AssetManager& manager, const std::string& style) {
    // Both lookups come before the removals, because afterwards the style would no longer lead to
    // the fonts that must be disposed.
    auto inManager = manager.getBitmapFont(style);
    auto inFields = platform::TextField::getCompositor(style);
    platform::TextField::unregisterCompositor(style, false);
    manager.removeBitmapFont(style, false);
    if (inManager) inManager->dispose();
    // Registration puts the same font in both places, so the comparison keeps it from being
    // disposed twice.
    if (inFields && inFields != inManager) inFields->dispose();
}

}  // namespace

void KvFontRegsiter::registerNewStyle(const std::string& fontName, const std::string& xmlAssetId,
                                      std::shared_ptr<platform::Texture> texture, const std::string& styleName) {
    const std::string style = styleOf(fontName, styleName);
    platform::AssetManager& manager = asset::KvAssetsCache::assetManager();
    // Built before the release, so an exception while making the font leaves the old one
    // registered.
    auto font = std::make_shared<platform::BitmapFont>(std::move(texture), platform::Assets::getText(xmlAssetId));
    release(manager, style);
    manager.addAsset(style, font, platform::AssetManager::AssetType::BitmapFont);
    platform::TextField::registerCompositor(font, style);
}

void KvFontRegsiter::unregisterNewStyle(const std::string& fontName, const std::string& styleName) {
    release(asset::KvAssetsCache::assetManager(), styleOf(fontName, styleName));
}

}  // namespace kv::ol::vor::kelvar::fonts
