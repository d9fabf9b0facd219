#pragma once
// The game root. So far only the statics the game's rules read: the platform
// id `version` and the edition code `coreVersion`, 0 when the program starts
// and 7 and 57 (this platform) once the shell has set them up on the first
// frame, and the root's offset on the stage. The root's display layers, level
// loading and resume join this class with the application shell.

class GridVale {
public:
    static inline int version = 0;
    static inline int coreVersion = 0;
    // The game root's offset on the stage (0 on this platform).
    static inline int xOffset = 0;
    static inline int yOffset = 0;

    // Flashes the stage in a colour, step by step. This form only counts
    // the requests (the stage and its colour come with the shell).
    static void flashStage(int colour = 0xFFFFFF, int step = 0, int count = 5, int msPerStep = 40) {
        (void)colour, (void)step, (void)count, (void)msPerStep;
        ++flashesRequested;
    }
    static inline int flashesRequested = 0;
};
