#pragma once
// Bitmap fonts by style name: one BMFont XML description (an embedded text
// asset) and one glyph page make a font, registered with the text field
// (fields whose font name is the style draw with it) and with the asset
// cache's asset manager. The style is the style name when given, else the
// font name, so one description can serve several glyph pages.
//
// Registering a style again replaces and disposes the font it had;
// unregistering takes the style out of both places and disposes its font.
// Both need the asset cache's manager set up (std::logic_error otherwise).

#include <memory>
#include <string>

#include "platform/textures/Texture.h"

namespace kv::ol::vor::kelvar::fonts {

class KvFontRegsiter {
public:
    KvFontRegsiter() = delete;

    static void registerNewStyle(const std::string& fontName, const std::string& xmlAssetId,
                                 std::shared_ptr<platform::Texture> texture, const std::string& styleName = "");
    static void unregisterNewStyle(const std::string& fontName, const std::string& styleName = "");
};

}  // namespace kv::ol::vor::kelvar::fonts
