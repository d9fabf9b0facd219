#pragma once
// What the start-up phases library (StartupPhases.cpp) hands the launcher at
// a program's first swap: monotonic clock readings in nanoseconds (0: never
// reached) and the time spent inside GL calls up to that swap.

#include <cstdint>

struct StartupPhases {
    std::int64_t loadedNs = 0;     // the libraries loaded and set up
    std::int64_t windowFromNs = 0; // SDL_CreateWindow called
    std::int64_t windowToNs = 0;   // ... returned
    std::int64_t contextToNs = 0;  // SDL_GL_CreateContext returned
    std::int64_t firstPollNs = 0;  // the first event poll: the program's own set-up done
    std::int64_t swapNs = 0;       // the first swap called (or the first frame shown another way)
    std::int64_t shadersNs = 0;    // inside glCompileShader and glLinkProgram
    std::int64_t drawsNs = 0;      // inside draw calls (the software driver compiles its pipelines here)
    std::int64_t uploadsNs = 0;    // inside texture uploads
};
