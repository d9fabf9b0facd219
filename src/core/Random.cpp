/*
 * Serves draws from a seeded generator or from a queue of scripted values. splitmix spreads the
 * seed over the four state words; next uses up the script before it steps the generator, and range
 * scales next, so a script steers integer draws too. Seeding empties the queue, so a script must
 * be set after the seed.
 */
#include "core/Random.h"

#include <cmath>

namespace core {

namespace {
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
constexpr double kBelowOne = 0.99999999999999989;  // the largest double below 1
}  // namespace

Random::Random(std::uint64_t s) { seed(s); }

Random& Random::game() {
    static Random instance(0x5DEECE66DULL);
    return instance;
}

void Random::seed(std::uint64_t s) {
    for (auto& v : s_) v = splitmix(s);
    script_.clear();
}

double Random::next() {
    if (!script_.empty()) {
        double v = script_.front();
        script_.pop_front();
        // Written as a negation so that NaN becomes 0 as well.
        if (!(v >= 0)) v = 0;
        if (v >= 1) v = kBelowOne;
        return v;
    }
    // xoshiro256**
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    // The top 53 bits over 2^53, so the largest result stays below 1.
    return static_cast<double>(result >> 11) * (1.0 / 9007199254740992.0);
}

int Random::range(int lo, int hi) {
    if (hi < lo) return lo;
    // Worked in doubles because hi - lo + 1 can overflow an int. For 1 to 6 the span is 6, and a
    // draw of 0.5 gives 1 + 3 = 4.
    double span = static_cast<double>(hi) - static_cast<double>(lo) + 1.0;
    long long v = static_cast<long long>(lo) + static_cast<long long>(std::floor(next() * span));
    if (v > hi) v = hi;
    return static_cast<int>(v);
}

void Random::script(std::vector<double> values) { script_.assign(values.begin(), values.end()); }

}  // namespace core
