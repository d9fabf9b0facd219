#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/textures/PremultipliedTexels.h"
#include "core/Log.h"
#include "platform/app/Assets.h"
#include "platform/app/HelperThread.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/textures/PackedPage.h"
#include "platform/textures/PageDecoder.h"
#include "platform/textures/Texture.h"

using namespace platform;
using texturetest::premultiplied;

namespace pagedecodertest {

// Straight-alpha texels that differ from row to row and band to band, with
// runs of full alpha of every length, clear columns and rows of each kind.
std::vector<std::uint8_t> patterned(int width, int height) {
    return texturetest::patterned(width, height, [](int x, int y) {
        const bool clear = x % 97 == 0 || (y % 23 == 0 && x % 3 == 0);
        return clear ? (y % 2 ? 0 : 254) : (x / 64 + y / 50) % 4 == 3 ? 128 : 255;
    });
}

// A packed page whose bytes last as embedded ones do.
struct LastingPage {
    LastingPage(int width, int height) : width(width), height(height), straight(patterned(width, height)) {
        bytes = PackedPage::pack(width, height, straight.data());
        view = *PackedPage::view(bytes);
        expected = premultiplied(width, height, straight);
    }
    int width, height;
    std::vector<std::uint8_t> straight;
    std::string bytes;
    PackedPage::View view;
    std::vector<std::uint8_t> expected;
};

bool opaqueByTexels(const std::vector<std::uint8_t>& px, int width, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (px[(static_cast<std::size_t>(y) * width + x) * 4 + 3] != 255) return false;
    return x1 > x0 && y1 > y0;
}

}  // namespace pagedecodertest

using namespace pagedecodertest;

// The worker decodes a page's bands as soon as the texture is made, and a
// texture read at once (before the worker got far) or after it finished
// holds the very texels of the page; a page read after the worker is done
// decodes nothing on the reading thread.
TEST(PageDecoder, BandsDecodedAheadOrWhereReadHoldTheSameTexels) {
    struct Case {
        int width, height;
        bool waitForWorker;
    };
    const Case cases[] = {{256, 120, true}, {1024, 1100, true}, {1024, 1100, false}, {2048, 700, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) +
                     (c.waitForWorker ? ", read after the worker" : ", read at once"));
        const LastingPage page(c.width, c.height);
        const int onMainBefore = DecodedPage::bandsDecodedOnMainThread();
        const int byWorkerBefore = DecodedPage::bandsDecodedByWorker();
        ConcreteTexture texture(page.view);
        if (c.waitForWorker) DecodedPage::waitForWorker();
        const auto pixels = texture.pixels();
        ASSERT_EQ(pixels.size(), page.expected.size());
        EXPECT_EQ(std::memcmp(pixels.data(), page.expected.data(), pixels.size()), 0);
        DecodedPage::waitForWorker();
        EXPECT_EQ(DecodedPage::bandsDecodedOnMainThread() - onMainBefore + DecodedPage::bandsDecodedByWorker() -
                      byWorkerBefore,
                  page.view.bands())
            << "a band was decoded twice";
        if (c.waitForWorker) {
            EXPECT_EQ(DecodedPage::bandsDecodedOnMainThread(), onMainBefore);
        }
    }
}

// Bands a renderer gave back are not decoded ahead again: only a band read
// again is, on the reading thread, to the same texels; asking whether a box
// is opaque answers as the texels do, before and after the bands went back,
// and once a band was decoded it decodes nothing to answer.
TEST(PageDecoder, GivenBackBandsStayPackedAndStillAnswerWhereTheyAreOpaque) {
    const LastingPage page(1024, 1100);
    ConcreteTexture texture(page.view);
    DecodedImage image{page.width, page.height, page.straight};
    const auto owned = Texture::fromImage(image);
    DecodedPage::waitForWorker();
    std::mt19937 random(53);
    struct Box {
        int x0, y0, x1, y1;
    };
    // Across clear columns and rows, half-alpha blocks, band edges and the
    // page's own edges.
    std::vector<Box> boxes = {{0, 0, 1, 1},       {1, 1, 64, 23},     {1, 24, 64, 46},       {1, 24, 65, 46},
                              {98, 24, 128, 46},  {98, 240, 128, 260}, {98, 240, 194, 260}, {1, 0, 97, 1100},
                              {0, 0, 1024, 1100}, {1023, 1099, 1024, 1100}};
    for (int i = 0; i < 400; ++i) {
        const int x0 = static_cast<int>(random() % 1024), y0 = static_cast<int>(random() % 1100);
        boxes.push_back({x0, y0, x0 + 1 + static_cast<int>(random() % std::min(60, 1024 - x0)),
                         y0 + 1 + static_cast<int>(random() % std::min(30, 1100 - y0))});
    }
    int opaque = 0;
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        opaque = 0;
        for (const Box& b : boxes) {
            const bool expected = opaqueByTexels(page.expected, page.width, b.x0, b.y0, b.x1, b.y1);
            opaque += expected;
            ASSERT_EQ(texture.texelsOpaque(b.x0, b.y0, b.x1, b.y1), expected)
                << b.x0 << "," << b.y0 << " to " << b.x1 << "," << b.y1;
            ASSERT_EQ(owned->texelsOpaque(b.x0, b.y0, b.x1, b.y1), expected);
        }
    };
    check("decoded ahead");
    EXPECT_GT(opaque, 20);
    EXPECT_LT(opaque, static_cast<int>(boxes.size()) - 20);
    EXPECT_FALSE(texture.texelsOpaque(0, 0, 0, 10));
    EXPECT_FALSE(texture.texelsOpaque(1000, 0, 1025, 10));

    // As an uploader in bands leaves it.
    const int onMain = DecodedPage::bandsDecodedOnMainThread();
    for (int y = 0; y < page.height; y += 100) texture.releasePixelRows(y, std::min(100, page.height - y));
    DecodedPage::waitForWorker();
    check("given back");
    EXPECT_EQ(DecodedPage::bandsDecodedOnMainThread(), onMain) << "the opaque check decoded a band";
    const int last = page.view.bands() - 1;
    const auto rows = texture.pixelRows(last * page.view.bandRows, 1);
    EXPECT_EQ(DecodedPage::bandsDecodedOnMainThread(), onMain + 1);
    const std::size_t at = page.view.rowBytes() * last * page.view.bandRows;
    EXPECT_EQ(std::memcmp(rows.data(), page.expected.data() + at, rows.size()), 0);
    DecodedPage::waitForWorker();
    EXPECT_EQ(DecodedPage::bandsDecodedOnMainThread(), onMain + 1) << "given-back bands were decoded again";
}

// A band the worker finds damaged reads clear, and is told once, on the
// thread that reads it.
TEST(PageDecoder, ADamagedBandDecodedAheadReadsClearAndIsToldOnce) {
    static LastingPage page(1024, 600);
    std::string scrambled = page.bytes;
    const std::size_t bandsAt = 16 + 4 * (page.view.bands() + 1);
    const std::uint32_t middle = static_cast<unsigned char>(scrambled[20]) |
                                 (static_cast<unsigned char>(scrambled[21]) << 8) |
                                 (static_cast<unsigned char>(scrambled[22]) << 16);
    for (std::size_t i = 0; i < 64; ++i) scrambled[bandsAt + middle + i] = static_cast<char>(0xFF);
    const auto damaged = PackedPage::view(scrambled);
    ASSERT_TRUE(damaged.has_value());
    std::vector<std::string> lines;
    core::Log::setSink([&](core::Log::Level, std::string_view m) { lines.emplace_back(m); });
    {
        ConcreteTexture texture(*damaged);
        DecodedPage::waitForWorker();
        EXPECT_TRUE(lines.empty()) << "told off the reading thread";
        EXPECT_EQ(texture.pixelAt(5, damaged->bandRows + 3), 0u);
        EXPECT_EQ(texture.pixelAt(7, damaged->bandRows + 4), 0u);
        EXPECT_FALSE(texture.texelsOpaque(1, damaged->bandRows, 36, damaged->bandRows + 1));
        const std::size_t at = (1024 + 6) * 4;  // pixel (6, 1)
        EXPECT_EQ(texture.pixelAt(6, 1), (static_cast<std::uint32_t>(page.expected[at]) << 24) |
                                              (page.expected[at + 1] << 16) | (page.expected[at + 2] << 8) |
                                              page.expected[at + 3]);
    }
    core::Log::setSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("a damaged band"), std::string::npos) << lines[0];
}

// Textures dropped or disposed while the worker decodes them: the worker is
// done with a page's bytes by the time its texture is gone, so the bytes can
// go right after (the sanitizers see any read past them).
TEST(PageDecoder, TexturesDroppedWhileBeingDecodedLetTheirBytesGo) {
    const auto straight = pagedecodertest::patterned(1024, 1100);
    for (int i = 0; i < 40; ++i) {
        auto bytes = std::make_unique<std::string>(PackedPage::pack(1024, 1100, straight.data()));
        auto texture = std::make_shared<ConcreteTexture>(*PackedPage::view(*bytes));
        if (i % 3 == 1) (void)texture->pixelRows(1099, 1);
        if (i % 2) {
            texture->dispose();
            EXPECT_TRUE(texture->pixels().empty());
        }
        texture.reset();
        bytes.reset();
    }
    DecodedPage::waitForWorker();
}

// Where no thread can be made for the worker (a limit on threads), the
// pages of a process that never had one are decoded on the reading thread
// alone, band by band as they are read, to the same texels; nothing waits
// for a worker, and one line says so for the run. In a process of its own,
// so that no earlier test started the worker.
TEST(PageDecoderDeathTest, WithoutAWorkerThreadEveryBandIsDecodedWhereItIsRead) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            HelperThread::ForTests::NoThreads noThreads;
            std::vector<std::string> lines;
            core::Log::setSink([&](core::Log::Level, std::string_view m) { lines.emplace_back(m); });
            int fault = 0;
            for (int round = 0; round < 2 && !fault; ++round) {
                const LastingPage page(1024, 1100);
                const int onMainBefore = DecodedPage::bandsDecodedOnMainThread();
                ConcreteTexture texture(page.view);
                DecodedPage::waitForWorker();
                // Nothing decoded until read.
                if (DecodedPage::bandsDecodedOnMainThread() != onMainBefore) fault = 2;
                const auto pixels = texture.pixels();
                if (pixels.size() != page.expected.size() ||
                    std::memcmp(pixels.data(), page.expected.data(), pixels.size()) != 0)
                    fault = 3;
                if (DecodedPage::bandsDecodedOnMainThread() - onMainBefore != page.view.bands()) fault = 4;
            }
            if (DecodedPage::bandsDecodedByWorker() != 0) fault = 5;
            core::Log::setSink(nullptr);
            if (lines != std::vector<std::string>{"Cannot start the thread that decodes the pictures (" +
                                                  std::string(std::strerror(EAGAIN)) +
                                                  "); each is decoded on the main thread where it is first drawn"})
                fault = 6;
            std::exit(fault);
        },
        ::testing::ExitedWithCode(0), "");
}
