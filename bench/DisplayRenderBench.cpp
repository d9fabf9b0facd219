// One scene of 2,000 sprites from one opaque atlas, drawn each frame by our
// renderer, by SDL's 2D renderer (batching on, its default, and off) and by
// a raw GL ES loop that uploads prebuilt vertices and draws them at once (the
// floor any renderer on this driver stands on). The atlas is opaque, so our
// back end draws it with blending off; SDL and the raw loop do the same, so
// every side does the same work per pixel.
//
// Every frame ends with glFinish, so the driver's own threads have done the
// frame's work. Counters, per frame:
// - main_cpu_us: the CPU time of the thread that draws;
// - process_cpu_us: the CPU time of the whole process, the driver's threads
//   included (the benchmark's own time column is the same, as the process's
//   CPU time is measured);
// - draw_calls: GL draw calls, counted at the GL entry points by the counter
//   library (bench/glcount), whoever makes them;
// - pixels_off: pixels of a frame read back that differ from the scene
//   composed on the CPU (0: every side draws the same picture);
// - pictures_drawn (ours): the stage's pictures drawn a frame (1: every
//   frame drawn whole, 0: none drawn).
// Ours runs with every sprite moving each frame (changed) and with nothing
// changing (unchanged), its frames run as the game's window loop runs them
// (a frame that would draw what the last one drew is neither drawn nor
// swapped, so an unchanged frame costs what the game pays for one), and,
// for the painter's own cost, with a back end that draws nothing
// (painter_only).
//
// Run: build/release/bench/gridvale_bench --benchmark_filter='BM_Ours|BM_Raw|BM_Sdl'
//   --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
// (SDL_VIDEODRIVER=offscreen headless): every side beside the floor in one
// run, each figure's min, median and max (and mean) over the repetitions,
// the load average in the report's head.
//
// Instructions per frame come from tools/bench-instructions.sh, which runs
// each side under callgrind and counts what the frames run on the drawing
// thread (the functions named countedFrame*).

#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/GlContext.h"
#include "platform/render/Painter.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Image.h"
#include "platform/scene/Stage.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/textures/Texture.h"
#include "platform/textures/TextureAtlas.h"
#include "Spread.h"

extern "C" unsigned long gridvale_gl_draw_calls();

namespace {
constexpr int kSprites = 2000;
constexpr int kW = 480, kH = 720;
constexpr int kAtlas = 256, kFrame = 32;
constexpr std::uint32_t kBackground = 0x203040;

// SDL takes its EGL functions from the counter, which hands it counted draw
// functions (set before SDL starts).
const bool kCounterInstalled = [] {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&gridvale_gl_draw_calls), &info) && info.dli_fname)
        setenv("SDL_VIDEO_EGL_DRIVER", info.dli_fname, 1);
    return true;
}();

struct Placement {
    int frame;
    int x, y;
};

const std::vector<Placement>& scene() {
    static const std::vector<Placement> out = [] {
        std::vector<Placement> v;
        std::uint32_t seed = 12345;
        auto next = [&] {
            seed = seed * 1664525u + 1013904223u;
            return seed >> 8;
        };
        for (int i = 0; i < kSprites; ++i) {
            const int frame = static_cast<int>(next() % 16);
            const int x = static_cast<int>(next() % (kW - kFrame));
            const int y = static_cast<int>(next() % (kH - kFrame));
            v.push_back({frame, x, y});
        }
        return v;
    }();
    return out;
}

int frameX(int frame) { return (frame % 4) * 64; }
int frameY(int frame) { return (frame / 4) * 64; }

std::vector<std::uint8_t> atlasPixels() {
    std::vector<std::uint8_t> px(kAtlas * kAtlas * 4);
    for (int y = 0; y < kAtlas; ++y)
        for (int x = 0; x < kAtlas; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * kAtlas + x) * 4];
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>(((x / 64) + (y / 64)) * 60);
            p[3] = 255;
        }
    return px;
}

// The picture every side must draw, composed on the CPU.
const std::vector<std::uint8_t>& expectedFrame() {
    static const std::vector<std::uint8_t> out = [] {
        std::vector<std::uint8_t> px(static_cast<std::size_t>(kW) * kH * 4);
        for (std::size_t i = 0; i < px.size(); i += 4) {
            px[i] = (kBackground >> 16) & 0xFF, px[i + 1] = (kBackground >> 8) & 0xFF, px[i + 2] = kBackground & 0xFF;
            px[i + 3] = 255;
        }
        const auto atlas = atlasPixels();
        for (const Placement& p : scene())
            for (int y = 0; y < kFrame; ++y)
                for (int x = 0; x < kFrame; ++x) {
                    const std::uint8_t* s =
                        &atlas[(static_cast<std::size_t>(frameY(p.frame) + y) * kAtlas + frameX(p.frame) + x) * 4];
                    std::uint8_t* d = &px[(static_cast<std::size_t>(p.y + y) * kW + p.x + x) * 4];
                    d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = s[3];
                }
        return px;
    }();
    return out;
}

int pixelsOff(const std::vector<std::uint8_t>& rgba) {
    const auto& want = expectedFrame();
    if (rgba.size() != want.size()) return kW * kH;
    int off = 0;
    // Alpha is left out: a back buffer without alpha reads as 255.
    for (std::size_t i = 0; i < want.size(); i += 4)
        off += rgba[i] != want[i] || rgba[i + 1] != want[i + 1] || rgba[i + 2] != want[i + 2];
    return off;
}

double cpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// Per-frame figures of a timed loop.
struct Meter {
    double thread0 = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    double process0 = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    unsigned long draws0 = gridvale_gl_draw_calls();

    void report(benchmark::State& state) const {
        const double frames = static_cast<double>(state.iterations());
        if (frames <= 0) return;
        state.counters["main_cpu_us"] = (cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread0) * 1e6 / frames;
        state.counters["process_cpu_us"] = (cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process0) * 1e6 / frames;
        state.counters["draw_calls"] = static_cast<double>(gridvale_gl_draw_calls() - draws0) / frames;
    }
};

// Frames not to count: shader compiles and first uploads happen in them.
constexpr int kWarmFrames = 5;

// Every side's runs: the whole process's CPU time, in microseconds a frame,
// the spread of the repetitions, and a fixed number of frames per run when
// GRIDVALE_BENCH_FRAMES is set (for the instruction counts).
void framesOfASide(benchmark::internal::Benchmark* b) {
    b->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
    benchspread::minMedianMax(b);
    if (const char* n = std::getenv("GRIDVALE_BENCH_FRAMES")) b->Iterations(std::max(1, std::atoi(n)));
}

// A context for a side that draws with GL directly; null (the run skipped)
// when there is none.
std::unique_ptr<platform::GlContext> glContext(benchmark::State& state) {
    std::string why;
    auto gl = platform::GlContext::create(kW, kH, &why);
    if (!gl) state.SkipWithError(("no GL ES 2 context: " + why).c_str());
    return gl;
}

// --- Ours ---------------------------------------------------------------

struct OurScene {
    std::shared_ptr<platform::ConcreteTexture> texture =
        std::make_shared<platform::ConcreteTexture>(kAtlas, kAtlas, atlasPixels());
    platform::TextureAtlas atlas{texture, ""};
    platform::Stage stage{kW, kH, kBackground};

    OurScene() {
        for (int i = 0; i < 16; ++i)
            atlas.addRegion("f/" + std::to_string(100 + i),
                            platform::Rectangle(frameX(i), frameY(i), kFrame, kFrame));
        for (const Placement& p : scene()) {
            auto img = std::make_shared<platform::Image>(atlas.getTexture("f/" + std::to_string(100 + p.frame)));
            img->setX(p.x);
            img->setY(p.y);
            // Unscaled sprites, sampled as SDL's renderer samples by default.
            img->setTextureSmoothing(platform::TextureSmoothing::NONE);
            stage.addChild(img);
        }
    }
    // Every sprite one unit right on odd frames, back on even ones.
    void move(int frame) {
        const double dx = frame % 2 ? 1 : 0;
        for (int i = 0; i < stage.numChildren(); ++i)
            stage.getChildAt(i)->setX(scene()[static_cast<std::size_t>(i)].x + dx);
    }
};

__attribute__((noinline)) void drawOurs(platform::Renderer& renderer, platform::GlContext& gl,
                                        platform::Stage& stage) {
    platform::Renderer::beginWindowFrame(false);
    renderer.render(stage, kW, kH);
    if (!platform::Renderer::endWindowFrame()) gl.swapBuffers();
    glFinish();
}
__attribute__((noinline)) void countedFrameOurs(platform::Renderer& renderer, platform::GlContext& gl,
                                                platform::Stage& stage) {
    drawOurs(renderer, gl, stage);
}

// Argument: 1, every sprite moves each frame; 0, nothing changes.
void BM_Ours(benchmark::State& state) {
    auto gl = glContext(state);
    if (!gl) return;
    const bool moving = state.range(0) != 0;
    {
        OurScene s;
        platform::Renderer renderer;
        int frame = 0;
        for (int i = 0; i < kWarmFrames; ++i) {
            if (moving) s.move(frame++);
            drawOurs(renderer, *gl, s.stage);
        }
        Meter meter;
        const double pictures = platform::Renderer::stagePicturesDrawn();
        for (auto _ : state) {
            if (moving) s.move(frame++);
            countedFrameOurs(renderer, *gl, s.stage);
        }
        meter.report(state);
        state.counters["pictures_drawn"] =
            (platform::Renderer::stagePicturesDrawn() - pictures) / std::max<double>(1, state.iterations());
        s.move(0);
        drawOurs(renderer, *gl, s.stage);
        state.counters["pixels_off"] = pixelsOff(gl->readPixels());
    }
}
BENCHMARK(BM_Ours)->ArgName("changed")->Arg(1)->Arg(0)->Apply(framesOfASide);

// A back end that draws nothing: the painter's own work on the scene.
class NullBackend : public platform::RenderBackend {
public:
    void beginFrame(int, int, double, double, std::uint32_t) override {}
    void execute(const platform::RenderCommand&) override {}
};

__attribute__((noinline)) void countedFramePainter(platform::Painter& painter, platform::Stage& stage) {
    painter.renderStage(stage, kW, kH);
}

void BM_OursPainterOnly(benchmark::State& state) {
    const bool moving = state.range(0) != 0;
    OurScene s;
    NullBackend backend;
    platform::Painter painter(backend);
    int frame = 0;
    for (int i = 0; i < kWarmFrames; ++i) {
        if (moving) s.move(frame++);
        painter.renderStage(s.stage, kW, kH);
    }
    Meter meter;
    for (auto _ : state) {
        if (moving) s.move(frame++);
        countedFramePainter(painter, s.stage);
    }
    meter.report(state);
    state.counters["reused"] = painter.reusedCount();
}
BENCHMARK(BM_OursPainterOnly)->ArgName("changed")->Arg(1)->Arg(0)->Apply(framesOfASide);

// --- The raw GL floor -----------------------------------------------------

GLuint compileShader(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    return s;
}

struct RawVertex {
    float x, y, u, v;
    std::uint8_t r, g, b, a;
};

__attribute__((noinline)) void drawRaw(platform::GlContext& gl, const std::vector<RawVertex>& vertices,
                                       GLsizei indexCount) {
    glClearColor(((kBackground >> 16) & 0xFF) / 255.0f, ((kBackground >> 8) & 0xFF) / 255.0f,
                 (kBackground & 0xFF) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(RawVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr);
    gl.swapBuffers();
    glFinish();
}
__attribute__((noinline)) void countedFrameRaw(platform::GlContext& gl, const std::vector<RawVertex>& vertices,
                                               GLsizei indexCount) {
    drawRaw(gl, vertices, indexCount);
}

void BM_RawGlFloor(benchmark::State& state) {
    auto gl = glContext(state);
    if (!gl) return;
    const char* vs =
        "attribute vec2 aPosition; attribute vec2 aTexCoord; attribute vec4 aColor;\n"
        "varying vec2 vTexCoord;\n"
        "void main() { gl_Position = vec4(aPosition.x * (2.0 / 480.0) - 1.0, 1.0 - aPosition.y * (2.0 / 720.0),"
        " 0.0, 1.0); vTexCoord = aTexCoord; }\n";
    const char* fs =
        "precision mediump float; uniform sampler2D uTexture; varying vec2 vTexCoord;\n"
        "void main() { gl_FragColor = texture2D(uTexture, vTexCoord); }\n";
    GLuint program = glCreateProgram();
    GLuint v = compileShader(GL_VERTEX_SHADER, vs), f = compileShader(GL_FRAGMENT_SHADER, fs);
    glAttachShader(program, v);
    glAttachShader(program, f);
    glBindAttribLocation(program, 0, "aPosition");
    glBindAttribLocation(program, 1, "aTexCoord");
    glBindAttribLocation(program, 2, "aColor");
    glLinkProgram(program);
    glUseProgram(program);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const auto px = atlasPixels();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kAtlas, kAtlas, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);

    std::vector<RawVertex> vertices;
    std::vector<std::uint16_t> indices;
    for (const Placement& p : scene()) {
        const float x0 = static_cast<float>(p.x), y0 = static_cast<float>(p.y);
        const float u0 = frameX(p.frame) / float(kAtlas), v0 = frameY(p.frame) / float(kAtlas);
        const float du = kFrame / float(kAtlas);
        const auto b = static_cast<std::uint16_t>(vertices.size());
        vertices.push_back({x0, y0, u0, v0, 255, 255, 255, 255});
        vertices.push_back({x0 + kFrame, y0, u0 + du, v0, 255, 255, 255, 255});
        vertices.push_back({x0, y0 + kFrame, u0, v0 + du, 255, 255, 255, 255});
        vertices.push_back({x0 + kFrame, y0 + kFrame, u0 + du, v0 + du, 255, 255, 255, 255});
        for (int i : {0, 1, 2, 1, 3, 2}) indices.push_back(static_cast<std::uint16_t>(b + i));
    }
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(),
                 GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(RawVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(RawVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(RawVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(RawVertex, r)));
    // The atlas is opaque: blending off, as our back end draws it.
    glDisable(GL_BLEND);
    glViewport(0, 0, kW, kH);
    const auto count = static_cast<GLsizei>(indices.size());
    for (int i = 0; i < kWarmFrames; ++i) drawRaw(*gl, vertices, count);
    Meter meter;
    for (auto _ : state) countedFrameRaw(*gl, vertices, count);
    meter.report(state);
    drawRaw(*gl, vertices, count);
    state.counters["pixels_off"] = pixelsOff(gl->readPixels());
    glDeleteBuffers(2, buffers);
    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
    glDeleteShader(v);
    glDeleteShader(f);
}
BENCHMARK(BM_RawGlFloor)->Apply(framesOfASide);

// --- SDL's renderer ---------------------------------------------------------

void submitSdl(SDL_Renderer* r, SDL_Texture* tex) {
    SDL_SetRenderDrawColor(r, (kBackground >> 16) & 0xFF, (kBackground >> 8) & 0xFF, kBackground & 0xFF, 255);
    SDL_RenderClear(r);
    for (const Placement& p : scene()) {
        SDL_Rect src{frameX(p.frame), frameY(p.frame), kFrame, kFrame};
        SDL_FRect dst{static_cast<float>(p.x), static_cast<float>(p.y), kFrame, kFrame};
        SDL_RenderCopyF(r, tex, &src, &dst);
    }
}

__attribute__((noinline)) void drawSdl(SDL_Renderer* r, SDL_Texture* tex) {
    submitSdl(r, tex);
    SDL_RenderPresent(r);
    glFinish();
}
__attribute__((noinline)) void countedFrameSdl(SDL_Renderer* r, SDL_Texture* tex) { drawSdl(r, tex); }

// Argument: 1, SDL batches its draws (its default when no driver is named);
// 0, it does not.
void BM_Sdl(benchmark::State& state) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, state.range(0) ? "1" : "0");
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
    SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kAtlas, kAtlas);
    SDL_UpdateTexture(tex, nullptr, px.data(), kAtlas * 4);
    // The atlas is opaque: no blending, as our back end draws it (like for
    // like; SDL would blend each sprite otherwise).
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    for (int i = 0; i < kWarmFrames; ++i) drawSdl(r, tex);
    Meter meter;
    for (auto _ : state) countedFrameSdl(r, tex);
    meter.report(state);
    // The frame read back before it is presented.
    submitSdl(r, tex);
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(kW) * kH * 4);
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ABGR8888, frame.data(), kW * 4);
    state.counters["pixels_off"] = pixelsOff(frame);
    state.SetLabel(std::string(info.name ? info.name : "?") + (state.range(0) ? ", batching" : ", no batching"));
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
}
BENCHMARK(BM_Sdl)->ArgName("batching")->Arg(1)->Arg(0)->Apply(framesOfASide);

}  // namespace
