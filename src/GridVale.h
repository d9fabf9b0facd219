#pragma once
// The game root. So far only the statics the game's rules read: the platform
// id `version` and the edition code `coreVersion`, 0 when the program starts
// and 7 and 57 (this platform) once the shell has set them up on the first
// frame. The root's display layers, level loading and resume join this class
// with the application shell.

class GridVale {
public:
    static inline int version = 0;
    static inline int coreVersion = 0;
};
