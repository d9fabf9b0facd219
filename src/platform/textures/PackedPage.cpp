#include "platform/textures/PackedPage.h"

#include <cstring>

namespace platform {

namespace {

constexpr char kMagic[4] = {'G', 'V', 'P', 'P'};
constexpr std::size_t kHeader = 16;

void putWord(std::string& out, std::uint32_t v) {
    const char b[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                       static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
    out.append(b, 4);
}

std::uint32_t word(std::string_view bytes, std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace

std::string PackedPage::pack(int width, int height, const std::uint8_t* straightRgba) {
    std::string out(kMagic, 4);
    putWord(out, static_cast<std::uint32_t>(width));
    putWord(out, static_cast<std::uint32_t>(height));
    putWord(out, 0);
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
    out.resize(kHeader + bytes);
    auto* px = reinterpret_cast<std::uint8_t*>(out.data() + kHeader);
    for (std::size_t i = 0; i < bytes; i += 4) {
        const unsigned a = straightRgba[i + 3];
        for (int c = 0; c < 3; ++c) px[i + c] = static_cast<std::uint8_t>((straightRgba[i + c] * a + 127) / 255);
        px[i + 3] = static_cast<std::uint8_t>(a);
    }
    return out;
}

std::optional<PackedPage::View> PackedPage::view(std::string_view bytes) {
    if (bytes.size() < kHeader || std::memcmp(bytes.data(), kMagic, 4) != 0 || word(bytes, 12) != 0) return std::nullopt;
    const std::uint32_t w = word(bytes, 4), h = word(bytes, 8);
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return std::nullopt;
    const std::size_t n = static_cast<std::size_t>(w) * h * 4;
    if (bytes.size() != kHeader + n) return std::nullopt;
    return View{static_cast<int>(w), static_cast<int>(h),
                {reinterpret_cast<const std::uint8_t*>(bytes.data() + kHeader), n}};
}

std::string PackedPage::pathFor(std::string_view pngPath) {
    std::string p(pngPath);
    if (p.size() >= 4 && p.compare(p.size() - 4, 4, ".png") == 0) p.resize(p.size() - 4);
    return p + ".page";
}

}  // namespace platform
