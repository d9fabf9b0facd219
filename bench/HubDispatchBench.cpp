// One event sent through the facade to one listener: the class lookup, the
// event and the delivery. Argument 0: a game flow event, as the turn engine
// sends them; 1: an event of the in-house display library's class.

#include <benchmark/benchmark.h>

#include <memory>

#include "Oper.h"
#include "core/Callback.h"
#include "gridvale/events/GameEventClasses.h"
#include "gridvale/events/GameFlowEvt.h"
#include "kv/ol/vor/kelvar/events/KvDisplayObjEvent.h"
#include "kv/ol/vor/core/KvEvtKingpin.h"
#include "platform/events/EventDispatcher.h"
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

}  // namespace
