/*
 * Maps names to easing functions that turn a tween's progress from 0 to 1 into eased progress. The
 * registry is filled from a built-in table on first use, and lookups and registrations share it;
 * curve also remembers the entry it found last. Neither is locked, so registration must not
 * overlap with other calls from another thread.
 */
#include "platform/animation/Transitions.h"

#include <cmath>
#include <unordered_map>
#include <stdexcept>

namespace platform {

namespace {

constexpr double kPi = 3.14159265358979323846;

double easeIn(double r) { return r * r * r; }
// The cubic easeIn turned round in time and value: 0.5 gives 0.875 where easeIn gives 0.125.
double easeOut(double r) {
    double inv = r - 1.0;
    return inv * inv * inv + 1.0;
}
// Plays start in the first half and end in the second, each at half height. With easeIn and
// easeOut, 0.25 gives 0.0625 and 0.75 gives 0.9375; the halves meet at 0.5 because start ends at 1
// and end begins at 0.
double combined(double (*start)(double), double (*end)(double), double r) {
    return r < 0.5 ? 0.5 * start(r * 2.0) : 0.5 * end((r - 0.5) * 2.0) + 0.5;
}
// Pulls back below zero before it moves forward: 0.5 gives about -0.088. Callers must accept
// results outside 0 to 1.
double easeInBack(double r) {
    const double s = 1.70158;
    return std::pow(r, 2) * ((s + 1.0) * r - s);
}
double easeOutBack(double r) {
    double inv = r - 1.0;
    const double s = 1.70158;
    return std::pow(inv, 2) * ((s + 1.0) * inv + s) + 1.0;
}
double easeInElastic(double r) {
    if (r == 0 || r == 1) return r;
    const double p = 0.3, s = p / 4.0;
    double inv = r - 1;
    return -1.0 * std::pow(2.0, 10.0 * inv) * std::sin((inv - s) * (2.0 * kPi) / p);
}
double easeOutElastic(double r) {
    // The formula alone would give about 1.0005 at 1, so the ends are returned exactly.
    if (r == 0 || r == 1) return r;
    const double p = 0.3, s = p / 4.0;
    return std::pow(2.0, -10.0 * r) * std::sin((r - s) * (2.0 * kPi) / p) + 1;
}
// Four parabolas of the same steepness, each shifted to its own lowest point. The added heights
// make neighbours meet at 1: at 1/2.75 the first gives 1, and the second gives 0.25 + 0.75.
double easeOutBounce(double r) {
    const double s = 7.5625, p = 2.75;
    if (r < 1.0 / p) return s * std::pow(r, 2);
    if (r < 2.0 / p) {
        r -= 1.5 / p;
        return s * std::pow(r, 2) + 0.75;
    }
    if (r < 2.5 / p) {
        r -= 2.25 / p;
        return s * std::pow(r, 2) + 0.9375;
    }
    r -= 2.625 / p;
    return s * std::pow(r, 2) + 0.984375;
}
double easeInBounce(double r) { return 1.0 - easeOutBounce(1.0 - r); }

// The game's own curves.
double easeInLess(double r) { return r * r; }
// Elastic ease-out with wavelength p and lead s.
double elasticOut(double r, double p, double s) {
    // Pins both ends. With p 0.3 and s 0.0375 the formula gives about 0.29 at 0, so the curve
    // jumps there right after the start.
    if (r == 0 || r == 1) return r;
    return std::pow(2.0, -10.0 * r) * std::sin((kPi + kPi) * (r - s) / p) + 1;
}
// From P1 to P4 the lead is 1/8, 1/16, 1/32 and 1/64 of the wavelength, so each curve starts
// higher than the one before and swings faster.
double easeOutElasticP1(double r) { return elasticOut(r, 0.3, 0.0375); }
double easeOutElasticP2(double r) { return elasticOut(r, 0.25, 0.015625); }
double easeOutElasticP3(double r) { return elasticOut(r, 0.2, 0.00625); }
double easeOutElasticP4(double r) { return elasticOut(r, 0.15, 0.00234375); }

Transitions::Curve curveOf(Transitions::Func func) {
    // Found only when the function wraps exactly a plain pointer; a lambda passed as it is leaves
    // plain null. Must be read before func is moved from.
    const Transitions::Plain* plain = func.target<Transitions::Plain>();
    Transitions::Curve c;
    c.plain = plain ? *plain : nullptr;
    c.func = std::move(func);
    return c;
}

// Looked up on every tween start: hashed.
std::unordered_map<std::string, Transitions::Curve>& registry() {
    static std::unordered_map<std::string, Transitions::Curve> r = [] {
        // The unary plus turns each lambda into a function pointer, so that all entries fit the
        // Plain type.
        const std::pair<const char*, Transitions::Plain> curves[] = {
            {"linear", +[](double x) { return x; }},
            {"easeIn", easeIn},
            {"easeOut", easeOut},
            {"easeInOut", +[](double x) { return combined(easeIn, easeOut, x); }},
            {"easeOutIn", +[](double x) { return combined(easeOut, easeIn, x); }},
            {"easeInBack", easeInBack},
            {"easeOutBack", easeOutBack},
            {"easeInOutBack", +[](double x) { return combined(easeInBack, easeOutBack, x); }},
            {"easeOutInBack", +[](double x) { return combined(easeOutBack, easeInBack, x); }},
            {"easeInElastic", easeInElastic},
            {"easeOutElastic", easeOutElastic},
            {"easeInOutElastic", +[](double x) { return combined(easeInElastic, easeOutElastic, x); }},
            {"easeOutInElastic", +[](double x) { return combined(easeOutElastic, easeInElastic, x); }},
            {"easeInBounce", easeInBounce},
            {"easeOutBounce", easeOutBounce},
            {"easeInOutBounce", +[](double x) { return combined(easeInBounce, easeOutBounce, x); }},
            {"easeOutInBounce", +[](double x) { return combined(easeOutBounce, easeInBounce, x); }},
            {"easeInLess", easeInLess},
            {"easeInBackBounce", +[](double x) { return combined(easeInBack, easeOutBounce, x); }},
            {"easeOutElasticP1", easeOutElasticP1},
            {"easeOutElasticP2", easeOutElasticP2},
            {"easeOutElasticP3", easeOutElasticP3},
            {"easeOutElasticP4", easeOutElasticP4},
        };
        std::unordered_map<std::string, Transitions::Curve> m;
        for (const auto& [name, plain] : curves) m.emplace(name, curveOf(plain));
        return m;
    }();
    return r;
}

}  // namespace

const Transitions::Curve& Transitions::curve(const std::string& name) {
    // Tweens mostly start on the curve the one before took. The registry
    // never drops a name and registering one again replaces its curve in
    // place, so the entry found last stays good.
    static const std::pair<const std::string, Curve>* last = nullptr;
    if (last && last->first == name) return last->second;
    auto it = registry().find(name);
    if (it == registry().end()) throw std::invalid_argument("Invalid transition: " + name);
    // Elements of an unordered_map keep their address when it rehashes, so later registrations
    // leave this pointer valid.
    last = &*it;
    return it->second;
}

const Transitions::Func& Transitions::get(const std::string& name) { return curve(name).func; }

bool Transitions::has(const std::string& name) { return registry().count(name) != 0; }

void Transitions::registerTransition(const std::string& name, Func func) {
    // A known name gets its curve replaced in place, so references handed out earlier by curve or
    // get then show the new one.
    registry()[name] = curveOf(std::move(func));
}

}  // namespace platform
