/*
 * Checks how RequestRecord bounds what it keeps and writes: the payload text of one entry, the
 * number and total size of kept entries, and the log file's growth. The tests build their entries
 * with one helper, add them, and look at the result through Entries, Count, Line or the log
 * itself. The limits come from the class's own constants, so loops and sizes follow when a
 * constant changes, except where an expected text spells out a byte count.
 */
#include "RequestRecord.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

using loopback::RecordedRequest;
using loopback::RequestRecord;

RecordedRequest Entry(int status, std::string payload, std::string path = "/call") {
  RecordedRequest entry;
  entry.module = "test";
  entry.method = "POST";
  entry.path = std::move(path);
  entry.status = status;
  entry.rpcPayload = std::move(payload);
  return entry;
}

TEST(RequestRecordBounds, ARefusedCallersPayloadIsKeptOnlyAsItsLength) {
  struct Case {
    int status;
    bool kept;
  };
  // 400 and 404 count as failed but keep their text; 401, 403 and 413 leave just the length.
  for (const Case c : {Case{200, true}, Case{400, true}, Case{404, true}, Case{401, false}, Case{403, false},
                       Case{413, false}}) {
    SCOPED_TRACE(c.status);
    RequestRecord record;
    record.Add(Entry(c.status, "secret text of 28 bytes long"));
    const std::string kept = record.Entries().at(0).rpcPayload;
    if (c.kept) {
      EXPECT_EQ(kept, "secret text of 28 bytes long");
    } else {
      EXPECT_EQ(kept, "<28 bytes, refused, not kept>");
    }
  }
}

TEST(RequestRecordBounds, AFailedCallKeepsOnlyTheStartOfALargePayload) {
  RequestRecord record;
  record.Add(Entry(404, std::string(RequestRecord::kMaxKeptFailedPayload * 4, 'f')));
  record.Add(Entry(200, std::string(RequestRecord::kMaxKeptFailedPayload * 4, 'k')));
  const auto entries = record.Entries();
  // The 32 spare bytes hold the 17-character suffix checked next.
  EXPECT_LT(entries[0].rpcPayload.size(), RequestRecord::kMaxKeptFailedPayload + 32);
  // 262144 is four times 65536, so this text must change along with kMaxKeptFailedPayload.
  EXPECT_TRUE(entries[0].rpcPayload.ends_with("...(262144 bytes)")) << entries[0].rpcPayload.substr(65500);
  EXPECT_EQ(entries[1].rpcPayload.size(), RequestRecord::kMaxKeptFailedPayload * 4) << "a call taken is kept whole";
}

TEST(RequestRecordBounds, OldEntriesGiveWayPastTheBoundAndAreStillCounted) {
  RequestRecord record;
  const std::string large(4 * 1024 * 1024, 'x');
  const std::size_t fits = RequestRecord::kMaxKeptPayloadBytes / large.size();
  // Eight entries too many push out the eight oldest, "/first" among them; "/call" was then added
  // fits + 8 - 1 = fits + 7 times.
  for (std::size_t i = 0; i < fits + 8; ++i) record.Add(Entry(200, large, i == 0 ? "/first" : "/call"));
  EXPECT_EQ(record.Entries().size(), fits);
  EXPECT_EQ(record.Count("/first"), 1) << "counted though no longer kept";
  EXPECT_EQ(record.Count("/call"), static_cast<int>(fits + 7));
  record.Clear();
  EXPECT_EQ(record.Count("/call"), 0);

  // Empty payloads add nothing to the byte total, so here the bound on the number of entries is
  // what drops the oldest ten.
  for (std::size_t i = 0; i < RequestRecord::kMaxEntries + 10; ++i) record.Add(Entry(200, "", "/small"));
  EXPECT_EQ(record.Entries().size(), RequestRecord::kMaxEntries);
  EXPECT_EQ(record.Count("/small"), static_cast<int>(RequestRecord::kMaxEntries + 10));
}

TEST(RequestRecordBounds, TheLogCutsLongPayloadsAndStopsGrowingAtItsBound) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("request-record");
  std::filesystem::create_directories(dir);
  const std::filesystem::path log = dir / "requests.log";
  RequestRecord record;
  record.SetLogFile(log.string());
  const std::string payload(64 * 1024, 'p');
  const std::string line = RequestRecord::Line(Entry(200, payload));
  EXPECT_LT(line.size(), RequestRecord::kMaxLoggedPayload + 100);
  EXPECT_NE(line.find("...(65536 bytes)"), std::string::npos) << line.substr(line.size() - 40);

  // The 100 extra lines carry the total past the file's bound even after the division rounds down.
  const std::size_t lines = RequestRecord::kMaxLogFileBytes / RequestRecord::kMaxLoggedPayload + 100;
  for (std::size_t i = 0; i < lines; ++i) record.Add(Entry(200, payload));
  const std::uintmax_t size = std::filesystem::file_size(log);
  // The slack covers a line that crosses the bound and the closing notice.
  EXPECT_LT(size, RequestRecord::kMaxLogFileBytes + 2 * RequestRecord::kMaxLoggedPayload);
  EXPECT_NE(testing_support::ReadFileText(log).find("the log is full"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace
