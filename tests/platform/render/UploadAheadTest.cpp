// Large pages over embedded bytes go up ahead of their first draw, one step
// a frame (the page's room, then a band of rows), so no frame of the
// window carries a whole page; while one is on its way its batches draw
// nothing in the window's frames, and outside them it goes up at once.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/GlBackend.h"
#include "platform/render/GlContext.h"
#include "platform/render/Painter.h"
#include "platform/render/UploadQueue.h"
#include "platform/scene/Image.h"
#include "platform/scene/Stage.h"
#include "platform/textures/ConcreteTexture.h"

using namespace platform;

namespace {
// A 1024 × 640 page (2.5 MB: three bands) of one opaque colour, over bytes
// that outlast it, as an embedded page's are.
constexpr int kPageW = 1024, kPageH = 640;
const std::vector<std::uint8_t>& pageBytes() {
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> b(static_cast<std::size_t>(kPageW) * kPageH * 4);
        for (std::size_t i = 0; i < b.size(); i += 4) b[i] = 0xFF, b[i + 3] = 0xFF;  // red
        return b;
    }();
    return bytes;
}

std::uint32_t centre(const std::vector<std::uint8_t>& px, int side) {
    const std::size_t k = (static_cast<std::size_t>(side / 2) * side + side / 2) * 4;
    return static_cast<std::uint32_t>(px[k]) << 16 | px[k + 1] << 8 | px[k + 2];
}
}  // namespace

TEST(UploadAhead, APageGoesUpAStepAFrameAndDrawsOnceItIsThere) {
    std::string why;
    auto gl = GlContext::create(32, 32, &why);
    if (!gl) GTEST_SKIP() << "no GL ES 2 context: " << why;
    for (const bool streaming : {true, false}) {
        (void)takeQueuedUploads();
        auto page = std::make_shared<ConcreteTexture>(kPageW, kPageH, std::span<const std::uint8_t>(pageBytes()));
        queueUpload(page);
        Stage stage(32, 32, 0x0000FF);
        auto image = std::make_shared<Image>(page);
        image->setScale(0.1);
        stage.addChild(image);
        GlBackend backend;
        backend.setStreaming(streaming);
        Painter painter(backend);
        painter.renderStage(stage, 32, 32);
        if (!streaming) {
            EXPECT_EQ(centre(gl->readPixels(), 32), 0xFF0000u) << "outside the window's frames: drawn at once";
            EXPECT_EQ(backend.waitingDraws(), 0);
            EXPECT_FALSE(backend.uploadAhead(1)) << "nothing left to send";
            stage.removeChildren(0, -1, true);
            continue;
        }
        EXPECT_EQ(backend.waitingDraws(), 1) << "on its way: its batch waits";
        EXPECT_EQ(centre(gl->readPixels(), 32), 0x0000FFu) << "nothing of it is drawn yet";
        // Its room, then three bands: one step a frame.
        std::vector<bool> finished;
        for (int i = 0; i < 4; ++i) finished.push_back(backend.uploadAhead(1));
        EXPECT_EQ(finished, (std::vector<bool>{false, false, false, true}));
        painter.drawNextAnew();
        painter.renderStage(stage, 32, 32);
        EXPECT_EQ(backend.waitingDraws(), 0);
        EXPECT_EQ(centre(gl->readPixels(), 32), 0xFF0000u) << "once up, it draws";
        stage.removeChildren(0, -1, true);
    }
}

TEST(UploadAhead, SmallPagesAndPagesThatOwnTheirPixelsAreNotQueued) {
    (void)takeQueuedUploads();
    auto small = std::make_shared<ConcreteTexture>(64, 64, std::span<const std::uint8_t>(pageBytes()));
    auto owning = std::make_shared<ConcreteTexture>(kPageW, kPageH, pageBytes());
    queueUpload(small);
    queueUpload(owning);
    EXPECT_TRUE(takeQueuedUploads().empty());
}
