#pragma once
// The message of what a call throws; the empty text when it throws nothing.

#include <exception>
#include <functional>
#include <string>

inline std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}
