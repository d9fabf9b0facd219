#pragma once
// Where the 320 x 480 stage is drawn in the window. One set-up for the run,
// made by the document class for its native stage; its first calculation
// reads the stored setting "andr_sqr" (default true, which it stores). With
// the setting on the stage is stretched over the whole native stage; off, it
// keeps its 2:3 shape, as large as fits and centred. `recalculate` runs again
// whenever the native stage changes its size.
//
// Least form, until the screen set-up is built in full: only the viewport
// (no density, asset scale or safe area).

#include <memory>
#include <vector>

#include "platform/geometry/Rectangle.h"

namespace platform {
class Stage;
}

namespace gridvale::util {

class ScreenSetup {
public:
    static constexpr double total_w = 320;
    static constexpr double total_h = 480;

    // Makes the one set-up unless it exists; no error for a second call.
    static void init(platform::Stage* stage, const std::vector<int>& assetScales);
    static ScreenSetup* instance() { return instance_.get(); }
    // Forgets the set-up (end of a test).
    static void reset() { instance_.reset(); }

    ScreenSetup(platform::Stage* stage, std::vector<int> assetScales);
    // The rectangle of the native stage that the 2D framework draws into.
    const platform::Rectangle& viewPort() const { return viewPort_; }
    bool stretched() const { return stretched_; }
    void recalculate();

private:
    static inline std::unique_ptr<ScreenSetup> instance_;
    platform::Stage* stage_;
    std::vector<int> assetScales_;
    platform::Rectangle viewPort_;
    bool stretched_ = true;
    bool firstDone_ = false;
};

}  // namespace gridvale::util
