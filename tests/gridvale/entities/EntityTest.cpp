/*
 * Takes bare entities through creation, announcement, destruction and reuse, and checks what other
 * code can see of them at each stage. Creation reads the record, joins the collections, which hand
 * out the id, and then fires the creation event; destruction fires its event while the entity is
 * still a member and takes it out afterwards. The events reach the tests through the fixture's
 * listen and its heard list, or through a callback of the test's own. The entities are local
 * objects, so each is destroyed before it goes out of scope, while the collections can still refer
 * to it.
 */
#include <gtest/gtest.h>

#include "gridvale/entities/EntityFixture.h"
#include "gridvale/events/EntityEvt.h"

namespace entitytest {
namespace {

using gridvale::events::EntityEvt;

class EntityLife : public EntityTest {};

TEST_F(EntityLife, CreateReadsTheNameAndColourWithTheirDefaults) {
    struct Case {
        const char* what;
        core::RecordPtr args;
        std::string name;
        int col;
    };
    // A null field counts as a missing one and takes the default. Values of another type are
    // converted: the number 12 becomes the text "12", and the colour 7.9 loses its fraction and
    // becomes 7.
    const Case cases[] = {
        {"empty record", core::makeRecord(), "", 0xFF00FF},
        {"no record", nullptr, "", 0xFF00FF},
        {"null colour", core::makeRecord({{"col", Value()}, {"name", Value()}}), "", 0xFF00FF},
        {"given", core::makeRecord({{"name", "rock"}, {"col", 0x123456}}), "rock", 0x123456},
        {"converted", core::makeRecord({{"name", 12}, {"col", 7.9}}), "12", 7},
    };
    for (const Case& c : cases) {
        Plain e;
        ASSERT_TRUE(e.Create(c.args)) << c.what;
        EXPECT_EQ(e.name, c.name) << c.what;
        EXPECT_EQ(e.debugCol, c.col) << c.what;
        // The same colour has to come out when the field is looked up by its name.
        EXPECT_EQ(e.getProperty("debugCol")->asInt(), c.col) << c.what;
        e.Destroy();
    }
}

TEST_F(EntityLife, TheIdComesWithTheFirstCollectionAndStaysThroughEveryLife) {
    Plain e;
    EXPECT_EQ(e.getId(), "");
    ASSERT_TRUE(e.Create(core::makeRecord({{"name", "first"}})));
    const std::string id = e.getId();
    EXPECT_EQ(id.size(), 6u);
    EXPECT_EQ(e.get_grabId(), id);
    EXPECT_EQ(e.getProperty("grabId")->asText(), id);
    EXPECT_EQ(e.getProperty("id")->asText(), id);
    // Set so that the second life has something to clear: a sort property left over from the first
    // would show below.
    e.set_sortProperty(4.5);
    e.Destroy();
    // Reuses the same object. Create clears the name, the sort property and both destruction
    // flags, but keeps the id, so a reference by id stays good across lives.
    ASSERT_TRUE(e.Create(core::makeRecord()));
    EXPECT_EQ(e.getId(), id);
    EXPECT_EQ(e.name, "");  // nothing of the first life but the id
    EXPECT_TRUE(e.get_sortProperty().isNull());
    EXPECT_FALSE(e.isDestroying());
    EXPECT_FALSE(e.announcedDestruction());
    e.Destroy();
}

TEST_F(EntityLife, EachClassAnnouncesItselfWithItsParamountCollection) {
    // Both classes are heard in one list, which also checks the order of events between them.
    listen({EntityEvt::ENTITY_CREATED, EntityEvt::SKYOCCUPIER_CREATED, EntityEvt::ENTITY_DESTROYING,
            EntityEvt::SKYOCCUPIER_DESTROYING});
    Plain plain;
    Hurtful striker;
    plain.Create(nullptr);
    striker.Create(nullptr);
    striker.Destroy();
    plain.Destroy();
    ASSERT_EQ(heardTypes(), (std::vector<std::string>{EntityEvt::ENTITY_CREATED, EntityEvt::SKYOCCUPIER_CREATED,
                                                      EntityEvt::SKYOCCUPIER_DESTROYING, EntityEvt::ENTITY_DESTROYING}));
    // The lives are nested: the plain entity is created first and destroyed last, so its
    // collection "e" stands at both ends.
    const std::pair<Entity*, const char*> expected[] = {{&plain, "e"}, {&striker, "h"}, {&striker, "h"}, {&plain, "e"}};
    for (std::size_t i = 0; i < heard.size(); ++i) {
        ASSERT_EQ(heard[i].args.size(), 2u);
        EXPECT_EQ(heard[i].first, expected[i].first) << i;
        EXPECT_EQ(heard[i].args[1].asText(), expected[i].second) << i;
    }
}

TEST_F(EntityLife, CreationListenersFindItInItsCollectionsAndDestroyingListenersStill) {
    Hurtful e;
    int checked = 0;
    // One check serves both events. The counter matters because expectations inside a callback
    // that never ran would pass unnoticed.
    auto check = core::Callback::raw(0, [&](const core::List&) {
        EXPECT_TRUE(inCollection("h", &e));
        EXPECT_EQ(e.getId().size(), 6u);
        ++checked;
        return Value();
    });
    Oper::evtAlways(nullptr, EntityEvt::SKYOCCUPIER_CREATED, check);
    Oper::evtAlways(nullptr, EntityEvt::SKYOCCUPIER_DESTROYING, check);
    e.Create(nullptr);
    e.Destroy();
    EXPECT_EQ(checked, 2);
    EXPECT_FALSE(inCollection("h", &e));
    // The flag stays set after Destroy; the next Create is what clears it.
    EXPECT_TRUE(e.isDestroying());
    EXPECT_EQ(e.collectionTypes(), std::vector<std::string>{"h"});  // Destroy keeps the list
}

TEST_F(EntityLife, OneLifeAtATime) {
    listen({EntityEvt::ENTITY_CREATED, EntityEvt::ENTITY_DESTROYING});
    Plain e;
    ASSERT_TRUE(e.Create(nullptr));
    // A living entity refuses a second Create before it reads the record, so the name "again" is
    // not taken over.
    EXPECT_FALSE(e.Create(core::makeRecord({{"name", "again"}})));  // refused: nothing changes
    EXPECT_EQ(e.name, "");
    EXPECT_TRUE(inCollection("e", &e));
    // An announcement may come ahead of Destroy. Two of each still give a single destroying event,
    // as the first one marks this life as announced.
    e.announceDestruction();
    e.announceDestruction();
    e.Destroy();
    e.Destroy();
    EXPECT_EQ(heardTypes(), (std::vector<std::string>{EntityEvt::ENTITY_CREATED, EntityEvt::ENTITY_DESTROYING}));
    // The next life announces its end again.
    heard.clear();
    ASSERT_TRUE(e.Create(nullptr));
    e.Destroy();
    EXPECT_EQ(heardTypes(), (std::vector<std::string>{EntityEvt::ENTITY_CREATED, EntityEvt::ENTITY_DESTROYING}));
}

TEST_F(EntityLife, LeavingAndJoiningAgainKeepsOneMembershipAndTheId) {
    Plain e;
    e.Create(nullptr);
    const std::string id = e.getId();
    e.removeFromCollections();
    EXPECT_FALSE(inCollection("e", &e));
    // inCollection wants exactly one entry, so joining twice under the same id would fail here.
    e.putIntoCollections();
    EXPECT_TRUE(inCollection("e", &e));
    EXPECT_EQ(e.getId(), id);
    e.Destroy();
}

TEST_F(EntityLife, NoCollectionNoParamount) {
    listen({EntityEvt::ENTITY_CREATED});
    Nowhere e;
    e.Create(nullptr);
    EXPECT_FALSE(e.getParamountCollection().has_value());
    ASSERT_EQ(heard.size(), 1u);
    // The creation event is still fired, with null in the place of the collection's name, so
    // listeners must be ready for that.
    EXPECT_TRUE(heard[0].args.at(1).isNull());
    EXPECT_EQ(e.getId(), "");  // no collection gave it an id
    e.Destroy();
}

}  // namespace
}  // namespace entitytest
