// One scene of 2,000 sprites from one atlas, drawn each frame by our GL ES 2
// renderer and by SDL's own 2D renderer, in the same run. Reports CPU time
// per frame and draw calls (SDL: copy calls handed to it; it may merge them).

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/textures/ConcreteTexture.h"
#include "platform/render/GlContext.h"
#include "platform/scene/Image.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Stage.h"
#include "platform/textures/Texture.h"
#include "platform/textures/TextureAtlas.h"

namespace {
constexpr int kSprites = 2000;
constexpr int kW = 480, kH = 720;

struct Placement {
    int frame;
    float x, y;
};

std::vector<Placement> scene() {
    std::vector<Placement> out;
    std::uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int i = 0; i < kSprites; ++i)
        out.push_back({static_cast<int>(next() % 16), static_cast<float>(next() % (kW - 32)),
                       static_cast<float>(next() % (kH - 32))});
    return out;
}

std::vector<std::uint8_t> atlasPixels() {
    std::vector<std::uint8_t> px(256 * 256 * 4);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * 256 + x) * 4];
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>(((x / 64) + (y / 64)) * 60);
            p[3] = 255;
        }
    return px;
}

void BM_GlesRenderer(benchmark::State& state) {
    std::string why;
    auto gl = platform::GlContext::create(kW, kH, &why);
    if (!gl) {
        state.SkipWithError(("no GL ES 2 context: " + why).c_str());
        return;
    }
    {
        auto texture = std::make_shared<platform::ConcreteTexture>(256, 256, atlasPixels());
        platform::TextureAtlas atlas(texture, "");
        for (int i = 0; i < 16; ++i)
            atlas.addRegion("f/" + std::to_string(100 + i), platform::Rectangle((i % 4) * 64, (i / 4) * 64, 32, 32));
        platform::Stage stage(kW, kH, 0x203040);
        for (const Placement& p : scene()) {
            auto img = std::make_shared<platform::Image>(atlas.getTexture("f/" + std::to_string(100 + p.frame)));
            img->setX(p.x);
            img->setY(p.y);
            // Unscaled sprites, sampled as SDL's renderer samples by default.
            img->setTextureSmoothing(platform::TextureSmoothing::NONE);
            stage.addChild(img);
        }
        platform::Renderer renderer;
        for (auto _ : state) {
            renderer.render(stage, kW, kH);
            gl->swapBuffers();
        }
        state.counters["draw_calls"] = renderer.drawCount();
        state.counters["sprites"] = kSprites;
    }
}
BENCHMARK(BM_GlesRenderer)->Unit(benchmark::kMicrosecond);

void BM_SdlRenderer(benchmark::State& state) {
    // The same GL ES 2 driver as ours when it has one ("opengles2"); the
    // benchmark's argument 1 lets SDL choose.
    if (state.range(0) == 0) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    else SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("SDL video could not start");
        return;
    }
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
    SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!r) {
        state.SkipWithError("no SDL renderer");
        if (window) SDL_DestroyWindow(window);
        return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    auto px = atlasPixels();
    SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 256, 256);
    SDL_UpdateTexture(tex, nullptr, px.data(), 256 * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    const auto placements = scene();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0x20, 0x30, 0x40, 255);
        SDL_RenderClear(r);
        for (const Placement& p : placements) {
            SDL_Rect src{(p.frame % 4) * 64, (p.frame / 4) * 64, 32, 32};
            SDL_FRect dst{p.x, p.y, 32, 32};
            SDL_RenderCopyF(r, tex, &src, &dst);
        }
        SDL_RenderPresent(r);
    }
    state.counters["draw_calls"] = kSprites;
    state.counters["sprites"] = kSprites;
    state.SetLabel(info.name ? info.name : "?");
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
}
BENCHMARK(BM_SdlRenderer)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
