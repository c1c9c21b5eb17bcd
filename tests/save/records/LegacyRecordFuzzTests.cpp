/*
 * Feeds the binary record readers shortened, altered and random bytes and checks that a read ends
 * either in a record or in one of four format errors with a message. The inputs grow out of the
 * .bin fixtures and, in the first test, also out of generated ProbeRecord bytes; a running count
 * of failures then shows whether enough inputs were refused. The engines have fixed seeds, so
 * their number sequence repeats from run to run. The last test reads generated probes and writes
 * them again, which shows that they are valid input to begin with.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "KeptPurchaseCounts.h"
#include "save/records/IBinarySerialization.h"
#include "save/records/SaveData_DailyQuest.h"
#include "save/records/SaveData_EggBank.h"
#include "save/records/SaveData_Event.h"
#include "save/records/SaveData_Purchase.h"
#include "save/records/SaveData_Shop.h"
#include "save/records/SmallRecordsBinary.h"
#include "support/LogCapture.h"

// Under the address sanitizer any single allocation above 64 MB aborts this binary, so a length or
// count taken from the data without a bound shows up as a failure instead of passing quietly.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
extern "C" const char* __asan_default_options() {  // NOLINT(readability-identifier-naming)
  // The second option makes an allocation over the limit end the process; a null return could pass
  // for an ordinary failure.
  return "max_allocation_size_mb=64:allocator_may_return_null=0";
}
#endif
#endif

namespace ashvale {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A record that reads every kind the format has, the list forms and a nested record, in the way the
// larger records do: gated on its version, with an optional part behind a bool.
struct ProbeRecord : IBinarySerialization {
  std::int32_t version = 0;
  std::string name;
  std::vector<std::string> tags;
  std::vector<std::int32_t> counts;
  std::vector<std::string> ownList;
  platform::Vector3 position;
  std::int64_t id = 0;
  bool hasTimer = false;
  SaveData_Timer timer;

  // Takes the fields in exactly the order Write puts them, since the bytes carry no field names.
  // The version comes first because it decides which lists follow: below 2 neither counts nor
  // ownList, at 2 counts alone, from 3 both.
  void Read(QVBinaryReader& r) override {
    version = r.Read<std::int32_t>();
    name = r.Read<std::string>();
    tags = r.ReadList<std::string>();
    if (version >= 2) counts = r.ReadList<std::int32_t>();
    if (version >= 3) {
      const std::int32_t count = r.ReadCount(1);
      // Memory is taken for the whole count before a single string is read, so an unreasonable
      // count has to be refused in ReadCount, ahead of this line.
      ownList.reserve(static_cast<std::size_t>(count));
      for (std::int32_t i = 0; i < count; ++i) ownList.push_back(r.Read<std::string>());
    }
    position = r.Read<platform::Vector3>();
    id = r.Read<std::int64_t>();
    hasTimer = r.Read<bool>();
    if (hasTimer) ReadBinary(r, timer);
  }
  void Write(QVBinaryWriter& w) const override {
    w.Write(version);
    w.Write(name);
    w.Write(tags);
    if (version >= 2) {
      // ReadList takes one byte ahead of the count, hence the zero; ownList is read through
      // ReadCount and has no such byte.
      w.Write(std::int8_t{0});
      w.WriteCount(counts.size());
      for (std::int32_t value : counts) w.Write(value);
    }
    if (version >= 3) {
      w.WriteCount(ownList.size());
      for (const std::string& text : ownList) w.Write(text);
    }
    w.Write(position);
    w.Write(id);
    w.Write(hasTimer);
    if (hasTimer) WriteBinary(w, timer);
  }
};

// Loads the .bin files whole, whichever record they belong to. Their order is unspecified, so the
// same seed may alter a file differently on another machine.
std::vector<Bytes> SeedCorpus() {
  std::vector<Bytes> seeds;
  const std::filesystem::path folder = std::filesystem::path(ASHVALE_FIXTURES_DIR) / "LegacyRecords";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".bin") continue;
    std::ifstream file(entry.path(), std::ios::binary);
    seeds.emplace_back((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  }
  return seeds;
}

// The length may be 0, so empty input occurs too. Bytes are drawn as int because
// uniform_int_distribution is not defined for 8-bit types.
Bytes RandomBytes(std::mt19937& random, std::size_t maxLength) {
  std::uniform_int_distribution<std::size_t> length(0, maxLength);
  std::uniform_int_distribution<int> byte(0, 255);
  Bytes bytes(length(random));
  for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(byte(random));
  return bytes;
}

Bytes ValidProbe(std::mt19937& random) {
  std::uniform_int_distribution<int> small(0, 5);
  ProbeRecord probe;
  probe.version = small(random);
  probe.name = std::string(static_cast<std::size_t>(small(random) * 60), 'n');
  for (int i = small(random); i > 0; --i) probe.tags.push_back(std::string(static_cast<std::size_t>(i), 't'));
  for (int i = small(random); i > 0; --i) probe.counts.push_back(i * 1000);
  for (int i = small(random); i > 0; --i) probe.ownList.push_back("own");
  probe.position = {1.0f, 2.0f, 3.0f};
  // Widened before the minus, as random() is unsigned and would wrap: 4000000000 becomes
  // -4000000000, which does not fit in 32 bits.
  probe.id = -static_cast<std::int64_t>(random());
  probe.hasTimer = small(random) % 2 == 0;
  probe.timer.m_exists_timeRange = small(random) % 2 == 0;
  return WriteBinaryRecord(probe).Value();
}

Bytes Mutated(std::mt19937& random, Bytes bytes) {
  if (bytes.empty()) return bytes;
  std::uniform_int_distribution<std::size_t> at(0, bytes.size() - 1);
  std::uniform_int_distribution<int> kind(0, 3);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int edits = kind(random) + 1; edits > 0; --edits) {
    switch (kind(random)) {
      case 0:
        bytes[at(random)] = static_cast<std::uint8_t>(byte(random));
        break;
      case 1:
        bytes[at(random)] ^= static_cast<std::uint8_t>(1u << (byte(random) % 8));
        break;
      case 2:  // a large length or count where one may stand
        bytes[at(random)] = 0xFF;
        break;
      default:
        // The new size is at most the old size - 1, so this always shortens. After a cut from 10
        // bytes to 4, the old distribution could still pick index 9, so it is rebuilt for 0 to 3;
        // with no bytes left, size - 1 would wrap, hence the return first.
        bytes.resize(at(random));
        if (bytes.empty()) return bytes;
        at = std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1);
        break;
    }
  }
  return bytes;
}

// A successful read passes without a look at the record; a failed one adds one to the caller's
// count.
template <class T>
void ExpectCleanOutcome(const Bytes& input, int& failures) {
  const QVBinaryResult<T> result = ReadBinaryRecord<T>(input);
  if (result.Ok()) return;
  ++failures;
  const QVBinaryErrorCode code = result.Error().code;
  EXPECT_TRUE(code == QVBinaryErrorCode::EndOfStream || code == QVBinaryErrorCode::BadLengthPrefix ||
              code == QVBinaryErrorCode::NegativeLength || code == QVBinaryErrorCode::LengthTooLarge)
      << result.Error().message;
  EXPECT_FALSE(result.Error().message.empty());
}

void CheckProbeBounds(const Bytes& input) {
  const QVBinaryResult<ProbeRecord> result = ReadBinaryRecord<ProbeRecord>(input);
  if (!result.Ok()) return;
  // Whatever was read was held by the input.
  const ProbeRecord& probe = result.Value();
  EXPECT_LE(probe.name.size(), input.size() * 3);  // a replaced byte takes 3
  // A string takes at least one byte for its length and an int takes four: 20 bytes cannot hold 6
  // counts, which need 24.
  EXPECT_LE(probe.tags.size() + probe.counts.size() * 4 + probe.ownList.size(), input.size());
}

TEST(LegacyRecordFuzzTest, RandomAndTruncatedInputsNeverCrashOrOverAllocate) {
  std::mt19937 random(0x5EEDu);
  std::vector<Bytes> inputs;
  const std::vector<Bytes> seeds = SeedCorpus();
  ASSERT_GE(seeds.size(), 8u);
  std::vector<Bytes> bases = seeds;
  for (int i = 0; i < 40; ++i) bases.push_back(ValidProbe(random));
  for (const Bytes& base : bases) {
    // Prefixes run from empty to 64 bytes and include the uncut base when it is that short, so a
    // 10-byte base gives 11 inputs.
    for (std::size_t length = 0; length <= base.size() && length <= 64; ++length)
      inputs.emplace_back(base.begin(), base.begin() + static_cast<std::ptrdiff_t>(length));
    for (int i = 0; i < 30; ++i) inputs.push_back(Mutated(random, base));
  }
  for (int i = 0; i < 1500; ++i) inputs.push_back(RandomBytes(random, i < 1000 ? 16 : 256));
  // With 8 seeds and 40 probes there are 48 * 30 = 1440 altered inputs and 1500 random ones, 2940
  // together, so the prefixes have to supply the rest.
  ASSERT_GT(inputs.size(), 3000u);

  int failures = 0;
  for (const Bytes& input : inputs) {
    ExpectCleanOutcome<SaveData_Timer>(input, failures);
    ExpectCleanOutcome<SaveData_RangeF>(input, failures);
    ExpectCleanOutcome<SaveData_TimeStamp>(input, failures);
    ExpectCleanOutcome<ProbeRecord>(input, failures);
    CheckProbeBounds(input);
    if (HasFailure()) {
      ADD_FAILURE() << "input of " << input.size() << " bytes";
      break;
    }
  }
  // Both outcomes were exercised.
  EXPECT_GT(failures, 1000);
  // Four records are tried per input, so reaching this product would mean that not one read
  // succeeded.
  EXPECT_LT(failures, static_cast<int>(inputs.size() * 4));
}

// The feature records' legacy readers meet cut and mutated copies of their own files and random
// bytes: each either reads or fails with a format error, and never allocates beyond the input.
TEST(LegacyRecordFuzzTest, FeatureRecordsFailCleanlyOnDamagedInput) {
  // Reading SaveData_PurchaseHistory sets counts in the store in use, so the test brings one that
  // goes away with it.
  save_test::OwnPurchaseCounts purchases;
  testing_support::LogCapture log;  // the guarded readers report their fallbacks
  std::mt19937 random(0xFEA7u);
  std::vector<Bytes> inputs;
  for (const Bytes& base : SeedCorpus()) {
    for (std::size_t length = 0; length <= base.size() && length <= 96; ++length)
      inputs.emplace_back(base.begin(), base.begin() + static_cast<std::ptrdiff_t>(length));
    for (int i = 0; i < 30; ++i) inputs.push_back(Mutated(random, base));
  }
  for (int i = 0; i < 500; ++i) inputs.push_back(RandomBytes(random, 128));
  int failures = 0;
  for (const Bytes& input : inputs) {
    ExpectCleanOutcome<SaveData_Shop>(input, failures);
    ExpectCleanOutcome<SaveData_DailyQuest>(input, failures);
    ExpectCleanOutcome<SaveData_DailyPass>(input, failures);
    ExpectCleanOutcome<SaveData_Event>(input, failures);
    ExpectCleanOutcome<SaveData_Event_Challenge>(input, failures);
    ExpectCleanOutcome<SaveData_PermaCostIncs>(input, failures);
    ExpectCleanOutcome<SaveData_PurpleStarManager>(input, failures);
    ExpectCleanOutcome<SaveData_PurchaseHistory>(input, failures);
    ExpectCleanOutcome<SaveData_EggBank>(input, failures);
    if (HasFailure()) {
      ADD_FAILURE() << "input of " << input.size() << " bytes";
      break;
    }
  }
  EXPECT_GT(failures, 1000);
}

TEST(LegacyRecordFuzzTest, ValidProbesReadBackAsWritten) {
  std::mt19937 random(7u);
  for (int i = 0; i < 200; ++i) {
    const Bytes bytes = ValidProbe(random);
    const QVBinaryResult<ProbeRecord> back = ReadBinaryRecord<ProbeRecord>(bytes);
    ASSERT_TRUE(back.Ok()) << back.Error().message;
    // Bytes are compared, not fields: a version 1 probe may hold counts {3000, 2000, 1000} that
    // Write leaves out, so the record read back has none although the bytes agree.
    EXPECT_EQ(WriteBinaryRecord(back.Value()).Value(), bytes);
  }
}

}  // namespace
}  // namespace ashvale
