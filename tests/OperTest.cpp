/*
 * Checks the static facade of the event hub: sending events by type, reading caller keys, filing
 * event classes, drawing random numbers and ids, and reading parameter records. A dispatch takes
 * the type up to its first dash to find the event class, builds an event with the given arguments,
 * and runs the listeners of the whole type before it returns. The class registry, the random
 * sources and the switches for tracing and rethrowing are static and outlast a single call. Tests
 * that change the registry or the switches therefore put them back.
 */
#include <gtest/gtest.h>

#include "ErrorOf.h"

#include <set>

#include "core/Random.h"
#include "gridvale/events/GameFlowEvt.h"
#include "kv/ol/vor/core/HubFixture.h"
#include "kv/ol/vor/core/KvUniqueIds.h"

using core::Callback;
using core::List;
using core::Value;
using hubtest::Probe;

namespace {

class OperTest : public hubtest::HubTest {};

// Covers the ways a dispatch can fail before any listener runs: no usable name, an unknown class,
// no name at all and no dispatcher.
TEST_F(OperTest, DispatchErrors) {
    struct Case {
        const char* type;
        const char* error;
    };
    // A type without a dash is invalid as a name. With a dash, the part up to and including it is
    // looked up behind "gridvale.events.", so "Nope-1" is reported as "gridvale.events.Nope-". A
    // full package name gets the same prefix and is not found either.
    const Case cases[] = {
        {"", "Invalid event name: "},
        {"GameFlowEvt", "Invalid event name: GameFlowEvt"},
        {"-x", "Event class not registered: gridvale.events.-"},
        {"Nope-1", "Event class not registered: gridvale.events.Nope-"},
        {"kv.ol.vor.kelvar.events.KvDisplayObjEvent-x",
         "Event class not registered: gridvale.events.kv.ol.vor.kelvar.events.KvDisplayObjEvent-"},
    };
    for (const auto& c : cases) EXPECT_EQ(errorOf([&] { Oper::dis(c.type); }), c.error) << c.type;
    // The cast gives the null a type, so that the call picks the overload for C strings.
    EXPECT_EQ(errorOf([] { Oper::dis(static_cast<const char*>(nullptr)); }), "Oper.dis() called with null event name");
    // The same error must come out when dispatch is called through its callback form with null
    // values.
    EXPECT_EQ(errorOf([] { Oper::disFn().call({Value(), Value()}); }), "Oper.dis() called with null event name");

    Oper::Destroy();  // a fresh facade holds no dispatcher
    // The type itself is valid here, so the error can only come from the lacking dispatcher.
    EXPECT_EQ(errorOf([] { Oper::dis("GameFlowEvt-0"); }), "No event dispatcher target available for GameFlowEvt-0");
}

// Class and listeners are found by different parts of the type. "GameFlowEvt-a-b" makes a
// GameFlowEvt, yet only the listener of exactly that string hears it.
TEST_F(OperTest, TheTypeBeforeTheFirstDashNamesTheClassAndTheWholeTypeTheListeners) {
    std::vector<std::string> heard;
    auto listen = [&](const std::string& type) {
        Oper::evtAlways(nullptr, type, Callback::raw(1, [&heard](const List& a) {
            auto* e = a.at(0).as<kv::ol::vor::core::KvEvt>();
            heard.push_back(e->type() + "|" + e->toString());
            return Value();
        }));
    };
    // "GameFlowEvt-a" is listened to but never sent; its absence from the result shows that a
    // longer type does not reach a listener of its beginning.
    for (const char* t : {"GameFlowEvt-", "GameFlowEvt-a-b", "GameFlowEvt-a", "KvDisplayObjEvent-kvanfrupXY"}) listen(t);
    Oper::dis("GameFlowEvt-");
    Oper::dis("GameFlowEvt-a-b");
    Oper::dis("KvDisplayObjEvent-kvanfrupXY");  // the display library's class is found by its short name
    EXPECT_EQ(heard, (std::vector<std::string>{"GameFlowEvt-|GameFlowEvt", "GameFlowEvt-a-b|GameFlowEvt",
                                                "KvDisplayObjEvent-kvanfrupXY|KvDisplayObjEvent"}));
}

// The listener keeps the event's list while the sender changes its own afterwards. The kept one
// still has two items beginning with 1, although the sender's now has three beginning with 99.
TEST_F(OperTest, TheEventCarriesACopyOfTheArguments) {
    core::ListPtr seen;
    // A raw callback gets its arguments as one list: the event at 0 and its payload at 1.
    Oper::evtAlways(nullptr, "GameFlowEvt-t", Callback::raw(2, [&](const List& a) {
        seen = a.at(1).asList();
        return Value();
    }));
    auto args = core::makeList({1, 2});
    Oper::dis("GameFlowEvt-t", args);
    (*args)[0] = 99;
    args->push_back(3);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->size(), 2u);
    EXPECT_EQ((*seen)[0], Value(1));
}

// Copying is skipped when the sender hands over the last reference, because then nobody else can
// change the list. The addresses tell the two cases apart.
TEST_F(OperTest, AListHandedOverIsTakenOnlyWhenNothingElseHoldsIt) {
    core::ListPtr seen;
    Oper::evtAlways(nullptr, "GameFlowEvt-t", Callback::raw(2, [&](const List& a) {
        seen = a.at(1).asList();
        return Value();
    }));
    const auto shared = core::makeList({1});
    core::ListPtr other = shared;
    // Moving the pointer is not enough: shared still holds the same list, so there are two holders
    // and the event gets a copy with equal contents.
    Oper::dis("GameFlowEvt-t", std::move(other));  // held twice: copied
    ASSERT_TRUE(seen);
    EXPECT_NE(seen.get(), shared.get());
    EXPECT_EQ(*seen, *shared);
    auto own = core::makeList({2});
    // A plain pointer, because a second ListPtr would count as a holder and force the copy.
    const core::List* ownList = own.get();
    Oper::dis(std::string("GameFlowEvt-t"), std::move(own));  // held once: taken
    EXPECT_EQ(seen.get(), ownList);
    Oper::dis("GameFlowEvt-t", core::makeList({3}));
    EXPECT_EQ((*seen)[0], Value(3));
    // An empty list pointer reaches the listener as null, not as an empty list.
    Oper::dis("GameFlowEvt-t", core::ListPtr());
    EXPECT_EQ(seen, nullptr);
}

// Dispatch does not queue. The inner event is delivered in full before the inner call returns, so
// "inner" stands between the two lines of the outer listener.
TEST_F(OperTest, NestedDispatchCompletesInsideTheOuterListener) {
    std::vector<std::string> order;
    Oper::evtAlways(nullptr, "GameFlowEvt-0", Callback::fn([&] {
        order.push_back("outer begins");
        Oper::dis("GameFlowEvt-1");
        order.push_back("outer ends");
    }));
    Oper::evtAlways(nullptr, "GameFlowEvt-1", Callback::fn([&] { order.push_back("inner"); }));
    Oper::dis("GameFlowEvt-0");
    EXPECT_EQ(order, (std::vector<std::string>{"outer begins", "inner", "outer ends"}));
}

// Events are used again once delivered: whatever a listener kept of one
// (a value, a handle, a callback bound to it) reads it as gone once its
// delivery is over, as when it was freed; an event sent from inside a
// delivery is an event of its own, and each event carries its own type and
// payload, never one left from an earlier use.
TEST_F(OperTest, AnEventIsGoneForWhatKeptItOnceItsDeliveryIsOver) {
    // One entry for each delivery, with every way a listener might hold on to an event. The type
    // and the payload list are held in their own right and stay readable. The address is only
    // compared, never followed.
    struct Kept {
        std::string type;
        Value value;
        core::WeakRef<core::Object> handle;
        Callback bound;
        core::ListPtr data;
        const void* address;
    };
    std::vector<Kept> kept;
    // One callback listens to all three types, so the entries in kept follow the order in which
    // the deliveries began.
    const Callback keep = Callback::raw(1, [&kept](const List& a) {
        auto* e = a.at(0).as<kv::ol::vor::core::KvEvt>();
        kept.push_back(Kept{e->type(), a.at(0), core::WeakRef<core::Object>(e), Callback::bound(e, [] { return 1; }),
                            e->data().asList(), e});
        if (e->type() == "GameFlowEvt-a") {
            // Sent from inside the delivery: a second event, the first still live.
            Oper::dis("GameFlowEvt-b");
            // After the nested dispatch the last entry belongs to the inner event. Its address
            // differs because the outer event is still in use and may not be taken again for the
            // inner one.
            EXPECT_NE(kept.back().address, static_cast<const void*>(e));
            EXPECT_EQ(kept.front().handle.get(), e) << "the event under way must stay itself";
        }
        return Value();
    });
    for (const char* type : {"GameFlowEvt-a", "GameFlowEvt-b", "GameFlowEvt-c"}) Oper::evtAlways(nullptr, type, keep);
    Oper::dis("GameFlowEvt-a", core::makeList({Value(1)}));
    Oper::dis("GameFlowEvt-c");
    Oper::dis("GameFlowEvt-b", core::makeList({Value(2)}));
    // Three calls make four deliveries: a, the b sent from inside it, c, and the b sent last.
    ASSERT_EQ(kept.size(), 4u);
    const char* types[] = {"GameFlowEvt-a", "GameFlowEvt-b", "GameFlowEvt-c", "GameFlowEvt-b"};
    for (std::size_t i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE(types[i]);
        EXPECT_EQ(kept[i].type, types[i]);
        // Either answer counts as gone: the value reads as null, or it no longer leads to an
        // object.
        EXPECT_TRUE(kept[i].value.isNull() || kept[i].value.asObject() == nullptr);
        EXPECT_EQ(kept[i].handle.get(), nullptr);
        EXPECT_FALSE(kept[i].bound.alive());
        // The callback would return 1 if its event were still there; null shows that it was not
        // run.
        EXPECT_TRUE(kept[i].bound.call().isNull());
    }
    // Each event had its own payload.
    ASSERT_TRUE(kept[0].data && kept[3].data);
    EXPECT_EQ(kept[0].data->at(0), Value(1));
    // The nested b and the c were sent without arguments, so their payload is null. A list left
    // over from the first event would show up here.
    EXPECT_EQ(kept[1].data, nullptr);
    EXPECT_EQ(kept[2].data, nullptr);
    EXPECT_EQ(kept[3].data->at(0), Value(2));
}

// Sends the same failing event twice, with rethrowing on and then off. Only the second run lets
// the outer listener go on after its nested dispatch, so "outer goes on" appears once.
TEST_F(OperTest, AFailingListenerIsLoggedAndTheGameGoesOnInARelease) {
    std::vector<std::string> log;
    core::Log::setSink([&](core::Log::Level, std::string_view m) { log.emplace_back(m); });
    std::vector<std::string> order;
    Oper::evtAlways(nullptr, "GameFlowEvt-0", Callback::fn([&] {
        Oper::dis("GameFlowEvt-1");
        order.push_back("outer goes on");
    }));
    Oper::evtAlways(nullptr, "GameFlowEvt-1", Callback::fn([] { throw std::runtime_error("boom"); }));

    EXPECT_THROW(Oper::dis("GameFlowEvt-0"), std::runtime_error);  // tests rethrow
    Oper::setRethrowListenerErrors(false);
    EXPECT_NO_THROW(Oper::dis("GameFlowEvt-0"));
    // The switch is static, so it is turned on again for the tests that follow.
    Oper::setRethrowListenerErrors(true);
    EXPECT_EQ(order, (std::vector<std::string>{"outer goes on"}));
    // One entry for two failures: the rethrown one was left to the caller, and only the one held
    // back was logged.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("GameFlowEvt-1"), std::string::npos);
    EXPECT_NE(log[0].find("boom"), std::string::npos);
}

// The listeners after a failing one still hear the event: a turn is never
// left half-run.
TEST_F(OperTest, AFailingListenerLeavesTheRestOfTheDeliveryHeard) {
    std::vector<std::string> log;
    core::Log::setSink([&](core::Log::Level, std::string_view m) { log.emplace_back(m); });
    std::vector<std::string> heard;
    Oper::evtAlways(nullptr, "GameFlowEvt-2", Callback::fn([&] { heard.push_back("first"); }));
    Oper::evtAlways(nullptr, "GameFlowEvt-2", Callback::fn([] { throw std::runtime_error("first fails"); }));
    Oper::evtAlways(nullptr, "GameFlowEvt-2", Callback::fn([&] { heard.push_back("second"); }));
    // A thrown int is no std::exception and has no text to report, so its log line ends after
    // "failed", without a reason.
    Oper::evtAlways(nullptr, "GameFlowEvt-2", Callback::fn([] { throw 7; }));
    Oper::evtAlways(nullptr, "GameFlowEvt-2", Callback::fn([&] { heard.push_back("third"); }));
    Oper::setRethrowListenerErrors(false);
    Oper::dis("GameFlowEvt-2");
    Oper::setRethrowListenerErrors(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "third"}));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "Listener of \"GameFlowEvt-2\" failed: first fails");
    EXPECT_EQ(log[1], "Listener of \"GameFlowEvt-2\" failed");
}

// An object without an id, for the caller key that ends right after its "#".
struct Keyless : core::Object {};
// Answers "id" with a number instead of text, to show that the key is built from the value's text
// form, "12".
struct WithNumberId : core::Object {
    std::optional<Value> getProperty(std::string_view n) const override {
        return n == "id" ? std::optional<Value>(Value(12)) : std::nullopt;
    }
};

// A caller key is the class name, "#" and the id. No caller and plain records count as
// "UnknownType". An id that is missing leaves the end empty, while one that is present but null is
// written out as "null".
TEST_F(OperTest, CallerKeys) {
    Probe a("abc"), b("xyz");
    Keyless k;
    WithNumberId n;
    struct Case {
        Oper::Caller caller;
        std::string key;
    };
    const Case cases[] = {
        {&a, "hubtest.Probe#abc"},
        {&b, "hubtest.Probe#xyz"},
        {&k, "(anonymous namespace).Keyless#"},
        {&n, "(anonymous namespace).WithNumberId#12"},
        {nullptr, "UnknownType#"},
        {core::makeRecord({{"id", "r1"}}), "UnknownType#r1"},
        {core::makeRecord({{"id", Value()}}), "UnknownType#null"},
        {Oper::Caller::ofClass<Probe>(), "hubtest.Probe#"},
    };
    for (const auto& c : cases) EXPECT_EQ(Oper::callerToStr(c.caller), c.key);
    // For this object there is no trimmed form, which is reported as an empty optional and not as
    // an empty string.
    EXPECT_EQ(Oper::callerToTrimmedStr(&a), std::nullopt);
}

// An object caller reads its keys when first asked; a copy has them read
// already, so it still names the object once that is gone, and an
// assignment takes over the other caller's keys, not its object.
TEST_F(OperTest, CallerKeysOfObjectsAreReadWhenAskedAndCopiesOutliveTheObject) {
    auto probe = std::make_unique<Probe>("before");
    // Made while the id is still "before". The key below reads "after", so making the caller did
    // not yet read the id.
    const Oper::Caller direct(probe.get());
    probe->id = "after";
    EXPECT_EQ(direct.key(), "hubtest.Probe#after");
    const std::string hub = direct.hubKey();
    EXPECT_EQ(hub.front(), '@');

    Oper::Caller copy = Oper::Caller(probe.get());
    Probe other("other");
    Oper::Caller assigned(&other);
    // Has to happen while the probe is alive, since its keys must be read by now. From here on
    // assigned names the probe and no longer other.
    assigned = copy;
    probe.reset();
    // The probe is gone, so these answers can come only from keys that were already read.
    for (const Oper::Caller* c : {&copy, &assigned}) {
        EXPECT_EQ(c->key(), "hubtest.Probe#after");
        EXPECT_EQ(c->hubKey(), hub);
        EXPECT_EQ(c->className(), "hubtest.Probe");
    }
    // Two objects of one class still have different hub keys.
    EXPECT_NE(Oper::Caller(&other).hubKey(), hub);
}

TEST_F(OperTest, RegistrationFilesAClassOnceAndNamesTheFieldsOfClassesWithoutFixedIds) {
    // These must be static: the class description keeps pointers to the fields, and the registry
    // keeps the address of the description, as the comparison with &cls shows.
    static std::string fixedField = "keep", emptyField;
    static const kv::ol::vor::core::KvEvtClass cls{
        "some.pkg.PlainEvt", false, kv::ol::vor::core::KvEvtClass::factoryOf<kv::ol::vor::core::KvEvt>(), {},
        {{"FIXED", &fixedField}, {"SOME_TYPE", &emptyField}}};
    Oper::registerEvtCls(cls);
    // An empty field is filled with the class name, a dash and the field's name in lower case:
    // SOME_TYPE becomes "some.pkg.PlainEvt-some_type". A field that already has text keeps it.
    EXPECT_EQ(emptyField, "some.pkg.PlainEvt-some_type");
    EXPECT_EQ(fixedField, "keep");
    // Emptied again so that a second filling would be noticed: if registration ran twice, the name
    // would be back.
    emptyField.clear();
    Oper::registerEvtCls(cls);  // already filed: untouched
    EXPECT_EQ(emptyField, "");
    EXPECT_EQ(Oper::registeredClass("some.pkg.PlainEvt-"), &cls);
    // Its generated types name the class by its full name: dis does not find it.
    EXPECT_EQ(errorOf([] { Oper::dis("some.pkg.PlainEvt-some_type"); }),
              "Event class not registered: gridvale.events.some.pkg.PlainEvt-");
    // The registry survives Destroy, so the entry is taken out here lest later tests find it.
    Oper::eventsRegsiter().erase("some.pkg.PlainEvt-");
}

// Two foreign classes are filed, one with the short name of a game event and one with a name of
// its own. Short names lead to a foreign class only where the game has none of that name.
TEST_F(OperTest, AShortNameNamesOneClassAndTheGamesOwnPackageKeepsIt) {
    using kv::ol::vor::core::KvEvt;
    using kv::ol::vor::core::KvEvtClass;
    // The factory makes a plain KvEvt, whose text is "KvEvt". The result therefore shows which
    // class was used: "GameFlowEvt" for the shared name means that this one was passed over.
    static const KvEvtClass sameShortName{"other.pkg.GameFlowEvt", true, KvEvtClass::factoryOf<KvEvt>(), {}, {}};
    static const KvEvtClass solo{"other.pkg.SoloEvt", true, KvEvtClass::factoryOf<KvEvt>(), {}, {}};
    Oper::registerEvtCls(sameShortName);
    Oper::registerEvtCls(solo);
    std::vector<std::string> heard;
    for (const char* type : {"GameFlowEvt-q", "SoloEvt-q"}) {
        Oper::evtAlways(nullptr, type, Callback::raw(1, [&heard](const List& a) {
            heard.push_back(a.at(0).as<KvEvt>()->toString());
            return Value();
        }));
        Oper::dis(type);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"GameFlowEvt", "KvEvt"}));
    Oper::eventsRegsiter().erase("other.pkg.GameFlowEvt-");
    Oper::eventsRegsiter().erase("other.pkg.SoloEvt-");
}

// Scripted draws fix the random value, so the limits of each range can be tested exactly.
TEST_F(OperTest, RandomRanges) {
    auto& rnd = core::Random::game();
    struct Case {
        double min, max, r;
        int expected;
    };
    // The results fit min + r * (max - min + 1), rounded down. For 1 to 6 with r = 0.5 that is 1 +
    // 3 = 4. With the limits swapped, 5 to 3, the factor is -1, so r = 0.9 gives 4.1 and thus 4;
    // such a range never gets down to 3.
    const Case cases[] = {
        {1, 6, 0.0, 1}, {1, 6, 0.999999, 6}, {1, 6, 0.5, 4}, {3, 3, 0.7, 3}, {5, 3, 0.0, 5}, {5, 3, 0.9, 4},
    };
    for (const auto& c : cases) {
        rnd.script({c.r});
        EXPECT_EQ(Oper::randRange(c.min, c.max), c.expected) << c.min << ".." << c.max << " r=" << c.r;
    }
    // The two ends of the percent range: the lowest draw gives 1, not 0, and one just below 1
    // gives 100.
    rnd.script({0.0, 0.999999999});
    EXPECT_EQ(Oper::randPercent(), 1);
    EXPECT_EQ(Oper::randPercent(), 100);
    std::set<int> seen;
    // The script is used up by now, so these are ordinary draws. With 600 of them, missing one of
    // six numbers is practically impossible.
    for (int i = 0; i < 600; ++i) seen.insert(Oper::randRange(1, 6));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

// Ids are checked for length and alphabet first, then for repeats. A length of zero or less gives
// an empty id and no error, and the default length is 8.
TEST_F(OperTest, GeneratedIdsHaveTheirLengthAndAlphabetAndNeverRepeat) {
    const std::string alphabet = Oper::uniqueIdChars;
    for (auto [length, expected] : std::vector<std::pair<int, std::size_t>>{{8, 8}, {5, 5}, {0, 0}, {-2, 0}}) {
        const std::string id = Oper::generateUniqueId(length);
        EXPECT_EQ(id.size(), expected);
        for (char ch : id) EXPECT_NE(alphabet.find(ch), std::string::npos);
    }
    EXPECT_EQ(Oper::generateUniqueId().size(), 8u);
    // The same draws twice for a length's first id: the second id is the next
    // one of its length, not the same.
    kv::ol::vor::core::KvUniqueIds::reset();
    // Ten zeros are enough for two ids of five letters, and a zero picks the first letter of the
    // alphabet, "a". Both ids would be "aaaaa" if only the draws decided.
    kv::ol::vor::core::KvUniqueIds::source().script(std::vector<double>(10, 0.0));
    const std::string first = Oper::generateUniqueId(5);
    EXPECT_EQ(first, "aaaaa");
    const std::string second = Oper::generateUniqueId(5);
    // The second id has to move on from the one already given, while keeping its length.
    EXPECT_NE(second, first);
    EXPECT_EQ(second.size(), 5u);
}

// However many ids were given before, the game's draws stay where they
// were: play never depends on the ids.
TEST_F(OperTest, GeneratedIdsLeaveTheGamesRandomSourceAlone) {
    // The first draw after seeding with 5 is noted, then the source is seeded alike again. If
    // making ids took even one draw from it, the value read at the end would be a later one.
    core::Random::game().seed(5);
    const double expected = core::Random::game().next();
    core::Random::game().seed(5);
    // Fifteen draws, for three ids of five letters each, are set on the ids' own source. As they
    // are all equal, the ids also have to steer clear of repeats, which must not touch the game's
    // source either.
    kv::ol::vor::core::KvUniqueIds::source().script(std::vector<double>(15, 0.0));
    for (int i = 0; i < 3; ++i) Oper::generateUniqueId(5);
    EXPECT_EQ(core::Random::game().next(), expected);
}

// Reading and setting agree on what counts as unset: a missing entry and a null one. False and 0
// are real values, so they are neither replaced by the default nor overwritten.
TEST_F(OperTest, ParameterRecords) {
    auto rec = core::makeRecord({{"nul", Value()}, {"f", false}, {"z", 0}, {"s", "x"}});
    struct Case {
        const char* name;
        Value expected;
    };
    const Case cases[] = {{"nul", "dflt"}, {"f", false}, {"z", 0}, {"s", "x"}, {"missing", "dflt"}};
    for (const auto& c : cases) {
        const Value v = Oper::getVar(rec, c.name, "dflt");
        // The type is compared as well as the value, so that false and 0 cannot stand in for one
        // another.
        EXPECT_EQ(v.type(), c.expected.type()) << c.name;
        EXPECT_EQ(v, c.expected) << c.name;
    }
    // With no record at all the default is returned.
    EXPECT_EQ(Oper::getVar(core::RecordPtr(), "s", 3), Value(3));
    Oper::setInVarsIfUnset(rec, "nul", 1);
    Oper::setInVarsIfUnset(rec, "missing", 2);
    Oper::setInVarsIfUnset(rec, "f", true);
    Oper::setInVarsIfUnset(rec, "z", 5);
    EXPECT_EQ(rec->get("nul"), Value(1));
    EXPECT_EQ(rec->get("missing"), Value(2));
    EXPECT_EQ(rec->get("f"), Value(false));
    EXPECT_EQ(rec->get("z"), Value(0));
}

TEST_F(OperTest, TracingStageAndTearDown) {
    std::vector<std::string> out;
    Oper::registerOutput([&](const std::string& s) { out.push_back(s); });
    // Tracing is off at this point, so the registered output must get nothing.
    Oper::tr("a", 1, Value());
    EXPECT_TRUE(out.empty());  // tracing is off
    Oper::noTrace = false;
    Oper::tr("a", 1.5, Value(), Value::list({2, "b"}));
    Oper::trImportant("x");
    // One entry comes from the plain trace and three from the important one, which sets a line of
    // 79 dashes before its text.
    ASSERT_EQ(out.size(), 4u);
    // The arguments are joined into a single bracketed entry; null is written as a word and a
    // nested list in brackets of its own.
    EXPECT_EQ(out[0], "[a,1.5,null,[2,b]]");
    EXPECT_EQ(out[1], "[[" + std::string(79, '-') + "]]");
    EXPECT_EQ(out[2], "[[x]]");
    // The switch is static, so it is set back before the test goes on.
    Oper::noTrace = true;

    EXPECT_EQ(Oper::getStageWidth(), 700);
    EXPECT_EQ(Oper::getStageHeight(), 480);
    // Starting without a stage must not count as started.
    Oper::init(nullptr);
    EXPECT_FALSE(Oper::inited);
    Oper::Destroy();
    Oper::Destroy();  // with no instance: still none afterwards
    EXPECT_EQ(Oper::get_kvEvtObj(), nullptr);
    EXPECT_NE(Oper::registeredClass("gridvale.events.GameFlowEvt-"), nullptr);  // the registry stays
    EXPECT_THROW(Oper(), std::runtime_error);  // "Oper is Singleton"
}

}  // namespace
