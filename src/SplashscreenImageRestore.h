#pragma once
// The start-up picture shown when an unfinished level is to be resumed; the
// same as `Splashscreen` but for its picture.

#include "Splashscreen.h"

class SplashscreenImageRestore : public Splashscreen {
public:
    static constexpr const char* picture = "assets/movies/SplashscreenImageRestore.png";
    SplashscreenImageRestore() : Splashscreen(picture) {}
};
