// The dragon book's file: both lists always written, absent keys read as empty lists, and the legacy
// binary form of version 1.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordTestSupport.h"
#include "save/records/SaveData_DragonBook.h"

namespace ashvale {
namespace {

using namespace record_test;
using Strings = std::vector<std::string>;

TEST(DragonBookRecordTest, BothListsRoundTripInOrderAndAbsentKeysReadEmpty) {
  const SaveData_DragonBook empty;
  EXPECT_EQ(empty.FileID(), "DragonBook");
  EXPECT_EQ(empty.CloudSavePriority(), CloudSavePriority::Core);
  EXPECT_EQ(empty.Export().WriteToJson(), R"({"0":{},"1":{}})");
  const SaveData_DragonBook back = ThroughSync(empty);
  EXPECT_TRUE(back.seenBreeds.empty());
  EXPECT_TRUE(back.discoveredBreeds.empty());

  SaveData_DragonBook book;
  book.seenBreeds = {"Chain/Dragon_Verdant", "Dragon_Crimson"};
  book.discoveredBreeds = {"Dragon_Crimson", "Chain/Gone_From_The_Sheet", "Chain/Dragon_Azure"};
  for (const SaveData_DragonBook& copy : {ThroughSync(book), *ThroughBinary(book)}) {
    EXPECT_EQ(copy.seenBreeds, book.seenBreeds);
    EXPECT_EQ(copy.discoveredBreeds, book.discoveredBreeds);
  }

  // An import replaces what the record held, also by nothing.
  SaveData_DragonBook reused = book;
  reused.Import(QVSyncObject(std::string_view(R"({"1":{"0":"Dragon_Crimson"}})")));
  EXPECT_TRUE(reused.seenBreeds.empty());
  EXPECT_EQ(reused.discoveredBreeds, Strings{"Dragon_Crimson"});
}

TEST(DragonBookRecordTest, TheLegacyFormReadsByItsVersion) {
  struct Case {
    const char* what;
    Bytes bytes;
    Strings seen;
    Strings discovered;
  };
  for (const Case& c : {Case{"version 0 holds nothing", {0, 0, 0, 0}, {}, {}},
                        Case{"version 1, no ids", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {}, {}},
                        Case{"version 1, one of each",
                             {1, 0, 0, 0, 1, 0, 0, 0, 1, 'A', 1, 0, 0, 0, 2, 'B', 'C'},
                             {"A"},
                             {"BC"}}}) {
    SCOPED_TRACE(c.what);
    QVBinaryResult<SaveData_DragonBook> read = ReadBinaryRecord<SaveData_DragonBook>(c.bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read.Value().seenBreeds, c.seen);
    EXPECT_EQ(read.Value().discoveredBreeds, c.discovered);
  }
  // A count larger than the bytes left fails the read instead of allocating for it.
  EXPECT_FALSE(ReadBinaryRecord<SaveData_DragonBook>(Bytes{1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}));
}

}  // namespace
}  // namespace ashvale
