/*
 * Reads event arguments by position through Payload and checks what comes back when an argument is
 * missing, of another class or of another kind. The first test works on lists built by hand; the
 * second sends the same kind of list through the Oper hub to member functions that take one or two
 * parameters.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Value.h"
#include "gridvale/events/Payload.h"
#include "kv/ol/vor/core/HubFixture.h"
#include "kv/ol/vor/query/QueryFixture.h"

using core::Value;
using gridvale::events::Payload;
using querytest::Thing;

namespace {

// Has no members of its own, so it differs from Thing by class alone, which is what objectAt has
// to tell apart.
struct Special : Thing {
    using Thing::Thing;
};

TEST(PayloadTest, ReadsArgumentsAsTheListenersDid) {
    Thing thing{"t"};
    Special special{"s"};
    struct Case {
        const char* name;
        core::ListPtr data;
        Thing* thingAt0;
        Special* specialAt0;
        bool flag1;
        int int1;
    };
    // Numbers lose their fraction towards zero, so 7.9 reads as 7 and -2.5 as -2. The text "3" is
    // not parsed: it reads as 0, yet counts as true when read as a flag.
    const Case cases[] = {
        {"no data", nullptr, nullptr, nullptr, false, 0},
        {"an empty list", core::makeList({}), nullptr, nullptr, false, 0},
        {"exactly the class", core::makeList({Value(&thing), Value(7.9)}), &thing, nullptr, true, 7},
        {"a subclass", core::makeList({Value(&special), Value(-2.5)}), &special, &special, true, -2},
        {"no object", core::makeList({Value("t"), Value(false)}), nullptr, nullptr, false, 0},
        {"a text where a number goes", core::makeList({Value(), Value("3")}), nullptr, nullptr, true, 0},
        {"one argument only", core::makeList({Value(&thing)}), &thing, nullptr, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Payload::objectAt<Thing>(c.data), c.thingAt0);
        EXPECT_EQ(Payload::objectAt<Special>(c.data), c.specialAt0);
        EXPECT_EQ(Payload::objectAt<Thing>(c.data, 5), nullptr);
        EXPECT_EQ(Payload::flagAt(c.data, 1), c.flag1);
        EXPECT_EQ(Payload::intAt(c.data, 1), c.int1);
        EXPECT_EQ(Payload::args(c.data) != nullptr, c.data && !c.data->empty());
    }

    // An object whose life ended reads as none.
    const core::ListPtr held = core::makeList({Value(&special)});
    // The object is still in memory and the list still refers to it, so the null results come from
    // the ended life and not from a freed object.
    special.renewLife();
    EXPECT_EQ(Payload::objectAt<Thing>(held), nullptr);
    EXPECT_EQ(Payload::objectAt<Special>(held), nullptr);
}

class PayloadHubTest : public hubtest::HubTest {};

// A listener of two parameters hears the event's own data, in order with
// the listeners of one.
TEST_F(PayloadHubTest, ATwoParameterListenerReadsThePayload) {
    struct Listener : core::Object {
        std::string heard;
        void withData(core::Object* event, const core::ListPtr& payload) {
            heard += event ? "e" : "-";
            if (Thing* t = Payload::objectAt<Thing>(payload)) heard += t->id;
            heard += std::to_string(Payload::intAt(payload, 1)) + ";";
        }
        void withEvent(platform::Event* event) { heard += event && event->data().isList() ? "E;" : "?;"; }
    } listener;
    Thing thing{"t"};
    // The listener object is also the owner, which lets the last line remove both callbacks before
    // this local goes away.
    Oper::evtAlways(&listener, "UICmdEvt-test-payload", core::Callback::method(&listener, &Listener::withData));
    Oper::evtAlways(&listener, "UICmdEvt-test-payload", core::Callback::method(&listener, &Listener::withEvent));
    Oper::dis("UICmdEvt-test-payload", core::makeList({Value(&thing), Value(4)}));
    Oper::dis("UICmdEvt-test-payload");
    // The first dispatch gives "et4;" and then "E;". The second has no payload, so no id is added
    // and the number reads 0: "e0;" and then "?;".
    EXPECT_EQ(listener.heard, "et4;E;e0;?;");
    Oper::evtRmvAllFromClass(&listener);
}

}  // namespace
