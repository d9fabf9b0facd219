#pragma once
// Easing curves by name. The game registers curves of its own next to the
// framework's ("linear", "easeIn", "easeOut", "easeInOut", "easeOutIn" and
// the Back, Elastic and Bounce families).

#include <functional>
#include <string>

namespace platform {

class Transitions {
public:
    using Func = std::function<double(double)>;
    using Plain = double (*)(double);
    static constexpr const char* LINEAR = "linear";

    // A curve as it is registered; `plain` is the same curve as a plain
    // function when it was given as one (every curve of the framework and
    // the game is), else null.
    struct Curve {
        Func func;
        Plain plain = nullptr;
    };

    // Throws std::invalid_argument "Invalid transition: <name>" for an
    // unknown name.
    static const Func& get(const std::string& name);
    static const Curve& curve(const std::string& name);
    static bool has(const std::string& name);
    static void registerTransition(const std::string& name, Func func);
};

}  // namespace platform
