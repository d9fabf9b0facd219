#pragma once
// The single-instance rule of the shared panels and bands: at most one
// panel of a class lives at a time. `instance` is a weak reference; the
// panel a build makes is also held here until it leaves the stage, so the
// owner that fetched it need not keep it. When the panel leaves the stage
// (its own removal or an ancestor's) `emptyAndForget` destroys it (children
// removed and disposed, pending steps and tweens dead), forgets it and lets it go: it is freed once its
// parent lets go too, and the next build makes a fresh panel. An emptied
// panel is never handed out again.

#include <memory>

#include "core/Object.h"
#include "platform/events/Event.h"
#include "platform/scene/DisplayObjectContainer.h"

namespace gridvale::uui::controls {

template <class T>
class SinglePanel {
public:
    // The live panel or null; never builds.
    static T* get_inst() { return instance_().get(); }
    static bool isInitiated() { return get_inst() != nullptr; }

protected:
    // Makes the panel and registers it as the instance.
    static T* build() {
        auto made = std::make_shared<T>();
        held_() = made;
        instance_() = core::WeakRef<T>(made.get());
        made->addEventListener(platform::Event::REMOVED_FROM_STAGE,
                               core::Callback::method(made.get(), &T::onRemovedFromStage));
        return made.get();
    }
    // The removal step: stop hearing the removal, empty the panel, forget it.
    static void emptyAndForget(T* panel) {
        panel->removeEventListener(platform::Event::REMOVED_FROM_STAGE,
                                   core::Callback::method(panel, &T::onRemovedFromStage));
        auto keep = held_();
        // Destroy empties the panel and ends its life: its pending steps,
        // tweens and hub listeners die with it.
        panel->Destroy();
        if (instance_().get() == panel) {
            instance_().reset();
            held_().reset();
        }
    }

private:
    // Never destroyed: a panel still held at the end of the run is not torn
    // down with the program's statics.
    static core::WeakRef<T>& instance_() {
        static auto* ref = new core::WeakRef<T>();
        return *ref;
    }
    static std::shared_ptr<T>& held_() {
        static auto* held = new std::shared_ptr<T>();
        return *held;
    }
};

}  // namespace gridvale::uui::controls
