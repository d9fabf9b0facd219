#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "kv/ol/vor/core/HubFixture.h"
#include "kv/ol/vor/query/QueryFixture.h"
#include "kv/ol/vor/query/core/KvQueriableRef.h"

using kv::ol::vor::query::core::KvQueriableRef;
using kv::ol::vor::query::ntrfaces::IKvQueriable;
using querytest::Thing;

namespace {

// A queriable part with nothing to tell.
struct Facet : IKvQueriable {
    core::Value get_sortProperty() const override { return {}; }
    core::Value set_sortProperty(const core::Value& v) override { return v; }
    void setId(const std::string&) override {}
    std::string getId() const override { return "f"; }
    std::vector<std::string> getCollectionTypes() const override { return {}; }
    std::optional<std::string> getParamountCollection() const override { return std::nullopt; }
    void Destroy() override {}
};
struct FacetA : Facet {
    double a = 1;
};
struct FacetB : Facet {
    double b = 2;
};
// Two queriable parts on either side of the object part: each reaches the
// same object part by its own offset.
struct TwoFacets : FacetA, core::Object, FacetB {};
// No object part at all, and one with two (a cast to it finds none).
struct Bare : Facet {};
struct ObjectA : core::Object {};
struct ObjectB : core::Object {};
struct TwoObjects : Facet, ObjectA, ObjectB {};
struct Special : Thing {
    using Thing::Thing;
};

IKvQueriable* viaA(TwoFacets& t) { return static_cast<FacetA*>(&t); }
IKvQueriable* viaB(TwoFacets& t) { return static_cast<FacetB*>(&t); }

TEST(KvQueriableRefTest, FindsTheObjectPartAsDynamicCastDoesForEveryClassAndBase) {
    Thing thing{"t"};
    Special special{"s"};
    TwoFacets two, other;
    Bare bare;
    TwoObjects twoObjects;
    struct Case {
        const char* name;
        IKvQueriable* queriable;
    };
    const Case cases[] = {
        {"exactly Thing", &thing},      {"a subclass", &special},         {"first base", viaA(two)},
        {"second base", viaB(two)},     {"another object, second base", viaB(other)},
        {"another object, first base", viaA(other)}, {"no object part", &bare}, {"two object parts", &twoObjects},
        {"null", nullptr},
    };
    // Twice over: the second round reads what the first one noted.
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " round " + std::to_string(round));
            EXPECT_EQ(KvQueriableRef::objectOf(c.queriable), c.queriable ? dynamic_cast<core::Object*>(c.queriable) : nullptr);
        }
    EXPECT_EQ(KvQueriableRef::objectOf(viaB(two)), static_cast<core::Object*>(&two));
    EXPECT_EQ(KvQueriableRef(viaA(other)).object(), static_cast<core::Object*>(&other));
    for (int round = 0; round < 2; ++round) {
        EXPECT_THROW(KvQueriableRef{&bare}, std::invalid_argument);
        EXPECT_THROW(KvQueriableRef{&twoObjects}, std::invalid_argument);
    }
}

TEST(KvQueriableRefTest, ExactlyTakesOnlyTheObjectsOwnClassAndNothingOnceItsLifeIsOver) {
    Thing thing{"t"};
    Special special{"s"};
    TwoFacets two;
    const KvQueriableRef t(&thing), s(&special), f(viaB(two)), none;
    EXPECT_EQ(t.exactly<Thing>(), &thing);
    EXPECT_EQ(t.exactly<Special>(), nullptr);
    EXPECT_EQ(s.exactly<Thing>(), nullptr);  // a subclass is not exactly
    EXPECT_EQ(s.as<Thing>(), &special);     // but it is one
    EXPECT_EQ(s.exactly<Special>(), &special);
    EXPECT_EQ(f.exactly<TwoFacets>(), &two);
    EXPECT_EQ(f.as<FacetB>(), static_cast<FacetB*>(&two));
    EXPECT_EQ(none.exactly<Thing>(), nullptr);
    EXPECT_EQ(none.as<Thing>(), nullptr);

    // Back to its pool: the entry reaches it by no cast.
    special.renewLife();
    EXPECT_EQ(s.exactly<Special>(), nullptr);
    EXPECT_EQ(s.as<Special>(), nullptr);
    EXPECT_EQ(s.as<Thing>(), nullptr);
    EXPECT_EQ(t.exactly<Thing>(), &thing);
}

}  // namespace
