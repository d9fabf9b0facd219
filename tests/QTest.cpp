/*
 * Checks the named collections of Q: which object a query picks, in what order lists come back,
 * and what becomes of entries whose object is freed or renewed. Many cases fill the collection "u"
 * with small Things, query it by condition, sort key or class, and compare the resulting ids as
 * one string. Random picks are made repeatable by scripting core::Random::game() just before the
 * call, and the static Oper::q_pref steers picks as well. A second group runs the typed
 * getObjectOf beside the general getObject and expects the same object and the same use of the
 * random source.
 */
#include <gtest/gtest.h>

#include "core/Random.h"
#include "kv/ol/vor/core/HubFixture.h"
#include "kv/ol/vor/query/QueryFixture.h"

using core::Value;
using querytest::Thing;

namespace {

// A subclass of Thing, and a queriable class whose core::Object part does not
// start the object (a cast to it must move the pointer).
struct Special : Thing {
    using Thing::Thing;
};
// Pad needs a virtual function of its own: under the Itanium ABI a base without one is laid out
// after a polymorphic base, so Thing would come first in Padded and its pointer would not move.
struct Pad {
    virtual ~Pad() = default;
    double pad[3] = {};
};
struct Padded : Pad, Thing {
    using Thing::Thing;
};

class QTest : public hubtest::HubTest {
protected:
    // The number is the kind: a and c share 1 and b has 2, so a query for kind 1 over a filled
    // collection matches a, then c.
    Thing a{"a", 1}, b{"b", 2}, c{"c", 1};
    void fill() {
        for (Thing* t : {&a, &b, &c}) Q::putIntoCollection("u", t);
    }
    static std::string idOf(Q::IKvQueriable* q) { return q ? q->getId() : "null"; }
    // Joins the ids in list order, so one string checks both content and order. A reference that
    // no longer reads an object shows as "?" instead of being dereferenced.
    static std::string ids(const Q::Collection& list) {
        std::string s;
        for (const auto& r : list) s += r.get() ? r->getId() : "?";
        return s;
    }
};

TEST_F(QTest, GetObjectPicks) {
    fill();
    auto kind1 = Q::_EQ("kind", 1);
    struct Case {
        const char* name;
        bool random;
        int index;
        std::vector<double> draws;
        const char* expected;
    };
    // The condition leaves two matches, a at 0 and c at 1. A draw of 0.99 must reach the second
    // one (0.99 * 2 = 1.98, cut to 1). For fixed picks -1 means the last match, while 5 and -2
    // give null rather than being clamped.
    const Case cases[] = {
        {"random, first draw", true, 0, {0.0}, "a"},
        {"random, last draw", true, 0, {0.99}, "c"},
        {"random ignores the index", true, 2, {0.0}, "a"},
        {"fixed first", false, 0, {}, "a"},
        {"fixed last", false, -1, {}, "c"},
        {"fixed out of range", false, 5, {}, "null"},
        {"fixed below -1", false, -2, {}, "null"},
    };
    for (const auto& cs : cases) {
        core::Random::game().script(cs.draws);
        EXPECT_EQ(idOf(Q::getObject("u", kind1, cs.random, cs.index)), cs.expected) << cs.name;
    }
    // With no condition a, b and c all match, and the callback supplies the index: 1.9 is cut to 1
    // and gives b, an empty Value counts as 0 and gives a, and 3 lies past the end and gives null.
    EXPECT_EQ(idOf(Q::getObject("u", nullptr, true, 0, "", Value(), [](int, int) { return Value(1.9); })), "b");
    EXPECT_EQ(idOf(Q::getObject("u", nullptr, true, 0, "", Value(), [](int, int) { return Value(); })), "a");
    EXPECT_EQ(idOf(Q::getObject("u", nullptr, true, 0, "", Value(), [](int, int) { return Value(3); })), "null");

    // The preferred object wins whenever it is among the matches.
    Oper::q_pref = &c;
    EXPECT_EQ(idOf(Q::getObject("u", kind1, false, 0)), "c");
    // b has kind 2 and fails the condition, so the preference has no effect and index 0 gives a.
    Oper::q_pref = &b;
    EXPECT_EQ(idOf(Q::getObject("u", kind1, false, 0)), "a");
}

TEST_F(QTest, AnEmptyOrUnknownCollectionFindsNothingAndIsThenKnown) {
    EXPECT_EQ(Q::getObject("never"), nullptr);
    EXPECT_TRUE(Q::getObjects("never2").empty());
    EXPECT_EQ(Q::collectionLength("never"), 0);
}

TEST_F(QTest, CollectionsKeepOrderAndDuplicatesAndGiveIds) {
    Thing fresh;
    Q::putIntoCollection("u", &fresh);
    Q::putIntoCollection("u", &a);
    Q::putIntoCollection("u", &fresh);  // held twice
    // fresh was made without an id, so joining the collection gave it one of six characters; the
    // second insertion must not be mistaken for a new object.
    EXPECT_EQ(fresh.id.size(), 6u);
    for (char ch : fresh.id) EXPECT_NE(std::string(Q::uniqueIdChars).find(ch), std::string::npos);
    EXPECT_EQ(a.id, "a");  // a given id stays
    EXPECT_EQ(Q::collectionLength("u"), 3);
    // One call takes out one entry, the first: fresh, a, fresh becomes a, fresh.
    Q::removeFromCollection("u", &fresh);
    EXPECT_EQ(Q::collectionLength("u"), 2);
    EXPECT_EQ(ids(Q::getObjects("u")), "a" + fresh.id);

    // A query result is a copy.
    auto all = Q::getObjects("u");
    all.clear();
    EXPECT_EQ(Q::collectionLength("u"), 2);

    // A length of zero or less gives an empty id instead of failing.
    for (auto [length, size] : std::vector<std::pair<int, std::size_t>>{{0, 0}, {-3, 0}, {10, 10}})
        EXPECT_EQ(Q::genId(length).size(), size);
    EXPECT_EQ(Q::genId().size(), 6u);
}

TEST_F(QTest, PurgeDestroysLastFirstAndForgetsTheName) {
    std::vector<std::string> destroyed;
    // The three share one log, which shows the order of destruction and also that no object was
    // destroyed twice.
    for (Thing* t : {&a, &b, &c}) t->destroyLog = &destroyed;
    fill();
    Q::purgeCollection("u");
    EXPECT_EQ(destroyed, (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(Q::collectionLength("u"), 0);
}

TEST_F(QTest, IterationVisitsObjectsAppendedMeanwhile) {
    Q::putIntoCollection("u", &a);
    std::vector<std::string> visited;
    Q::iterateOverCollection("u", [&](Q::IKvQueriable* q) {
        visited.push_back(q->getId());
        // Appends on the first visit only. The loop also reaches appended entries, so appending on
        // each visit would keep it from ending.
        if (visited.size() == 1) Q::putIntoCollection("u", &b);
    });
    EXPECT_EQ(visited, (std::vector<std::string>{"a", "b"}));
}

TEST_F(QTest, ConditionsAndSortsSeeComputedProperties) {
    a.mHp = 5;
    b.mHp = 9;
    c.mHp = 7;
    fill();
    EXPECT_EQ(idOf(Q::getObject("u", Q::_EQ("hp", 9), false)), "b");
    EXPECT_EQ(ids(Q::getObjects("u", nullptr, "-hp")), "bca");
    // a fails on hp 5 < 6 and b is ruled out by its id, which leaves c with 7.
    EXPECT_EQ(ids(Q::getObjects("u", Q::_AND({Q::_NEQ("id", "b"), Q::_GTorE("hp", 6)}))), "c");
}

TEST_F(QTest, NumericSortsCompareNumbersAndKeepTiesInOrder) {
    Thing d{"d"}, e{"e"};
    // a, b and d differ only after the decimal point, so a comparison of whole numbers would tie
    // them as 2 and give "ceabd" instead of "cebda".
    a.frac = 2.9, b.frac = 2.1, c.frac = 0.5, d.frac = 2.1, e.frac = 1;
    for (Thing* t : {&a, &b, &c, &d, &e}) Q::putIntoCollection("u", t);
    EXPECT_EQ(ids(Q::getObjects("u", nullptr, "frac")), "cebda");
    EXPECT_EQ(ids(Q::getObjects("u", nullptr, "-frac")), "abdec");  // ties keep collection order
    a.kind = 3, b.kind = 5, c.kind = 3;
    EXPECT_EQ(ids(Q::getObjects("u", Q::_WITHIN("id", Value::list({"a", "b", "c"})), "-kind")), "bac");
}

TEST_F(QTest, AFreedObjectLeavesItsCollections) {
    fill();
    {
        Thing gone{"g"};
        Q::putIntoCollection("u", &gone);
        EXPECT_EQ(Q::collectionLength("u"), 4);
    }
    EXPECT_EQ(Q::collectionLength("u"), 3);
    EXPECT_EQ(ids(Q::getObjects("u")), "abc");
    // Here b still exists as a C++ object, unlike gone above. The query must leave its entry out;
    // a dead reference in the result would show as "?".
    b.renewLife();  // went back to its pool without leaving
    EXPECT_EQ(ids(Q::getObjects("u")), "ac");
}

TEST_F(QTest, CastsAnswerAsDynamicCastDoes) {
    Thing thing{"t"};
    Special special{"s"};
    Padded padded{"p"};
    core::Object* objects[] = {&thing, &special, &padded, nullptr};
    for (core::Object* o : objects) {
        // typeid on a dereferenced null pointer throws std::bad_typeid, hence the test before it.
        SCOPED_TRACE(o ? typeid(*o).name() : "null");
        for (int round = 0; round < 2; ++round) {  // the same class again answers the same
            EXPECT_EQ(Q::Ref::cast<Thing>(o), dynamic_cast<Thing*>(o));
            EXPECT_EQ(Q::Ref::cast<Special>(o), dynamic_cast<Special*>(o));
            EXPECT_EQ(Q::Ref::cast<Padded>(o), dynamic_cast<Padded*>(o));
            EXPECT_EQ(Q::Ref::cast<Q::IKvQueriable>(o), dynamic_cast<Q::IKvQueriable*>(o));
            // Pad does not derive from core::Object, so this is a sideways cast that only padded
            // can satisfy.
            EXPECT_EQ(Q::Ref::cast<Pad>(o), dynamic_cast<Pad*>(o));
        }
    }
    // Makes sure the layout really shifts the pointer, or the casts above would prove little. Both
    // sides go through void* because comparing the typed pointers would convert one to the other
    // and find them equal.
    EXPECT_NE(static_cast<void*>(Q::Ref::cast<Padded>(&padded)), static_cast<void*>(static_cast<core::Object*>(&padded)));

    // A reference reads nothing once its object went back to its pool, whatever it is cast to.
    Q::putIntoCollection("u", &padded);
    Q::Ref ref = Q::getCollection("u").front();
    ASSERT_EQ(ref.as<Padded>(), &padded);
    padded.renewLife();
    EXPECT_EQ(ref.as<Padded>(), nullptr);
    EXPECT_EQ(ref.as<Thing>(), nullptr);
}

TEST_F(QTest, EachVisitsTheObjectsOfAClassInOrder) {
    Special s{"s"};
    Padded p{"p"}, late{"l"};
    Thing gone{"g"};
    // The casts give the braced list a single element type; mixed pointer types would keep it from
    // being deduced.
    for (Thing* t : {static_cast<Thing*>(&a), static_cast<Thing*>(&s), static_cast<Thing*>(&p),
                     static_cast<Thing*>(&gone), static_cast<Thing*>(&b)})
        Q::putIntoCollection("u", t);
    auto visit = [](auto tag) {
        using T = typename decltype(tag)::type;
        std::string seen;
        // T may be Pad, which has no id, so the Thing part is reached by a cast at run time.
        Q::each<T>("u", [&](T& t) { seen += dynamic_cast<Thing&>(t).id; });
        return seen;
    };
    EXPECT_EQ(visit(std::type_identity<Thing>{}), "aspgb");
    EXPECT_EQ(visit(std::type_identity<Special>{}), "s");
    EXPECT_EQ(visit(std::type_identity<Padded>{}), "p");
    EXPECT_EQ(visit(std::type_identity<Pad>{}), "p");

    // An object appended meanwhile is visited; one whose life ended meanwhile is not.
    std::string seen;
    Q::each<Thing>("u", [&](Thing& t) {
        seen += t.id;
        if (t.id == "s") {
            gone.renewLife();
            Q::putIntoCollection("u", &late);
        }
    });
    // At s, gone is ended before its turn and late is added behind b, so the walk goes a, s, p, b,
    // l.
    EXPECT_EQ(seen, "aspbl");
}

}  // namespace

namespace {

// getObjectOf against getObject with the same condition, over one
// collection: the same pick and the same draws taken.
class QTypedPickTest : public QTest {
protected:
    struct Pick {
        std::string id;
        double nextDraw;  // what the source gives after the pick
    };
    static std::string idOfThing(Thing* t) { return t ? t->id : "null"; }
    // Scripts the source, picks, then takes one more draw to reveal how many the pick used: with
    // {0.5, 0.7}, 0.7 means one draw was taken and 0.5 means none.
    template <class F>
    static Pick run(const std::vector<double>& draws, F&& pick) {
        core::Random::game().script(draws);
        const std::string id = pick();
        return {id, core::Random::game().next()};
    }
};

TEST_F(QTypedPickTest, PicksAndDrawsAsGetObjectDoes) {
    Thing d{"d", 1}, e{"e", 0};
    b.kind = 1;
    a.kind = 2;
    for (Thing* t : {&a, &b, &c, &d, &e}) Q::putIntoCollection("u", t);  // kinds 2 1 1 1 0
    struct Case {
        const char* name;
        bool random;
        int index;
        bool sorted;
        Thing* preferred;
        std::vector<double> draws;
    };
    const std::vector<double> draws = {0.0, 0.5, 0.99, 0.25};
    // Four objects match, a, b, c and d; sorted by kind they stand b, c, d, a. Where no draw is
    // due, the script starts with 0.0, so a nextDraw of 0.5 would betray a needless draw.
    const Case cases[] = {
        {"random, first", true, 0, false, nullptr, {0.0, 0.7}},
        {"random, middle", true, 0, false, nullptr, {0.5, 0.7}},
        {"random, last", true, 3, false, nullptr, {0.99, 0.7}},
        {"fixed first", false, 0, false, nullptr, draws},
        {"fixed second", false, 1, false, nullptr, draws},
        {"fixed last", false, -1, false, nullptr, draws},
        {"fixed out of range", false, 9, false, nullptr, draws},
        {"fixed below -1", false, -2, false, nullptr, draws},
        {"sorted, ties keep order", false, 0, true, nullptr, draws},
        {"sorted, last", false, -1, true, nullptr, draws},
        {"sorted, random", true, 0, true, nullptr, {0.6, 0.7}},
        {"preferred among them, no draw", true, 0, false, &d, draws},
        {"preferred sorted", false, 0, true, &c, draws},
        {"preferred not among them", true, 0, false, &e, {0.99, 0.3}},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        Oper::q_pref = cs.preferred;
        // Must state the same condition as the _GTorE below, just as the key function must match
        // the "kind" sort, or the two picks are not comparable.
        const auto accepts = [](const Thing& t) { return t.kind >= 1; };
        const Pick general = run(cs.draws, [&] {
            return idOf(Q::getObject("u", Q::_GTorE("kind", 1), cs.random, cs.index, cs.sorted ? "kind" : ""));
        });
        const Pick typed = run(cs.draws, [&] {
            auto never = []() -> Thing* {
                ADD_FAILURE() << "only Things are in the collection";
                return nullptr;
            };
            Thing* t = cs.sorted ? Q::getObjectOf<Thing>("u", accepts, never, cs.random, cs.index,
                                                         [](const Thing& x) { return x.kind; })
                                 : Q::getObjectOf<Thing>("u", accepts, never, cs.random, cs.index);
            return idOfThing(t);
        });
        EXPECT_EQ(typed.id, general.id);
        EXPECT_EQ(typed.nextDraw, general.nextDraw);
    }
    // The preference is static and would steer the picks that follow.
    Oper::q_pref = nullptr;

    // Nothing matches: no pick and no draw.
    const Pick none = run({0.4}, [] {
        return idOfThing(Q::getObjectOf<Thing>("u", [](const Thing& t) { return t.kind > 5; }, [] { return nullptr; }));
    });
    EXPECT_EQ(none.id, "null");
    EXPECT_EQ(none.nextDraw, 0.4);

    // An entry whose life ended is passed over.
    b.renewLife();
    EXPECT_EQ(idOfThing(Q::getObjectOf<Thing>("u", [](const Thing& t) { return t.kind == 1; }, [] { return nullptr; },
                                              false, 0)),
              "c");
}

TEST_F(QTypedPickTest, AnObjectOfAnotherClassHandsTheQueryToTheCondition) {
    Special s{"s", 1};
    fill();
    Q::putIntoCollection("u", &s);
    int general = 0;
    // Special derives from Thing, yet its presence is enough to hand over the query: the typed
    // path requires the exact class. Index 0 would have given a, so getting b shows that the
    // fallback's answer is returned as it is.
    Thing* picked = Q::getObjectOf<Thing>(
        "u", [](const Thing&) { return true; },
        [&]() -> Thing* {
            ++general;
            return &b;
        },
        false, 0);
    EXPECT_EQ(general, 1);
    EXPECT_EQ(picked, &b);

    // Gone from the collection, it no longer counts.
    Q::removeFromCollection("u", &s);
    EXPECT_EQ(idOfThing(Q::getObjectOf<Thing>("u", [](const Thing&) { return true; }, [&]() -> Thing* {
                  ++general;
                  return nullptr;
              }, false, -1)),
              "c");
    EXPECT_EQ(general, 1);
}

TEST_F(QTest, NamesAreTheirOwnCollections) {
    // Names sharing a first letter or a length each keep their own objects.
    const char* names[] = {"u", "uu", "bm", "b", "KvImg", ""};
    Thing things[6];
    for (int i = 0; i < 6; ++i) {
        things[i].id = std::string("t") + static_cast<char>('0' + i);
        Q::putIntoCollection(names[i], &things[i]);
        // things[1] enters "uu" twice, once under its own name and once here, which makes seven
        // entries for six objects.
        Q::putIntoCollection("uu", &things[i]);
    }
    for (int i = 0; i < 6; ++i) {
        if (std::string(names[i]) == "uu") continue;
        EXPECT_EQ(ids(Q::getObjects(names[i])), things[i].id) << names[i];
    }
    EXPECT_EQ(Q::collectionLength("uu"), 7);
    Q::purgeCollection("b");
    EXPECT_EQ(Q::collectionLength("b"), 0);
    EXPECT_EQ(ids(Q::getObjects("bm")), "t2");
    Q::removeFromCollection("uu", &things[0]);
    // t3 is still listed: purging "b" destroyed it but forgot only that one name, not its entry
    // here.
    EXPECT_EQ(ids(Q::getObjects("uu")), "t1t1t2t3t4t5");
}

}  // namespace
