#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "EventSdkFixture.h"
#include "services/analytics/sdk/BufferAsync.h"
#include "services/analytics/sdk/BufferAsyncThreadOptimized.h"
#include "services/analytics/sdk/BufferAsyncThreadOptimizedWithTULMA4275Fix.h"
#include "net/Logger.h"
#include "support/LogCapture.h"

namespace {

using namespace ashvale;
using namespace event_sdk_test;
using Names = std::vector<std::string>;

class EventBufferTest : public EventSdkTest {
 protected:
  GAConfig config{kSettings};
  ScriptedSender sender;
  std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();

  BufferOptions Options() {
    BufferOptions options;
    options.now = [this] { return now; };
    return options;
  }
  std::unique_ptr<BufferAsyncThreadOptimized> Make(BufferOptions options) {
    return std::make_unique<BufferAsyncThreadOptimized>(BufferPath().string(), kSettings.fileCipher, config,
                                                        *sceneAdapter, sender, std::move(options));
  }
  std::unique_ptr<BufferAsyncThreadOptimized> Make() { return Make(Options()); }
  bool FileHolds(const Names& names) {
    return FramesUntil([&] { return NamesOf(ReadBufferFile(BufferPath())) == names; });
  }
  bool Requests(std::size_t count) {
    return FramesUntil([&] { return sender.sent.size() == count; });
  }
};

// Offline, each event is in the file after its Send, in order; once the service answers "ok"
// again they go oldest first, one request at a time, each leaving the file only once accepted,
// and the failed one carries "o" "0".
TEST_F(EventBufferTest, OfflineEventsStayInTheFileInOrderAndDrainOldestFirstOneAtATime) {
  auto buffer = Make();
  buffer->Send(CustomEvent("first"));
  ASSERT_TRUE(FileHolds({"first"}));
  ASSERT_TRUE(Requests(1));
  sender.Fail();
  buffer->Send(CustomEvent("second"));
  ASSERT_TRUE(FileHolds({"first", "second"}));
  buffer->Send(CustomEvent("third"));
  ASSERT_TRUE(FileHolds({"first", "second", "third"}));
  EXPECT_EQ(PayloadOf(ReadBufferFile(BufferPath())[0], "o"), "0");
  // No request while the retry delay runs, whatever is tracked meanwhile.
  engine.RunFrames(5, 0.016);
  EXPECT_EQ(sender.sent.size(), 1u);

  now += std::chrono::seconds(1);
  for (const std::string& name : {"first", "second", "third"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(FramesUntil([&] { return !sender.open.empty(); }));
    engine.RunFrames(3, 0.016);
    EXPECT_EQ(sender.open.size(), 1u);  // one at a time
    EXPECT_EQ(NameOf(sender.sent.back()), name);
    sender.Accept();
  }
  ASSERT_TRUE(FileHolds({}));
  EXPECT_TRUE(FramesUntil([&] { return !buffer->HasPendingEvents(); }));
  EXPECT_EQ(PayloadOf(sender.sent[1], "o"), "0");  // the retried one
  EXPECT_EQ(config.IsSDKOnline(), "1");
}

// An event tracked while a request hangs is in the file at once, behind the one in flight; one tracked
// after the file was rewritten without the accepted event goes into the rewritten file.
TEST_F(EventBufferTest, AnEventTrackedWhileARequestIsInFlightIsWrittenAtOnce) {
  auto buffer = Make();
  buffer->Send(CustomEvent("in_flight"));
  ASSERT_TRUE(Requests(1));
  buffer->Send(CustomEvent("behind"));
  buffer->Send(CustomEvent("last"));
  EXPECT_TRUE(FileHolds({"in_flight", "behind", "last"}));
  EXPECT_EQ(sender.open.size(), 1u);
  sender.Accept();
  ASSERT_TRUE(Requests(2));
  EXPECT_EQ(NameOf(sender.sent[1]), "behind");
  // The accepted event left the file by a rewrite; what is tracked after it is appended to the new file.
  ASSERT_TRUE(FileHolds({"behind", "last"}));
  buffer->Send(CustomEvent("after"));
  // A wait for the worker ends once the event is in the list (its file write may still be going on).
  ASSERT_TRUE(buffer->WaitForQueuedTasks(std::chrono::seconds(60)));
  EXPECT_EQ(NamesOf(buffer->Events()), (Names{"behind", "last", "after"}));
  EXPECT_TRUE(FileHolds({"behind", "last", "after"}));
}

// The wait before a retry doubles per failure in a row and stops at the cap.
TEST_F(EventBufferTest, TheRetryWaitDoublesPerFailureUpToTheCap) {
  BufferOptions options = Options();
  options.retryDelay = std::chrono::seconds(2);
  options.maxRetryDelay = std::chrono::seconds(5);
  auto buffer = Make(options);
  buffer->Send(CustomEvent("flaky"));
  for (int wait : {2, 4, 5, 5}) {
    SCOPED_TRACE(wait);
    const std::size_t before = sender.sent.size() + 1;
    ASSERT_TRUE(Requests(before));
    sender.Fail();
    now += std::chrono::seconds(wait) - std::chrono::milliseconds(1);
    engine.RunFrames(3, 0.016);
    EXPECT_EQ(sender.sent.size(), before);
    now += std::chrono::milliseconds(1);
  }
}

// Only refusals count towards the quarantine: an event the service refused N times in a row moves
// to the quarantine file with a report and the next event goes; an unreachable service never
// quarantines anything.
TEST_F(EventBufferTest, AnEventRefusedNTimesGoesToTheQuarantineFile) {
  struct Case {
    SendFailure failure;
    bool quarantined;
  };
  for (const Case c : {Case{SendFailure::Refused, true}, Case{SendFailure::Unreachable, false}}) {
    SCOPED_TRACE(c.quarantined);
    testing_support::LogCapture log;
    BufferOptions options = Options();
    options.maxRefusals = 3;
    options.retryDelay = std::chrono::milliseconds(0);
    sender.sent.clear();
    std::filesystem::remove(BufferPath());
    std::filesystem::remove(BufferPath().string() + ".quarantine");
    auto buffer = Make(options);
    buffer->Send(CustomEvent("poison"));
    buffer->Send(CustomEvent("fine"));
    for (std::size_t i = 1; i <= 4; ++i) {
      ASSERT_TRUE(Requests(i));
      if (NameOf(sender.sent.back()) == "fine") break;
      sender.Fail(c.failure);
    }
    if (c.quarantined) {
      EXPECT_EQ(NameOf(sender.sent.back()), "fine");
      EXPECT_EQ(NamesOf(ReadBufferFile(BufferPath().string() + ".quarantine")), Names{"poison"});
      EXPECT_TRUE(FileHolds({"fine"}));
      EXPECT_TRUE(FramesUntil([&] { return log.Contains("refused 3 times and moved to the quarantine file"); }));
    } else {
      EXPECT_EQ(NamesOf(sender.sent), (Names{"poison", "poison", "poison", "poison"}));
      EXPECT_TRUE(FileHolds({"poison", "fine"}));
      EXPECT_FALSE(std::filesystem::exists(BufferPath().string() + ".quarantine"));
    }
    sender.open.clear();
    buffer->DestroyBuffer();
  }
}

// Past the cap new events are dropped, and the drop is reported once, not per event.
TEST_F(EventBufferTest, PastTheCapNewEventsAreDroppedAndReportedOnce) {
  testing_support::LogCapture log;
  BufferOptions options = Options();
  options.maxEvents = 2;
  auto buffer = Make(options);
  for (const char* name : {"a", "b", "c", "d", "e", "f"}) buffer->Send(CustomEvent(name));
  EXPECT_TRUE(FileHolds({"a", "b"}));
  ASSERT_TRUE(FramesUntil([&] { return log.Contains("its cap: new events are dropped"); }));
  // One report (its log line and its error report's), not one per dropped event.
  EXPECT_LT(log.Count("its cap: new events are dropped"), 4);
}

// A damaged line is skipped and reported; the events around it are kept, and the file is rewritten
// clean so that later appends cannot join a cut-off line.
TEST_F(EventBufferTest, AnUnreadableLineIsSkippedAndTheRestOfTheFileKept) {
  {
    auto converter = RijndaelConverter::Create(kSettings.fileCipher.keyHex, kSettings.fileCipher.iv);
    std::ofstream out(BufferPath(), std::ios::binary);
    out << converter.Value().Encrypt(CustomEvent("before").ToJson()).Value() << "\n";
    out << "not-a-line-of-this-file\n";
    out << converter.Value().Encrypt(CustomEvent("after").ToJson()).Value() << "\n";
    out << converter.Value().Encrypt(CustomEvent("cut").ToJson()).Value().substr(0, 20);  // a kill mid-append
  }
  testing_support::LogCapture log;
  auto buffer = Make();
  EXPECT_EQ(NamesOf(buffer->Events()), (Names{"before", "after"}));
  EXPECT_TRUE(log.Contains("Skipped unreadable line 2 of the buffer file"));
  EXPECT_TRUE(log.Contains("Skipped unreadable line 4 of the buffer file"));
  EXPECT_EQ(NamesOf(ReadBufferFile(BufferPath())), (Names{"before", "after"}));
  buffer->Send(CustomEvent("new"));
  EXPECT_TRUE(FileHolds({"before", "after", "new"}));
}

// A missing file (a first start) is noted, not an error; the buffer starts empty.
TEST_F(EventBufferTest, AMissingFileIsLoggedAndTheBufferStartsEmpty) {
  testing_support::LogCapture log;
  Logger::Factory::Create<BufferAsyncThreadOptimized>().SetLevel(LogLevel::Info);
  auto buffer = Make();
  EXPECT_TRUE(log.Contains("Failed to load from buffer"));
  Logger::Factory::Create<BufferAsyncThreadOptimized>().SetLevel(LogLevel::Warn);
  EXPECT_TRUE(buffer->Events().empty());
  EXPECT_FALSE(buffer->HasPendingEvents());
}

// Shutdown right after tracking still writes those events; a send asked for adds nothing, and a
// later start uploads them first.
TEST_F(EventBufferTest, ShutdownWritesQueuedEventsAndTheNextStartSendsThem) {
  {
    auto buffer = Make();
    for (const char* name : {"one", "two", "three"}) buffer->Send(CustomEvent(name));
    buffer->DestroyBuffer();
    EXPECT_FALSE(buffer->HasPendingEvents() && sender.open.size() > 1);
  }
  EXPECT_EQ(NamesOf(ReadBufferFile(BufferPath())), (Names{"one", "two", "three"}));
  sender.open.clear();
  sender.sent.clear();
  auto again = Make();
  again->KickQueue();
  ASSERT_TRUE(Requests(1));
  EXPECT_EQ(NameOf(sender.sent[0]), "one");
}

// The purge of the game's buffer: on the first start only, the asset-bundle load and download
// events of 8.2.0 to 8.3.2 are dropped and the file rewritten; everything else stays.
TEST_F(EventBufferTest, TheFirstStartPurgesOnlyTheOldAssetBundleEvents) {
  struct Case {
    const char* name;
    const char* version;
    bool dropped;
  };
  const Case cases[] = {{"asset_bundle_load", "8.3.1", true},  {"asset_bundle_download", "8.2.0", true},
                        {"asset_bundle_load", "8.3.2", true},  {"asset_bundle_load", "8.4.0", false},
                        {"level_up", "8.3.1", false},          {"asset_bundle_download", "8.3.3", false}};
  const auto writeAll = [&] {
    auto converter = RijndaelConverter::Create(kSettings.fileCipher.keyHex, kSettings.fileCipher.iv);
    std::ofstream out(BufferPath(), std::ios::binary | std::ios::trunc);
    for (const Case& c : cases) out << converter.Value().Encrypt(CustomEvent(c.name, c.version).ToJson()).Value() << "\n";
  };
  const auto makePurging = [&](MemoryPreferences& preferences) {
    return std::make_unique<BufferAsyncThreadOptimizedWithTULMA4275Fix>(
        BufferPath().string(), kSettings.fileCipher, config, *sceneAdapter, sender, &preferences, Options());
  };
  MemoryPreferences preferences;
  writeAll();
  {
    auto buffer = makePurging(preferences);
    std::vector<std::string> kept;
    for (const Case& c : cases)
      if (!c.dropped) kept.push_back(std::string(c.name));
    EXPECT_EQ(NamesOf(buffer->Events()), kept);
    EXPECT_EQ(NamesOf(ReadBufferFile(BufferPath())), kept);
    EXPECT_TRUE(preferences.GetBool(BufferAsyncThreadOptimizedWithTULMA4275Fix::TULMA4275_persistenceKey, false));
    buffer->DestroyBuffer();
  }
  writeAll();
  auto second = makePurging(preferences);
  EXPECT_EQ(second->Events().size(), std::size(cases));
}

// The buffer without a worker does everything on the caller's thread: the file is written and the
// upload started inside Send.
TEST_F(EventBufferTest, TheSyncBufferWritesAndUploadsInsideSend) {
  BufferSync buffer(BufferPath().string(), kSettings.fileCipher, config, *sceneAdapter, sender, Options());
  buffer.Send(CustomEvent("now"));
  EXPECT_EQ(NamesOf(ReadBufferFile(BufferPath())), Names{"now"});
  ASSERT_EQ(sender.sent.size(), 1u);
  buffer.Send(CustomEvent("next"));
  EXPECT_EQ(NamesOf(ReadBufferFile(BufferPath())), (Names{"now", "next"}));
  sender.Accept();
  EXPECT_EQ(NamesOf(ReadBufferFile(BufferPath())), Names{"next"});
  ASSERT_EQ(sender.sent.size(), 2u);
  EXPECT_EQ(NameOf(sender.sent[1]), "next");
}

// Many threads tracking at once (the SDK itself hops to the main thread, the buffer takes any
// caller): every event is kept once, in the file, and none is lost.
TEST_F(EventBufferTest, EventsFromManyThreadsAreAllKept) {
  auto buffer = Make();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) buffer->Send(CustomEvent("t" + std::to_string(t) + "_" + std::to_string(i)));
    });
  for (auto& thread : threads) thread.join();
  EXPECT_TRUE(FramesUntil([&] { return ReadBufferFile(BufferPath()).size() == 200; }));
  EXPECT_EQ(buffer->Events().size(), 200u);
}

}  // namespace
