/*
 * Checks the storage error table, the behaviour of its values and look-ups from several threads.
 * FixtureTable reads the expected entries into a map by id, and the table tests compare looked-up
 * values and named constants with it. An error is identified by its id: equality ignores the
 * exception message, and two errors with the same text still differ. An id without an entry gives
 * ErrorNoEntry instead of failing.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "save/remote/NkError.h"

namespace {

using ashvale::NkError;

struct Entry {
  std::string name;
  std::string text;
};

// The table as a fixture: name, id and text of every entry.
std::map<std::int32_t, Entry> FixtureTable() {
  // A fixture that cannot be opened leaves the map empty, which the tests notice through the size
  // check or through at(), which throws for an unknown id.
  std::ifstream in(std::string(ASHVALE_FIXTURES_DIR) + "/remote/storage_errors.tsv");
  std::map<std::int32_t, Entry> table;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name, id, text;
    std::getline(fields, name, '\t');
    std::getline(fields, id, '\t');
    // The text is read up to the end of the line, so a tab inside it would stay part of the text.
    std::getline(fields, text);
    // An id that is not a number makes stoi throw and fails the test. A repeated id replaces the
    // earlier entry, so the map would fall short of the expected 85.
    table[std::stoi(id)] = {name, text};
  }
  return table;
}

TEST(NkErrorTable, EveryIdHasTheFixturesTextAndEveryGapGivesNoEntry) {
  const auto table = FixtureTable();
  ASSERT_EQ(table.size(), 85u);
  int gaps = 0;
  // The range covers 99 ids. With 85 entries in the table, 14 must be gaps, which the count after
  // the loop confirms.
  for (std::int32_t id = 12000000; id <= 12000098; ++id) {
    SCOPED_TRACE(id);
    const NkError value = NkError::FromId(id);
    const auto it = table.find(id);
    if (it != table.end()) {
      EXPECT_EQ(value.Id, id);
      EXPECT_EQ(value.ToString(), it->second.text);
      EXPECT_EQ(static_cast<std::int32_t>(value), id);
    } else {
      ++gaps;
      // A gap does not keep the id that was asked for: the value returned carries 12000047, the id
      // of ErrorNoEntry itself.
      EXPECT_EQ(value, NkError::ErrorNoEntry);
      EXPECT_EQ(static_cast<std::int32_t>(value), 12000047);
      EXPECT_EQ(value.Name, "Unknown error, no entry in error table.");
    }
    EXPECT_FALSE(value.Reportable);
  }
  EXPECT_EQ(gaps, 14);
  // The ids just below and just above the range, 11999999 and 12000099, guard both ends against an
  // off-by-one.
  for (const std::int32_t outside : {0, -1, 11999999, 12000099}) EXPECT_EQ(NkError::FromId(outside).Id, 12000047);
}

TEST(NkErrorTable, NamedEntriesCarryTheirIds) {
  // Pointers are used so that the checks run on the constants themselves and not on copies.
  const std::vector<std::pair<const NkError*, std::int32_t>> named = {
      {&NkError::ErrorOk, 12000000},
      {&NkError::ErrorUnknown, 12000001},
      {&NkError::ErrorNoCall, 12000014},
      {&NkError::ErrorNoEntry, 12000047},
      {&NkError::ErrorDeviceLinkApiException, 12000055},
      {&NkError::ErrorLinkDeviceApiException, 12000059},
      {&NkError::ErrorLinkApiException, 12000061},
      {&NkError::ErrorNoSaves, 12000069},
      {&NkError::ErrorNoDataRecordToOwn, 12000084},
      {&NkError::ErrorNullCallBlock, 12000098},
  };
  const auto table = FixtureTable();
  for (const auto& [value, id] : named) {
    SCOPED_TRACE(id);
    EXPECT_EQ(value->Id, id);
    EXPECT_EQ(value->Name, table.at(id).text);
  }
  EXPECT_EQ(NkError::FromId(12000069), NkError::ErrorNoSaves);
  EXPECT_EQ(NkError::FromId(12000069).Name, "Query returned no results");
}

TEST(NkErrorValues, EqualityIsByIdAndCopiesDropWhatTheyCarried) {
  // The three link entries share one text and are different values.
  EXPECT_EQ(NkError::ErrorDeviceLinkApiException.Name, "Nakama API exception on  link");
  EXPECT_EQ(NkError::ErrorLinkApiException.Name, NkError::ErrorDeviceLinkApiException.Name);
  EXPECT_NE(NkError::ErrorDeviceLinkApiException, NkError::ErrorLinkApiException);
  EXPECT_NE(NkError::ErrorLinkDeviceApiException, NkError::ErrorLinkApiException);
  EXPECT_NE(std::hash<NkError>{}(NkError::ErrorOk), std::hash<NkError>{}(NkError::ErrorUnknown));

  // Make takes the identity from ErrorOk and adds a reportable mark and a message. Neither affects
  // equality or Success.
  NkError made = NkError::Make(NkError::ErrorOk, true, "boom");
  EXPECT_EQ(made, NkError::ErrorOk);
  EXPECT_TRUE(made.Success());
  EXPECT_TRUE(made.Reportable);
  EXPECT_EQ(made.ExceptionMessage, "boom");
  made.NakamaGrpcCode = 16;
  made.NakamaStatusCode = 401;
  // The plain copy keeps the id and resets the mark, the message and both codes to their defaults,
  // so 16 and 401 become 0.
  const NkError plain = NkError::PlainCopyOf(made);
  EXPECT_EQ(plain, NkError::ErrorOk);
  EXPECT_FALSE(plain.Reportable);
  EXPECT_EQ(plain.ExceptionMessage, "");
  EXPECT_EQ(plain.NakamaGrpcCode, 0);
  EXPECT_EQ(plain.NakamaStatusCode, 0);
  EXPECT_FALSE(NkError::ErrorUnknown.Success());

  // Missing values: two are equal, one and a present value are not, in both orders.
  const std::optional<NkError> none;
  const std::optional<NkError> ok = NkError::ErrorOk;
  EXPECT_TRUE(none == std::optional<NkError>());
  EXPECT_FALSE(none == ok);
  EXPECT_FALSE(ok == none);

  EXPECT_LT(NkError::ErrorOk.CompareTo(NkError::ErrorUnknown), 0);
  EXPECT_LT(NkError::ErrorOk, NkError::ErrorUnknown);
  for (std::int32_t id = 12000000; id < 12000098; ++id) {
    const NkError other = NkError::FromId(id);
    // A gap returns id 12000047, so this condition skips it instead of repeating the comparison
    // with ErrorNoEntry.
    if (other.Id == id) EXPECT_GT(NkError::ErrorNullCallBlock.CompareTo(other), 0) << id;
  }
}

TEST(NkErrorRegistry, LookUpsFromManyThreadsWhileValuesRegister) {
  std::atomic<bool> stop{false};
  std::atomic<int> wrong{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 4; ++t) {
    readers.emplace_back([&] {
      while (!stop) {
        // The looked-up entry is the one the main thread keeps registering with the same id and
        // text, so a reader must see the same value before, during and after a registration.
        // Mismatches are added to an atomic counter, since four threads may report at once.
        const NkError value = NkError::FromId(12000069);
        if (value.Id != 12000069 || value.Name != "Query returned no results") ++wrong;
      }
    });
  }
  // A value made from an id and a text registers itself; one with the same id and text is seen alike.
  for (int i = 0; i < 2000; ++i) {
    // Construction alone does the registering; the object is not used afterwards.
    [[maybe_unused]] const NkError again(12000069, "Query returned no results");
  }
  // The readers loop until this flag is set, so it must come before the joins. The joins must
  // finish before the locals captured by reference go out of scope.
  stop = true;
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(wrong, 0);
}

}  // namespace
