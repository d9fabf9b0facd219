/*
 * Shows a modal yes/no question and undoes its effects when it is answered. `doSpawn` builds a
 * display tree, hands it to a layer by event, sets two LiveData flags, pauses the game and listens
 * for the back key. `onCancel` reverses this, and `onBackKey`, `Destroy` and `onExit` go through
 * it, so the flags, the pause and the listener are released in one place. `whole` doubles as the
 * state: non-null means shown, and it guards both building and tearing down.
 */
#include "gridvale/uui/midgame/UIDismisserPop.h"

#include "GridVale.h"
#include "Main.h"
#include "Oper.h"
#include "core/Log.h"
#include "gridvale/consts/VUNDERTHEHOOD.h"
#include "gridvale/data/LiveData.h"
#include "gridvale/events/FleetingObjEvt.h"
#include "gridvale/events/UICmdEvt.h"
#include "gridvale/uui/btns/BtnUIRendered.h"
#include "gridvale/uui/midgame/UICover.h"
#include "gridvale/uui/controls/UISoundOpts.h"
#include "gridvale/util/kvas/KvasLookup.h"
#include "kv/ol/vor/kelvar/display/KvDisplayObjContainer.h"
#include "platform/scene/Image.h"
#include "platform/scene/Starling.h"
#include "platform/textures/Texture.h"

namespace gridvale::uui::midgame {

using data::LiveData;

UIDismisserPop::~UIDismisserPop() {
    endLife();
    Oper::evtRmvAllFromClass(this);
}

UIDismisserPop& UIDismisserPop::get_i() {
    static UIDismisserPop* instance = new UIDismisserPop();  // lives for the whole run
    return *instance;
}

void UIDismisserPop::spawn(bool quit) { get_i().doSpawn(quit); }

std::shared_ptr<platform::Texture> UIDismisserPop::kva(const std::string& name) {
    const std::string& sheet = LiveData::active_spr_sheet;
    // Frames on the "all" sheet carry a "ui/" prefix: "misc/cover" is looked up as "ui/misc/cover"
    // there, but under its bare name on another sheet.
    return util::kvas::KvasLookup::texture(sheet, sheet == "all" ? "ui/" + name : name);
}

std::shared_ptr<platform::Image> UIDismisserPop::image(const std::string& name) {
    auto texture = kva(name);
    auto img = std::make_shared<platform::Image>(texture);
    return img;
}

void UIDismisserPop::doSpawn(bool quit) {
    // A second tree would overwrite the members of the first, and `onCancel` could then no longer
    // release it.
    if (whole) {
        Oper::tr("the confirmation pop-up is already shown");
        return;
    }
    whole = std::make_shared<kv::ol::vor::kelvar::display::KvDisplayObjContainer>();
    cover = image("misc/cover");
    whole->addChild(cover);
    UICover::spread(*cover);
    cover->setAlpha(0.9);

    msgBg = image("misc/bg_menunode");
    whole->addChild(msgBg);
    msgBg->setWidth(320);
    msgBg->setHeight(78);
    msgBg->setY(160);

    msgTop = image(std::string("misc/exitmsg_") + (quit ? "3" : "1"));
    whole->addChild(msgTop);
    msgTop->setScale(2);
    msgTop->setY(138);
    msgTop->setX(14);

    msgBtm = image("misc/exitmsg_2");
    whole->addChild(msgBtm);
    msgBtm->setScale(2);
    msgBtm->setY(246);
    msgBtm->setX(28);
    msgBtm->setVisible(!quit);

    no = std::make_shared<btns::BtnUIRendered>(124, 200, "midino", ::core::Callback::method(this, &UIDismisserPop::onCancel));
    whole->addChild(no);
    // The variant travels with the button as its argument and comes back as the parameter of
    // `onExit`.
    auto args = std::make_shared<::core::List>(::core::List{::core::Value(quit)});
    yes = std::make_shared<btns::BtnUIRendered>(196, 200, "midiyes", ::core::Callback::method(this, &UIDismisserPop::onExit),
                                                args);
    whole->addChild(yes);
    no->tutExempt = true;
    yes->tutExempt = true;

    if (!quit) {
        auto sound = controls::UISoundOpts::get_i();
        whole->addChild(sound);
        sound->setY(300);
        // Makes room for the sound panel: the question goes from y 138 to 88, the buttons from 200
        // to 150, while the cover stays put.
        for (platform::DisplayObject* o : {static_cast<platform::DisplayObject*>(msgBg.get()), static_cast<platform::DisplayObject*>(msgTop.get()),
                                           static_cast<platform::DisplayObject*>(msgBtm.get()), static_cast<platform::DisplayObject*>(no.get()),
                                           static_cast<platform::DisplayObject*>(yes.get())})
            o->setY(o->y() - 50);
    }

    Oper::dis(events::FleetingObjEvt::OVREVERYTHING_ENTITY_CREATED,
              std::make_shared<::core::List>(::core::List{::core::Value(std::static_pointer_cast<platform::DisplayObject>(whole))}));
    LiveData::dismisserpop_shown = true;
    LiveData::total_game_interaction_disabled = true;
    platform::Starling::pauseGame();
    Oper::evtAlways(this, events::UICmdEvt::REQ_ANDR_BACK, ::core::Callback::method(this, &UIDismisserPop::onBackKey));
}

void UIDismisserPop::onBackKey() { onCancel(); }

void UIDismisserPop::onCancel() {
    // Comes before the null check, so the listener is dropped even when no pop-up is shown.
    Oper::evtRemove(this, events::UICmdEvt::REQ_ANDR_BACK, ::core::Callback::method(this, &UIDismisserPop::onBackKey));
    if (!whole) return;
    platform::Starling::unpauseGame();
    LiveData::dismisserpop_shown = false;
    LiveData::total_game_interaction_disabled = false;
    auto tree = whole;  // held while the layer lets go of it
    Oper::dis(events::FleetingObjEvt::OVREVERYTHING_ENTITY_DESTROYING,
              std::make_shared<::core::List>(::core::List{::core::Value(std::static_pointer_cast<platform::DisplayObject>(tree))}));
    // The sound panel is a shared instance, so it has to leave the tree before the disposing
    // `removeChildren` below. The parent test leaves it alone if it sits elsewhere, as in the quit
    // variant, which never adds it.
    if (controls::UISoundOpts::isInitiated()) {
        auto* sound = controls::UISoundOpts::get_inst();
        if (sound->parent() == tree.get()) tree->removeChild(sound);
    }
    tree->removeChildren(0, -1, true);
    whole.reset();
    cover.reset();
    msgTop.reset();
    msgBtm.reset();
    msgBg.reset();
    yes.reset();
    no.reset();
}

void UIDismisserPop::Destroy() { onCancel(); }

void UIDismisserPop::onExit(bool quit) {
    // `onCancel` first resumes the game and clears the flags, so neither carries over into the
    // loaded level.
    onCancel();
    if (quit) {
        try {
            Main::exitSelf();
        } catch (const std::exception& e) {
            ::core::Log::error(std::string("the exit request failed: ") + e.what());
        }
    } else {
        GridVale::doLoadLv(100);
    }
}

}  // namespace gridvale::uui::midgame
