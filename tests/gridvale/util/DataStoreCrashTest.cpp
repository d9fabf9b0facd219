// A writer process is killed at random moments while it saves profile values;
// after every kill the store must hold, for every key, the value of the last
// round or of the round before, never a torn file or defaults.
//
// GRIDVALE_CRASH_KILLS sets the number of kills (200 by default) and
// GRIDVALE_CRASH_SEED the random seed, for longer soaks.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "StoreFixture.h"
#include "gridvale/util/DataStore.h"
#include "platform/storage/SharedObject.h"

namespace gridvale::test {
namespace {

using core::Value;
using util::DataStore;

// The keys in the order the writer saves them, each holding its round.
const char* const kKeys[] = {"round", "stars", "stock", "achs", "ds_ver", "fraction", "unfings", "lastbgm"};
constexpr int kKeyCount = sizeof kKeys / sizeof kKeys[0];

std::string unfingsFor(int round) {
    std::string s = "{\"round\":" + std::to_string(round) + ",\"units\":[";
    for (int i = 0; i < 1500; ++i) s += "{\"kind\":" + std::to_string((round + i) % 90) + "},";
    return s + "{}]}";
}

Value valueFor(int key, int round) {
    switch (key) {
        case 0: return round;
        case 1: return core::makeList({round, Value(), 6, Value()});
        case 2: return core::makeList({round % 7, 2, 2, round});
        case 3: return core::makeRecord({{"r" + std::to_string(round), true}, {"off", false}});
        case 4: return "v" + std::to_string(round);
        case 5: return round + 0.25;
        case 6: return unfingsFor(round);
        default: return round * 3;
    }
}

// The round a stored value belongs to, or -1 when it is no value the writer wrote.
int roundOf(int key, const Value& v) {
    switch (key) {
        case 0: return v.isInt() ? v.asInt() : -1;
        case 1: {
            const auto& l = v.asList();
            if (!l || l->size() != 4 || !(*l)[0].isInt() || !(*l)[1].isNull() || (*l)[2] != Value(6) ||
                !(*l)[3].isNull())
                return -1;
            return (*l)[0].asInt();
        }
        case 2: {
            const auto& l = v.asList();
            if (!l || l->size() != 4 || !(*l)[3].isInt()) return -1;
            const int r = (*l)[3].asInt();
            return (*l)[0] == Value(r % 7) ? r : -1;
        }
        case 3: {
            const auto& d = v.asRecord();
            if (!d || d->size() != 2 || d->fields()[0].second != Value(true)) return -1;
            const std::string& name = d->fields()[0].first;
            if (name.size() < 2 || name[0] != 'r') return -1;
            return std::atoi(name.c_str() + 1);
        }
        case 4: return v.isText() && v.asText().size() > 1 ? std::atoi(v.asText().c_str() + 1) : -1;
        case 5: return v.isFloat() ? static_cast<int>(v.asFloat()) : -1;
        case 6: {
            if (!v.isText()) return -1;
            const int r = std::atoi(v.asText().c_str() + 9);
            return v.asText() == unfingsFor(r) ? r : -1;
        }
        default: return v.isInt() && v.asInt() % 3 == 0 ? v.asInt() / 3 : -1;
    }
}

// The writer: goes on where the last one was killed, then saves round after
// round until it is killed, telling the test of every save through a pipe.
[[noreturn]] void writerLoop(int progress) {
    DataStore::release();
    const core::Record& data = *DataStore::get_i().so().data();
    int round = 0, key = 0;
    if (const Value* first = data.find(kKeys[0])) {
        round = roundOf(0, *first);
        while (key < kKeyCount && data.find(kKeys[key]) && roundOf(key, *data.find(kKeys[key])) == round) ++key;
    }
    for (;;) {
        if (key == kKeyCount) {
            key = 0;
            ++round;
        }
        // Each save is made durable before it is told, as the places that
        // must not go on before their change is on the device do it.
        DataStore::Put(kKeys[key], valueFor(key, round));
        DataStore::flushAndWait();
        ++key;
        const char saved = 1;
        if (::write(progress, &saved, 1) != 1) _exit(1);
    }
}

// What the store holds: the round of its first key and how many keys hold it.
struct Observed {
    int round = 0;
    int keysAtRound = kKeyCount;
    bool operator>=(const Observed& o) const {
        return round > o.round || (round == o.round && keysAtRound >= o.keysAtRound);
    }
};

class DataStoreCrashTest : public StoreTest {
protected:
    int temporaryFiles() const {
        int n = 0;
        if (!std::filesystem::is_directory(storeDir)) return n;
        for (const auto& e : std::filesystem::directory_iterator(storeDir))
            n += e.path().filename().string().rfind("gvy1.0.0.json.tmp", 0) == 0;
        return n;
    }
};

TEST_F(DataStoreCrashTest, AKilledWriterLeavesTheOldOrTheNewValueOfEveryKey) {
    const char* killsEnv = std::getenv("GRIDVALE_CRASH_KILLS");
    const int kills = killsEnv ? std::atoi(killsEnv) : 200;
    const char* seedEnv = std::getenv("GRIDVALE_CRASH_SEED");
    const unsigned seed = seedEnv ? static_cast<unsigned>(std::atoll(seedEnv)) : std::random_device{}();
    SCOPED_TRACE("GRIDVALE_CRASH_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);
    // The kill comes after a random number of saves and a random part of the
    // time one save takes, so it lands in every phase of a write whatever the
    // speed of the machine.
    std::uniform_int_distribution<int> savesBeforeKill(0, kKeyCount);
    std::uniform_real_distribution<double> partOfASave(0.0, 1.5);
    double saveSeconds = 0.002;

    Observed last{0, 0};
    int midWrite = 0;
    for (int kill = 0; kill < kills; ++kill) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            writerLoop(pipeFds[1]);
        }
        ::close(pipeFds[1]);
        const int saves = savesBeforeKill(random);
        const auto first = std::chrono::steady_clock::now();
        for (int n = 0; n < saves; ++n) {
            char byte;
            ASSERT_EQ(::read(pipeFds[0], &byte, 1), 1);
        }
        if (saves > 1)
            saveSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - first).count() / saves;
        std::this_thread::sleep_for(std::chrono::duration<double>(partOfASave(random) * saveSeconds));
        ::kill(child, SIGKILL);
        ::close(pipeFds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        if (temporaryFiles() > 0) ++midWrite;

        logLines.clear();
        auto so = platform::SharedObject::getLocal("gvy1.0.0", storeDir);
        ASSERT_EQ(temporaryFiles(), 0) << "kill " << kill << ": a temporary file outlived the next opening";
        ASSERT_FALSE(so->setAsidePath()) << "kill " << kill << ": " << (logLines.empty() ? "" : logLines[0]);
        const core::Record& data = *so->data();
        if (data.empty() && last.keysAtRound == 0) continue;  // killed before the first save

        // Keys 0..j-1 hold round r, the others r - 1 (none of them when the
        // round was complete); in the first round the others are not saved yet.
        Observed now;
        int rounds[kKeyCount];
        for (int k = 0; k < kKeyCount; ++k) {
            const Value* v = data.find(kKeys[k]);
            rounds[k] = v ? roundOf(k, *v) : -1;
            ASSERT_TRUE(!v || rounds[k] >= 0) << "kill " << kill << ": key " << kKeys[k] << " holds "
                                              << v->toString().substr(0, 80);
        }
        now.round = rounds[0];
        now.keysAtRound = 0;
        while (now.keysAtRound < kKeyCount && rounds[now.keysAtRound] == now.round) ++now.keysAtRound;
        for (int k = now.keysAtRound; k < kKeyCount; ++k)
            ASSERT_EQ(rounds[k], now.round - 1) << "kill " << kill << ": key " << kKeys[k];
        // Nothing saved before a kill is ever lost.
        ASSERT_TRUE(now >= last) << "kill " << kill << ": round " << now.round << "/" << now.keysAtRound
                                 << " after " << last.round << "/" << last.keysAtRound;
        last = now;
    }
    RecordProperty("kills_mid_write", midWrite);
    RecordProperty("rounds_saved", last.round);
    if (kills >= 100) {
        EXPECT_GT(midWrite, 0) << "no kill landed inside a write";
    }
    EXPECT_GT(last.round, 0);
}

}  // namespace
}  // namespace gridvale::test
