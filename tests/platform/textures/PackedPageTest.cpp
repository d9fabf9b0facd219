#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "platform/textures/PremultipliedTexels.h"
#include "TestPaths.h"
#include "platform/DisplayTestSupport.h"
#include "platform/app/Assets.h"
#include "platform/render/GlBackend.h"
#include "platform/render/GlContext.h"
#include "platform/render/Painter.h"
#include "platform/scene/Image.h"
#include "platform/scene/Stage.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/textures/PackedPage.h"
#include "platform/textures/PageDecoder.h"
#include "platform/textures/Texture.h"

using namespace platform;
using texturetest::premultiplied;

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

// Every atlas page the game embeds is there in its packed form only, and the
// texture made from it has the very texels its PNG in the source tree gives
// once premultiplied.
TEST(PackedPage, EveryAtlasPageLoadsWithThePngsTexels) {
    int pages = 0;
    for (const std::string& png : Assets::list(Assets::Type::Image)) {
        const bool page = png.rfind("assets/atlases/", 0) == 0 || png.rfind("assets/movies/", 0) == 0;
        if (!page || !endsWith(png, ".png")) continue;
        ++pages;
        SCOPED_TRACE(png);
        ASSERT_TRUE(Assets::getBytes(PackedPage::pathFor(png)).has_value()) << "no packed form embedded";
        EXPECT_TRUE(Assets::exists(png));
        EXPECT_FALSE(Assets::getBytes(png).has_value()) << "the PNG is embedded as well";
        EXPECT_THROW(Assets::getImage(png), std::runtime_error);
        const auto fromPacked = Texture::fromAsset(png);
        const auto fromPng = Texture::fromImage(displaytest::loadPngFile(std::string(GRIDVALE_SOURCE_DIR) + "/" + png));
        ASSERT_EQ(fromPacked->pixelWidth(), fromPng->pixelWidth());
        ASSERT_EQ(fromPacked->pixelHeight(), fromPng->pixelHeight());
        ASSERT_EQ(fromPacked->pixels().size(), fromPng->pixels().size());
        EXPECT_EQ(std::memcmp(fromPacked->pixels().data(), fromPng->pixels().data(), fromPng->pixels().size()), 0);
    }
    EXPECT_GE(pages, 7);  // the atlases and both start-up pictures
}

namespace {
// A page of `width` × `height` whose texels differ from row to row and band
// to band, with straight alpha in every step.
std::vector<std::uint8_t> patterned(int width, int height) {
    return texturetest::patterned(width, height,
                                  [](int x, int y) { return x % 5 == 0 ? 0 : (y % 3 == 0 ? 255 : (x + y) & 0xFF); });
}

}  // namespace

// Packing premultiplies as textures do, in bands of about 1 MB of rows (the
// last one shorter), and each band and the whole page decode to those
// texels; one pixel and a page of one band round-trip as well.
TEST(PackedPage, PackPremultipliesAsTexturesDoAndRoundTripsBandByBand) {
    struct Case {
        int width, height, bands;
    };
    const Case cases[] = {{1, 1, 1}, {3, 2, 1}, {1024, 600, 3}, {2048, 300, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const auto straight = patterned(c.width, c.height);
        const std::string packed = PackedPage::pack(c.width, c.height, straight.data());
        const auto page = PackedPage::view(packed);
        ASSERT_TRUE(page.has_value());
        EXPECT_EQ(page->width, c.width);
        EXPECT_EQ(page->height, c.height);
        EXPECT_EQ(page->bands(), c.bands);
        const auto expected = premultiplied(c.width, c.height, straight);
        std::vector<std::uint8_t> whole(page->pixelBytes(), 0xAB);
        EXPECT_TRUE(page->decode(whole));
        EXPECT_EQ(whole, expected);
        std::vector<std::uint8_t> oneBand(page->pixelBytes(), 0xAB);
        const int last = page->bands() - 1;
        ASSERT_TRUE(page->decodeBand(last, oneBand));
        const std::size_t from = page->rowBytes() * last * page->bandRows;
        EXPECT_TRUE(std::equal(oneBand.begin() + from, oneBand.end(), expected.begin() + from));
        if (last > 0) {
            EXPECT_EQ(oneBand[0], 0xAB) << "another band was written";
        }
        EXPECT_FALSE(page->decodeBand(page->bands(), oneBand));
    }
    // The pages the game is made of shrink: a clear page to almost nothing.
    const std::vector<std::uint8_t> clear(1024 * 1024 * 4, 0);
    EXPECT_LT(PackedPage::pack(1024, 1024, clear.data()).size(), clear.size() / 100);
    EXPECT_EQ(PackedPage::pathFor("assets/atlases/a.b_c.png"), "assets/atlases/a.b_c.page");
}

// A page's header and band table are checked before any band is read; a
// band whose bytes are damaged decodes to clear rows, the others as they are.
TEST(PackedPage, DamagedBytesAreRefused) {
    const auto px = patterned(1024, 600);
    const std::string good = PackedPage::pack(1024, 600, px.data());
    ASSERT_TRUE(PackedPage::view(good).has_value());
    struct Case {
        const char* what;
        std::string bytes;
    };
    auto withByte = [&](std::size_t at, char v) {
        std::string b = good;
        b[at] = v;
        return b;
    };
    auto withWord = [&](std::size_t at, std::uint32_t v) {
        std::string b = good;
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        return b;
    };
    const Case cases[] = {
        {"empty", ""},
        {"header cut", good.substr(0, 10)},
        {"band table cut", good.substr(0, 20)},
        {"one byte short", good.substr(0, good.size() - 1)},
        {"one byte over", good + "x"},
        {"wrong magic", withByte(0, 'X')},
        {"zero width", withWord(4, 0)},
        {"width beyond any page", withByte(7, 0x7F)},
        {"no rows in a band", withWord(12, 0)},
        {"bands taller than the page", withWord(12, 601)},
        {"first band not at the start", withWord(16, 1)},
        {"a band ending before it starts", withWord(24, 0)},
        {"the last band past the end", withWord(28, 0x7FFFFFFF)},
    };
    for (const Case& c : cases) EXPECT_FALSE(PackedPage::view(c.bytes).has_value()) << c.what;

    // The middle band's bytes scrambled: its rows read clear.
    std::string scrambled = good;
    const auto page = PackedPage::view(good);
    const std::size_t bandsAt = 16 + 4 * (page->bands() + 1);
    const std::uint32_t middle = static_cast<unsigned char>(good[20]) | (static_cast<unsigned char>(good[21]) << 8) |
                                 (static_cast<unsigned char>(good[22]) << 16);
    for (std::size_t i = 0; i < 64; ++i) scrambled[bandsAt + middle + i] = static_cast<char>(0xFF);
    const auto damaged = PackedPage::view(scrambled);
    ASSERT_TRUE(damaged.has_value());
    std::vector<std::uint8_t> out(damaged->pixelBytes(), 0xAB);
    EXPECT_FALSE(damaged->decode(out));
    const auto expected = premultiplied(1024, 600, px);
    const std::size_t band = damaged->rowBytes() * damaged->bandRows;
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + band, expected.begin()));
    EXPECT_TRUE(std::all_of(out.begin() + band, out.begin() + 2 * band, [](std::uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::equal(out.begin() + 2 * band, out.end(), expected.begin() + 2 * band));
    ConcreteTexture t(*damaged);
    EXPECT_EQ(t.pixelAt(5, damaged->bandRows + 3), 0u);
    const std::size_t at = (1024 + 6) * 4;  // pixel (6, 1)
    EXPECT_EQ(t.pixelAt(6, 1), (static_cast<std::uint32_t>(expected[at]) << 24) | (expected[at + 1] << 16) |
                                     (expected[at + 2] << 8) | expected[at + 3]);
}

// A texture over a packed page decodes on the reading thread only the bands
// it is asked for (the decoder's worker decodes the others ahead); the rows
// a renderer says it holds go back to the system band by band and read the
// same when asked again; naming its GPU copy gives nothing back (a renderer
// may name it before every row is up). Pixels a texture owns, and bytes that
// are not embedded, are left alone.
TEST(PackedPage, DecodedRowsLeaveMemoryOnceUploadedAndStayReadable) {
    const int onMain = DecodedPage::bandsDecodedOnMainThread();
    const auto page = Texture::fromAsset("assets/atlases/gridvale.consts.Kv_SPRSH_ALL_all.png");
    const int h = page->pixelHeight();
    const std::size_t row = static_cast<std::size_t>(page->pixelWidth()) * 4;
    ASSERT_GT(row * h, 4u << 20);
    const auto lastRow = page->pixelRows(h - 1, 1);
    ASSERT_EQ(lastRow.size(), row);
    EXPECT_LE(DecodedPage::bandsDecodedOnMainThread() - onMain, 1) << "more than the last band was decoded";
    const std::span<const std::uint8_t> memory(lastRow.data() - row * (h - 1), row * h);
    DecodedPage::waitForWorker();
    if (residentShare(memory) <= 0) GTEST_SKIP() << "this system does not show which pages are in memory";

    const auto pixels = page->pixels();
    ASSERT_EQ(pixels.data(), memory.data());
    const unsigned before = checksum(pixels);
    EXPECT_GT(residentShare(memory), 0.9);
    page->setGpuNames({7, 0, 0, 1, -1});
    EXPECT_GT(residentShare(memory), 0.9);
    EXPECT_EQ(checksum(pixels), before);

    // As an uploader in bands of 100 rows leaves it.
    for (int y = 0; y < h; y += 100) page->releasePixelRows(y, std::min(100, h - y));
    EXPECT_LT(residentShare(memory), 0.05);
    EXPECT_EQ(checksum(page->pixels()), before);
    EXPECT_GT(residentShare(memory), 0.9);
    page->dispose();
    EXPECT_TRUE(page->pixels().empty());
    EXPECT_EQ(page->pixelAt(0, 0), 0u);

    auto owned = Texture::fromColor(1024, 256, 0xFF336699);
    owned->setGpuNames({8, 0, 0, 1, -1});
    owned->releasePixelRows(0, 256);
    EXPECT_GT(residentShare(owned->pixels()), 0.9);
    EXPECT_EQ(owned->pixelAt(1000, 200), 0x336699FFu);

    static std::vector<std::uint8_t> notEmbedded(1 << 20, 9);
    Assets::releaseResident(notEmbedded);
    EXPECT_GT(residentShare(notEmbedded), 0.9);
    EXPECT_EQ(notEmbedded[12345], 9);
}

// A packed page larger than one upload band goes to GL whole, every band
// where it belongs, and its decoded memory is given back on the way.
TEST(PackedPage, APackedPageGoesUpWholeAndLeavesMemory) {
    std::string why;
    auto gl = GlContext::create(64, 64, &why);
    if (!gl) GTEST_SKIP() << "no GL ES 2 context: " << why;
    constexpr int kW = 1024, kH = 1024, kStripe = kH / 4;
    const std::uint32_t stripes[4] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF};  // ABGR in memory
    std::vector<std::uint8_t> straight(static_cast<std::size_t>(kW) * kH * 4);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) std::memcpy(&straight[(static_cast<std::size_t>(y) * kW + x) * 4], &stripes[y / kStripe], 4);
    static std::string packed;  // lasts as embedded bytes do
    packed = PackedPage::pack(kW, kH, straight.data());
    const auto view = PackedPage::view(packed);
    ASSERT_TRUE(view.has_value());
    auto page = std::make_shared<ConcreteTexture>(*view);
    ASSERT_TRUE(page->pixelsReleasable());
    Stage stage(64, 64, 0x000000);
    auto img = std::make_shared<Image>(page);
    img->setTextureSmoothing(TextureSmoothing::NONE);
    img->setWidth(64);
    img->setHeight(64);
    stage.addChild(img);
    {
        GlBackend backend;
        Painter(backend).renderStage(stage, 64, 64);
        const auto px = gl->readPixels();
        for (int s = 0; s < 4; ++s) {
            const int y = s * 16 + 8;
            std::uint32_t got;
            std::memcpy(&got, &px[(static_cast<std::size_t>(y) * 64 + 32) * 4], 4);
            EXPECT_EQ(got | 0xFF000000, stripes[s]) << "stripe " << s;
        }
        const auto rows = page->pixelRows(0, 1);
        const std::span<const std::uint8_t> memory(rows.data(), static_cast<std::size_t>(kW) * 4 * kH);
        const double resident = residentShare(memory);
        if (resident >= 0) {
            EXPECT_LT(resident, 0.3);
        }
    }
    stage.removeChildren(0, -1, true);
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
