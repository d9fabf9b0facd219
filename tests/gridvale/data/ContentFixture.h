#pragma once
// Shared set-up of the content tests: a clean live level state and an
// unscripted random source before and after every test.

#include <gtest/gtest.h>

#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Random.h"
#include "gridvale/data/LiveData.h"

namespace gridvale::data::test {

// A content list as a vector, for comparisons.
inline std::vector<int> vec(std::span<const int> list) { return {list.begin(), list.end()}; }

class ContentTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    static void reset() {
        LiveData::tutorial_mode = false;
        LiveData::endless_mode = false;
        LiveData::assault_mode = false;
        LiveData::current_level = 1;
        LiveData::current_stage = 1;
        LiveData::lv1Units.clear();
        LiveData::lv2Units.clear();
        LiveData::lv3Units.clear();
        LiveData::lv4Units.clear();
        LiveData::lv5Units.clear();
        core::Random::game().script({});
    }

    // A scripted draw that makes range(0, n - 1) give `index`.
    static double drawFor(int index, int n) { return (index + 0.5) / n; }

    template <class F>
    static std::string errorOf(F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "<no error>";
    }
};

}  // namespace gridvale::data::test
