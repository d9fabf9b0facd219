#pragma once
// A framework instance on the virtual clock and a fresh hub for the display
// layer's tests. `frames(ms)` runs whole frames of 10 ms.

#include <gtest/gtest.h>

#include <memory>

#include "Oper.h"
#include "gridvale/events/FleetingObjEvt.h"
#include "kv/ol/vor/core/KvEvtKingpin.h"
#include "kv/ol/vor/kelvar/events/KvDisplayObjEvent.h"
#include "platform/EventDispatcher.h"
#include "platform/Starling.h"

namespace kelvar_test {

class KelvarFixture : public ::testing::Test {
protected:
    void SetUp() override {
        starling = std::make_unique<platform::Starling>();
        Oper::initKvEvtObj(std::make_shared<platform::EventDispatcher>());
        Oper::registerEvtCls(kv::ol::vor::kelvar::events::KvDisplayObjEvent::cls());
        Oper::registerEvtCls(gridvale::events::FleetingObjEvt::cls());
    }
    void TearDown() override {
        kv::ol::vor::core::KvEvtKingpin::reset();
        Oper::Destroy();
        starling.reset();
    }
    void frames(int ms) {
        for (int t = 0; t < ms; t += 10) starling->advanceTime(0.01);
    }

    std::unique_ptr<platform::Starling> starling;
};

}  // namespace kelvar_test
