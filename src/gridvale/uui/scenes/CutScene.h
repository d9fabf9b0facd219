#pragma once
// The story cut-scene player, one for the run. `spawn(name)` plays the
// scene "intro" or "outro" from the atlas "cs" unless one is running: the
// atlas is loaded, one CSAnim per panel found by the prefixes
// "<scene>/01/", "<scene>/02/", ... with that panel's options, laid on a
// translucent cover on the topmost overlay; the game is paused and board
// touches are off while it runs. 30 ms later (`show`) it fades in and the
// first panel slides in; every tap (a touch that ends while the scene is
// fully shown) brings the next panel and pushes the older ones up, and the
// tap after the last panel, or the back key at any time, ends it: panels
// fly up, the scene fades out and `Destroy` removes everything, resumes
// the game and releases "cs". The prompt shows with the first panel only.
//
// Each run carries a token: `show`, `onNextNodeIn` and `hideUnseenNodes`
// of a run that has ended do nothing, and a back key before `show` ends
// the scene for good. The profile flag "crshtut" is true from the start of
// a scene to its `Destroy`; starting the intro sets "cs_intro" as soon as
// it is ready. A "cs" that cannot be loaded ends the attempt at once.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Object.h"
#include "platform/events/Event.h"

namespace platform {
class Image;
}
namespace kv::ol::vor::kelvar::display {
class KvDisplayObjContainer;
}

namespace gridvale::uui::scenes {

class CSAnim;
class CSPromptNext;

class CutScene : public core::Object {
public:
    // The options of one panel, as the tables give them.
    struct NodeOptions {
        int delay = -1;  // -1: the node's own default
        bool loops = true;
        bool last2 = false;
        bool sliced = false;
        int last2Delay = -1;
    };

    static void spawn(const std::string& name);
    static CutScene& get_i();
    static NodeOptions optionsOf(const std::string& scene, int panel);

    void doSpawn(const std::string& name);
    void onReadyToSpawn();
    void show();
    void onTouch(platform::Event* event);
    void showNextNode();
    void onNextNodeIn();
    void hideUnseenNodes();
    void onCancel();
    void Destroy();

    bool running() const { return whole != nullptr; }

    const int home_y = 112;
    const int jump_y = 272;
    const int unseen_y = -260;
    std::shared_ptr<kv::ol::vor::kelvar::display::KvDisplayObjContainer> whole;
    std::shared_ptr<platform::Image> cover;
    std::string scene;
    std::vector<std::shared_ptr<CSAnim>> nodes;
    int currNode = 0;
    std::shared_ptr<CSPromptNext> tta;

private:
    CutScene() = default;
    // Runs `step` only while the run that scheduled it is still on.
    core::Callback guarded(void (CutScene::*step)());
    void stopListeningToTouches();

    int run_ = 0;
    bool ready_ = false, ending_ = false;
};

}  // namespace gridvale::uui::scenes
