#pragma once
// What launches strikers (specks and enemies): the launch position, the
// facing and the horizontal offset of the launch point, its id, the action
// that fires at a target, and the turn toward a target.

#include <string>

#include "gridvale/ntrfaces/ITargetable.h"

namespace gridvale::ntrfaces {

class IStrikerIssuer {
public:
    virtual ~IStrikerIssuer() = default;
    virtual int get_currPixelX() const = 0;
    virtual int get_currPixelY() const = 0;
    virtual bool get_facingRight() const = 0;
    virtual int get_animProcX() const = 0;
    virtual std::string getId() const = 0;
    virtual void procAction(ITargetable* target) = 0;
    virtual void faceTarget(ITargetable* target) = 0;
};

}  // namespace gridvale::ntrfaces
