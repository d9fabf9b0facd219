#pragma once
// Test access to the files that the build embeds into the executable.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/app/Assets.h"
#include "platform/textures/PackedPage.h"

namespace gridvale::test {

// The bytes of an embedded file by its path ("assets/data/waves.xml"), or
// nothing when the build did not embed it.
inline std::optional<std::string_view> embeddedAsset(std::string_view path) {
  return platform::Assets::getBytes(path);
}

struct PngSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// Width and height from a PNG's header; nothing when it is not a PNG.
inline std::optional<PngSize> pngSize(std::string_view png) {
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (png.size() < 24 || png.compare(0, 8, std::string_view(reinterpret_cast<const char*>(sig), 8)) != 0 ||
      png.compare(12, 4, "IHDR") != 0) {
    return std::nullopt;
  }
  auto be32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(png[at + i]);
    return v;
  };
  return PngSize{be32(16), be32(20)};
}

// Width and height of an embedded picture: from its PNG, or, for an atlas
// page or start-up picture (embedded in its packed form only), from the
// packed page; nothing when neither is embedded.
inline std::optional<PngSize> embeddedImageSize(const std::string& pngPath) {
  if (auto png = embeddedAsset(pngPath)) return pngSize(*png);
  auto packed = embeddedAsset(platform::PackedPage::pathFor(pngPath));
  auto page = packed ? platform::PackedPage::view(*packed) : std::nullopt;
  if (!page) return std::nullopt;
  return PngSize{static_cast<std::uint32_t>(page->width), static_cast<std::uint32_t>(page->height)};
}

}  // namespace gridvale::test
