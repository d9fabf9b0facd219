#pragma once
// The small framed list inside the menu's sections: the five best results of
// the endless or the assault mode, or the game's supporters. Its title name
// ("endless", "assault" or "supporters") picks the title picture, the layout
// and the source. It is made empty, invisible and untouchable; the first
// time it is made visible it builds its pictures, and every time it is made
// visible it reads its lines again (the supporters through one request of
// ten entries, whose answer fills the text when it arrives).
//
// Supporter answers: each request carries a number; an answer to an older
// request than the latest, or one that arrives after Destroy, is dropped.

#include <memory>
#include <string>

#include "core/Value.h"
#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"

namespace platform {
class Image;
}
namespace gridvale::uui::fonts {
class FntTopScore;
}

namespace gridvale::uui::intromenu {

class UIMiniSectTopScores : public kv::ol::vor::kelvar::display::KvDisplayObjContainer {
public:
    UIMiniSectTopScores(double x, double y, const std::string& titleName, bool shouldHideNumbers = false);
    ~UIMiniSectTopScores() override;

    void setVisible(bool flag) override;
    void setup();
    void refresh();
    void Destroy() override;

    // The answer of the supporters request numbered `request`.
    void onDonators(int request, const core::ListPtr& supporters);

    std::string titleName;
    std::shared_ptr<platform::Image> title;
    std::shared_ptr<platform::Image> bg;
    std::shared_ptr<platform::Image> nums;
    std::shared_ptr<fonts::FntTopScore> scores;
    bool beenSetup = false;
    bool shouldHideNumbers = false;
    int latestRequest = 0;
};

}  // namespace gridvale::uui::intromenu
