#pragma once
// The game's one yes/no confirmation pop-up, in two variants. The default
// one (the menu button during a tutorial) asks whether to leave the
// tutorial: yes loads the tutorial select screen (level code 100). The quit
// variant (the back key on the intro screen) asks whether to leave the game:
// yes ends the program through Main::exitSelf.
//
// Each showing builds a fresh tree (dark cover, band, question, note, the
// buttons "midino" and "midiyes", and in the default variant the sound
// options panel at y 300 with everything else raised by 50), hands it to the
// topmost layer ("ovrevry") by its created event, raises
// LiveData::dismisserpop_shown and total_game_interaction_disabled, pauses
// the game and listens to the back key, which dismisses it like "no".
// Dismissing resumes the game, lowers both flags, releases the tree from the
// layer, takes the sound options panel out without disposing it (it empties
// itself) and disposes the rest. A showing while shown does nothing.
//
// A plain single instance (`get_i`), never released; it holds its tree only
// while shown.

#include <memory>
#include <string>

#include "core/Object.h"

namespace platform {
class Image;
class Texture;
}  // namespace platform
namespace kv::ol::vor::kelvar::display {
class KvDisplayObjContainer;
}
namespace gridvale::uui::btns {
class BtnUIRendered;
}

namespace gridvale::uui::midgame {

class UIDismisserPop : public ::core::Object {
public:
    UIDismisserPop() = default;
    ~UIDismisserPop() override;

    static void spawn(bool quit = false);
    static UIDismisserPop& get_i();

    void doSpawn(bool quit = false);
    void onCancel();
    void Destroy();
    void onExit(bool quit = false);
    bool shown() const { return whole != nullptr; }

    static std::shared_ptr<platform::Texture> kva(const std::string& name);

    std::shared_ptr<kv::ol::vor::kelvar::display::KvDisplayObjContainer> whole;
    std::shared_ptr<platform::Image> cover;
    std::shared_ptr<platform::Image> msgTop;
    std::shared_ptr<platform::Image> msgBtm;
    std::shared_ptr<platform::Image> msgBg;
    std::shared_ptr<btns::BtnUIRendered> yes;
    std::shared_ptr<btns::BtnUIRendered> no;

private:
    void onBackKey();
    static std::shared_ptr<platform::Image> image(const std::string& name);
};

}  // namespace gridvale::uui::midgame
