// The den emblem's text code: written from a record, read back in any item order, and refused with
// the reason logged when it has not four well-formed items, keeping what was read before the fault.
#include <gtest/gtest.h>

#include <string>

#include "backend/dens/DensEmblemConfig.h"
#include "backend/dens/QVNakamaGroupApi.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

constexpr DensEmblemConfig kSample{3, 1, 4, 0, 2, 5, 6};

TEST(DensEmblemCode, WritesTheFourItemsAndReadsThemBack) {
  EXPECT_EQ(DensEmblemCode::Write(kSample), "b0,3;p1,4;f0,2;s5,6");
  EXPECT_EQ(DensEmblemCode::Write(DensEmblemConfig{-1, -1, 0, -12, 7, -1, 0}), "b0,-1;p-1,0;f-12,7;s-1,0");
  DensEmblemConfig read;
  ASSERT_TRUE(DensEmblemCode::TryParse(DensEmblemCode::Write(kSample), read));
  EXPECT_EQ(read, kSample);
  const DensEmblemConfig negative{-1, -1, 0, -12, 7, -1, 0};
  ASSERT_TRUE(DensEmblemCode::TryParse(DensEmblemCode::Write(negative), read));
  EXPECT_EQ(read, negative);
}

struct ParseCase {
  const char* code;
  bool ok;
  DensEmblemConfig expected;  // from a start of all 9s
  const char* reason;         // the logged reason after the code, for a failure
};

TEST(DensEmblemCode, ParsesOrRefusesByTheFormOfItsItems) {
  constexpr DensEmblemConfig nines{9, 9, 9, 9, 9, 9, 9};
  const ParseCase cases[] = {
      {"b9,3;p1,4;f0,2;s5,6", true, kSample, ""},                // the base's first number is ignored
      {"s5,6;f0,2;p1,4;b0,3", true, kSample, ""},                // any order
      {"p1,4;p2,5;f0,2;s5,6", true, {9, 2, 5, 0, 2, 5, 6}, ""},  // the last repeat wins, base untouched
      {"b0,x;p1,4;f0,2;s5,6", true, {0, 1, 4, 0, 2, 5, 6}, ""},  // not a number: 0
      {"b0, 3 ;p+1,-4;f0,2;s5,6", true, {3, 1, -4, 0, 2, 5, 6}, ""},
      {"b0,3;p1,4;f0,2", false, nines, ": missing components, code=b0,3;p1,4;f0,2"},
      {"b0,3;p1,4;f0,2;s5,6;", false, nines, ": missing components, code=b0,3;p1,4;f0,2;s5,6;"},
      {"", false, nines, ": missing components, code="},
      {"b0,3;p1;f0,2;s5,6", false, {3, 9, 9, 9, 9, 9, 9}, ": invalid item=p1"},
      {"b0,3;p1,4,7;f0,2;s5,6", false, {3, 9, 9, 9, 9, 9, 9}, ": missing parts, item=p1,4,7"},
      {"b0,3;x1,4;f0,2;s5,6", false, {3, 9, 9, 9, 9, 9, 9}, ": unknown item=x1,4"},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.code);
    testing_support::LogCapture log;
    DensEmblemConfig config = nines;
    EXPECT_EQ(DensEmblemCode::TryParse(c.code, config), c.ok);
    EXPECT_EQ(config, c.expected);
    if (c.ok) {
      EXPECT_TRUE(log.Errors().empty());
    } else {
      ASSERT_EQ(log.Errors().size(), 1u);
      EXPECT_EQ(log.Errors()[0], std::string("[Nakama] [Dens] Failed to convert emblem code=") + c.code + c.reason);
    }
  }
}

TEST(DensEmblemCode, TheDenMetadataDecodesItsEmblemOverZeros) {
  QVNakamaGroupApi::Metadata metadata;
  metadata.Emblem = "b0,3;x1,4;f0,2;s5,6";
  testing_support::LogCapture log;
  EXPECT_EQ(DensEmblemCode::OfMetadata(metadata), (DensEmblemConfig{3, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(log.Errors().size(), 1u);
  // A den without an emblem code: all zeros, with nothing to report.
  EXPECT_EQ(DensEmblemCode::OfMetadata(QVNakamaGroupApi::Metadata{}), DensEmblemConfig{});
  EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
}  // namespace ashvale
