#pragma once
// The start-up picture, shown on the native display list (above the 2D
// scene) while the game loads: once on a stage it shows its embedded PNG
// (720 x 1280, portrait) as its only child, without smoothing, stretched
// over the whole native stage. `SplashscreenImageRestore` is the same with
// the picture of a resumed level.

#include <string>

#include "platform/scene/Sprite.h"

class Splashscreen : public platform::Sprite {
public:
    static constexpr const char* picture = "assets/movies/Splashscreen.png";

    Splashscreen() : Splashscreen(picture) {}
    const std::string& picturePath() const { return path_; }
    void onAddedToStage();

protected:
    explicit Splashscreen(std::string path);

private:
    std::string path_;
};
