#pragma once
// A started game hub for tests: a framework instance with its main juggler,
// the shared dispatcher handed to the facade, and the six event classes
// registered, as the game root sets them up.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Oper.h"
#include "Q.h"
#include "core/Callback.h"
#include "core/Log.h"
#include "core/Object.h"
#include "gridvale/events/GameEventClasses.h"
#include "kv/ol/vor/core/KvEvtKingpin.h"
#include "kv/ol/vor/core/KvUniqueIds.h"
#include "platform/events/EventDispatcher.h"
#include "platform/scene/Starling.h"

namespace hubtest {

// A game object that records what reaches it. Its "id" and "alpha", "x",
// "y" are properties by name; "alpha" etc. can be tweened.
struct Probe : core::Object {
    std::string id;
    double alpha = 1, x = 0, y = 0;
    int heard = 0, ticks = 0, completes = 0;
    std::vector<core::List> calls;

    explicit Probe(std::string id = "p1") : id(std::move(id)) {}
    void onEvent() { ++heard; }
    void onEventArgs(core::Value a, core::Value b, core::Value c) { calls.push_back({a, b, c}); }
    void onTick() { ++ticks; }
    void onComplete() { ++completes; }

    std::optional<core::Value> getProperty(std::string_view n) const override {
        if (n == "id") return core::Value(id);
        if (n == "alpha") return core::Value(alpha);
        if (n == "x") return core::Value(x);
        if (n == "y") return core::Value(y);
        return std::nullopt;
    }
    bool setProperty(std::string_view n, const core::Value& v) override {
        if (n == "alpha") alpha = v.asFloat();
        else if (n == "x") x = v.asFloat();
        else if (n == "y") y = v.asFloat();
        else return false;
        return true;
    }
};

class HubTest : public ::testing::Test {
protected:
    void SetUp() override {
        kv::ol::vor::core::KvEvtKingpin::reset();
        Oper::Destroy();
        Q::reset();
        kv::ol::vor::core::KvUniqueIds::reset();
        starling = std::make_unique<platform::Starling>();
        dispatcher = std::make_shared<platform::EventDispatcher>();
        Oper::initKvEvtObj(dispatcher);
        Oper::initKvEvtKingpin();
        gridvale::events::GameEventClasses::registerAll();
        Oper::setRethrowListenerErrors(true);
    }
    void TearDown() override {
        kv::ol::vor::core::KvEvtKingpin::reset();
        Oper::Destroy();
        Oper::q_pref.reset();
        Oper::noTrace = true;
        Q::reset();
        core::Log::setSink(nullptr);
        starling.reset();
    }
    // One frame of `ms` milliseconds: "enterFrame", then the juggler.
    void frame(double ms) { starling->advanceTime(ms / 1000.0); }

    std::unique_ptr<platform::Starling> starling;
    std::shared_ptr<platform::EventDispatcher> dispatcher;
};

// A callback that records each call's parameters.
struct Recorder {
    std::vector<core::List> calls;
    core::Callback cb(int arity) {
        return core::Callback::raw(arity, [this](const core::List& args) {
            calls.push_back(args);
            return core::Value();
        });
    }
};

}  // namespace hubtest
