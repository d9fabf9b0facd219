// One event sent through the facade to one listener: the class lookup, the
// event and the delivery. Argument 0: a game flow event, as the turn engine
// sends them; 1: an event of the in-house display library's class.
//
// BM_EnterFrameBroadcast: the frame step's "enterFrame" broadcast over a
// stage of 2,000 display objects (40 containers of 49 quads, as a busy
// screen holds), of which the argument's number listen; a still level has a
// handful.

#include <benchmark/benchmark.h>

#include <memory>

#include "Oper.h"
#include "core/Callback.h"
#include "gridvale/events/GameEventClasses.h"
#include "gridvale/events/GameFlowEvt.h"
#include "kv/ol/vor/kelvar/events/KvDisplayObjEvent.h"
#include "kv/ol/vor/core/KvEvtKingpin.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/Event.h"
#include "platform/scene/Quad.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Starling.h"

namespace {

void BM_HubDispatch(benchmark::State& state) {
    platform::Starling starling;
    Oper::initKvEvtObj(std::make_shared<platform::EventDispatcher>());
    Oper::initKvEvtKingpin();
    gridvale::events::GameEventClasses::registerAll();
    const std::string type = state.range(0) == 0 ? gridvale::events::GameFlowEvt::LEVEL_BEGIN
                                                 : kv::ol::vor::kelvar::events::KvDisplayObjEvent::KVIMAGE_CREATED;
    int heard = 0;
    Oper::evtAlways(nullptr, type, core::Callback::fn([&heard] { ++heard; }));
    for (auto _ : state) Oper::dis(type);
    benchmark::DoNotOptimize(heard);
    kv::ol::vor::core::KvEvtKingpin::reset();
    Oper::Destroy();
}
BENCHMARK(BM_HubDispatch)->Arg(0)->Arg(1);

void BM_EnterFrameBroadcast(benchmark::State& state) {
    platform::Starling starling;
    std::vector<std::shared_ptr<platform::Quad>> quads;
    for (int c = 0; c < 40; ++c) {
        auto holder = std::make_shared<platform::Sprite>();
        for (int q = 0; q < 49; ++q) {
            quads.push_back(std::make_shared<platform::Quad>(1, 1));
            holder->addChild(quads.back());
        }
        starling.stage().addChild(holder);
    }
    int heard = 0;
    const auto listening = static_cast<std::size_t>(state.range(0));
    for (std::size_t i = 0; i < listening; ++i)
        quads[i * quads.size() / listening]->addEventListener(platform::Event::ENTER_FRAME,
                                                              core::Callback::fn([&heard] { ++heard; }));
    for (auto _ : state) starling.stage().broadcastEventWith(platform::Event::ENTER_FRAME, core::Value(1.0 / 120));
    benchmark::DoNotOptimize(heard);
    starling.stage().removeChildren(0, -1, true);
}
BENCHMARK(BM_EnterFrameBroadcast)->Arg(4)->Arg(400);

}  // namespace
