#pragma once
// The game's one random source: uniform floats in [0, 1) and inclusive
// integer ranges. Seedable, and scriptable for tests.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace core {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x9E3779B97F4A7C15ULL);

    // The instance every game draw goes through.
    static Random& game();

    void seed(std::uint64_t seed);
    // A uniform float in [0, 1); never 1.
    double next();
    // A uniform integer in [lo, hi], both ends included; lo when hi < lo.
    int range(int lo, int hi);

    // Tests: the next draws of `next` return these values, in order (each
    // clamped into [0, 1)); afterwards the generator resumes.
    void script(std::vector<double> values);
    std::size_t scriptLeft() const { return script_.size(); }

private:
    std::uint64_t s_[4];
    std::deque<double> script_;
};

}  // namespace core
