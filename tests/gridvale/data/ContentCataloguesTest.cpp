#include <gtest/gtest.h>

#include "gridvale/data/ContentCatalogues.h"
#include "gridvale/data/UnitsData.h"

namespace gridvale::data {
namespace {

TEST(ContentCatalogues, StartUpIsRepeatableAndTheTablesAgree) {
    ContentCatalogues::initer();
    ContentCatalogues::initer();
    EXPECT_EQ(UnitsData::col_lookup().size(), 54u);
    const auto problems = ContentCatalogues::problems();
    for (const auto& p : problems) ADD_FAILURE() << p;
    EXPECT_TRUE(problems.empty());
}

}  // namespace
}  // namespace gridvale::data
