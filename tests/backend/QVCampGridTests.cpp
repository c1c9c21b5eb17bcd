// The cell index, grid table and isometric map with which a visited camp is laid out.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "backend/QVGrid.h"
#include "backend/QVIndex.h"
#include "backend/QVIsometric.h"

namespace ashvale {
namespace {

// Checks the cell index, the bounded table and the cell-to-world map by comparing computed values
// with literals worked out by hand. An index is (x, y) with x as the column, while the table
// stores rows first, so cell (x, y) lives at data[y][x]. Enumeration of both a rectangle and a
// grid runs along x before moving to the next y.
TEST(QVIndexTest, ArithmeticHashTextAndEquality) {
  const QVIndex sum = QVIndex(2, 3) + QVIndex(-1, 1);
  EXPECT_EQ(sum, QVIndex(1, 4));
  EXPECT_EQ(QVIndex(2, 3) - QVIndex(2, 3), QVIndex::zero);
  // 2 * 397 = 794, and 794 ^ 3 = 793: x is multiplied before y is mixed in with xor, so swapped
  // coordinates normally hash differently.
  EXPECT_EQ(QVIndex(2, 3).GetHashCode(), 793);
  EXPECT_EQ(QVIndex(2, 3).ToString(), "(2, 3)");
  EXPECT_EQ(QVIndex(-4, 7).ToString(), "(-4, 7)");
  EXPECT_TRUE(QVIndex(2, 3).Equals(QVIndex(2, 3)));
  EXPECT_FALSE(QVIndex(2, 3).Equals(QVIndex(3, 2)));
  EXPECT_NE(QVIndex(2, 3), QVIndex(3, 2));
  // The product wraps in 32 bits instead of overflowing.
  EXPECT_EQ(QVIndex(0x7fffffff, 0).GetHashCode(), static_cast<std::int32_t>(0x7fffffffu * 397u));
  EXPECT_EQ(QVIndex(-1, 5).GetHashCode(), -397 ^ 5);
  const std::unordered_set<QVIndex> set{QVIndex(1, 2), QVIndex(1, 2), QVIndex(2, 1)};
  EXPECT_EQ(set.size(), 2u);
  EXPECT_EQ(QVIndex(3, 4).ToVector2(), platform::Vector2(3.0f, 4.0f));
}

TEST(QVIndexTest, EnumerateIsRowByRowAndEmptyForAnInvertedRectangle) {
  std::vector<std::string> seen;
  QVIndex::Enumerate(QVIndex(1, 1), QVIndex(3, 3), [&](QVIndex index) { seen.push_back(index.ToString()); });
  EXPECT_THAT(seen, testing::ElementsAre("(1, 1)", "(2, 1)", "(1, 2)", "(2, 2)"));
  int calls = 0;
  // The end corner is exclusive, so equal x values leave no columns even though y spans five rows.
  QVIndex::Enumerate(QVIndex(2, 0), QVIndex(2, 5), [&](QVIndex) { ++calls; });
  QVIndex::Enumerate(QVIndex(0, 3), QVIndex(4, 1), [&](QVIndex) { ++calls; });
  EXPECT_EQ(calls, 0);
}

TEST(QVGridTest, ReadsOutsideTheTableGiveTheDefaultAndWritesThereAreIgnored) {
  QVGrid<bool> flags(4, 3);
  const std::string* text = nullptr;
  QVGrid<const std::string*> pointers(QVIndex(4, 3));
  const std::string value = "cell";
  struct Case {
    QVIndex index;
  };
  // One step outside each edge, plus two corners; (4, 3) equals the dimensions and is already
  // outside.
  for (const Case& c : {Case{{-1, 0}}, Case{{0, -1}}, Case{{-1, -1}}, Case{{4, 0}}, Case{{0, 3}}, Case{{4, 3}}}) {
    SCOPED_TRACE(c.index.ToString());
    EXPECT_FALSE(flags.InBounds(c.index));
    flags.Set(c.index, true);
    pointers.Set(c.index, &value);
    EXPECT_FALSE(flags.Get(c.index));
    EXPECT_EQ(pointers.Get(c.index), text);
  }
  // Sweeping the whole table shows that no ignored write landed in another cell, as (4, 0) would
  // at (0, 1) if offsets were computed flat.
  int marked = 0;
  flags.Enumerate([&](QVIndex, bool on) { marked += on ? 1 : 0; });
  EXPECT_EQ(marked, 0);
  flags.Set(QVIndex(3, 2), true);
  EXPECT_TRUE(flags.Get(QVIndex(3, 2)));
  EXPECT_TRUE(flags.data[2][3]);
  EXPECT_EQ(QVGrid<int>().dimensions(), QVIndex::zero);
  // A default grid has no cells, so even (0, 0) is out of bounds and reads as the value type's
  // default.
  EXPECT_EQ(QVGrid<int>().Get(QVIndex::zero), 0);
}

TEST(QVGridTest, AnAdoptedTableOfThreeRowsAndFiveColumnsEnumeratesFifteenIndicesRowByRow) {
  QVGrid<int>::Table table(3, std::vector<int>(5));
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 5; ++column) table[row][column] = row * 10 + column;
  const QVGrid<int> grid(table);
  EXPECT_EQ(grid.dimensions(), QVIndex(5, 3));
  std::vector<QVIndex> order;
  std::vector<int> values;
  grid.Enumerate([&](QVIndex index, int stored) {
    order.push_back(index);
    values.push_back(stored);
  });
  ASSERT_EQ(order.size(), 15u);
  EXPECT_EQ(order.front(), QVIndex(0, 0));
  EXPECT_EQ(order[1], QVIndex(1, 0));
  EXPECT_EQ(order[5], QVIndex(0, 1));
  EXPECT_EQ(order.back(), QVIndex(4, 2));
  // With five columns, position 7 is row 1, column 2, which holds 1 * 10 + 2 = 12.
  EXPECT_EQ(values[7], 12);

  QVGrid<int> filled(QVIndex(3, 2));
  filled.Init([](QVIndex index) { return index.x * 100 + index.y; });
  EXPECT_EQ(filled.Get(QVIndex(2, 1)), 201);
  EXPECT_EQ(filled.data[1][2], 201);
}

TEST(QVIsometricTest, TheCampCoefficientsPlaceCellsAndTheDepthFollowsTheHeight) {
  const QVIsometric iso(1.202107f, -0.49975f, 0.261094f, 0.60745f);
  EXPECT_EQ(iso.GetPosition3D({0.0f, 0.0f}), platform::Vector3(0.0f, 0.0f, 0.0f));
  const platform::Vector3 right = iso.GetPosition3D({1.0f, 0.0f});
  EXPECT_FLOAT_EQ(right.x, 1.202107f);
  EXPECT_FLOAT_EQ(right.y, 0.261094f);
  EXPECT_FLOAT_EQ(right.z, 0.261094f);
  // Two steps along y use only B and D: 2 * -0.49975 = -0.9995 and 2 * 0.60745 = 1.2149.
  const platform::Vector2 up = iso.GetPosition2D({0.0f, 2.0f});
  EXPECT_FLOAT_EQ(up.x, -0.9995f);
  EXPECT_FLOAT_EQ(up.y, 1.2149f);
  // Seven significant digits must survive in A; a six-digit format would print 1.20211.
  EXPECT_EQ(iso.ToString(), "(A: 1.202107, B: -0.49975, C: 0.261094, D: 0.60745)");
}

}  // namespace
}  // namespace ashvale
