#pragma once
// Where the game's fixed stage of 320 x 480 units is drawn on the screen:
// the viewport (window coordinates) handed to the 2D framework, a density
// scale, an asset scale, the stage size in stage units and a safe area.
// One object for the run, made by `init` at the start of the document
// class (a second `init` is ignored); `instance()` is null before.
//
// Inputs. The screen comes from a source the shell gives: its density in
// dots per inch and the window's drawable area in pixels (on the phone,
// the screen). The operating system's release is read once per run with
// uname(2), no program is started; the description is "Linux" or
// "Linux <release>". The stored setting "andr_sqr" (read with the default
// true, which the store then keeps) chooses the viewport: on, the largest
// centred 2:3 rectangle with whole-number position and size; off, the whole
// drawable area.
//
// Recalculation. Every field is recomputed by `recalculate`, which the
// constructor runs first and `resized` runs on every window resize; the
// viewport and safe-area objects keep their identity (they are overwritten
// in place) and the listener set with `setOnRecalculated` hears each new
// viewport, so the renderer can apply it.
//
// Density scale: dpi / 160 (130 for an "iPad" description) below 1.25
// gives 1, below 1.75 gives 1.5, else the nearest whole number, halves up.
// The asset scale is the smallest candidate not below the density scale,
// else the largest candidate; no candidates stand for [1]. Divisions are
// floating-point, truncations go toward zero.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/geometry/Rectangle.h"

namespace gridvale::util {

class ScreenSetup {
public:
    struct Screen {
        double dpi = 160;
        int width = 480;   // drawable pixels
        int height = 720;
    };
    using ScreenSource = std::function<Screen()>;

    static constexpr double stage_w = 320;
    static constexpr double stage_h = 480;

    // Makes the one object unless it exists. `assetScales` is sorted in
    // place in descending order.
    static void init(ScreenSource screen, std::vector<double>* assetScales);
    static ScreenSetup* instance() { return instance_.get(); }
    // Forgets the object (tests).
    static void release() { instance_.reset(); }

    ScreenSetup(ScreenSource screen, std::vector<double>* assetScales);

    void recalculate();
    // The window was resized: recalculate and announce the new viewport.
    void resized();
    void setOnRecalculated(std::function<void(const platform::Rectangle&)> listener) {
        onRecalculated_ = std::move(listener);
    }

    const platform::Rectangle& get_viewPort() const { return *viewPort_; }
    double get_stageWidth() const { return stageWidth_; }
    double get_stageHeight() const { return stageHeight_; }
    double get_scale() const { return scale_; }
    double get_assetScale() const { return assetScale_; }
    const platform::Rectangle& get_safeArea() const { return *safeArea_; }
    bool get_isPortrait() const { return stageWidth_ < stageHeight_; }
    const std::string& get_osDescription() const { return osDescription_; }

    // The pure rules, for the recalculation and its tests.
    static double densityScale(double dpi, const std::string& osDescription);
    static double pickAssetScale(const std::vector<double>& descending, double scale);
    static platform::Rectangle viewPortFor(int width, int height, bool keepShape);
    // "^(windows|mac)$" without regard to case.
    static bool isDesktopDescription(const std::string& osDescription);
    // The release uname(2) gives, read once per run ("" when it fails).
    static const std::string& osRelease();

private:
    static inline std::unique_ptr<ScreenSetup> instance_;

    ScreenSource screen_;
    std::shared_ptr<platform::Rectangle> viewPort_;
    double stageWidth_ = stage_w;
    double stageHeight_ = stage_h;
    std::shared_ptr<platform::Rectangle> safeArea_;
    double scale_ = 1;
    double assetScale_ = 1;
    std::vector<double> assetScales_;
    std::string osDescription_;
    std::function<void(const platform::Rectangle&)> onRecalculated_;
};

}  // namespace gridvale::util
