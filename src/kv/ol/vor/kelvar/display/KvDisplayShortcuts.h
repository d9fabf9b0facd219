/*
 * Forwards each shortcut to KvTweens with the display itself as the object to tween. Single
 * properties go through `single`, and position and scale through `pair`, which takes both
 * properties in one call with one duration, one curve and one callback.
 */
#pragma once
// The tween shortcuts of IKvDisplayObj, written once for every in-house
// display class: `Self` (a core::Object) is the caller and the target.

#include <string>

#include "kv/ol/vor/kelvar/display/KvTweens.h"
#include "kv/ol/vor/kelvar/ntrfaces/IKvDisplayObj.h"

namespace kv::ol::vor::kelvar::display {

// A class must pass itself as Self, because self() casts down to it unchecked; naming a sibling
// class would compile and be undefined behaviour.
template <class Self>
class KvDisplayShortcuts : public ntrfaces::IKvDisplayObj {
public:
    // Default arguments follow the static type of the call, so a call through IKvDisplayObj uses
    // the interface's defaults, not these.
    void toX(double x, int ms, const std::string& transition = "", const ::core::Callback& onComplete = {},
             const ::core::ListPtr& args = nullptr) override {
        KvTweens::single(self(), "x", x, ms, transition, onComplete, args);
    }
    void toY(double y, int ms, const std::string& transition = "", const ::core::Callback& onComplete = {},
             const ::core::ListPtr& args = nullptr) override {
        KvTweens::single(self(), "y", y, ms, transition, onComplete, args);
    }
    void toAlpha(double alpha, int ms, const std::string& transition = "", const ::core::Callback& onComplete = {},
                 const ::core::ListPtr& args = nullptr) override {
        KvTweens::single(self(), "alpha", alpha, ms, transition, onComplete, args);
    }
    void toPos(double x, double y, int ms, const std::string& transition = "", const ::core::Callback& onComplete = {},
               const ::core::ListPtr& args = nullptr) override {
        KvTweens::pair(self(), "x", "y", x, y, ms, transition, onComplete, args);
    }
    void toScale(double scaleX, double scaleY, int ms, const std::string& transition = "",
                 const ::core::Callback& onComplete = {}, const ::core::ListPtr& args = nullptr) override {
        KvTweens::pair(self(), "scaleX", "scaleY", scaleX, scaleY, ms, transition, onComplete, args);
    }
    // Takes the names the tweens use, so a scale is "scaleX" or "scaleY".
    void toCancel(const std::string& property) { KvTweens::cancel(self(), property); }

private:
    ::core::Object* self() { return static_cast<Self*>(this); }
};

}  // namespace kv::ol::vor::kelvar::display
