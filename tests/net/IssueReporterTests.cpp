/*
 * Runs the reporter's operations and checks the requests they send and the results they hand to
 * their callbacks. Most tests talk to a loopback server that plays both tracker and wiki; two use
 * an adapter that keeps the requests in memory, for details a server's parser would hide. An
 * operation yields a routine, which is attached to the scene and stepped by engine frames until
 * its callback has run. The server's handlers record a request before they answer it, and the test
 * then compares a copy of that record. The settings and multipart builder tests at the end call
 * their code directly.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "NetTestFrames.h"
#include "core/Base64.h"
#include "core/SceneAttachment.h"
#include "net/IssueReporter.h"
#include "net/MultipartFormFileSection.h"
#include "platform/WebTestServer.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

namespace fs = std::filesystem;

// What the tracker was sent, one entry per request.
struct SeenRequest {
  std::string method;
  std::string path;
  std::string authorization;  // empty when the header was absent
  // Needed beside the value, because looking up an absent header also gives an empty string.
  bool hasAuthorization = false;
  std::string contentType;
  std::string atlassianToken;
  std::string body;
  std::vector<httplib::MultipartFormData> files;  // as the server's multipart parser read them
};

// One callback's outcome.
struct Outcome {
  // Separate from success, because the frame loop has to end on a failure too.
  bool called = false;
  bool success = false;
  // The result on success, the reason or the raw response on failure.
  std::string text;
  // Captures this object, so an Outcome must stay in place until its routine has finished. A
  // second call would overwrite the first, so repeated callbacks are not noticed here.
  IssueReporter::ResultCallback Callback() {
    return [this](bool ok, const std::string& value) {
      called = true;
      success = ok;
      text = value;
    };
  }
};

// The parts of a multipart/form-data body: each part's header lines and its data.
struct Part {
  std::vector<std::string> headers;
  std::string data;
};
// Walks from delimiter to delimiter. With boundary "B" and the body "--B\r\nH:
// 1\r\n\r\nx\r\n--B--\r\n", start is 3 and next is 14, so the part is the 9 characters from 5, "H:
// 1\r\n\r\nx". The search resumes at 16, finds "--" after the delimiter and stops with one part.
std::vector<Part> SplitParts(const std::string& body, const std::string& boundary) {
  std::vector<Part> parts;
  const std::string delimiter = "--" + boundary;
  std::size_t at = body.find(delimiter);
  while (at != std::string::npos) {
    const std::size_t start = at + delimiter.size();
    if (body.compare(start, 2, "--") == 0) break;  // the close delimiter
    // The CRLF in front of a delimiter belongs to the delimiter, not to the data. Searching for
    // both together keeps it out of the part, while line breaks inside the data are kept.
    const std::size_t next = body.find("\r\n" + delimiter, start);
    if (next == std::string::npos) break;
    const std::string part = body.substr(start + 2, next - start - 2);  // after the CRLF of the delimiter line
    const std::size_t blank = part.find("\r\n\r\n");
    Part parsed;
    std::istringstream lines(part.substr(0, blank));
    for (std::string line; std::getline(lines, line);) {
      // getline splits at the line feed only, so the carriage return is still at the end of the
      // line.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      parsed.headers.push_back(line);
    }
    // Skips the 4 characters of the blank-line separator.
    parsed.data = part.substr(blank + 4);
    parts.push_back(std::move(parsed));
    at = next + 2;
  }
  return parts;
}

// Holds the server, the answers it gives and the list of requests it got. A test changes an answer
// field first, then runs a routine, then calls Seen().
class IssueReporterTest : public testing::Test {
 protected:
  void SetUp() override {
    // Runs on a server thread. The entry is filled in before the lock is taken, so the mutex is
    // held only while it is appended.
    auto record = [this](const httplib::Request& req) {
      SeenRequest seen;
      seen.method = req.method;
      seen.path = req.path;
      // Header names are matched without regard to case, so the spelling here need not be the one
      // that was sent.
      seen.hasAuthorization = req.has_header("AUTHORIZATION");
      seen.authorization = req.get_header_value("AUTHORIZATION");
      seen.contentType = req.get_header_value("Content-Type");
      seen.atlassianToken = req.get_header_value("X-Atlassian-Token");
      seen.body = req.body;
      for (const auto& entry : req.files) seen.files.push_back(entry.second);
      std::lock_guard lock(m_mutex);
      m_seen.push_back(std::move(seen));
    };
    auto& http = m_server.server();
    http.Get(IssueReporter::kCreateMetaUrl, [this, record](const httplib::Request& req, httplib::Response& res) {
      record(req);
      res.set_content(m_metadataBody, "application/json");
    });
    http.Post(IssueReporter::kIssueUrl, [this, record](const httplib::Request& req, httplib::Response& res) {
      record(req);
      res.status = m_createStatus;
      res.set_content(m_createResponse, "application/json");
    });
    // The pattern accepts exactly one path segment as the issue key; a key with a bare slash in it
    // would miss this route and get a 404.
    http.Post(R"(/rest/api/2/issue/([^/]+)/attachments)",
              [record](const httplib::Request& req, httplib::Response& res) {
                record(req);
                res.set_content(R"([{"id":"5001"}])", "application/json");
              });
    // Gives the same page for any numeric id. The recorded path leaves out the query string, so
    // the "expand" parameter is checked with the recording adapter instead.
    http.Get(R"(/wiki/rest/api/content/(\d+))", [this, record](const httplib::Request& req, httplib::Response& res) {
      record(req);
      res.set_content(m_wikiPage, "application/json");
    });
    // Does not store what it receives: a later read still returns m_wikiPage with its old number.
    http.Put(R"(/wiki/rest/api/content/(\d+))", [record](const httplib::Request& req, httplib::Response& res) {
      record(req);
      res.set_content(R"({"id":"123","status":"current"})", "application/json");
    });
    m_engine.Advance(0.02);

    // The process id in the name keeps test processes that run at the same time out of each
    // other's files.
    m_dir = fs::temp_directory_path() / ("ashvale_issues_" + std::to_string(::getpid()));
    fs::create_directories(m_dir);
  }
  void TearDown() override {
    m_server.Release();
    fs::remove_all(m_dir);
  }

  // Two empty strings give a reporter without an account.
  IssueReporterSettings Settings(const std::string& user = "dev", const std::string& password = "s3cret") const {
    return {m_server.Url(""), user, password};
  }

  // Returns whether the condition was met. Callers assert on it, so that they do not go on to read
  // a result that was never delivered.
  bool Run(platform::Routine routine, const std::function<bool()>& finished) {
    SceneAttachment::AttachRoutine(std::move(routine));
    return net_test::RunFramesUntil(m_engine, finished);
  }
  // Holding the outcome by reference is enough, as the condition is not used after Run returns.
  bool Run(platform::Routine routine, const Outcome& outcome) {
    return Run(std::move(routine), [&outcome] { return outcome.called; });
  }

  // Returns a copy made under the lock, so a test can index into it even if another request
  // arrives meanwhile.
  std::vector<SeenRequest> Seen() {
    std::lock_guard lock(m_mutex);
    return m_seen;
  }

  // Declared before the server, so it is built first and destroyed after it.
  platform::Engine m_engine;
  web_test::LoopbackServer m_server;
  fs::path m_dir;
  // Guards m_seen only. The answer fields below are read by the handlers without it, so a test
  // sets them before it starts a request.
  std::mutex m_mutex;
  std::vector<SeenRequest> m_seen;
  std::string m_metadataBody = R"({"projects":[{"key":"AV"}]})";
  int m_createStatus = 201;
  std::string m_createResponse = R"({"id":"10001","key":"AV-42","self":"x"})";
  // The number 7 is what the update test counts on from.
  std::string m_wikiPage = R"({"id":"123","type":"page","title":"Known issues","version":{"number":7},)"
                           R"("body":{"storage":{"value":"<p>old</p>","representation":"storage"}}})";
};

// Compares whole strings, so a changed key order fails as well. An empty optional field leaves out
// its entire entry rather than sending an empty name: the second case has no parent, fixVersions
// or assignee.
TEST_F(IssueReporterTest, CreateIssueBodyKeepsItsKeyOrder) {
  const struct {
    IssueFields fields;
    const char* json;
  } cases[] = {
      {{"AV", "Bug", "1.2", "dev", "AV-1"},
       R"({"fields":{"project":{"key":"AV"},"issuetype":{"name":"Bug"},"parent":{"key":"AV-1"},)"
       R"("fixVersions":[{"name":"1.2"}],"assignee":{"name":"dev"},"summary":"Crash","description":"On tap"}})"},
      {{"AV", "Bug", "", "", ""},
       R"({"fields":{"project":{"key":"AV"},"issuetype":{"name":"Bug"},"summary":"Crash","description":"On tap"}})"},
      {{"AV", "Task", "", "qa", ""},
       R"({"fields":{"project":{"key":"AV"},"issuetype":{"name":"Task"},"assignee":{"name":"qa"},)"
       R"("summary":"Crash","description":"On tap"}})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(IssueReporter::GetJsonFromIssueFields(c.fields, "Crash", "On tap"), c.json);
  }

  IssueReporter reporter(Settings());
  Outcome outcome;
  // Sends the first case for real, to show that the request body is exactly what the static
  // function builds.
  ASSERT_TRUE(Run(reporter.CreateIssue(cases[0].fields, "Crash", "On tap", outcome.Callback()), outcome));
  EXPECT_TRUE(outcome.success);
  EXPECT_EQ(outcome.text, "AV-42");
  const auto seen = Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].body, cases[0].json);
  EXPECT_EQ(seen[0].contentType, "application/json");
  // The credentials are joined as user, colon, password before they are encoded.
  EXPECT_EQ(seen[0].authorization, "Basic " + Base64::Encode(std::string("dev:s3cret")));
}

TEST_F(IssueReporterTest, CreateIssueFailuresCarryTheReasonOrTheResponse) {
  const struct {
    const char* name;
    int status;
    const char* response;
    // Selects what the caller must get: the raw response when the server accepted the request but
    // its answer has no usable key, or the status line when the request itself failed.
    bool reasonIsResponse;
    const char* logged;
  } cases[] = {
      {"no key", 201, R"({"id":"10001"})", true, "[Jira] Failed to create issue: key not found in response"},
      {"empty key", 201, R"({"key":""})", true, "[Jira] Failed to create issue: key not found in response"},
      {"not an object", 201, R"(["AV-1"])", true, "[Jira] Failed to create issue: invalid response"},
      {"not json", 201, "<html>", true, "[Jira] Failed to create issue: invalid response"},
      {"server error", 500, R"({"errors":{}})", false, "[Jira] Failed to create issue, reason=HTTP/1.1 500"},
  };
  IssueReporter reporter(Settings());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m_createStatus = c.status;
    m_createResponse = c.response;
    testing_support::LogCapture log;
    Outcome outcome;
    ASSERT_TRUE(Run(reporter.CreateIssue({"AV", "Bug", "", "", ""}, "s", "d", outcome.Callback()), outcome));
    EXPECT_FALSE(outcome.success);
    if (c.reasonIsResponse) {
      EXPECT_EQ(outcome.text, c.response);
    } else {
      // rfind with position 0 tests for a prefix; the reason phrase after the code is left open.
      EXPECT_EQ(outcome.text.rfind("HTTP/1.1 500", 0), 0u) << outcome.text;
    }
    EXPECT_TRUE(log.Contains(c.logged));
  }
}

TEST_F(IssueReporterTest, AttachmentsGoAsOneMultipartBodyWithItsBoundary) {
  const fs::path image = m_dir / "screenshot.png";
  // The content has line breaks and a byte above 0x7F, so a transfer that treated it as text would
  // change it. The temporary stream is closed at the end of this statement, so the file is
  // complete before the reporter reads it.
  std::ofstream(image, std::ios::binary) << std::string("\x89PNG\r\n\x1a\nrest", 12);
  IssueReporter reporter(Settings());
  Outcome outcome;
  ASSERT_TRUE(Run(reporter.AttachFilesToIssue("AV-42", {{"hello_jira.txt", "Hello, Jira issue AV-42"}},
                                              {image.string()}, outcome.Callback()),
                  outcome));
  EXPECT_TRUE(outcome.success);
  EXPECT_EQ(outcome.text, R"([{"id":"5001"}])");

  const auto seen = Seen();
  ASSERT_EQ(seen.size(), 1u);
  const SeenRequest& r = seen[0];
  EXPECT_EQ(r.path, "/rest/api/2/issue/AV-42/attachments");
  EXPECT_EQ(r.atlassianToken, "no-check");
  const std::string prefix = "multipart/form-data; boundary=";
  ASSERT_EQ(r.contentType.rfind(prefix, 0), 0u) << r.contentType;
  // What follows the prefix is the boundary itself, which is 40 characters long and unquoted.
  EXPECT_EQ(r.contentType.substr(prefix.size()).size(), 40u);

  ASSERT_EQ(r.files.size(), 2u);
  const httplib::MultipartFormData* png = nullptr;
  const httplib::MultipartFormData* text = nullptr;
  // Sorts the two files by name, so their order does not matter. If both had the same name, one
  // pointer would stay null and the asserts below would stop the test.
  for (const auto& file : r.files) (file.filename == "screenshot.png" ? png : text) = &file;
  ASSERT_NE(png, nullptr);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(png->name, "file");
  EXPECT_EQ(png->content_type, "image/png");
  // All 12 bytes must come back, including the CRLF inside them.
  EXPECT_EQ(png->content, std::string("\x89PNG\r\n\x1a\nrest", 12));
  EXPECT_EQ(text->name, "file");
  EXPECT_EQ(text->filename, "hello_jira.txt");
  EXPECT_EQ(text->content_type, "text/plain");
  EXPECT_EQ(text->content, "Hello, Jira issue AV-42");
}

// Covers two ways to fail before any request is made: an empty list, and an image that cannot be
// read. The second is all or nothing, as the readable text "a.txt" is not sent either.
TEST_F(IssueReporterTest, NothingToAttachOrAnUnreadableImageSendsNothing) {
  IssueReporter reporter(Settings());
  {
    testing_support::LogCapture log;
    Outcome outcome;
    ASSERT_TRUE(Run(reporter.AttachFilesToIssue("AV-42", {}, {}, outcome.Callback()), outcome));
    EXPECT_FALSE(outcome.success);
    EXPECT_EQ(outcome.text, "no files given");
    EXPECT_TRUE(log.Contains("[Jira] Failed to attach files, reason: no files given"));
  }
  {
    testing_support::LogCapture log;
    Outcome outcome;
    ASSERT_TRUE(Run(
        reporter.AttachFilesToIssue("AV-42", {{"a.txt", "a"}}, {(m_dir / "missing.png").string()}, outcome.Callback()),
        outcome));
    EXPECT_FALSE(outcome.success);
    EXPECT_NE(outcome.text.find("missing.png"), std::string::npos);
    EXPECT_TRUE(log.Contains("[Jira] Failed to read image files, reason="));
  }
  // Gives a late request the chance to arrive before the list is expected to be empty.
  net_test::RunSomeFrames(m_engine);
  EXPECT_TRUE(Seen().empty());
}

TEST_F(IssueReporterTest, NoAuthorizationHeaderWithoutAnAccount) {
  IssueReporter reporter(Settings("", ""));
  EXPECT_FALSE(reporter.HasAccountCredentials());
  Outcome outcome;
  ASSERT_TRUE(Run(reporter.GetPermissions(outcome.Callback()), outcome));
  EXPECT_TRUE(outcome.success);
  EXPECT_EQ(outcome.text, m_metadataBody);

  // The account is set on the same reporter, so credentials must be looked up for each request and
  // not fixed at construction.
  reporter.SetAccountCredentials("dev", "pw");
  Outcome second;
  ASSERT_TRUE(Run(reporter.GetPermissions(second.Callback()), second));
  const auto seen = Seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_FALSE(seen[0].hasAuthorization);
  EXPECT_EQ(seen[1].authorization, "Basic ZGV2OnB3");
}

// The operation ends with a reason the caller can show, and the log must hold neither the password
// nor its encoded form.
TEST_F(IssueReporterTest, TheAccountIsNeverSentOverPlainHttpToAnotherHost) {
  testing_support::LogCapture log;
  IssueReporter reporter({"http://tracker.example.invalid", "dev", "s3cret"});
  Outcome outcome;
  ASSERT_TRUE(Run(reporter.GetPermissions(outcome.Callback()), outcome));
  EXPECT_FALSE(outcome.success);
  EXPECT_EQ(outcome.text, "the account is only sent over HTTPS");
  EXPECT_FALSE(log.Contains("s3cret"));
  EXPECT_FALSE(log.Contains(Base64::Encode(std::string("dev:s3cret"))));
}

TEST_F(IssueReporterTest, MetadataAnswersAndFailures) {
  IssueReporter reporter(Settings());
  {
    // An empty body counts as a failure even though the request itself succeeded.
    m_metadataBody = "";
    testing_support::LogCapture log;
    Outcome outcome;
    ASSERT_TRUE(Run(reporter.GetMetadata(m_server.Url(IssueReporter::kCreateMetaUrl), outcome.Callback()), outcome));
    EXPECT_FALSE(outcome.success);
    EXPECT_EQ(outcome.text, "no response");
    EXPECT_TRUE(log.Contains("[Jira] Failed to get metadata, reason=no response"));
  }
  {
    testing_support::LogCapture log;
    Outcome outcome;
    // No route is registered for this path, so the server answers 404 by itself.
    ASSERT_TRUE(Run(reporter.GetMetadata(m_server.Url("/rest/api/2/nowhere"), outcome.Callback()), outcome));
    EXPECT_FALSE(outcome.success);
    EXPECT_EQ(outcome.text.rfind("HTTP/1.1 404", 0), 0u) << outcome.text;
    EXPECT_TRUE(log.Contains("[Jira] Failed to get metadata, reason=HTTP/1.1 404"));
  }
}

// Creation and attachment are two requests, and the key from the first answer becomes part of the
// second path. The callback hears that key, not the attachment response.
TEST_F(IssueReporterTest, CreateWithAttachmentsWaitsASecondBeforeAttaching) {
  const fs::path image = m_dir / "shot.jpg";
  std::ofstream(image, std::ios::binary) << "jpeg";
  IssueReporter reporter(Settings());
  Outcome outcome;
  // Engine time, not wall time: the pause is measured on the clock that the frames move forward.
  const double start = m_engine.clock().time();
  ASSERT_TRUE(Run(reporter.CreateIssueWithAttachments({"AV", "Bug", "", "", ""}, "s", "d", {{"log.txt", "lines"}},
                                                      {image.string()}, outcome.Callback()),
                  outcome));
  EXPECT_TRUE(outcome.success);
  EXPECT_EQ(outcome.text, "AV-42");
  EXPECT_GE(m_engine.clock().time() - start, 1.0);
  const auto seen = Seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].path, "/rest/api/2/issue");
  EXPECT_EQ(seen[1].path, "/rest/api/2/issue/AV-42/attachments");
  EXPECT_EQ(seen[1].files.size(), 2u);

  // A failed creation attaches nothing.
  m_createResponse = "{}";
  // "{}" comes with status 201 but has no key, so creation fails and the raw response is passed on
  // as the reason.
  Outcome failed;
  ASSERT_TRUE(Run(reporter.CreateIssueWithAttachments({"AV", "Bug", "", "", ""}, "s", "d", {{"log.txt", "lines"}}, {},
                                                      failed.Callback()),
                  failed));
  EXPECT_FALSE(failed.success);
  EXPECT_EQ(failed.text, "{}");
  net_test::RunSomeFrames(m_engine, 60);
  // The 2 requests from above plus the failed creation; an attachment request would make it 4.
  EXPECT_EQ(Seen().size(), 3u);
}

TEST_F(IssueReporterTest, WikiPageIsReadAndUpdatedWithTheNextVersion) {
  IssueReporter reporter(Settings());
  // This callback delivers a page instead of a text, so Outcome does not fit and the test keeps
  // its own flag for Run to wait on.
  bool got = false;
  bool ok = false;
  WikiContent page;
  ASSERT_TRUE(Run(reporter.GetWikiContent("123",
                                          [&](bool success, const WikiContent& content) {
                                            got = true;
                                            ok = success;
                                            page = content;
                                          }),
                  [&got] { return got; }));
  EXPECT_TRUE(ok);
  EXPECT_EQ(page.title, "Known issues");
  EXPECT_EQ(page.version.number, 7);
  EXPECT_EQ(page.body.storage.value, "<p>old</p>");

  Outcome outcome;
  // An update reads the page first and then writes it back, so it adds two requests to the earlier
  // read.
  ASSERT_TRUE(Run(reporter.UpdateWikiContent("123", "<p>new</p>", outcome.Callback()), outcome));
  EXPECT_TRUE(outcome.success);
  const auto seen = Seen();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].path, "/wiki/rest/api/content/123");
  EXPECT_EQ(seen[2].method, "PUT");
  // The number goes from 7 to 8. Type and title are carried over from the page that was read, and
  // only the storage value is replaced.
  EXPECT_EQ(seen[2].body, R"({"id":"123","type":"page","title":"Known issues","version":{"number":8},)"
                          R"("body":{"storage":{"value":"<p>new</p>","representation":"storage"}}})");
}

TEST_F(IssueReporterTest, AWikiPageWithoutAVersionIsNotUpdated) {
  m_wikiPage = "not json";
  IssueReporter reporter(Settings());
  testing_support::LogCapture log;
  Outcome outcome;
  ASSERT_TRUE(Run(reporter.UpdateWikiContent("123", "<p>new</p>", outcome.Callback()), outcome));
  EXPECT_FALSE(outcome.success);
  EXPECT_TRUE(log.Contains("[Jira] Failed to get current Wiki content version."));
  // Without a number to count on from, the update stops after its read and no PUT follows.
  EXPECT_EQ(Seen().size(), 1u);  // the read only
}

// Records the requests instead of sending them, answering each at once.
struct SentRequest {
  std::string url;
  HttpHeaders headers;
  std::string body;
};
// Answers from inside Get, Post or Put, so the callback has run before the call returns. The
// overloads all lead to Answer, which turns them into one kind of record.
class RecordingAdapter final : public IHttpAdapter {
 public:
  // Keeps a reference: the vector has to outlive the adapter. Adapters given the same vector share
  // one list, in the order of their requests.
  explicit RecordingAdapter(std::vector<SentRequest>& sent) : m_sent(sent) {}
  void Get(const std::string& url, HttpResponseHandler callback, ResponseBodyMode, ResponseHeadersMode,
           std::optional<HttpHeaders> headers) override {
    Answer(url, {}, headers, callback);
  }
  void Post(const std::string& url, std::optional<HttpBytes> body, HttpResponseHandler callback, ResponseHeadersMode,
            std::optional<HttpHeaders> headers) override {
    // A missing body is recorded as an empty one, so the two cannot be told apart afterwards.
    Answer(url, body.value_or(HttpBytes{}), headers, callback);
  }
  void Post(const std::string& url, std::string_view body, HttpResponseHandler callback, ResponseHeadersMode,
            std::optional<HttpHeaders> headers) override {
    Answer(url, HttpBytes(body.begin(), body.end()), headers, callback);
  }
  void Put(const std::string& url, std::optional<HttpBytes> body, HttpResponseHandler callback, ResponseHeadersMode,
           std::optional<HttpHeaders> headers) override {
    Answer(url, body.value_or(HttpBytes{}), headers, callback);
  }
  void Put(const std::string& url, std::string_view body, HttpResponseHandler callback, ResponseHeadersMode,
           std::optional<HttpHeaders> headers) override {
    Answer(url, HttpBytes(body.begin(), body.end()), headers, callback);
  }

 private:
  void Answer(const std::string& url, const HttpBytes& body, const std::optional<HttpHeaders>& headers,
              const HttpResponseHandler& callback) {
    m_sent.push_back({url, headers.value_or(HttpHeaders{}), std::string(body.begin(), body.end())});
    ResponseData response;
    response.Body = "ok";
    // Leaves the other response fields at their defaults, which the reporter takes as a success.
    callback(response);
  }
  std::vector<SentRequest>& m_sent;
};

TEST_F(IssueReporterTest, MultipartBodyCarriesItsBoundaryAsSent) {
  std::vector<SentRequest> sent;
  // Both adapters write into the same list, so the test need not know which of them an operation
  // uses.
  IssueReporter reporter({"https://tracker.example.invalid", "dev", "pw"}, std::make_unique<RecordingAdapter>(sent),
                         std::make_unique<RecordingAdapter>(sent));
  const std::vector<MultipartFormFileSection> images = {{"file", {'P', 'N', 'G'}, "shot.png", "image/png"}};
  Outcome outcome;
  ASSERT_TRUE(
      Run(reporter.AttachFilesToIssueImagedBytes("AV-7", {{"notes.txt", "two\r\nlines"}}, images, outcome.Callback()),
          outcome));
  EXPECT_TRUE(outcome.success);
  ASSERT_EQ(sent.size(), 1u);
  const std::string contentType = sent[0].headers.at("Content-Type");
  const std::string prefix = "multipart/form-data; boundary=";
  ASSERT_EQ(contentType.rfind(prefix, 0), 0u) << contentType;
  // The boundary is generated anew for each body, so the test takes it from the header and builds
  // the expected body around it. This also proves that header and body agree.
  const std::string boundary = contentType.substr(prefix.size());
  // Images come before texts, whatever the argument order. The last delimiter ends with two dashes
  // and a CRLF.
  EXPECT_EQ(sent[0].body, "--" + boundary +
                              "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"shot.png\"\r\n"
                              "Content-Type: image/png\r\n\r\nPNG\r\n--" +
                              boundary +
                              "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"notes.txt\"\r\n"
                              "Content-Type: text/plain\r\n\r\ntwo\r\nlines\r\n--" +
                              boundary + "--\r\n");
  const auto parts = SplitParts(sent[0].body, boundary);
  ASSERT_EQ(parts.size(), 2u);
  // The CRLF inside the text stays, while the one before the closing delimiter is not part of the
  // data.
  EXPECT_EQ(parts[1].data, "two\r\nlines");
  EXPECT_EQ(sent[0].headers.at("X-Atlassian-Token"), "no-check");
  EXPECT_EQ(sent[0].headers.at("AUTHORIZATION"), "Basic ZGV2OnB3");
}

// Reserved characters in a key or id are percent-encoded, so "/" becomes %2F, "?" becomes %3F and
// "=" becomes %3D. The dots stay, but without a bare slash beside them they no longer form a
// parent directory step.
TEST_F(IssueReporterTest, KeysAndIdsStayOnePathSegment) {
  std::vector<SentRequest> sent;
  // The base URL ends in a slash here, yet the expected URLs have a single one before "rest" and
  // "wiki".
  IssueReporter reporter({"https://tracker.example.invalid/", "dev", "pw"}, std::make_unique<RecordingAdapter>(sent),
                         std::make_unique<RecordingAdapter>(sent));
  Outcome attach;
  ASSERT_TRUE(
      Run(reporter.AttachFilesToIssue("AV-1/../../admin?x=1", {{"a.txt", "a"}}, {}, attach.Callback()), attach));
  bool got = false;
  // The adapter's "ok" is not a wiki page, so the test only waits for the callback and ignores its
  // success flag.
  ASSERT_TRUE(Run(reporter.GetWikiContent("12/../34", [&got](bool, const WikiContent&) { got = true; }),
                  [&got] { return got; }));
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].url, "https://tracker.example.invalid/rest/api/2/issue/AV-1%2F..%2F..%2Fadmin%3Fx%3D1/attachments");
  EXPECT_EQ(sent[1].url,
            "https://tracker.example.invalid/wiki/rest/api/content/12%2F..%2F34?expand=version,body.storage");
}

TEST(IssueReporterSettingsTest, TheEnvironmentTakesPrecedence) {
  // The variables are cleared next, so that values set on the machine running the tests cannot
  // change the first result.
  const IssueReporterSettings fromFile{"https://tracker.example.invalid/", "file-user", ""};
  ::unsetenv(IssueReporterSettings::kBaseUrlVariable);
  ::unsetenv(IssueReporterSettings::kUsernameVariable);
  ::unsetenv(IssueReporterSettings::kPasswordVariable);
  // With no variables set, the file's values remain and only the trailing slash of the base URL is
  // dropped.
  IssueReporterSettings resolved = fromFile.WithEnvironment();
  EXPECT_EQ(resolved.baseUrl, "https://tracker.example.invalid");
  EXPECT_EQ(resolved.username, "file-user");

  ::setenv(IssueReporterSettings::kUsernameVariable, "env-user", 1);
  ::setenv(IssueReporterSettings::kPasswordVariable, "env-pass", 1);
  // The variables are removed right after this call, so that later tests in the same process do
  // not pick them up.
  resolved = fromFile.WithEnvironment();
  ::unsetenv(IssueReporterSettings::kUsernameVariable);
  ::unsetenv(IssueReporterSettings::kPasswordVariable);
  EXPECT_EQ(resolved.username, "env-user");
  EXPECT_EQ(resolved.password, "env-pass");
  EXPECT_TRUE(resolved.HasCredentials());
  EXPECT_FALSE(IssueReporterSettings{}.HasCredentials());
}

// A file name is escaped: the quote becomes %22 and the line break %0D%0A. In a content type the
// line break is removed instead, which leaves "text/plainX-Evil: 2" on a single line.
TEST(MultipartFormBodyTest, NamesCannotAddHeaderLines) {
  const MultipartFormFileSection sections[] = {
      {"file", {'x'}, "a\"b\r\nX-Evil: 1.txt", "text/plain\r\nX-Evil: 2"},
  };
  const HttpBytes body = MultipartFormBody::Build(sections, "BOUNDARY");
  const std::string text(body.begin(), body.end());
  EXPECT_EQ(text,
            "--BOUNDARY\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a%22b%0D%0AX-Evil: 1.txt\"\r\n"
            "Content-Type: text/plainX-Evil: 2\r\n\r\nx\r\n--BOUNDARY--\r\n");
  const std::string boundary = MultipartFormBody::GenerateBoundaryFor(sections);
  EXPECT_EQ(boundary.size(), 40u);
  // Two generated boundaries must differ, so a constant one would fail here.
  EXPECT_NE(boundary, MultipartFormBody::GenerateBoundary());
}

}  // namespace
}  // namespace ashvale
