/*
 * Turns render commands into OpenGL ES 2 calls. A frame opens with beginFrame or beginFramePart,
 * takes its commands through execute and closes with endFrame; under a placement that moves or
 * scales the stage, it is drawn into an offscreen texture, which endFrame then brings to the back
 * buffer. Members mirror the GL state last set (program, texture, blending, framebuffer), so code
 * that changes that state directly must update them too. Large textures go up in bands, a few
 * steps at a time through uploadAhead, and a texture's GL names count only within the epoch of the
 * backend that made them.
 */
#include "platform/render/GlBackend.h"

#include "platform/render/GlContext.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/Log.h"
#include "platform/textures/ConcreteTexture.h"
#include "platform/render/FilterEffect.h"
#include "platform/render/UploadQueue.h"
#include "platform/render/WindowPresenter.h"

namespace platform {

// --- 1. Shaders, corner programs and the upload queue --------------------------------

namespace {
// Textures over embedded bytes larger than this go up in bands of about
// this size.
constexpr std::size_t kUploadBandBytes = std::size_t{1} << 20;

// The queue holds weak pointers, so waiting here does not keep a texture alive, and being a
// function's static it exists from its first use. No lock guards it: textures must be queued and
// taken on one thread.
std::vector<std::weak_ptr<ConcreteTexture>>& uploadQueue() {
    static std::vector<std::weak_ptr<ConcreteTexture>> queue;
    return queue;
}

unsigned& epochCounter() {
    static unsigned e = 0;
    return e;
}
// The epoch of the newest backend. GL names are plain numbers that a new context hands out afresh,
// so a texture's names are looked up and freed under this number, lest an old one be taken for an
// object of the new context.
unsigned currentEpoch = 0;

// uProjection packs a scale in x and y and an offset in z and w, so one vec4 turns stage units
// into clip space without a matrix. draw() fills it whenever it switches programs.
const char* kVertexShader =
    "attribute vec2 aPosition;\n"
    "attribute vec2 aTexCoord;\n"
    "attribute vec4 aColor;\n"
    "uniform vec4 uProjection;\n"
    "varying vec2 vTexCoord;\n"
    "varying vec4 vColor;\n"
    "void main() {\n"
    "  gl_Position = vec4(aPosition.x * uProjection.x + uProjection.z, aPosition.y * uProjection.y + uProjection.w, 0.0, 1.0);\n"
    "  vTexCoord = aTexCoord;\n"
    "  vColor = aColor;\n"
    "}\n";
// The offscreen stage over the whole viewport, its rows the other way up.
const char* kPlacedVertexShader =
    "attribute vec2 aPosition;\n"
    "varying vec2 vTexCoord;\n"
    "void main() {\n"
    "  gl_Position = vec4(aPosition * 2.0 - 1.0, 0.0, 1.0);\n"
    "  vTexCoord = vec2(aPosition.x, 1.0 - aPosition.y);\n"
    "}\n";
// The kept frame, in clip space, texel for pixel.
const char* kKeptVertexShader =
    "attribute vec2 aPosition;\n"
    "varying vec2 vTexCoord;\n"
    "void main() {\n"
    "  gl_Position = vec4(aPosition * 2.0 - 1.0, 0.0, 1.0);\n"
    "  vTexCoord = aPosition;\n"
    "}\n";
// One colour over the viewport (under the scissor).
const char* kFillShader =
    "precision mediump float;\n"
    "uniform vec4 uColor;\n"
    "void main() { gl_FragColor = uColor; }\n";
const std::string kColorShader =
    "precision mediump float;\n"
    "varying vec4 vColor;\n"
    "void main() { gl_FragColor = vColor; }\n";
const std::string kTextureShader =
    "precision mediump float;\n"
    "uniform sampler2D uTexture;\n"
    "varying vec2 vTexCoord;\n"
    "void main() { gl_FragColor = texture2D(uTexture, vTexCoord); }\n";
const std::string kTintedShader =
    "precision mediump float;\n"
    "uniform sampler2D uTexture;\n"
    "varying vec2 vTexCoord;\n"
    "varying vec4 vColor;\n"
    "void main() { gl_FragColor = texture2D(uTexture, vTexCoord) * vColor; }\n";

GLuint compile(GLenum type, const std::string& src) {
    GLuint s = glCreateShader(type);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {0};
        glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
        core::Log::error(std::string("Shader does not compile: ") + log);
    }
    return s;
}

// A program over the corners of the unit square (attribute 0), its
// sampler, if it has one, on unit 0.
GLuint cornerProgram(const char* vertex, const std::string& fragment) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex), fs = compile(GL_FRAGMENT_SHADER, fragment);
    GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    // Attribute numbers take effect at the next link, so this must come before glLinkProgram;
    // drawCorners relies on the position being attribute 0.
    glBindAttribLocation(id, 0, "aPosition");
    glLinkProgram(id);
    glDeleteShader(vs);
    glDeleteShader(fs);
    // glUniform1i acts on the program in use, hence the switch. It bypasses currentProgram_, so
    // the caller has to record the change or call glUseProgram itself.
    glUseProgram(id);
    if (const GLint sampler = glGetUniformLocation(id, "uTexture"); sampler >= 0) glUniform1i(sampler, 0);
    return id;
}
}  // namespace

// Hands a large texture to the stepwise uploads. At four bytes a pixel, 512 by 512 is exactly the
// 1048576 bytes of one band and is left to its first draw; 512 by 513 is queued. If a texture is
// queued twice, uploadAhead drops the second entry once the first has given it a name.
void queueUpload(const std::shared_ptr<ConcreteTexture>& texture) {
    // Sized without decoding: a packed page decodes its bands as they go up.
    if (!texture || !texture->pixelsReleasable() ||
        static_cast<std::size_t>(texture->pixelWidth()) * 4 * texture->pixelHeight() <= kUploadBandBytes)
        return;
    auto& queue = uploadQueue();
    std::erase_if(queue, [](const std::weak_ptr<ConcreteTexture>& w) { return w.expired(); });
    queue.push_back(texture);
}

// Takes the texture out of the queue, so that bindTexture finds no upload under way and sends all
// of it when it is first drawn. An upload that a backend has already taken over with takeQueued is
// not affected.
void uploadAtFirstDraw(const std::shared_ptr<ConcreteTexture>& texture) {
    std::erase_if(uploadQueue(), [&](const std::weak_ptr<ConcreteTexture>& w) {
        const auto queued = w.lock();
        return !queued || queued == texture;
    });
}

std::vector<std::weak_ptr<ConcreteTexture>> takeQueuedUploads() { return std::exchange(uploadQueue(), {}); }

// --- 2. Set-up and release -----------------------------------------------------------

struct GlBackend::Program {
    GLuint id = 0;
    GLint projection = -1, texture = -1;
    GLint position = -1, texCoord = -1, color = -1;
    std::map<std::string, GLint> uniforms;
};

GlBackend::GlBackend() {
    currentEpoch = ++epochCounter();
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glGenBuffers(1, &streamVbo_);
    glGenBuffers(1, &quadIbo_);
}

GlBackend::~GlBackend() {
    releasePending();
    // A page only partly uploaded has a GL name that its ConcreteTexture has not been given yet,
    // so it has to be freed from here.
    for (const Upload& u : uploads_)
        if (u.name) glDeleteTextures(1, &u.name);
    for (auto& [key, p] : programs_) glDeleteProgram(p->id);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteBuffers(1, &streamVbo_);
    glDeleteBuffers(1, &quadIbo_);
    if (kept_.texture) glDeleteTextures(1, &kept_.texture);
    if (under_.texture) glDeleteTextures(1, &under_.texture);
    if (stageTarget_.texture) glDeleteTextures(1, &stageTarget_.texture);
    if (stageTarget_.framebuffer) glDeleteFramebuffers(1, &stageTarget_.framebuffer);
    if (stageTarget_.stencil) glDeleteRenderbuffers(1, &stageTarget_.stencil);
    if (stageTarget_.program) glDeleteProgram(stageTarget_.program);
    if (kept_.program) glDeleteProgram(kept_.program);
    if (fill_.program) glDeleteProgram(fill_.program);
    if (kept_.vbo) glDeleteBuffers(1, &kept_.vbo);
}

void GlBackend::releasePending() {
    for (const auto& n : ConcreteTexture::takeReleased()) {
        if (n.epoch != currentEpoch) continue;  // names of a context that is gone
        if (n.texture) glDeleteTextures(1, &n.texture);
        if (n.framebuffer) glDeleteFramebuffers(1, &n.framebuffer);
        if (n.stencil) glDeleteRenderbuffers(1, &n.stencil);
        // GL may hand a freed number out again. Were the caches to keep it, a new texture of that
        // number would count as bound already, and a new framebuffer as having its stencil
        // cleared.
        if (n.texture == boundTexture_) boundTexture_ = 0;
        if (n.framebuffer) stencilReady_.erase(n.framebuffer);
    }
}

// --- 3. Frames of the stage: whole, in parts, placed on the back buffer --------------

void GlBackend::beginFrame(int pixelWidth, int pixelHeight, double unitWidth, double unitHeight,
                           std::uint32_t clearArgb) {
    releasePending();
    takeQueued();
    waitingDraws_ = 0;
    drawCount_ = 0;
    screenWidth_ = pixelWidth;
    screenHeight_ = pixelHeight;
    frameUnitWidth_ = unitWidth;
    frameUnitHeight_ = unitHeight;
    const Placement& p = placement_;
    // The stage goes through its own texture when a placement is set that does more than lay it
    // pixel for pixel over the whole back buffer. A 1920 by 1080 stage on a back buffer of that
    // size is drawn straight into it; the same stage scaled or moved is not.
    offscreen_ = p.width > 0 && !(p == Placement{pixelWidth, pixelHeight, 0, 0, pixelWidth, pixelHeight});
    // A part only over the whole picture of the last frame.
    std::optional<Rectangle> part;
    // Swapping empties part_, so a part asked for through beginFramePart serves this frame alone.
    // It is given up for a whole frame when the stage texture lacks the last picture or has
    // another size, since the area around the part would be missing.
    part.swap(part_);
    if (!offscreen_ || !stageHeld_ || stageTarget_.width != pixelWidth || stageTarget_.height != pixelHeight)
        part.reset();
    stageHeld_ = false;
    // These values match no real mode or name, so the first batch sets blend function, texture and
    // program anew, whatever happened to GL since the last frame. Blending itself is switched on
    // below to agree with blendOn_.
    blend_ = -1;
    stencilMode_ = -1;
    boundTexture_ = 0;
    currentProgram_ = 0;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    blendOn_ = true;
    frameClearArgb_ = clearArgb;
    framePart_.reset();
    frameParts_.clear();
    // The stage's own picture is made at the frame's first command: a frame
    // that draws nothing but the stage's colour goes straight to the back
    // buffer (no offscreen picture, nothing to bring over).
    stagePending_ = offscreen_ && !part;
    if (!stagePending_) beginStageTarget(part);
}

void GlBackend::beginStageTarget(const std::optional<Rectangle>& part) {
    const int pixelWidth = screenWidth_, pixelHeight = screenHeight_;
    if (offscreen_ && (stageTarget_.width != pixelWidth || stageTarget_.height != pixelHeight)) {
        StageTarget& st = stageTarget_;
        if (!st.texture) glGenTextures(1, &st.texture);
        glBindTexture(GL_TEXTURE_2D, st.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixelWidth, pixelHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Brought to its place smoothly: the stage's pixels are whole
        // blocks of its own, so only their edges blend.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        if (!st.framebuffer) glGenFramebuffers(1, &st.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, st.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, st.texture, 0);
        if (!st.stencil) glGenRenderbuffers(1, &st.stencil);
        glBindRenderbuffer(GL_RENDERBUFFER, st.stencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, pixelWidth, pixelHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, st.stencil);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            core::Log::warn("The stage cannot be drawn offscreen: it is drawn into the back buffer as it stands");
            placement_ = Placement{};
            offscreen_ = false;
        }
        st.width = pixelWidth;
        st.height = pixelHeight;
        // The new storage has undefined contents: the stencil must be cleared before its first
        // mask, and the copy made by keepUnder no longer belongs to this picture.
        stencilReady_.erase(st.framebuffer);
        under_.held = false;
    }
    // A whole frame clears the target here. A part must not: clear() ignores the scissor and would
    // wipe the rest of the picture, so fillPendingPart fills the part instead.
    setTarget(TargetCommand{nullptr, frameUnitWidth_, frameUnitHeight_, !part, frameClearArgb_});
    setStencil(StencilCommand{StencilMode::Off, 0});
    // The part stays under the scissor for the whole frame (or until the
    // next part of it).
    framePart_ = part;
    if (part) frameParts_.push_back(*part);
    // setTarget clipped to the part held before, if there was one; the scissor is set again now
    // that framePart_ is the new one.
    setScissor(ScissorCommand{std::nullopt});
    // Cleared at its first draw, unless a copy of what lay under a filtered
    // object covers it first.
    partFill_ = part.has_value();
}

// Fills the part with the stage's colour before the first batch into it. A filter's target may
// still be bound when a frame ends or moves on to its next part, so the stage's own is brought
// back first. The flag is dropped at the top, so a second call does nothing.
void GlBackend::fillPendingPart() {
    if (!partFill_) return;
    partFill_ = false;
    if (!framePart_ || !offscreen_) return;
    if (target_ || framebuffer_ != stageTarget_.framebuffer)
        setTarget(TargetCommand{nullptr, frameUnitWidth_, frameUnitHeight_, false, 0});
    // All of the part, whatever scissor the frame set.
    const std::optional<Rectangle> asked = scissorAsked_;
    setScissor(ScissorCommand{std::nullopt});
    fillScissored(frameClearArgb_);
    setScissor(ScissorCommand{asked});
}

bool GlBackend::nextFramePart(const Rectangle& part) {
    // Only within a frame of parts, over the stage's own picture.
    if (!framePart_ || !offscreen_) return false;
    // A part that no batch touched still has its fill pending, and it must be cleared before
    // framePart_ moves on, or it would keep the last frame's pixels.
    fillPendingPart();
    beginStageTarget(part);
    return true;
}

void GlBackend::beginFramePart(int pixelWidth, int pixelHeight, double unitWidth, double unitHeight,
                               std::uint32_t clearArgb, const Rectangle& part) {
    part_ = part;
    beginFrame(pixelWidth, pixelHeight, unitWidth, unitHeight, clearArgb);
}

// Makes the same test as beginFrame does before it accepts a part, so a caller can ask first
// whether drawing a part will do. It is false after a frame with a batch left out, after a frame
// of plain colour and after a change of size.
bool GlBackend::holdsLastFrame(int pixelWidth, int pixelHeight) const {
    const Placement& p = placement_;
    const bool offscreen = p.width > 0 && !(p == Placement{pixelWidth, pixelHeight, 0, 0, pixelWidth, pixelHeight});
    return offscreen && stageHeld_ && stageTarget_.width == pixelWidth && stageTarget_.height == pixelHeight;
}

void GlBackend::endFrame() {
    if (stagePending_) {
        // Nothing but the stage's colour: all of the back buffer in it.
        stagePending_ = false;
        offscreen_ = false;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        framebuffer_ = 0;
        target_.reset();
        flipY_ = false;
        screenWidth_ = pixelWidth_ = placement_.backWidth;
        screenHeight_ = pixelHeight_ = placement_.backHeight;
        glViewport(0, 0, pixelWidth_, pixelHeight_);
        clear(frameClearArgb_);
        backDrawnOver();
        return;
    }
    fillPendingPart();
    // A batch of a page still on its way left a hole in the picture.
    stageHeld_ = offscreen_ && waitingDraws_ == 0;
    framePart_.reset();
    std::vector<Rectangle> parts;
    parts.swap(frameParts_);
    if (!offscreen_) {
        backDrawnOver();
        return;
    }
    presentStage(parts);
    offscreen_ = false;
    // What is drawn after the frame (an overlay) goes to the back buffer.
    screenWidth_ = placement_.backWidth;
    screenHeight_ = placement_.backHeight;
}

unsigned GlBackend::cornerBuffer() {
    if (!kept_.vbo) {
        // Corners in the order of a triangle strip: the first three make one triangle, the last
        // three the other. Whole textures and plain fills are both drawn from this one buffer.
        const float corners[] = {0, 0, 1, 0, 0, 1, 1, 1};
        glGenBuffers(1, &kept_.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, kept_.vbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    }
    return kept_.vbo;
}

unsigned GlBackend::blitProgram() {
    if (!stageTarget_.program) {
        stageTarget_.program = cornerProgram(kPlacedVertexShader, kTextureShader);
        currentProgram_ = stageTarget_.program;
    }
    return stageTarget_.program;
}

// Brings the stage texture to its place on the back buffer: whole, with the letterbox around it,
// or, where the buffer still holds the last picture, just in the boxes that changed. Framebuffer,
// scissor, stencil and colour mask are reset first, since the frame may have ended in a filter's
// target or under a mask.
void GlBackend::presentStage(const std::vector<Rectangle>& parts) {
    const Placement& p = placement_;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    framebuffer_ = 0;
    target_.reset();
    flipY_ = false;
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    stencilMode_ = static_cast<int>(StencilMode::Off);
    pixelWidth_ = p.backWidth;
    pixelHeight_ = p.backHeight;
    if (swapKeeps_ < 0) swapKeeps_ = WindowPresenter::offerOfCurrentContext().keepsBackBuffer ? 1 : 0;
    // Following on from the picture brought over last (nothing drawn over
    // it since, in the same place), only what the parts cover once brought
    // to their place (with what linear filtering reaches of their
    // neighbours) differs from it.
    const bool followsOn = !parts.empty() && backHeld_ && p == heldPlacement_ && stageTarget_.width > 0 &&
                           stageTarget_.height > 0;
    boxes_.clear();
    if (followsOn) {
        const double kx = static_cast<double>(p.width) / stageTarget_.width;
        const double ky = static_cast<double>(p.height) / stageTarget_.height;
        for (const Rectangle& part : parts) {
            // For example, a stage 100 pixels wide shown 200 wide from x 10 has kx 2. A part from
            // 5 to 15 lands on 20 to 40, and two more pixels on either side make it 18 to 42. A
            // box left empty by the clamping to the back buffer is dropped.
            const int x0 = std::max(0, static_cast<int>(std::floor(p.x + part.x * kx)) - 2);
            const int y0 = std::max(0, static_cast<int>(std::floor(p.y + part.y * ky)) - 2);
            const int x1 = std::min(p.backWidth, static_cast<int>(std::ceil(p.x + part.right() * kx)) + 2);
            const int y1 = std::min(p.backHeight, static_cast<int>(std::ceil(p.y + part.bottom() * ky)) + 2);
            if (x1 > x0 && y1 > y0) boxes_.emplace_back(x0, y0, x1 - x0, y1 - y0);
        }
    }
    // GL counts rows from the bottom, the placement from the top. With a back buffer 1000 high, y
    // 50 and height 800, the viewport starts at 1000 - 50 - 800 = 150.
    glViewport(p.x, p.backHeight - p.y - p.height, p.width, p.height);
    if (followsOn && swapKeeps_ == 1) {
        // The rest of the back buffer holds the last frame.
        glEnable(GL_SCISSOR_TEST);
        for (const Rectangle& box : boxes_) {
            // The full quad is drawn under each box's scissor, so the texture coordinates, and
            // with them the filtered pixels, are those of a full draw. The box's rows run from the
            // top and are turned over for GL.
            glScissor(static_cast<int>(box.x), p.backHeight - static_cast<int>(box.bottom()),
                      static_cast<int>(box.width), static_cast<int>(box.height));
            drawWholeTexture(blitProgram(), stageTarget_.texture);
        }
        glDisable(GL_SCISSOR_TEST);
    } else {
        // The letterbox in the stage's colour (a clear fills past the
        // viewport).
        clear(frameClearArgb_);
        drawWholeTexture(blitProgram(), stageTarget_.texture);
    }
    // What the window is to show anew.
    if (followsOn) {
        // Even where the whole picture had to be redrawn because a swap does not keep the buffer,
        // only these boxes differ from the picture shown before.
        backChanges_.rects.insert(backChanges_.rects.end(), boxes_.begin(), boxes_.end());
    } else {
        backChanges_.whole = true;
    }
    glViewport(0, 0, p.backWidth, p.backHeight);
    backHeld_ = true;
    heldPlacement_ = p;
}

// --- 4. Whole-texture quads and what lies under a filtered object --------------------

void GlBackend::drawWholeTexture(unsigned program, unsigned texture) {
    // Blending is off because the picture replaces what lies beneath it. The cached program,
    // texture and blend flag follow along, so the next batch sees that its own program, and with
    // it the projection, must be set.
    glDisable(GL_BLEND);
    blendOn_ = false;
    glUseProgram(program);
    currentProgram_ = program;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    boundTexture_ = texture;
    drawCorners();
    ++drawCount_;
}

unsigned GlBackend::keptProgram() {
    if (!kept_.program) kept_.program = cornerProgram(kKeptVertexShader, kTextureShader);
    return kept_.program;
}

// Copies the stage's pixels under the given part into a texture, so that drawKeptUnder can put
// them back later without drawing again what lies there. What is copied is the picture as it
// stands, so call it after everything beneath the object is drawn and before the object itself.
// False means that there is no copy.
bool GlBackend::keepUnder(const Rectangle& part) {
    under_.held = false;
    // Only the stage's own picture, in a frame of parts.
    if (!framePart_ || !offscreen_ || target_ || framebuffer_ != stageTarget_.framebuffer) return false;
    // Nothing drawn under it yet: what is kept is the part cleared.
    fillPendingPart();
    // Rounds outward and clamps to the stage: a part from x -3.5 to 20.2 becomes x 0 and width 21.
    const int x = std::max(0, static_cast<int>(std::floor(part.x)));
    const int y = std::max(0, static_cast<int>(std::floor(part.y)));
    const int w = std::min(stageTarget_.width, static_cast<int>(std::ceil(part.right()))) - x;
    const int h = std::min(stageTarget_.height, static_cast<int>(std::ceil(part.bottom()))) - y;
    if (w <= 0 || h <= 0) return false;
    // Errors left by earlier calls are read away first, so that the check after the copy speaks of
    // this copy.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (!under_.texture) glGenTextures(1, &under_.texture);
    glBindTexture(GL_TEXTURE_2D, under_.texture);
    boundTexture_ = under_.texture;
    if (under_.width != w || under_.height != h) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    // The stage's picture lies in its texture with its top row first.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, w, h);
    if (glGetError() != GL_NO_ERROR) {
        under_.width = under_.height = 0;
        return false;
    }
    under_ = Under{under_.texture, x, y, w, h, stageTarget_.texture, true};
    return true;
}

// Compares with the rounded and clamped box that was copied, so a part with fractions, or one
// reaching outside the stage, does not match. The copy also stops counting when the stage's
// storage is renewed.
bool GlBackend::holdsKeptUnder(const Rectangle& part) const {
    return under_.held && under_.from == stageTarget_.texture &&
           Rectangle(under_.x, under_.y, under_.width, under_.height) == part;
}

void GlBackend::drawKeptUnder(const Rectangle& part) {
    if (!holdsKeptUnder(part) || !offscreen_ || target_) return;
    // It covers the part: no clear before it.
    partFill_ = false;
    // Over the part texel for pixel, whatever scissor the frame set.
    glViewport(under_.x, under_.y, under_.width, under_.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(under_.x, under_.y, under_.width, under_.height);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    stencilMode_ = static_cast<int>(StencilMode::Off);
    drawWholeTexture(keptProgram(), under_.texture);
    // The narrowed viewport would squeeze the following batches into the part, so the whole
    // target's is restored, along with the scissor the painter asked for.
    glViewport(0, 0, pixelWidth_, pixelHeight_);
    setScissor(ScissorCommand{scissorAsked_});
}

void GlBackend::drawCorners() {
    glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    // draw() leaves attributes 1 and 2 enabled, pointing into its own buffers. The corner programs
    // have no use for them, so they are switched off here and on again by the next batch.
    glDisableVertexAttribArray(1);
    glDisableVertexAttribArray(2);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// --- 5. Commands: targets, clears, scissor, stencil and blending ---------------------

void GlBackend::execute(const RenderCommand& command) {
    // The first command of a frame, whatever its kind, readies the offscreen target. A frame
    // without commands leaves stagePending_ set, which endFrame looks for.
    if (stagePending_) {
        stagePending_ = false;
        beginStageTarget(std::nullopt);
    }
    // Only a batch bound for the stage forces the fill: a filter's own target may be drawn
    // meanwhile, and drawKeptUnder may yet cover the part.
    if (partFill_ && !target_ && std::holds_alternative<RenderBatch>(command)) fillPendingPart();
    if (const auto* b = std::get_if<RenderBatch>(&command)) draw(*b);
    else if (const auto* t = std::get_if<TargetCommand>(&command)) setTarget(*t);
    else if (const auto* s = std::get_if<ScissorCommand>(&command)) setScissor(*s);
    else if (const auto* st = std::get_if<StencilCommand>(&command)) setStencil(*st);
    else if (const auto* c = std::get_if<ClearCommand>(&command)) clear(c->argb);
}

void GlBackend::clear(std::uint32_t argb) {
    // The clear colour is premultiplied: 0x80FF0000 has alpha 128/255, about 0.502, and clears to
    // (0.502, 0, 0, 0.502).
    float a = ((argb >> 24) & 0xFF) / 255.0f;
    glClearColor(((argb >> 16) & 0xFF) / 255.0f * a, ((argb >> 8) & 0xFF) / 255.0f * a, (argb & 0xFF) / 255.0f * a, a);
    GLboolean scissorOn = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Stencil waits for the first mask (most frames have none).
    glClear(GL_COLOR_BUFFER_BIT);
    if (scissorOn) glEnable(GL_SCISSOR_TEST);
    stencilMode_ = -1;
    // Marks this framebuffer's stencil as stale, so that setStencil clears it at the next mask.
    stencilReady_[framebuffer_] = false;
}

// Where clear() fills the whole target, this fills what the scissor leaves open, by drawing a quad
// over the viewport.
void GlBackend::fillScissored(std::uint32_t argb) {
    if (!fill_.program) {
        fill_.program = cornerProgram(kKeptVertexShader, kFillShader);
        fill_.color = glGetUniformLocation(fill_.program, "uColor");
    }
    glUseProgram(fill_.program);
    currentProgram_ = fill_.program;
    // A uniform's value stays with its program, so the colour is sent again only when it changes;
    // `set` covers the first call, when no colour has been sent yet.
    if (fill_.argb != argb || !fill_.set) {
        // Premultiplied, as a clear's colour.
        const float a = ((argb >> 24) & 0xFF) / 255.0f;
        glUniform4f(fill_.color, ((argb >> 16) & 0xFF) / 255.0f * a, ((argb >> 8) & 0xFF) / 255.0f * a,
                    (argb & 0xFF) / 255.0f * a, a);
        fill_.argb = argb;
        fill_.set = true;
    }
    if (blendOn_) {
        glDisable(GL_BLEND);
        blendOn_ = false;
    }
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    drawCorners();
    stencilMode_ = static_cast<int>(StencilMode::Off);
    stencilReady_[framebuffer_] = false;
}

// Picks among three destinations: the stage's texture, the back buffer or a texture of the
// caller's. Textures are drawn with their top row first (flipY_ is true), the back buffer with its
// bottom row first, and both draw() and setScissor() turn on that flag.
void GlBackend::setTarget(const TargetCommand& t) {
    target_ = t.target;
    if (!t.target && offscreen_) {
        // The stage's own target stands in for the back buffer.
        glBindFramebuffer(GL_FRAMEBUFFER, stageTarget_.framebuffer);
        framebuffer_ = stageTarget_.framebuffer;
        pixelWidth_ = screenWidth_;
        pixelHeight_ = screenHeight_;
        flipY_ = true;
    } else if (!t.target) {
        // Something other than the stage's picture goes into the back buffer.
        backDrawnOver();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        framebuffer_ = 0;
        pixelWidth_ = screenWidth_;
        pixelHeight_ = screenHeight_;
        flipY_ = false;
    } else {
        ConcreteTexture& tex = *t.target;
        auto names = tex.gpuNames(currentEpoch);
        // The framebuffer and stencil are made the first time a texture is drawn into, and are
        // then kept among its names. The texture itself may exist already, from an earlier upload,
        // and is then attached rather than made.
        if (!names.framebuffer) {
            if (!names.texture) {
                glGenTextures(1, &names.texture);
                glBindTexture(GL_TEXTURE_2D, names.texture);
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, tex.pixelWidth(), tex.pixelHeight(), 0, GL_RGBA,
                             GL_UNSIGNED_BYTE, nullptr);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
                boundTexture_ = names.texture;
                names.smoothing = 1;
            }
            glGenFramebuffers(1, &names.framebuffer);
            glBindFramebuffer(GL_FRAMEBUFFER, names.framebuffer);
            framebuffer_ = names.framebuffer;
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, names.texture, 0);
            glGenRenderbuffers(1, &names.stencil);
            glBindRenderbuffer(GL_RENDERBUFFER, names.stencil);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, tex.pixelWidth(), tex.pixelHeight());
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, names.stencil);
            names.epoch = currentEpoch;
            tex.setGpuNames(names);
            glViewport(0, 0, tex.pixelWidth(), tex.pixelHeight());
            pixelWidth_ = tex.pixelWidth();
            pixelHeight_ = tex.pixelHeight();
            flipY_ = true;
            clear(0);  // a new target starts transparent
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, names.framebuffer);
            framebuffer_ = names.framebuffer;
        }
        pixelWidth_ = tex.pixelWidth();
        pixelHeight_ = tex.pixelHeight();
        flipY_ = true;
    }
    // A unit size of zero or less means one unit for each pixel.
    unitWidth_ = t.unitWidth > 0 ? t.unitWidth : pixelWidth_;
    unitHeight_ = t.unitHeight > 0 ? t.unitHeight : pixelHeight_;
    glViewport(0, 0, pixelWidth_, pixelHeight_);
    currentProgram_ = 0;  // the projection changes
    // A frame drawn in parts clips the stage's picture to the part, and
    // nothing else (a filter's own picture is drawn whole); the painter sets
    // its own scissor again after a change of target.
    if (framePart_) setScissor(ScissorCommand{std::nullopt});
    if (t.clear) clear(t.clearArgb);
}

void GlBackend::setScissor(const ScissorCommand& s) {
    // Keeps what was asked, not the clip in force, so that fillPendingPart and drawKeptUnder can
    // bring it back after setting their own.
    scissorAsked_ = s.pixels;
    // A frame that draws a part of the stage's picture draws nothing outside it.
    std::optional<Rectangle> clip = s.pixels;
    if (framePart_ && !target_) clip = clip ? clip->intersection(*framePart_) : *framePart_;
    if (!clip) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // A clip that misses the part becomes a scissor of zero size, which lets nothing through;
    // having no clip at all, handled above, lets everything through.
    const Rectangle r = clip->isEmpty() ? Rectangle() : *clip;
    int x = static_cast<int>(std::floor(r.x)), w = std::max(0, static_cast<int>(std::ceil(r.right())) - x);
    int top = static_cast<int>(std::floor(r.y)), h = std::max(0, static_cast<int>(std::ceil(r.bottom())) - top);
    // With 600 rows, a clip from 100 to 150 starts at row 100 in a texture and at 600 - 150 = 450
    // in the back buffer.
    int y = flipY_ ? top : pixelHeight_ - (top + h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
}

void GlBackend::setStencil(const StencilCommand& s) {
    switch (s.mode) {
        case StencilMode::Off:
            glDisable(GL_STENCIL_TEST);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            break;
        case StencilMode::Increment:
        case StencilMode::Decrement:
            if (!stencilReady_[framebuffer_]) {
                // Depth goes with stencil: drivers that keep them in one
                // buffer clear both at once far faster than stencil alone.
                GLboolean scissorOn = glIsEnabled(GL_SCISSOR_TEST);
                // The clear has to reach the whole stencil, so the scissor is lifted and all bits
                // are made writable. It is not repeated for this framebuffer until clear() or
                // fillScissored() marks the stencil stale.
                glDisable(GL_SCISSOR_TEST);
                glStencilMask(0xFF);
                glClearStencil(0);
                glClearDepthf(1.0f);
                glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
                if (scissorOn) glEnable(GL_SCISSOR_TEST);
                stencilReady_[framebuffer_] = true;
            }
            glEnable(GL_STENCIL_TEST);
            // Masks nest by counting. With reference 0 the first mask raises its pixels from 0 to
            // 1; a mask inside it, with reference 1, raises to 2 just those where the first one
            // passed. Test with reference 2 then draws inside both, and Decrement with reference 2
            // takes the inner mask away again.
            glStencilFunc(GL_EQUAL, s.reference, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, s.mode == StencilMode::Increment ? GL_INCR : GL_DECR);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            break;
        case StencilMode::Test:
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_EQUAL, s.reference, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            break;
    }
    stencilMode_ = static_cast<int>(s.mode);
}

void GlBackend::applyBlend(BlendMode mode, bool opaque) {
    // An opaque source under normal blending (or none) is the result.
    const bool on = !(opaque && mode == BlendMode::Normal) && mode != BlendMode::None;
    if (on != blendOn_) {
        if (on) glEnable(GL_BLEND);
        else glDisable(GL_BLEND);
        blendOn_ = on;
    }
    // blend_ keeps its mode while blending is off, so an opaque batch between two of the same mode
    // costs no new blend function.
    if (!on || blend_ == static_cast<int>(mode)) return;
    blend_ = static_cast<int>(mode);
    // The factors expect premultiplied sources, so Normal adds the source unscaled. Screen is s +
    // d * (1 - s): 0.5 over 0.5 gives 0.75. Multiply with opaque white leaves the target as it
    // was, d * 1 + d * 0, and Erase keeps d * (1 - alpha).
    switch (mode) {
        case BlendMode::None: glBlendFunc(GL_ONE, GL_ZERO); break;
        case BlendMode::Add: glBlendFunc(GL_ONE, GL_ONE); break;
        case BlendMode::Multiply: glBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA); break;
        case BlendMode::Screen: glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR); break;
        case BlendMode::Erase: glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA); break;
        case BlendMode::Mask: glBlendFunc(GL_ZERO, GL_ONE); break;
        case BlendMode::Below: glBlendFunc(GL_ONE_MINUS_DST_ALPHA, GL_DST_ALPHA); break;
        default: glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
    }
}

// --- 6. Textures and their uploads ---------------------------------------------------

bool GlBackend::bindTexture(ConcreteTexture* texture, bool smoothing) {
    // Binds the texture for drawing, uploading it first if this context has no name for it. False
    // means that the batch must be left out because its page is still on its way; the count then
    // keeps endFrame from taking the picture for complete, so the next frame is drawn whole.
    auto names = texture->gpuNames(currentEpoch);
    if (!names.texture) {
        const auto going = std::find_if(uploads_.begin(), uploads_.end(),
                                        [&](const Upload& u) { return u.texture.lock().get() == texture; });
        if (going != uploads_.end()) {
            // On its way up: in a window's frame it draws once it is there;
            // otherwise it goes up now.
            if (streaming_) {
                ++waitingDraws_;
                return false;
            }
            Upload u = *going;
            uploads_.erase(going);
            // Each call is one step, the storage first and then a band at a time, until the last
            // row is up. advanceUpload stores the finished name in the texture, which is why the
            // names are read again afterwards.
            while (!advanceUpload(u, *texture)) {
            }
            names = texture->gpuNames(currentEpoch);
            boundTexture_ = names.texture;
        }
    }
    if (!names.texture) {
        glGenTextures(1, &names.texture);
        glBindTexture(GL_TEXTURE_2D, names.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        upload(*texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        names.epoch = currentEpoch;
        texture->setGpuNames(names);
        boundTexture_ = names.texture;
    } else if (boundTexture_ != names.texture) {
        glBindTexture(GL_TEXTURE_2D, names.texture);
        boundTexture_ = names.texture;
    }
    // The filter is state of the texture: set it only when it changes, since
    // a driver may copy a texture still in use when its parameters change.
    if (names.smoothing != static_cast<int>(smoothing)) {
        GLint f = smoothing ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
        names.smoothing = static_cast<int>(smoothing);
        texture->setGpuNames(names);
    }
    return true;
}

// Fills the texture currently bound, which bindTexture sees to. Pixels that cannot be released,
// and pages of one band or less, go up in a single call; an empty span passes null, which gives
// storage with undefined contents.
void GlBackend::upload(const ConcreteTexture& texture) {
    const int w = texture.pixelWidth(), h = texture.pixelHeight();
    if (!texture.pixelsReleasable() || static_cast<std::size_t>(w) * 4 * h <= kUploadBandBytes) {
        const auto pixels = texture.pixels();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.empty() ? nullptr : pixels.data());
        return;
    }
    // A large page over embedded bytes goes up in bands of rows, each band's
    // memory given back once the driver has its copy.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    for (int y = 0; y < h;) y = uploadBand(texture, y);
}

int GlBackend::uploadBand(const ConcreteTexture& texture, int firstRow) {
    const int w = texture.pixelWidth(), h = texture.pixelHeight();
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    // A page 2048 pixels wide has rows of 8192 bytes, so a band is 1048576 / 8192 = 128 rows. A
    // row longer than a band still goes up, one at a time, and the last band stops at the page's
    // end.
    const int rows = std::min(std::max(1, static_cast<int>(kUploadBandBytes / row)), h - firstRow);
    // Only this band is read (a packed page's worker has most often decoded
    // it already).
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, w, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                    texture.pixelRows(firstRow, rows).data());
    texture.releasePixelRows(firstRow, rows);
    return firstRow + rows;
}

void GlBackend::takeQueued() {
    for (auto& weak : takeQueuedUploads()) uploads_.push_back(Upload{std::move(weak)});
    // A texture may die while it waits or when it is halfway up; its unfinished GL name is freed
    // along with the entry.
    std::erase_if(uploads_, [](const Upload& u) {
        if (!u.texture.expired()) return false;
        if (u.name) glDeleteTextures(1, &u.name);
        return true;
    });
}

// Moves the waiting pages on by at most `bands` steps, oldest first, and tells whether a page was
// completed. Making the storage counts as a step: a 2048 by 2048 page takes 1 + 16 = 17.
bool GlBackend::uploadAhead(int bands) {
    takeQueued();
    bool finished = false;
    while (bands > 0 && !uploads_.empty()) {
        Upload& u = uploads_.front();
        const auto texture = u.texture.lock();
        // A page whose texture is gone, disposed of or has got its name another way is dropped
        // without using up a step.
        if (!texture || texture->disposed() || texture->gpuNames(currentEpoch).texture) {
            if (u.name) glDeleteTextures(1, &u.name);
            uploads_.erase(uploads_.begin());
            continue;
        }
        // The call stands before the ||, so that a page finished earlier in the loop does not keep
        // it from running.
        finished = advanceUpload(u, *texture) || finished;
        if (u.nextRow >= texture->pixelHeight()) uploads_.erase(uploads_.begin());
        --bands;
    }
    // advanceUpload binds textures without telling the cache, so the cache is emptied and the next
    // batch binds its own.
    boundTexture_ = 0;
    return finished;
}

bool GlBackend::advanceUpload(Upload& u, ConcreteTexture& texture) {
    if (!u.name) {
        // The first step: the driver's room for the page.
        glGenTextures(1, &u.name);
        glBindTexture(GL_TEXTURE_2D, u.name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture.pixelWidth(), texture.pixelHeight(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return false;
    }
    glBindTexture(GL_TEXTURE_2D, u.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    u.nextRow = uploadBand(texture, u.nextRow);
    if (u.nextRow < texture.pixelHeight()) return false;
    // The texture gets the name only once its last row is in place; until then gpuNames has none,
    // and bindTexture treats the page as still on its way.
    ConcreteTexture::GpuNames names = texture.gpuNames(currentEpoch);
    names.texture = u.name;
    names.epoch = currentEpoch;
    texture.setGpuNames(names);
    u.name = 0;  // the texture's now
    return true;
}

// --- 7. Programs and batches ---------------------------------------------------------

GlBackend::Program& GlBackend::program(const RenderBatch& batch) {
    // The built-in programs are found without copying their source.
    std::string effectSource;
    const std::string* fragment = &kTextureShader;
    if (batch.effect) {
        effectSource = batch.effect->fragmentSource();
        fragment = &effectSource;
    } else if (!batch.texture) {
        fragment = &kColorShader;
    } else if (batch.tinted) {
        fragment = &kTintedShader;
    }
    // Programs are kept by their fragment source, so effects with the same text share one. The
    // default FilterEffect's text equals kTintedShader and so uses that program.
    auto& slot = programs_[*fragment];
    if (!slot) {
        slot = std::make_unique<Program>();
        GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader), fs = compile(GL_FRAGMENT_SHADER, *fragment);
        slot->id = glCreateProgram();
        glAttachShader(slot->id, vs);
        glAttachShader(slot->id, fs);
        // Fixed numbers let draw() set up the same three attributes for any program; they must be
        // given before the link to count.
        glBindAttribLocation(slot->id, 0, "aPosition");
        glBindAttribLocation(slot->id, 1, "aTexCoord");
        glBindAttribLocation(slot->id, 2, "aColor");
        glLinkProgram(slot->id);
        glDeleteShader(vs);
        glDeleteShader(fs);
        slot->projection = glGetUniformLocation(slot->id, "uProjection");
        slot->texture = glGetUniformLocation(slot->id, "uTexture");
    }
    return *slot;
}

void GlBackend::uploadStream(const RenderBatch& batch) {
    const VertexStream& s = *batch.stream;
    // A new serial or frame number marks the first batch of a frame. Sending just the changes
    // needs a buffer that holds the frame before of the same stream: after frame 7, frame 8 can do
    // so and frame 9 cannot.
    if (s.serial != streamSerial_ || s.frame != streamFrame_) {
        // The first batch of a frame: after the stream's last frame the
        // buffer holds it all, and only what changed goes up.
        streamWhole_ = !(streamValid_ && s.serial == streamSerial_ && s.frame == streamFrame_ + 1);
        streamSerial_ = s.serial;
        streamFrame_ = s.frame;
        streamValid_ = true;
        changedCursor_ = 0;
    }
    constexpr auto stride = static_cast<GLsizeiptr>(sizeof(BatchVertex));
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    const std::size_t end = static_cast<std::size_t>(batch.first) + batch.count;
    if (end > streamCapacity_) {
        streamCapacity_ = std::max(end, s.vertices.size());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamCapacity_) * stride, nullptr, GL_DYNAMIC_DRAW);
        // What this frame sent before is gone.
        streamWhole_ = true;
        // Vertices sent earlier in this frame went with the old storage, so the next frame cannot
        // build on the buffer and is sent whole as well.
        streamValid_ = false;
    }
    auto send = [&](std::size_t first, std::size_t last) {
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first) * stride,
                        static_cast<GLsizeiptr>(last - first) * stride, s.vertices.data() + first);
    };
    if (streamWhole_) {
        send(batch.first, end);
        return;
    }
    // The changed ranges are in order; a range may run on into the next
    // batch. The last one may still grow while the frame is drawn (the
    // painter merges the next change into it), so it is never passed: the
    // next batch looks at it again and sends what it covers of it.
    while (changedCursor_ < s.changed.size()) {
        const auto [first, last] = s.changed[changedCursor_];
        if (first >= end) break;
        // With changes 10-20 and 30-50, a first batch of vertices 0-40 sends 10-20 and 30-40 and
        // stays at the second range; the next batch, 40-80, sends 40-50.
        const std::size_t from = std::max<std::size_t>(first, batch.first), to = std::min<std::size_t>(last, end);
        if (to > from) send(from, to);
        if (last > end || changedCursor_ + 1 == s.changed.size()) break;
        ++changedCursor_;
    }
}

void GlBackend::bindQuadIndices(std::size_t quads) {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
    // The first quad has the triangles 0 1 2 and 1 3 2, the next one 4 5 6 and 5 7 6, so one
    // buffer serves quad batches of different sizes. 16384 quads have 65536 vertices, as many as a
    // 16-bit index can tell apart.
    if (quads <= quadCapacity_) return;
    // Enough for the largest batch at once.
    quadCapacity_ = std::max<std::size_t>(quads, 65536 / 4);
    std::vector<std::uint16_t> pattern(quadCapacity_ * 6);
    for (std::size_t q = 0; q < quadCapacity_; ++q) {
        const auto b = static_cast<std::uint16_t>(q * 4);
        std::uint16_t* p = &pattern[q * 6];
        p[0] = b, p[1] = static_cast<std::uint16_t>(b + 1), p[2] = static_cast<std::uint16_t>(b + 2);
        p[3] = static_cast<std::uint16_t>(b + 1), p[4] = static_cast<std::uint16_t>(b + 3),
        p[5] = static_cast<std::uint16_t>(b + 2);
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(pattern.size() * sizeof(std::uint16_t)),
                 pattern.data(), GL_STATIC_DRAW);
}

void GlBackend::draw(const RenderBatch& batch) {
    const std::size_t indexCount = batch.indexTotal();
    if (indexCount == 0 || batch.vertexCount() == 0) return;
    // Sent even when it draws nothing: the buffer keeps the whole frame.
    if (batch.stream) uploadStream(batch);
    if (batch.texture && (batch.texture->disposed())) return;
    Program& p = program(batch);
    if (currentProgram_ != p.id) {
        glUseProgram(p.id);
        currentProgram_ = p.id;
        float sy = static_cast<float>(flipY_ ? 2.0 / unitHeight_ : -2.0 / unitHeight_);
        // With 600 units of height on the back buffer, y 0 maps to 1, the top, and y 600 to -1. In
        // a texture the sign turns: y 0 maps to -1, which is its first row.
        glUniform4f(p.projection, static_cast<float>(2.0 / unitWidth_), sy, -1.0f, flipY_ ? -1.0f : 1.0f);
        if (p.texture >= 0) glUniform1i(p.texture, 0);
    }
    if (batch.effect) {
        uniforms_.clear();
        // Read for each batch, whether or not the program was switched, since values may change
        // between draws and several effects may share one program.
        batch.effect->uniforms(uniforms_);
        for (const auto& u : uniforms_) {
            auto it = p.uniforms.find(u.name);
            if (it == p.uniforms.end()) it = p.uniforms.emplace(u.name, glGetUniformLocation(p.id, u.name.c_str())).first;
            if (it->second >= 0) glUniform4fv(it->second, 1, u.value.data());
        }
    }
    if (batch.texture && !bindTexture(batch.texture.get(), batch.smoothing)) return;
    applyBlend(batch.blend, batch.opaque);

    const auto stride = static_cast<GLsizei>(sizeof(BatchVertex));
    std::size_t base = 0;
    if (batch.stream) {
        glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
        // ES 2 has no draw call with a base vertex, so the attribute pointers are moved to the
        // batch's first vertex instead, and its 16-bit indices count from there.
        base = static_cast<std::size_t>(batch.first) * sizeof(BatchVertex);
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.vertices.size() * sizeof(BatchVertex)),
                     batch.vertices.data(), GL_STREAM_DRAW);
    }
    if (batch.quads && (batch.stream || batch.indices.empty())) {
        bindQuadIndices(batch.vertexCount() / 4);
    } else {
        const std::uint16_t* indices =
            batch.stream ? batch.stream->indices.data() + batch.firstIndex : batch.indices.data();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(std::uint16_t)), indices,
                     GL_STREAM_DRAW);
    }
    auto at = [base](std::size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(BatchVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(BatchVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(BatchVertex, r)));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT, nullptr);
    ++drawCount_;
}

// --- 8. Kept frames and what the back buffer shows -----------------------------------

bool GlBackend::keepFrame(std::uint64_t token, int pixelWidth, int pixelHeight) {
    // Token 0 stands for no kept frame, so a copy that fails on the way leaves nothing to present.
    // Under a placement nothing is kept, and after a GL error this backend does not try again.
    kept_.token = 0;
    if (kept_.failed || pixelWidth <= 0 || pixelHeight <= 0 || placement_.width > 0) return false;
    while (glGetError() != GL_NO_ERROR) {
    }
    // The copy below reads from the bound framebuffer, which may still be a filter's target; the
    // frame lies in the back buffer.
    if (framebuffer_ != 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        framebuffer_ = 0;
    }
    if (!kept_.texture) glGenTextures(1, &kept_.texture);
    glBindTexture(GL_TEXTURE_2D, kept_.texture);
    boundTexture_ = kept_.texture;
    if (kept_.width != pixelWidth || kept_.height != pixelHeight) {
        // The texture takes only what the back buffer has: no alpha without it.
        GLint alphaBits = 0;
        glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
        const GLenum format = alphaBits > 0 ? GL_RGBA : GL_RGB;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), pixelWidth, pixelHeight, 0, format,
                     GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        kept_.width = pixelWidth;
        kept_.height = pixelHeight;
    }
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, pixelWidth, pixelHeight);
    if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
        core::Log::warn("The frame cannot be kept (GL error " + std::to_string(e) + "): frames are drawn anew");
        kept_.failed = true;
        return false;
    }
    kept_.token = token;
    kept_.clearArgb = frameClearArgb_;
    return true;
}

bool GlBackend::presentKeptFrame(std::uint64_t token, int pixelWidth, int pixelHeight) {
    // A kept frame is shown again only for the same token and the exact size, without a placement.
    // False leaves GL untouched and tells the caller to draw the frame.
    if (kept_.token == 0 || kept_.token != token || kept_.width != pixelWidth || kept_.height != pixelHeight ||
        placement_.width > 0)
        return false;
    releasePending();
    drawCount_ = 0;
    screenWidth_ = pixelWidth_ = pixelWidth;
    screenHeight_ = pixelHeight_ = pixelHeight;
    flipY_ = false;
    target_.reset();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    framebuffer_ = 0;
    glViewport(0, 0, pixelWidth, pixelHeight);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    stencilMode_ = static_cast<int>(StencilMode::Off);
    // Cleared as a frame drawn is: all of the back buffer, past the viewport.
    backDrawnOver();
    clear(kept_.clearArgb);
    drawWholeTexture(keptProgram(), kept_.texture);
    return true;
}

void GlBackend::backDrawnOver() {
    // For when something other than the stage's picture goes into the back buffer: the next
    // presentStage cannot follow on and draws it whole, and the window is told to show all of it
    // anew.
    backHeld_ = false;
    backChanges_.whole = true;
}

void GlBackend::takeBackChanges(BackChanges& into) {
    // Adds to what `into` already holds and then empties the backend's own record, so a change is
    // handed over once.
    into.whole = into.whole || backChanges_.whole;
    into.rects.insert(into.rects.end(), backChanges_.rects.begin(), backChanges_.rects.end());
    backChanges_.clear();
}

std::vector<std::uint8_t> GlBackend::readPixels(int width, int height) const {
    return GlContext::readBackBuffer(width, height);
}

}  // namespace platform
