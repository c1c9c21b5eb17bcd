/*
 * Runs the image downloader against an HTTP server on the loopback, with cached files in a
 * temporary folder and last-use times in an in-memory preference store. Two clocks are kept apart:
 * the engine's frame time drives retries and timeouts, and m_now, the injected UTC time, drives
 * the expiry of old files. Transfers take real time, so most waits let requests in flight finish
 * before frame time moves on. A test puts bodies on the server, asks through Get and reads the
 * Outcome that the callbacks fill in.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "assets/images/ImageDownloader.h"
#include "assets/images/ImageLastUsages.h"
#include "platform/WebTestServer.h"
#include "platform/engine/Engine.h"
#include "platform/web/WebTransfer.h"
#include "support/LogCapture.h"
#include "support/OversizedAnswers.h"
#include "support/PreferenceStoreDouble.h"
#include "support/TempDir.h"

namespace ashvale {
namespace {

using Texture = ImageDownloader::Texture;
constexpr double kHour = 3600.0;
// A whole number of seconds, used for both the engine's UTC start and the injected clock, so
// stored times can be compared exactly.
constexpr double kStart = 1'800'000'000.0;

// A PNG header of the size (enough for the engine's decoder, which reads only the header).
std::string Png(std::uint32_t width, std::uint32_t height) {
  std::string bytes = "\x89PNG\r\n\x1a\n";
  // The length is given because the literal starts with a zero byte; built from the pointer alone,
  // the string would be empty.
  bytes += std::string("\0\0\0\x0dIHDR", 8);
  for (const std::uint32_t v : {width, height}) {
    // PNG stores sizes as four bytes with the highest first: a width of 64 becomes 00 00 00 40.
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((v >> shift) & 0xFF);
  }
  bytes += std::string("\x08\x06\0\0\0\0\0\0\0", 9);
  return bytes;
}

// A JPG header of the size: start, an application segment, then the frame header.
std::string Jpg(std::uint32_t width, std::uint32_t height) {
  std::string bytes("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20);
  bytes += std::string("\xFF\xC0\x00\x11\x08", 5);
  // A JPG frame header has the height before the width, the reverse of PNG, in two bytes each. For
  // 12 by 7 the bytes are 00 07 00 0C; a side above 65535 would lose its upper bits.
  for (const std::uint32_t v : {height, width}) {
    bytes += static_cast<char>((v >> 8) & 0xFF);
    bytes += static_cast<char>(v & 0xFF);
  }
  bytes += std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
  return bytes;
}

// A preference store keeping strings in memory and counting the writes made durable at once.
class StringStore : public testing_support::PreferenceStoreDouble {
 public:
  void SetString(std::string_view key, std::string_view value, PreferenceFlush flush) override {
    // The value is kept whatever the flush argument says; that argument only decides whether the
    // write is counted.
    m_values[std::string(key)] = std::string(value);
    if (flush == PreferenceFlush::Now) ++flushes;
  }
  std::string GetString(std::string_view key, std::string_view d) const override {
    const auto it = m_values.find(key);
    return it == m_values.end() ? std::string(d) : it->second;
  }
  bool HasKey(std::string_view key) const override { return m_values.find(key) != m_values.end(); }
  // With nothing stored yet the default is an empty JSON object, so a lookup finds no key instead
  // of the parse failing on empty text.
  nlohmann::json Table() const { return nlohmann::json::parse(GetString(ImageDownloader::PERSISTENCY_KEY__LAST_USAGE, "{}")); }
  int flushes = 0;

 private:
  // The transparent comparison lets find take a string_view without building a string for each
  // lookup.
  std::map<std::string, std::string, std::less<>> m_values;
};

// Pictures on the loopback: each path answers its body, or fails (500) while its failure count lasts.
class ImageServer {
 public:
  ImageServer() {
    m_server.server().Get(R"(/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
      std::string body;
      std::string encoding;
      bool fail = false;
      bool stall = false;
      {
        std::lock_guard lock(m_mutex);
        // Counted before the outcome is decided, so failed and stalled requests are hits too. The
        // path excludes the query part: a request for /art/versioned.png?v=2 counts under
        // /art/versioned.png.
        m_hits[request.path] += 1;
        if (auto it = m_failures.find(request.path); it != m_failures.end() && it->second != 0) {
          fail = true;
          // Only positive counts go down. A count of -1 stays as it is and keeps failing until
          // Fail sets another, and 0 means no failure is due.
          if (it->second > 0) --it->second;
        }
        if (auto it = m_stalls.find(request.path); it != m_stalls.end() && it->second > 0) {
          stall = true;
          --it->second;
        }
        const auto found = m_bodies.find(request.path);
        // A path that was never given a body also answers 500, so a mistyped path shows up as a
        // download failure.
        if (found != m_bodies.end()) body = found->second;
        else fail = true;
        if (const auto it = m_encodings.find(request.path); it != m_encodings.end()) encoding = it->second;
      }
      // Holding happens after the lock is released. Under the lock, one stalled request would
      // block Hits, Put and the other requests until it ended.
      if (stall) m_server.Hold(std::chrono::seconds(20));
      if (fail) {
        response.status = 500;
        return;
      }
      if (!encoding.empty()) response.set_header("Content-Encoding", encoding);
      // The type is image/png for JPG and HTML bodies as well, so what the downloader makes of
      // them must come from the bytes.
      response.set_content(body, "image/png");
    });
  }
  // The handler uses the mutex and the maps, which are declared after m_server and so are
  // destroyed before it. Stopping the server here ends its work while they still exist.
  ~ImageServer() { m_server.Stop(); }

  std::string Url(const std::string& path) const { return m_server.Url(path); }
  // A picture sent as it is, or, with an encoding, as bytes already in that Content-Encoding.
  void Put(const std::string& path, std::string body, std::string encoding = {}) {
    std::lock_guard lock(m_mutex);
    m_bodies[path] = std::move(body);
    // Also written when no encoding is given, so a second Put on a path clears an encoding set by
    // the first.
    m_encodings[path] = std::move(encoding);
  }
  // The next count answers fail (-1: all of them).
  void Fail(const std::string& path, int count) {
    std::lock_guard lock(m_mutex);
    m_failures[path] = count;
  }
  void Stall(const std::string& path, int count) {
    std::lock_guard lock(m_mutex);
    m_stalls[path] = count;
  }
  void Release() { m_server.Release(); }
  int Hits(const std::string& path) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_hits.find(path);
    return it == m_hits.end() ? 0 : it->second;
  }

 private:
  web_test::LoopbackServer m_server;
  mutable std::mutex m_mutex;
  std::map<std::string, std::string> m_bodies;
  std::map<std::string, std::string> m_encodings;
  std::map<std::string, int> m_failures;
  std::map<std::string, int> m_stalls;
  std::map<std::string, int> m_hits;
};

// What one GetImage delivered.
struct Outcome {
  int successes = 0;
  int failures = 0;
  Texture texture;
  std::string failure;
  double at = -1.0;  // frame time of the answer
};

class ImageDownloaderTest : public ::testing::Test {
 protected:
  ImageDownloaderTest() : m_engine(Options(m_dataDir)) {}
  ~ImageDownloaderTest() override { std::filesystem::remove_all(m_dataDir); }

  static platform::EngineOptions Options(const std::filesystem::path& dataDir) {
    platform::EngineOptions options;
    options.dataDir = dataDir;
    options.utcStart = kStart;
    return options;
  }

  // Each call stands for a new run of the program: the new downloader has no textures in memory
  // but shares the folder and the store with earlier ones. It reads m_now through the lambda, so a
  // test can move the clock after making it.
  std::unique_ptr<ImageDownloader> MakeDownloader() {
    ImageDownloaderOptions options;
    options.persistentDataPath = m_dataDir;
    options.utcNowSeconds = [this] { return m_now; };
    return std::make_unique<ImageDownloader>(m_store, options);
  }

  // The callbacks keep a reference to outcome, so it must stay in place until the answer has come.
  // A picture found in memory or on disk is answered within this call, before any frame is
  // stepped.
  void Get(ImageDownloader& downloader, const std::string& url, Outcome& outcome) {
    downloader.GetImage(
        url,
        [this, &outcome](Texture texture) {
          ++outcome.successes;
          outcome.texture = std::move(texture);
          outcome.at = m_engine.clock().time();
        },
        [this, &outcome](const std::string& text) {
          ++outcome.failures;
          outcome.failure = text;
          outcome.at = m_engine.clock().time();
        });
  }

  // Steps frames of dt until the outcome has an answer; a request in flight gets a moment of real
  // time before each frame, so frames are not spent while the loopback answers.
  bool StepUntilAnswered(const Outcome& outcome, double dt = 0.5, int maxFrames = 400) {
    // The answer is checked before each frame, so an immediate one costs no frame time. The
    // defaults allow 200 s, more than a full series of four 15 s timeouts and 29 s of waits, which
    // is 89 s.
    for (int i = 0; i < maxFrames; ++i) {
      if (outcome.successes + outcome.failures > 0) return true;
      Frame(dt);
    }
    return outcome.successes + outcome.failures > 0;
  }
  void Frame(double dt) {
    // The wait ends after 5 ms even if the request is still running, so a stalled transfer cannot
    // stop the frames. The count covers the shared worker and not one downloader.
    if (platform::WebWorker::Get().InFlightCount() > 0)
      web_test::PollUntil([] { return platform::WebWorker::Get().InFlightCount() == 0; }, std::chrono::milliseconds(5));
    m_engine.Advance(dt);
  }

  std::filesystem::path Cached(const std::string& url) const {
    return m_dataDir / "CRMImages" / ImageDownloader::GetImageNameFromURL(url);
  }

  // Must stay declared before m_engine, whose constructor argument reads this path; members are
  // initialised in order of declaration.
  const std::filesystem::path m_dataDir = testing_support::UniqueTempPath("ashvale-images");
  platform::Engine m_engine;
  StringStore m_store;
  double m_now = kStart;
  ImageServer m_server;
};

TEST_F(ImageDownloaderTest, ADownloadIsCachedInMemoryAndOnDiskAndTheNextRunReadsTheFile) {
  m_server.Put("/art/offer.png", Png(64, 32));
  const std::string url = m_server.Url("/art/offer.png");
  {
    auto downloader = MakeDownloader();
    Outcome first;
    Get(*downloader, url, first);
    ASSERT_TRUE(StepUntilAnswered(first));
    ASSERT_EQ(first.successes, 1);
    EXPECT_EQ(first.texture->width(), 64);
    EXPECT_EQ(first.texture->height(), 32);
    EXPECT_TRUE(std::filesystem::is_regular_file(Cached(url)));
    EXPECT_EQ(Cached(url).extension(), ".png");

    // From memory: no download, no file read, the same texture.
    std::filesystem::remove(Cached(url));
    Outcome second;
    Get(*downloader, url, second);
    // No frame was stepped since the request, so the answer came within the call. With the file
    // gone, it can only have come from memory.
    EXPECT_EQ(second.successes, 1);
    EXPECT_EQ(second.texture, first.texture);
    EXPECT_EQ(m_server.Hits("/art/offer.png"), 1);
  }
  // The first picture's file was deleted above, so another one is fetched to have a file for the
  // later run to read.
  m_server.Put("/art/other.png", Png(10, 12));
  const std::string other = m_server.Url("/art/other.png");
  {
    auto downloader = MakeDownloader();
    Outcome fetched;
    Get(*downloader, other, fetched);
    ASSERT_TRUE(StepUntilAnswered(fetched));
  }
  {
    SCOPED_TRACE("a later run reads the file at once");
    auto downloader = MakeDownloader();
    Outcome fromDisk;
    Get(*downloader, other, fromDisk);
    // The new downloader has an empty memory cache, so an answer without a frame, and with the hit
    // count still at 1, comes from the file.
    EXPECT_EQ(fromDisk.successes, 1);
    ASSERT_TRUE(fromDisk.texture);
    EXPECT_EQ(fromDisk.texture->width(), 10);
    EXPECT_EQ(m_server.Hits("/art/other.png"), 1);
  }
}

TEST_F(ImageDownloaderTest, FailedAttemptsAreRetriedAfterFourNineAndSixteenSecondsOfFrameTime) {
  m_server.Put("/art/event.png", Png(16, 16));
  m_server.Fail("/art/event.png", -1);
  const std::string url = m_server.Url("/art/event.png");
  const std::string fileName = ImageDownloader::GetImageNameFromURL(url);
  auto downloader = MakeDownloader();
  testing_support::LogCapture log;
  Outcome outcome;
  Get(*downloader, url, outcome);

  // The frame time at which each failed attempt was logged.
  std::vector<double> failedAt;
  const double start = m_engine.clock().time();
  // The limit is 100 s of frame time, well above the 29 s of waits. Short frames of 0.25 s keep
  // the measured gaps close to the real waits.
  for (int i = 0; i < 400 && outcome.failures == 0; ++i) {
    Frame(0.25);
    while (static_cast<int>(failedAt.size()) < log.Count("Cannot download image")) failedAt.push_back(m_engine.clock().time());
  }
  ASSERT_EQ(outcome.failures, 1);
  EXPECT_EQ(outcome.failure, url);
  EXPECT_EQ(outcome.successes, 0);
  // One first try and three retries.
  EXPECT_EQ(m_server.Hits("/art/event.png"), 4);
  EXPECT_EQ(downloader->DownloadAttempts(fileName), 4);
  ASSERT_EQ(failedAt.size(), 4u);
  const double waits[] = {4.0, 9.0, 16.0};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const double gap = failedAt[i + 1] - failedAt[i];
    EXPECT_GE(gap, waits[i]);
    // A gap may run over because the wait ends on a frame boundary and the next request then needs
    // time to be answered; a second is allowed for both.
    EXPECT_LE(gap, waits[i] + 1.0);
  }
  // The waits alone add up to 4 + 9 + 16 = 29 s, so the failure callback cannot come sooner: it
  // follows the last attempt, not the first.
  EXPECT_GE(outcome.at - start, 29.0);
  EXPECT_FALSE(std::filesystem::exists(Cached(url)));

  SCOPED_TRACE("asking again starts a fresh series of four");
  m_server.Fail("/art/event.png", 1);
  Outcome again;
  Get(*downloader, url, again);
  ASSERT_TRUE(StepUntilAnswered(again));
  EXPECT_EQ(again.successes, 1);
  // One failure and one success make 2. A counter carried over from the first series would stand
  // higher, while the server's own count does run on, 4 + 2 = 6.
  EXPECT_EQ(downloader->DownloadAttempts(fileName), 2);
  EXPECT_EQ(m_server.Hits("/art/event.png"), 6);
}

TEST_F(ImageDownloaderTest, AStalledDownloadTimesOutAfterFifteenSecondsOfFrameTimeAndIsTriedAgain) {
  m_server.Put("/art/slow.png", Png(20, 20));
  m_server.Stall("/art/slow.png", 1);
  const std::string url = m_server.Url("/art/slow.png");
  auto downloader = MakeDownloader();
  testing_support::LogCapture log;
  Outcome outcome;
  const double start = m_engine.clock().time();
  Get(*downloader, url, outcome);
  double timedOutAt = -1.0;
  for (int i = 0; i < 200 && outcome.successes + outcome.failures == 0; ++i) {
    m_engine.Advance(0.5);  // the stalled request stays in flight: no waiting for it
    if (timedOutAt < 0.0 && log.Contains("Reason: Timeout")) {
      timedOutAt = m_engine.clock().time();
      // Frees the held answer once the timeout has been seen. Releasing it earlier would let the
      // first request succeed and no timeout would be logged.
      m_server.Release();
    }
    // A frame of zero length gives the retry up to 5 ms of real time to be answered without using
    // up its own timeout.
    if (timedOutAt >= 0.0) Frame(0.0);
  }
  ASSERT_EQ(outcome.successes, 1);
  EXPECT_TRUE(log.Contains("Cannot download image " + url + "! Reason: Timeout"));
  // The timeout is noticed on a 0.5 s frame, so it is seen a little after 15 s; the upper bound
  // leaves room for a few frames.
  EXPECT_GT(timedOutAt - start, 15.0);
  EXPECT_LE(timedOutAt - start, 17.0);
}

// A picture is capped at kMaxImageBytes, counted as inflated: a longer download fails every attempt
// with the reason logged, ends in the failure callback and leaves no file; a normal one is taken.
// The long answers are valid pictures but for their length (the decoder reads only the header).
TEST_F(ImageDownloaderTest, ADownloadPastTheCapFailsEveryAttemptAndLeavesNoFile) {
  const std::string reason =
      "Reason: Response body larger than " + std::to_string(ImageDownloader::kMaxImageBytes) + " bytes";
  auto downloader = MakeDownloader();
  int index = 0;
  for (const auto& c : testing_support::CappedAnswerCases(Png(48, 24), "")) {
    SCOPED_TRACE(c.name);
    // Each case gets its own path, so neither a cached picture nor the hit count of the case
    // before affects it.
    const std::string path = "/art/capped" + std::to_string(index++) + ".png";
    m_server.Put(path, c.body, c.contentEncoding);
    const std::string url = m_server.Url(path);
    // A fresh capture for each case, so the counts of the logged reason below belong to this
    // address alone.
    testing_support::LogCapture log;
    Outcome outcome;
    Get(*downloader, url, outcome);
    // Each transfer ends before frame time moves on, so a slow machine never times a long one out.
    for (int i = 0; i < 400 && outcome.successes + outcome.failures == 0; ++i) {
      ASSERT_TRUE(web_test::PollUntil([] { return platform::WebWorker::Get().InFlightCount() == 0; }));
      m_engine.Advance(0.5);
    }
    if (c.accepted) {
      ASSERT_EQ(outcome.successes, 1);
      EXPECT_EQ(outcome.texture->width(), 48);
      EXPECT_TRUE(std::filesystem::is_regular_file(Cached(url)));
      EXPECT_EQ(log.Count(reason), 0);
    } else {
      EXPECT_EQ(outcome.failures, 1);
      EXPECT_EQ(outcome.failure, url);
      // MAX_ATTEMPT counts the retries after the first try, hence one more for the number of
      // requests and log lines.
      EXPECT_EQ(log.Count("Cannot download image " + url + "! " + reason), ImageDownloader::MAX_ATTEMPT + 1);
      EXPECT_EQ(m_server.Hits(path), ImageDownloader::MAX_ATTEMPT + 1);
      EXPECT_FALSE(std::filesystem::exists(Cached(url)));
    }
  }
}

TEST_F(ImageDownloaderTest, DataThatDoesNotDecodeOrDecodesToEightByEightFailsWithoutRetry) {
  struct Case {
    const char* path;
    std::string body;
  };
  // The first body has a valid header and is still refused, for its size alone. The second is sent
  // with a success status, so the transfer itself works and only the decoding fails.
  const Case cases[] = {{"/art/tiny.png", Png(8, 8)}, {"/art/page.png", "<html>not found</html>"}};
  auto downloader = MakeDownloader();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    m_server.Put(c.path, c.body);
    const std::string url = m_server.Url(c.path);
    testing_support::LogCapture log;
    Outcome outcome;
    Get(*downloader, url, outcome);
    ASSERT_TRUE(StepUntilAnswered(outcome));
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.failure, url);
    EXPECT_TRUE(log.Contains("Invalid image found at path " + url));
    // No retry: one request after many frames.
    for (int i = 0; i < 80; ++i) Frame(0.5);
    // Forty seconds of frames have passed, longer than the 29 s of waits in a full retry series,
    // so a planned retry would have shown up as a second hit.
    EXPECT_EQ(m_server.Hits(c.path), 1);
    EXPECT_FALSE(std::filesystem::exists(Cached(url)));
    EXPECT_EQ(downloader->CachedTextureCount(), 0u);
  }
}

TEST_F(ImageDownloaderTest, CachedFileNamesAreHashesOfTheAddressWithAnAllowedExtension) {
  // The address ending in /art/.. is requested from the server as the root path, so its picture
  // has to be put here.
  m_server.Put("/", Png(30, 30));
  m_server.Put("/one/pic.png", Png(11, 11));
  m_server.Put("/two/pic.png", Png(22, 22));
  m_server.Put("/art/pic.JPEG", Jpg(12, 7));
  m_server.Put("/art/versioned.png", Png(13, 13));
  m_server.Put("/art/noextension", Png(14, 14));
  const std::string dotDot = m_server.Url("/art/..");
  const std::string one = m_server.Url("/one/pic.png");
  const std::string two = m_server.Url("/two/pic.png");
  const std::string jpeg = m_server.Url("/art/pic.JPEG");
  const std::string query = m_server.Url("/art/versioned.png?v=2");
  const std::string bare = m_server.Url("/art/noextension");

  auto downloader = MakeDownloader();
  // Map entries keep their address when others are added, so the references held by the callbacks
  // stay valid. Outcomes in a growing vector could move.
  std::map<std::string, Outcome> outcomes;
  for (const std::string& url : {dotDot, one, two, jpeg, query, bare}) {
    Get(*downloader, url, outcomes[url]);
    ASSERT_TRUE(StepUntilAnswered(outcomes[url])) << url;
    ASSERT_EQ(outcomes[url].successes, 1) << url;
  }
  // Both addresses end in pic.png; the different widths show that the cache tells them apart by
  // more than the last part.
  EXPECT_EQ(outcomes[one].texture->width(), 11);
  EXPECT_EQ(outcomes[two].texture->width(), 22);
  EXPECT_EQ(outcomes[jpeg].texture->width(), 12);
  EXPECT_EQ(outcomes[jpeg].texture->height(), 7);

  // Only the files with an allowed extension, each under its own hashed name, all inside the folder.
  const std::filesystem::path folder = m_dataDir / "CRMImages";
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path().filename().string());
  // A directory is listed in no fixed order, and hashed names do not follow the order of the
  // addresses, so both lists are sorted before comparing.
  std::sort(files.begin(), files.end());
  std::vector<std::string> expected = {ImageDownloader::GetImageNameFromURL(one),
                                       ImageDownloader::GetImageNameFromURL(two),
                                       ImageDownloader::GetImageNameFromURL(jpeg)};
  std::sort(expected.begin(), expected.end());
  // Six pictures were delivered but three files exist: the addresses with a query part, without an
  // extension or ending in dots are served without being stored.
  EXPECT_EQ(files, expected);
  // The extension is lowered from .JPEG, so the same type gives one spelling on disk.
  EXPECT_EQ(std::filesystem::path(ImageDownloader::GetImageNameFromURL(jpeg)).extension(), ".jpeg");
  EXPECT_EQ(ImageDownloader::GetImageNameFromURL(dotDot).find('.'), std::string::npos);
  // 64 characters of hash and the four of .png.
  EXPECT_EQ(ImageDownloader::GetImageNameFromURL(one).size(), 64u + 4u);
  for (const auto& entry : std::filesystem::directory_iterator(m_dataDir))
    EXPECT_TRUE(entry.path().filename() == "CRMImages" || entry.path().filename() == "prefs.json")
        << entry.path();

  SCOPED_TRACE("a picture with a query part is downloaded again by the next run");
  auto next = MakeDownloader();
  Outcome again;
  Get(*next, query, again);
  ASSERT_TRUE(StepUntilAnswered(again));
  // Nothing was stored for this address, so a new downloader has neither memory nor file to use
  // and the server sees a second request.
  EXPECT_EQ(m_server.Hits("/art/versioned.png"), 2);
}

TEST_F(ImageDownloaderTest, ADamagedCachedFileIsDownloadedAgain) {
  m_server.Put("/art/shrine.png", Png(40, 40));
  const std::string url = m_server.Url("/art/shrine.png");
  std::filesystem::create_directories(Cached(url).parent_path());
  // The temporary stream closes at the end of the statement, so the bytes are on disk before a
  // downloader looks for them.
  std::ofstream(Cached(url), std::ios::binary) << "truncated";
  auto downloader = MakeDownloader();
  Outcome outcome;
  Get(*downloader, url, outcome);
  ASSERT_TRUE(StepUntilAnswered(outcome));
  ASSERT_EQ(outcome.successes, 1);
  EXPECT_EQ(outcome.texture->width(), 40);
  EXPECT_EQ(m_server.Hits("/art/shrine.png"), 1);
  std::ifstream in(Cached(url), std::ios::binary);
  const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The whole file is compared, which shows that the damaged content was replaced and that the
  // bytes are stored as they were sent, not encoded anew.
  EXPECT_EQ(stored, Png(40, 40));
}

TEST_F(ImageDownloaderTest, PicturesUnusedForMoreThanNinetySixHoursAreDeletedWhenADownloaderIsMade) {
  const std::string old = m_server.Url("/art/old.png");
  const std::string recent = m_server.Url("/art/recent.png");
  const std::string folderEntry = m_server.Url("/art/folder.png");
  const std::string linked = m_server.Url("/art/linked.png");
  const std::filesystem::path outside = m_dataDir / "outside.png";
  std::filesystem::create_directories(m_dataDir / "CRMImages");
  for (const std::string& url : {old, recent}) std::ofstream(Cached(url), std::ios::binary) << Png(5, 5);
  // A folder under the very name a cached picture would have. Together with the link below it is
  // listed as long unused, so age alone would have it removed.
  std::filesystem::create_directories(Cached(folderEntry));
  std::ofstream(outside, std::ios::binary) << Png(5, 5);
  std::filesystem::create_symlink(outside, Cached(linked));

  nlohmann::json table = nlohmann::json::object();
  // 97 and 95 hours lie on either side of the 96-hour limit, so the two files differ in nothing
  // but their age.
  table[old] = ImageLastUsages::FormatUtc(kStart - 97 * kHour);
  table[recent] = ImageLastUsages::FormatUtc(kStart - 95 * kHour);
  table[folderEntry] = ImageLastUsages::FormatUtc(kStart - 200 * kHour);
  table[linked] = ImageLastUsages::FormatUtc(kStart - 200 * kHour);
  // The table is keyed by address, not by file name, and has to be stored before MakeDownloader,
  // since the old files are removed while the downloader is being made.
  m_store.SetString(ImageDownloader::PERSISTENCY_KEY__LAST_USAGE, table.dump(), PreferenceFlush::Now);

  auto downloader = MakeDownloader();
  EXPECT_FALSE(std::filesystem::exists(Cached(old)));
  EXPECT_TRUE(std::filesystem::exists(Cached(recent)));
  // Only regular files are deleted: not a folder, not a link (nor what it points to).
  EXPECT_TRUE(std::filesystem::is_directory(Cached(folderEntry)));
  EXPECT_TRUE(std::filesystem::is_symlink(Cached(linked)));
  EXPECT_TRUE(std::filesystem::exists(outside));

  SCOPED_TRACE("two more hours of the injected clock expire the recent one");
  downloader.reset();
  // 95 + 2 = 97 hours, now past the limit. The clean-up happens on construction, so moving the
  // clock needs a new downloader to have an effect.
  m_now += 2 * kHour;
  auto later = MakeDownloader();
  EXPECT_FALSE(std::filesystem::exists(Cached(recent)));
}

TEST_F(ImageDownloaderTest, AllDownloadersShareOneLastUseTable) {
  m_server.Put("/art/crm.png", Png(9, 9));
  m_server.Put("/art/event.png", Png(10, 10));
  const std::string crm = m_server.Url("/art/crm.png");
  const std::string event = m_server.Url("/art/event.png");
  auto offers = MakeDownloader();
  auto events = MakeDownloader();
  Outcome a, b;
  Get(*offers, crm, a);
  Get(*events, event, b);
  ASSERT_TRUE(StepUntilAnswered(a));
  ASSERT_TRUE(StepUntilAnswered(b));
  // Both pictures were fetched at kStart. Moving the clock before the removal makes the two stored
  // times differ, so it is clear which entry was updated.
  m_now += kHour;
  // Earlier work may already have flushed the store, so the test compares against this count and
  // not against zero.
  const int flushes = m_store.flushes;
  offers->RemoveFromCache(crm);
  EXPECT_EQ(m_store.flushes, flushes + 1);
  // Removal ends the texture for other holders too: the handle in the outcome remains, but it no
  // longer refers to a live texture.
  EXPECT_FALSE(a.texture->IsLive());
  const nlohmann::json stored = m_store.Table();
  ASSERT_TRUE(stored.contains(crm));
  // This entry comes from the other downloader. If each kept a table of its own, the write made by
  // offers would have dropped it.
  ASSERT_TRUE(stored.contains(event));
  EXPECT_EQ(ImageLastUsages::ParseUtc(stored[crm].get<std::string>()), kStart + kHour);
  EXPECT_EQ(ImageLastUsages::ParseUtc(stored[event].get<std::string>()), kStart);
  // Removing what is not in memory stores nothing.
  offers->RemoveFromCache(event);
  // The event picture is in the memory of events, not of offers, so there is nothing to remove and
  // no write is made.
  EXPECT_EQ(m_store.flushes, flushes + 1);
}

TEST(ImageLastUsagesText, DateTimesReadBackAndMalformedOnesAreRejected) {
  EXPECT_EQ(ImageLastUsages::FormatUtc(0.0), "1970-01-01T00:00:00Z");
  EXPECT_EQ(ImageLastUsages::FormatUtc(1.25), "1970-01-01T00:00:01.25Z");
  // The offset is taken off to get UTC: 02:00 at +02:00 is midnight, so the result is 0.
  EXPECT_EQ(ImageLastUsages::ParseUtc("1970-01-01T02:00:00+02:00"), 0.0);
  // Half a second is exact in a double at this size, so the round trip can be compared for
  // equality.
  EXPECT_EQ(ImageLastUsages::ParseUtc(ImageLastUsages::FormatUtc(kStart + 0.5)), kStart + 0.5);
  // In turn: no text, no time, no zone, a month out of range, text after the zone, and a decimal
  // point without digits.
  for (const char* bad : {"", "1970-01-01", "1970-01-01T00:00:00", "1970-13-01T00:00:00Z", "1970-01-01T00:00:00Zjunk",
                          "1970-01-01T00:00:00.Z"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ImageLastUsages::ParseUtc(bad).has_value());
  }
}

}  // namespace
}  // namespace ashvale
