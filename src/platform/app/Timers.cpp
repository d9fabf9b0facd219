/*
 * Holds the pending timers in one table keyed by id and runs the due ones from `update`. Each
 * update lists the ids due at its start, then looks an id up again before each call, since a
 * callback may clear timers, its own included. Before its callback runs, a one-shot timer has left
 * the table and a repeating one has its next due time.
 */
#include "platform/app/Timers.h"

#include <vector>

#include "core/Failsafe.h"
#include "platform/app/Clock.h"

namespace platform {

namespace {
struct Timer {
    core::Callback call;
    core::List args;
    double interval;
    double due;
    bool repeat;
};
struct TimerTable {
    std::map<int, Timer> timers;
    int nextId = 1;
};
TimerTable& timerTable() {
    static TimerTable s;
    return s;
}
int add(core::Callback call, double ms, core::List args, bool repeat) {
    TimerTable& s = timerTable();
    // A negative delay counts as 0: due at once, but still run only by an update.
    if (ms < 0) ms = 0;
    int id = s.nextId++;
    if (s.nextId < 1) s.nextId = 1;
    s.timers.emplace(id, Timer{std::move(call), std::move(args), ms, Clock::nowMs() + ms, repeat});
    return id;
}
}  // namespace

int Timers::setInterval(core::Callback call, double ms, core::List args) { return add(std::move(call), ms, std::move(args), true); }
int Timers::setTimeout(core::Callback call, double ms, core::List args) { return add(std::move(call), ms, std::move(args), false); }
void Timers::clear(int id) { timerTable().timers.erase(id); }
bool Timers::active(int id) { return timerTable().timers.count(id) != 0; }
std::size_t Timers::count() { return timerTable().timers.size(); }
void Timers::reset() { timerTable().timers.clear(); }

void Timers::update(double nowMs) {
    TimerTable& s = timerTable();
    // Timers made while this update runs wait for the next one.
    std::vector<int> ids;
    ids.reserve(s.timers.size());
    for (const auto& [id, t] : s.timers)
        if (t.due <= nowMs) ids.push_back(id);
    for (int id : ids) {
        int calls = 0;
        bool zeroInterval = false;
        while (calls < kMaxCatchUp && !zeroInterval) {
            auto it = s.timers.find(id);
            if (it == s.timers.end() || it->second.due > nowMs) break;
            Timer& t = it->second;
            // Copied, because the entry may be erased below or by the callback itself while the
            // call still needs both.
            core::Callback cb = t.call;
            core::List args = t.args;
            if (t.repeat) {
                // A zero interval runs once a frame, never in a loop.
                zeroInterval = t.interval <= 0;
                // Counted from the old due time, so late frames cause no drift: interval 100, due
                // 1000, updated at 1250 gives three calls and a next due time of 1300.
                t.due = zeroInterval ? nowMs : t.due + t.interval;
            } else {
                s.timers.erase(it);
            }
            if (!cb.alive()) {
                s.timers.erase(id);
                break;
            }
            core::Failsafe::run("Interval timer", [&] { cb.call(args); });
            ++calls;
        }
        // Past the catch-up bound, a repeating timer skips what it missed.
        auto it = s.timers.find(id);
        // With interval 10, due 1000 and an update at 1100, four calls move the due time to 1040;
        // it then becomes 1110.
        if (it != s.timers.end() && it->second.repeat && it->second.interval > 0 && it->second.due <= nowMs)
            it->second.due = nowMs + it->second.interval;
    }
}

}  // namespace platform
