#pragma once
// What the two targets panels build alike. A row is a container holding,
// bottom to top: its band (centred on (160, 0), 384 wide), the marker at
// (208, -15), the header, the "now" label at (248, -69), the star strip at
// (46, -12), then the current value at (196, -54) in light yellow and the
// full, half and none ranges at (194 | 94 | -4, 20), all "LineActIn" fields.
// `refresh` re-reads the five pictures' frames by name after an atlas
// reload (a missing frame keeps the old texture).
//
// `openModal` pauses the game and refuses placements when the game was
// running, and says whether it did; `closeModal` undoes exactly that
// (resume, then `REALLOW_PLACEMENT`, then `BUMPING_CHECK`).

#include <array>
#include <memory>
#include <string>

namespace platform {
class DisplayObjectContainer;
class Image;
class Texture;
}  // namespace platform
namespace kv::ol::vor::kelvar::display {
class KvDisplayObjContainer;
}
namespace gridvale::uui::fonts {
class FntLineActIn;
}

namespace gridvale::uui::midgame {

class TargetsRowParts {
public:
    using Row = kv::ol::vor::kelvar::display::KvDisplayObjContainer;
    using Text = fonts::FntLineActIn;
    struct Texts {
        std::shared_ptr<Text> current, full, half, none;
    };
    // Band, marker, header, "now", stars: the frames of a row's pictures.
    using Frames = std::array<std::string, 5>;

    TargetsRowParts() = delete;

    // A frame, or an empty pixel where it is missing.
    static std::shared_ptr<platform::Texture> orBlank(const std::string& frame);
    static std::shared_ptr<Row> row(platform::DisplayObjectContainer& panel, int y, const std::string& bandFrame);
    static std::shared_ptr<platform::Image> image(Row& row, const std::string& frame, double x, double y);
    static Texts texts(Row& row, const std::string& currentInitial);
    static void refresh(Row& row, const Frames& frames);
    static void refresh(const Texts& texts);

    static bool openModal();
    static void closeModal(bool selfPaused);
};

}  // namespace gridvale::uui::midgame
