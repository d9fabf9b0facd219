#pragma once
// The tween shortcuts that every in-house display class offers go through
// here: target value or values first, then the duration in ms, the name of
// the easing curve (empty means "linear"), the completion callback and its
// argument list. The object is both the caller and the target of the hub's
// tween; the hub first cancels a running tween of the same property on it.

#include <string>

#include "core/Callback.h"
#include "core/Object.h"
#include "core/Value.h"

namespace kv::ol::vor::kelvar::display {

class KvTweens {
public:
    KvTweens() = delete;

    // An empty name becomes "linear"; any other goes to the tween engine.
    static std::string transitionOf(const std::string& transition);

    // One hub tween of one property.
    static void single(::core::Object* self, const std::string& property, double value, int ms,
                       const std::string& transition, const ::core::Callback& onComplete, const ::core::ListPtr& args);
    // Two properties with one duration and curve, in one hub call; the
    // callback rides on the first property's tween.
    static void pair(::core::Object* self, const std::string& first, const std::string& second, double firstValue,
                     double secondValue, int ms, const std::string& transition, const ::core::Callback& onComplete,
                     const ::core::ListPtr& args);
    // Stops the hub's tween of that property where it is, without its
    // callback; nothing happens when there is none.
    static void cancel(::core::Object* self, const std::string& property);
};

}  // namespace kv::ol::vor::kelvar::display
