// The floor the game's start-up is measured against: a bare SDL + GL ES 2
// program that opens the game's window (480 × 720, the same context
// attributes and swap interval) and draws one textured quad a frame at the
// game's frame rate, until it is closed or has drawn --frames N frames.
// Nothing else: no assets, no saved data, no sound.
//
// Usage: gridvale_bare_quad [--frames N]

#include <SDL.h>
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A failed compile only prints a line: the shader's name is returned either way, and the caller
// attaches it without a check.
GLuint compile(GLenum kind, const char* source) {
    const GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) std::fprintf(stderr, "bare quad: a shader did not compile\n");
    return s;
}

// Positions go out as clip coordinates with no matrix, so the quad stretches with the window.
const char* const kVertex =
    "attribute vec2 aPos;\n"
    "attribute vec2 aUv;\n"
    "varying vec2 vUv;\n"
    "void main() { vUv = aUv; gl_Position = vec4(aPos, 0.0, 1.0); }\n";
// GLSL ES gives fragment shaders no default float precision, so vUv would not compile without the
// precision line.
const char* const kFragment =
    "precision mediump float;\n"
    "varying vec2 vUv;\n"
    "uniform sampler2D uTex;\n"
    "void main() { gl_FragColor = texture2D(uTex, vUv); }\n";

}  // namespace

int main(int argc, char** argv) {
    // Negative means no limit; 0 draws no frame at all.
    long frames = -1;
    for (int i = 1; i < argc; ++i) {
        // A trailing --frames with no number after it falls through to the usage text and exit
        // code 2.
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = std::strtol(argv[++i], nullptr, 10);
        } else {
            std::fprintf(stderr, "usage: %s [--frames N]\n", argv[0]);
            return 2;
        }
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "bare quad: %s\n", SDL_GetError());
        return 1;
    }
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("bare quad", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 480, 720,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::fprintf(stderr, "bare quad: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (!gl) {
        std::fprintf(stderr, "bare quad: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_MakeCurrent(window, gl);
    // With interval 0 a swap does not wait for the display's refresh; the delay at the end of the
    // loop sets the pace.
    SDL_GL_SetSwapInterval(0);

    const GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, kVertex));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, kFragment));
    // Attribute locations take effect at the next link, so they are bound before it; 0 and 1 are
    // the indices the vertex pointers use below.
    glBindAttribLocation(program, 0, "aPos");
    glBindAttribLocation(program, 1, "aUv");
    glLinkProgram(program);
    glUseProgram(program);
    // Sets the sampler of the program in use, hence after glUseProgram; unit 0 is the one active
    // by default, where the texture is bound.
    glUniform1i(glGetUniformLocation(program, "uTex"), 0);

    // A 64 × 64 checker.
    std::vector<unsigned char> texels(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            unsigned char* p = &texels[(y * 64 + x) * 4];
            // Squares are 8 texels wide: (9, 3) gives 1 + 0, odd, so dark; (9, 8) gives 1 + 1,
            // even, so light.
            const bool light = ((x / 8) + (y / 8)) % 2 == 0;
            p[0] = light ? 230 : 40, p[1] = light ? 200 : 60, p[2] = light ? 120 : 90, p[3] = 255;
        }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    // The default minifying filter needs mipmaps, and only level 0 is uploaded: without this line
    // the texture would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // Each vertex is x, y, u, v, in strip order: bottom left, bottom right, top left, top right. v
    // is 0 at the top, so the first texel row shows there.
    const GLfloat quad[] = {-0.8f, -0.6f, 0, 1, 0.8f, -0.6f, 1, 1, -0.8f, 0.6f, 0, 0, 0.8f, 0.6f, 1, 0};
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(GLfloat), nullptr);
    // With a buffer bound, the pointer is a byte offset: u and v start 8 bytes into each 16-byte
    // vertex.
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(GLfloat),
                          reinterpret_cast<const void*>(2 * sizeof(GLfloat)));

    // Integer division gives 8 ms, so the pace tops out near 125 frames a second, not 120.
    const Uint32 frameMs = 1000 / 120;
    bool running = true;
    for (long n = 0; running && (frames < 0 || n < frames); ++n) {
        const Uint32 start = SDL_GetTicks();
        SDL_Event e;
        // The first poll is also what StartupPhases.cpp takes as the end of set-up. A quit lets
        // the current frame finish, since running is tested only at the top of the loop.
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) running = false;
        int w = 0, h = 0;
        // The size in pixels, which can differ from 480 × 720 on a high-DPI display or after a
        // resize, so it is read anew each frame.
        SDL_GL_GetDrawableSize(window, &w, &h);
        glViewport(0, 0, w, h);
        glClearColor(0.1f, 0.1f, 0.15f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        SDL_GL_SwapWindow(window);
        const Uint32 spent = SDL_GetTicks() - start;
        // A frame that took 3 ms waits 5 more; one of 8 ms or longer skips the delay, which also
        // keeps the unsigned subtraction from wrapping.
        if (spent < frameMs) SDL_Delay(frameMs - spent);
    }
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
