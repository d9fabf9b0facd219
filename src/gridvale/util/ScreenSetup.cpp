#include "gridvale/util/ScreenSetup.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/util/DataStore.h"

namespace gridvale::util {

void ScreenSetup::init(ScreenSource screen, std::vector<double>* assetScales) {
    if (instance_) return;
    instance_ = std::make_unique<ScreenSetup>(std::move(screen), assetScales);
}

ScreenSetup::ScreenSetup(ScreenSource screen, std::vector<double>* assetScales)
    : screen_(std::move(screen)),
      viewPort_(std::make_shared<platform::Rectangle>()),
      safeArea_(std::make_shared<platform::Rectangle>()) {
    std::vector<double> fallback{1};
    std::vector<double>& scales = (assetScales && !assetScales->empty()) ? *assetScales : fallback;
    std::sort(scales.begin(), scales.end(), [](double a, double b) { return a > b; });
    assetScales_ = scales;
    recalculate();
}

const std::string& ScreenSetup::osRelease() {
    static const std::string release = [] {
        struct utsname u {};
        if (uname(&u) != 0) return std::string();
        std::string r = u.release;
        const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
        r.erase(r.begin(), std::find_if(r.begin(), r.end(), notSpace));
        r.erase(std::find_if(r.rbegin(), r.rend(), notSpace).base(), r.end());
        return r;
    }();
    return release;
}

bool ScreenSetup::isDesktopDescription(const std::string& osDescription) {
    static const auto pattern = [] {
        int error = 0;
        PCRE2_SIZE offset = 0;
        pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>("^(windows|mac)$"), PCRE2_ZERO_TERMINATED,
                                         PCRE2_CASELESS, &error, &offset, nullptr);
        return std::shared_ptr<pcre2_code>(code, [](pcre2_code* c) { pcre2_code_free(c); });
    }();
    if (!pattern) return false;
    std::unique_ptr<pcre2_match_data, void (*)(pcre2_match_data*)> match(
        pcre2_match_data_create_from_pattern(pattern.get(), nullptr), pcre2_match_data_free);
    if (!match) return false;
    return pcre2_match(pattern.get(), reinterpret_cast<PCRE2_SPTR>(osDescription.data()), osDescription.size(), 0, 0,
                       match.get(), nullptr) >= 0;
}

double ScreenSetup::densityScale(double dpi, const std::string& osDescription) {
    const double base = osDescription.find("iPad") != std::string::npos ? 130 : 160;
    const double exact = dpi / base;
    if (!std::isfinite(exact) || exact < 1.25) return 1;
    if (exact < 1.75) return 1.5;
    return std::floor(exact + 0.5);
}

double ScreenSetup::pickAssetScale(const std::vector<double>& descending, double scale) {
    double picked = descending.empty() ? 0 : descending.front();
    for (double candidate : descending)
        if (scale <= candidate) picked = candidate;
    return picked;
}

platform::Rectangle ScreenSetup::viewPortFor(int width, int height, bool keepShape) {
    if (!keepShape) return platform::Rectangle(0, 0, width, height);
    const double ratio = std::min(width / stage_w, height / stage_h);
    const double vw = std::trunc(ratio * stage_w);
    const double vh = std::trunc(ratio * stage_h);
    return platform::Rectangle(std::trunc((width - vw) * 0.5), std::trunc((height - vh) * 0.5), vw, vh);
}

void ScreenSetup::recalculate() {
    const bool keepShape = DataStore::grabBoolean(consts::VUNDERTHEHOOD::dsid_androidsquareratio, true);
    const Screen screen = screen_ ? screen_() : Screen();
    const std::string& release = osRelease();
    osDescription_ = release.empty() ? "Linux" : "Linux " + release;
    // The desktop test is false on this platform (the description starts
    // with "Linux"); the drawable area is the screen there too.
    (void)isDesktopDescription(osDescription_);
    scale_ = densityScale(screen.dpi, osDescription_);
    assetScale_ = pickAssetScale(assetScales_, scale_);
    stageWidth_ = stage_w / scale_;
    stageHeight_ = stage_h / scale_;
    *viewPort_ = viewPortFor(std::max(0, screen.width), std::max(0, screen.height), keepShape);
    *safeArea_ = platform::Rectangle(0, 0, stageWidth_, stageHeight_);
}

void ScreenSetup::resized() {
    recalculate();
    if (onRecalculated_) onRecalculated_(*viewPort_);
}

}  // namespace gridvale::util
