#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "platform/app/Assets.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/textures/PackedPage.h"
#include "platform/textures/Texture.h"

using namespace platform;

namespace {
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The share of the memory pages under `bytes` that are mapped into this
// process now (the "present" bit of each page's entry in the page map).
double residentShare(std::span<const std::uint8_t> bytes) {
    const long page = sysconf(_SC_PAGESIZE);
    const auto first = reinterpret_cast<std::uintptr_t>(bytes.data()) / page;
    const auto last = (reinterpret_cast<std::uintptr_t>(bytes.data()) + bytes.size() - 1) / page;
    const int fd = ::open("/proc/self/pagemap", O_RDONLY);
    if (fd < 0) return -1;
    std::vector<std::uint64_t> entries(last - first + 1);
    const auto want = static_cast<ssize_t>(entries.size() * sizeof(std::uint64_t));
    const ssize_t got = ::pread(fd, entries.data(), want, static_cast<off_t>(first * sizeof(std::uint64_t)));
    ::close(fd);
    if (got != want) return -1;
    std::size_t present = 0;
    for (std::uint64_t e : entries) present += (e >> 63) & 1;
    return static_cast<double>(present) / entries.size();
}

unsigned checksum(std::span<const std::uint8_t> bytes) {
    unsigned sum = 0;
    for (std::size_t i = 0; i < bytes.size(); i += 61) sum = sum * 31 + bytes[i];
    return sum;
}
}  // namespace

// Every atlas page the game embeds has its packed form, and the texture
// made from it has the very texels the PNG gives once premultiplied, read
// where the packed bytes lie.
TEST(PackedPage, EveryAtlasPageLoadsWithThePngsTexels) {
    int pages = 0;
    for (const std::string& png : Assets::list(Assets::Type::Image)) {
        const bool page = png.rfind("assets/atlases/", 0) == 0 || png.rfind("assets/movies/", 0) == 0;
        if (!page || !endsWith(png, ".png")) continue;
        ++pages;
        SCOPED_TRACE(png);
        const auto packed = Assets::getBytes(PackedPage::pathFor(png));
        ASSERT_TRUE(packed.has_value()) << "no packed form embedded";
        const auto fromPacked = Texture::fromAsset(png);
        const auto fromPng = Texture::fromImage(*Assets::getImage(png));
        ASSERT_EQ(fromPacked->pixelWidth(), fromPng->pixelWidth());
        ASSERT_EQ(fromPacked->pixelHeight(), fromPng->pixelHeight());
        ASSERT_EQ(fromPacked->pixels().size(), fromPng->pixels().size());
        EXPECT_EQ(std::memcmp(fromPacked->pixels().data(), fromPng->pixels().data(), fromPng->pixels().size()), 0);
        EXPECT_GE(fromPacked->pixels().data(), reinterpret_cast<const std::uint8_t*>(packed->data()));
        EXPECT_LT(fromPacked->pixels().data(), reinterpret_cast<const std::uint8_t*>(packed->data() + packed->size()));
    }
    Assets::clearImageCache();
    EXPECT_GE(pages, 7);  // the atlases and both start-up pictures
}

// Once the GPU holds its copy, the memory under a page's embedded pixels goes
// back to the system, and the pixels still read the same (from the
// executable again). Pixels a texture owns, and bytes that are not embedded,
// are left alone.
TEST(PackedPage, EmbeddedPixelsLeaveMemoryOnceUploadedAndStayReadable) {
    const auto page = Texture::fromAsset("assets/atlases/gridvale.consts.Kv_SPRSH_ALL_all.png");
    const auto pixels = page->pixels();
    ASSERT_GT(pixels.size(), 1u << 20);
    const unsigned before = checksum(pixels);
    const double touched = residentShare(pixels);
    if (touched <= 0) GTEST_SKIP() << "this system does not show which pages are in memory";
    EXPECT_GT(touched, 0.9);

    page->setGpuNames({7, 0, 0, 1, -1});  // as a renderer leaves it after the upload
    EXPECT_LT(residentShare(pixels), 0.05);
    EXPECT_EQ(checksum(pixels), before);
    page->setGpuNames({7, 0, 0, 1, 1});  // a filter change is no second upload
    EXPECT_GT(residentShare(pixels), 0.9);

    auto owned = Texture::fromColor(1024, 256, 0xFF336699);
    owned->setGpuNames({8, 0, 0, 1, -1});
    EXPECT_GT(residentShare(owned->pixels()), 0.9);
    EXPECT_EQ(owned->pixelAt(1000, 200), 0x336699FFu);

    static std::vector<std::uint8_t> notEmbedded(1 << 20, 9);
    Assets::releaseResident(notEmbedded);
    EXPECT_GT(residentShare(notEmbedded), 0.9);
    EXPECT_EQ(notEmbedded[12345], 9);
}

TEST(PackedPage, PackPremultipliesAsTexturesDoAndRoundTrips) {
    // 3 x 1: opaque, half alpha (rounding), clear with colour left in it.
    const std::vector<std::uint8_t> straight = {10, 200, 255, 255, 255, 101, 1, 128, 90, 80, 70, 0};
    const std::string packed = PackedPage::pack(3, 1, straight.data());
    const auto page = PackedPage::view(packed);
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->width, 3);
    EXPECT_EQ(page->height, 1);
    DecodedImage img;
    img.width = 3;
    img.height = 1;
    img.rgba = straight;
    const auto expected = Texture::fromImage(img);
    EXPECT_EQ(std::vector<std::uint8_t>(page->premultiplied.begin(), page->premultiplied.end()),
              std::vector<std::uint8_t>(expected->pixels().begin(), expected->pixels().end()));
    EXPECT_EQ(PackedPage::pathFor("assets/atlases/a.b_c.png"), "assets/atlases/a.b_c.page");
}

TEST(PackedPage, DamagedBytesAreRefused) {
    const std::vector<std::uint8_t> px(2 * 2 * 4, 255);
    const std::string good = PackedPage::pack(2, 2, px.data());
    ASSERT_TRUE(PackedPage::view(good).has_value());
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string badMagic = good, badPad = good, zeroWidth = good, huge = good;
    badMagic[0] = 'X';
    badPad[12] = 1;
    zeroWidth[4] = 0;
    huge[7] = 0x7F;
    const Case cases[] = {
        {"empty", ""},
        {"header cut", good.substr(0, 10)},
        {"one pixel byte short", good.substr(0, good.size() - 1)},
        {"one byte over", good + "x"},
        {"wrong magic", badMagic},
        {"padding word not 0", badPad},
        {"zero width", zeroWidth},
        {"width beyond any page", huge},
    };
    for (const Case& c : cases) EXPECT_FALSE(PackedPage::view(c.bytes).has_value()) << c.what;
}

// A texture over lasting bytes reads them in place, gives them up when
// disposed, and is empty rather than reading past too few of them.
TEST(PackedPage, TextureOverLastingBytes) {
    static const std::uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7, 8};
    ConcreteTexture t(2, 1, std::span<const std::uint8_t>(bytes), 2);
    EXPECT_EQ(t.pixels().data(), bytes);
    EXPECT_EQ(t.pixelAt(1, 0), 0x05060708u);
    EXPECT_DOUBLE_EQ(t.width(), 1);
    t.dispose();
    EXPECT_TRUE(t.pixels().empty());
    EXPECT_EQ(t.pixelAt(1, 0), 0u);

    ConcreteTexture shortOne(3, 1, std::span<const std::uint8_t>(bytes), 1);
    EXPECT_TRUE(shortOne.pixels().empty());
    EXPECT_EQ(shortOne.pixelWidth(), 0);
    EXPECT_EQ(shortOne.pixelAt(0, 0), 0u);
}
