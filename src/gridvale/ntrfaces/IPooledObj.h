#pragma once
// What an object pool hands out and sets up again: the one operation a
// pooled class offers its pool. `Create` sets the object up completely for a
// new life from its creation record (an open record of named values, each
// read with its default when missing or null) and relies on nothing an
// earlier life left behind. It answers false when it refuses, having
// changed nothing: the pool then takes the object back and gives its caller
// nothing.

#include "core/Value.h"

namespace gridvale::ntrfaces {

class IPooledObj {
public:
    virtual ~IPooledObj() = default;
    virtual bool Create(const core::RecordPtr& args) = 0;
};

}  // namespace gridvale::ntrfaces
