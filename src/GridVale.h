#pragma once
// The game root. So far only the statics the game's rules read: the platform
// id `version` and the edition code `coreVersion`, 0 when the program starts
// and 7 and 57 (this platform) once the shell has set them up on the first
// frame, the root's offset on the stage, and the layout variant
// `specificVersion` (-1; 21 and 22 shift the stock button and the flight
// targets of the flying numbers and loot awards). The root's display layers, level
// loading and resume join this class with the application shell.

class GridVale {
public:
    static inline int version = 0;
    static inline int coreVersion = 0;
    // The game root's offset on the stage (0 on this platform).
    static inline int xOffset = 0;
    static inline int yOffset = 0;
    static inline int specificVersion = -1;
};
