#pragma once
// An enemy. This is the least form, until the enemies' own rules land:
// its sounds are named by its alternative abbreviation when it has one (a
// variant of a kind sounds like that kind), else by its own; and what the
// specks' choice of a target reads by name: whether actions may target it
// (`isQueryTargetable`, and for the seers of hidden casters
// `isQueryTargetableByHiddenSeers`), whether it is charged, and how often
// it has been chosen since the last line act (`randomChoiceIndex`, lowered
// by one each time an action picks it).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gridvale/entities/ActiveEntity.h"

namespace gridvale::entities {

class Enemy : public ActiveEntity {
public:
    Enemy() = default;

    std::string get_altAbbr() const { return altAbbr; }
    std::string get_sfxAbbr() const override { return altAbbr.empty() ? abbr : altAbbr; }
    bool get_actionTargetable() const override { return true; }
    std::vector<std::string> getCollectionTypes() const override { return {"n"}; }
    void onRandomlyChosenAsTarget() { --randomChoiceIndex; }
    void onLineActCompleted() { randomChoiceIndex = 0; }

    std::optional<core::Value> getProperty(std::string_view name) const override {
        if (name == "isQueryTargetable") return core::Value(isQueryTargetable);
        if (name == "isQueryTargetableByHiddenSeers") return core::Value(isQueryTargetableByHiddenSeers);
        if (name == "isCharged") return core::Value(isCharged);
        if (name == "randomChoiceIndex") return core::Value(randomChoiceIndex);
        return ActiveEntity::getProperty(name);
    }

    std::string altAbbr;
    bool isQueryTargetable = false;
    bool isQueryTargetableByHiddenSeers = false;
    bool isCharged = false;
    int randomChoiceIndex = 0;
};

}  // namespace gridvale::entities
