#pragma once
// What a striker can aim at and strike: specks, enemies, protectees and tile
// targets. A striker reads the target's position, whether it may be chosen,
// its evasion, added critical chance and hit points, and hands itself over
// on arrival (`struck`: true for a hit, false for a miss). Objects that are
// also core::Objects answer "grabId" and "hpFraction" by name.

#include <string>

namespace gridvale::entities {
class AStriker;
}

namespace gridvale::ntrfaces {

class ITargetable {
public:
    virtual ~ITargetable() = default;
    virtual int get_futurePixelX() const = 0;
    virtual int get_currPixelX() const = 0;
    virtual int get_currPixelY() const = 0;
    virtual bool get_actionTargetable() const = 0;
    virtual int get_evasion() const = 0;
    virtual int get_addedCritChanceP() const = 0;
    virtual int get_hp() const = 0;
    virtual int get_hpOrig() const = 0;
    virtual bool get_deflectHeals() const = 0;
    virtual bool get_isCaster() const = 0;
    virtual std::string getId() const = 0;
    virtual bool struck(entities::AStriker* striker) = 0;
    virtual void instaKillAndRemove(bool announce = false) = 0;
};

}  // namespace gridvale::ntrfaces
