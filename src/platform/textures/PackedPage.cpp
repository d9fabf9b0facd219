/*
 * Turns a straight-alpha picture into one string of LZ4 bands, and such a string back into
 * premultiplied pixels. Packing leaves room for the offset table and fills in each offset as its
 * band is appended. Reading goes through view first: it checks the header and table, and
 * decodeBand relies on those checks without repeating them. Each band decodes straight into its
 * final place in the caller's buffer and needs no other band, so bands can be decoded in any
 * order.
 */
#include "platform/textures/PackedPage.h"

#include <lz4.h>
#include <lz4hc.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {

namespace {

constexpr char kMagic[4] = {'G', 'V', 'P', 'P'};
constexpr std::size_t kHeader = 16;
constexpr int kMaxSide = 16384;
constexpr std::size_t kBandBytes = std::size_t{1} << 20;

void putWord(std::string& out, std::uint32_t v) {
    const char b[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                       static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
    out.append(b, 4);
}

void setWord(std::string& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The top byte is widened to unsigned before the shift, since 0x80 or more shifted by 24 would not
// fit a signed int.
std::uint32_t word(std::string_view bytes, std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::size_t tableStart() { return kHeader; }
// The table has one more offset than there are bands, so that each band's end is the next entry: 3
// bands give 16 + 4 * 4 = 32.
std::size_t dataStart(int bands) { return kHeader + 4 * (static_cast<std::size_t>(bands) + 1); }

}  // namespace

// A width of 2048 makes rows of 8192 bytes, so 128 rows to a band. A width below 1 counts as 1,
// which keeps the division defined.
int PackedPage::bandRowsFor(int width) {
    const std::size_t row = static_cast<std::size_t>(std::max(1, width)) * 4;
    return static_cast<int>(std::max<std::size_t>(1, kBandBytes / row));
}

std::string PackedPage::pack(int width, int height, const std::uint8_t* straightRgba) {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> px(row * height);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        const unsigned a = straightRgba[i + 3];
        // Adding 127 rounds to the nearest value: 200 at alpha 128 gives 25727 / 255 = 100. At
        // alpha 255 the colour comes out unchanged.
        for (int c = 0; c < 3; ++c) px[i + c] = static_cast<std::uint8_t>((straightRgba[i + c] * a + 127) / 255);
        px[i + 3] = static_cast<std::uint8_t>(a);
    }
    // A page shorter than a full band lowers the stored row count to its own height, because view
    // refuses a band taller than the page.
    const int bandRows = std::min(bandRowsFor(width), std::max(1, height));
    const int bands = (height + bandRows - 1) / bandRows;
    std::string out(kMagic, 4);
    putWord(out, static_cast<std::uint32_t>(width));
    putWord(out, static_cast<std::uint32_t>(height));
    putWord(out, static_cast<std::uint32_t>(bandRows));
    out.resize(dataStart(bands));
    std::string band;
    for (int b = 0; b < bands; ++b) {
        const int first = b * bandRows, rows = std::min(bandRows, height - first);
        const int raw = static_cast<int>(row * rows);
        band.resize(static_cast<std::size_t>(LZ4_compressBound(raw)));
        const int n = LZ4_compress_HC(reinterpret_cast<const char*>(px.data() + row * first), band.data(), raw,
                                      static_cast<int>(band.size()), LZ4HC_CLEVEL_DEFAULT);
        // The offset is taken before the band is appended, so it is where the band starts, counted
        // from the end of the table.
        setWord(out, tableStart() + 4 * static_cast<std::size_t>(b), static_cast<std::uint32_t>(out.size() - dataStart(bands)));
        out.append(band.data(), static_cast<std::size_t>(std::max(0, n)));
    }
    setWord(out, tableStart() + 4 * static_cast<std::size_t>(bands), static_cast<std::uint32_t>(out.size() - dataStart(bands)));
    return out;
}

std::optional<PackedPage::View> PackedPage::view(std::string_view bytes) {
    if (bytes.size() < kHeader || std::memcmp(bytes.data(), kMagic, 4) != 0) return std::nullopt;
    const std::uint32_t w = word(bytes, 4), h = word(bytes, 8), bandRows = word(bytes, 12);
    // The side limit also keeps sizes within int: 16384 * 16384 * 4 is 2^30 bytes, even when one
    // band holds the whole page.
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide || bandRows == 0 || bandRows > h) return std::nullopt;
    View v{static_cast<int>(w), static_cast<int>(h), static_cast<int>(bandRows), bytes};
    const int bands = v.bands();
    if (bytes.size() < dataStart(bands)) return std::nullopt;
    const std::size_t data = bytes.size() - dataStart(bands);
    std::uint32_t last = 0;
    for (int b = 0; b <= bands; ++b) {
        const std::uint32_t at = word(bytes, tableStart() + 4 * static_cast<std::size_t>(b));
        // Offsets start at 0, may not go down and may not pass the data, so the subtraction in
        // decodeBand cannot wrap or reach outside the bytes.
        if ((b == 0 && at != 0) || at < last || at > data) return std::nullopt;
        last = at;
    }
    if (last != data) return std::nullopt;
    return v;
}

bool PackedPage::View::decodeBand(int band, std::span<std::uint8_t> page) const {
    if (band < 0 || band >= bands() || page.size() < pixelBytes()) return false;
    const std::size_t table = tableStart() + 4 * static_cast<std::size_t>(band);
    const std::uint32_t from = word(bytes, table), to = word(bytes, table + 4);
    const int first = band * bandRows, rows = std::min(bandRows, height - first);
    const int raw = static_cast<int>(rowBytes() * rows);
    const char* src = bytes.data() + dataStart(bands()) + from;
    char* dst = reinterpret_cast<char*>(page.data() + rowBytes() * first);
    // LZ4 returns the number of bytes written, or a negative number for malformed input, so a band
    // that decodes too short fails as well.
    return LZ4_decompress_safe(src, dst, static_cast<int>(to - from), raw) == raw;
}

bool PackedPage::View::decode(std::span<std::uint8_t> page) const {
    if (page.size() < pixelBytes()) return false;
    bool whole = true;
    for (int b = 0; b < bands(); ++b) {
        if (decodeBand(b, page)) continue;
        whole = false;
        const int first = b * bandRows, rows = std::min(bandRows, height - first);
        std::memset(page.data() + rowBytes() * first, 0, rowBytes() * rows);
    }
    return whole;
}

std::string PackedPage::pathFor(std::string_view pngPath) {
    std::string p(pngPath);
    // Only a lower-case ".png" ending is replaced; any other name keeps its ending and has ".page"
    // added.
    if (p.size() >= 4 && p.compare(p.size() - 4, 4, ".png") == 0) p.resize(p.size() - 4);
    return p + ".page";
}

}  // namespace platform
