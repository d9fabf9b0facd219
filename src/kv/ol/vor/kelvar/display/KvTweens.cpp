#include "kv/ol/vor/kelvar/display/KvTweens.h"

#include <optional>
#include <string>
#include <vector>

#include "Oper.h"

namespace kv::ol::vor::kelvar::display {

std::string KvTweens::transitionOf(const std::string& transition) {
    return transition.empty() ? std::string("linear") : transition;
}

namespace {
// The hub reads an omitted curve as "linear": an empty name is not copied.
std::optional<std::string> curveOf(const std::string& transition) {
    if (transition.empty()) return std::nullopt;
    return transition;
}
}  // namespace

void KvTweens::single(::core::Object* self, const std::string& property, double value, int ms,
                      const std::string& transition, const ::core::Callback& onComplete, const ::core::ListPtr& args) {
    Oper::evtTweenSetArgs(Oper::Caller(self), self, property, value, ms, curveOf(transition), onComplete, args);
}

void KvTweens::pair(::core::Object* self, const std::string& first, const std::string& second, double firstValue,
                    double secondValue, int ms, const std::string& transition, const ::core::Callback& onComplete,
                    const ::core::ListPtr& args) {
    // The two names and values lie in blocks kept for the next pair; a pair
    // started while one is being started (from a completion the start ran)
    // makes its own.
    static std::vector<std::string> keptNames(2);
    static ::core::List keptValues(2);
    static bool inUse = false;
    if (inUse) {
        Oper::evtMultiTweenSetArgs(Oper::Caller(self), self, {first, second}, ::core::List{firstValue, secondValue},
                                   ms, curveOf(transition), onComplete, args);
        return;
    }
    inUse = true;
    keptNames[0] = first;
    keptNames[1] = second;
    keptValues[0] = firstValue;
    keptValues[1] = secondValue;
    struct Release {
        ~Release() {
            inUse = false;
            keptValues[0] = ::core::Value();
            keptValues[1] = ::core::Value();
        }
    } release;
    Oper::evtMultiTweenSetArgs(Oper::Caller(self), self, keptNames, keptValues, ms, curveOf(transition), onComplete,
                               args);
}

void KvTweens::cancel(::core::Object* self, const std::string& property) {
    Oper::evtTweenCancel(Oper::Caller(self), self, property);
}

}  // namespace kv::ol::vor::kelvar::display
