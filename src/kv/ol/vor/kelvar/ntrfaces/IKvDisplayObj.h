#pragma once
// The tween shortcuts and the Destroy that the in-house display classes
// share. Shortcuts take the end value or values, the duration in ms, the
// name of the easing curve (empty: "linear"), a completion callback and its
// argument list.

#include <string>

#include "core/Callback.h"
#include "core/Value.h"

namespace kv::ol::vor::kelvar::ntrfaces {

class IKvDisplayObj {
public:
    virtual ~IKvDisplayObj() = default;
    virtual void toX(double x, int ms, const std::string& transition = "", const ::core::Callback& onComplete = {},
                     const ::core::ListPtr& args = nullptr) = 0;
    virtual void toY(double y, int ms, const std::string& transition = "", const ::core::Callback& onComplete = {},
                     const ::core::ListPtr& args = nullptr) = 0;
    virtual void toPos(double x, double y, int ms, const std::string& transition = "",
                       const ::core::Callback& onComplete = {}, const ::core::ListPtr& args = nullptr) = 0;
    virtual void toAlpha(double alpha, int ms, const std::string& transition = "",
                         const ::core::Callback& onComplete = {}, const ::core::ListPtr& args = nullptr) = 0;
    virtual void toScale(double scaleX, double scaleY, int ms, const std::string& transition = "",
                         const ::core::Callback& onComplete = {}, const ::core::ListPtr& args = nullptr) = 0;
    virtual void Destroy() = 0;
};

}  // namespace kv::ol::vor::kelvar::ntrfaces
