#include <gtest/gtest.h>

#include <string>

#include "kv/ol/vor/kelvar/display/KvHubKey.h"

using kv::ol::vor::kelvar::display::KvHubKey;

namespace {

long long numberOf(const std::string& key) {
    EXPECT_EQ(key.rfind('~', 0), 0u) << key;
    return std::stoll(key.substr(1));
}

}  // namespace

// The number of a key without id is taken when the key is made, though its
// text is written only when first asked: keys asked for out of order still
// count in the order they were made, keys of objects with an id included.
TEST(KvHubKeyTest, KeysWithoutIdCountInTheOrderTheyWereMade) {
    const KvHubKey a, withId, c;
    EXPECT_EQ(withId.of("abcde"), "abcde");
    const std::string third = c.of("");
    const std::string first = a.of("");
    EXPECT_EQ(numberOf(third) - numberOf(first), 2);
    EXPECT_EQ(a.of(""), first);  // the same text on every call
    EXPECT_EQ(&a.of(""), &a.of(""));
    EXPECT_EQ(a.of("xyz12"), "xyz12");  // an id wins over the key of its own
    const KvHubKey later;
    EXPECT_EQ(numberOf(later.of("")), numberOf(third) + 1);
}
