/*
 * Creates issues, uploads attachments and reads or updates wiki pages over HTTP, as routines that
 * wait frame by frame. Every request goes through Send, which fills a shared Exchange; GetMetadata
 * and PostWebRequest wrap it for reads and for JSON writes, the attachment upload uses it
 * directly, and the larger operations are chained from these. An operation awaits a nested step to
 * its end before it reads the shared result, then reports through its own callback.
 */
#include "net/IssueReporter.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <utility>

#include "core/Base64.h"
#include "core/RoutineController.h"
#include "net/NetExtensions.h"
#include "net/SignedServiceSettings.h"
#include "net/WebRequestHttpAdapter.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/TextNesting.h"

namespace ashvale {

// Nested steps are built into a local routine before they are awaited: GCC 12 destroys temporaries
// of a co_await expression twice.
struct IssueReporter::Exchange {
  // Send polls this flag once a frame. It is set together with the response by the adapter's
  // handler, or by Send itself when no request could be made.
  bool done = false;
  ResponseData response;
};

namespace {

constexpr const char* kNoResponse = "no response";

// Copies the bytes as they are, with no conversion, so the text has to be UTF-8 already.
HttpBytes Utf8Bytes(const std::string& text) {
  return HttpBytes(text.begin(), text.end());
}

// Prefers the adapter's own message and falls back to the name of the error type, so that a
// failure without a message still has a reason.
std::string ErrorText(const ResponseData& response) {
  return response.ErrorMessage.empty() ? HttpErrorName(response.ErrorType) : response.ErrorMessage;
}

// Results of a nested step, shared with its callback: a stopped routine leaves the step's own routine
// running, so the callback must not refer to the stopped routine's locals.
struct TextResult : std::enable_shared_from_this<TextResult> {
  // Starts as false, so a step that ends without calling back reads as a failure.
  bool ok = false;
  std::string text;
  IssueReporter::ResultCallback Callback() {
    // shared_from_this needs an object already owned by a shared_ptr, so create these with
    // std::make_shared; on a plain local it throws std::bad_weak_ptr.
    return [self = shared_from_this()](bool success, const std::string& value) {
      self->ok = success;
      self->text = value;
    };
  }
};

struct PostResult : std::enable_shared_from_this<PostResult> {
  bool ok = false;
  // Holds no value when the answer had no body. PostWebRequest reports success only with a body,
  // so once ok is true this can be dereferenced.
  std::optional<std::string> response;
  std::string error;
  IssueReporter::PostCallback Callback() {
    return
        [self = shared_from_this()](bool success, const std::optional<std::string>& value, const std::string& reason) {
          self->ok = success;
          self->response = value;
          self->error = reason;
        };
  }
};

// Throws when the file cannot be opened or read; AttachFilesToIssue catches that. An empty file is
// no error and gives no bytes.
HttpBytes ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("Could not open file " + path);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  HttpBytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("Could not read file " + path);
  return bytes;
}

}  // namespace

IssueReporter::IssueReporter(const IssueReporterSettings& settings)
    : IssueReporter(settings,
                    std::make_unique<WebRequestHttpAdapter>(std::make_unique<RoutineController>(), kRequestTimeout),
                    std::make_unique<WebRequestHttpAdapter>(std::make_unique<RoutineController>(), kUploadTimeout)) {}

// Endpoint joins base and path by plain concatenation, so trailing slashes come off here: a base
// ending in "//" loses both, and the one slash that starts each path remains.
IssueReporter::IssueReporter(const IssueReporterSettings& settings, std::unique_ptr<IHttpAdapter> requests,
                             std::unique_ptr<IHttpAdapter> uploads)
    : m_baseUrl(settings.baseUrl), m_requests(std::move(requests)), m_uploads(std::move(uploads)) {
  while (!m_baseUrl.empty() && m_baseUrl.back() == '/') m_baseUrl.pop_back();
  SetAccountCredentials(settings.username, settings.password);
}

IssueReporter::~IssueReporter() = default;

// Only the username decides whether there is an account; an empty password is still encoded. User
// a with password b gives "a:b", stored as "YTpi".
void IssueReporter::SetAccountCredentials(const std::string& username, const std::string& password) {
  if (username.empty()) {
    m_authToken.reset();
    return;
  }
  m_authToken = Base64::Encode(username + ":" + password);
}

HttpHeaders IssueReporter::CommonHeaders() const {
  HttpHeaders headers;
  if (m_authToken) headers["AUTHORIZATION"] = "Basic " + *m_authToken;
  return headers;
}

// Without an account there is nothing to protect, so any address passes. Send asks with the full
// address, because GetMetadata and PostWebRequest also take addresses straight from outside
// callers.
std::optional<std::string> IssueReporter::CredentialsRefusal(const std::string& url) const {
  if (!m_authToken) return std::nullopt;
  if (IsSecureOrLoopbackUrl(url)) return std::nullopt;
  return "the account is only sent over HTTPS";
}

platform::Routine IssueReporter::Send(HttpMethod method, std::string url, std::optional<HttpBytes> body,
                                      HttpHeaders headers, float timeout, std::shared_ptr<Exchange> exchange) {
  // Refused before an adapter is touched. The refusal is stored as a client error, so callers
  // handle it like any failed request.
  if (std::optional<std::string> refusal = CredentialsRefusal(url)) {
    exchange->response.ErrorType = HttpError::Client;
    exchange->response.ErrorMessage = *refusal;
    exchange->done = true;
    co_return;
  }
  // The timeout only picks the adapter and is not passed on; each adapter was built with its own.
  // 30 is not above kRequestTimeout and goes to m_requests, 60 goes to m_uploads, and so would 45.
  IHttpAdapter& adapter = timeout > kRequestTimeout ? *m_uploads : *m_requests;
  // The handler shares ownership of the exchange, so an answer that comes after the routine was
  // stopped still has somewhere to be written.
  auto handler = [exchange](const ResponseData& response) {
    exchange->response = response;
    exchange->done = true;
  };
  try {
    switch (method) {
      case HttpMethod::GET:
        adapter.Get(url, handler, ResponseBodyMode::TextAndBytes, ResponseHeadersMode::Ignore, std::move(headers));
        break;
      case HttpMethod::POST:
        adapter.Post(url, std::move(body), handler, ResponseHeadersMode::Ignore, std::move(headers));
        break;
      case HttpMethod::PUT:
        adapter.Put(url, std::move(body), handler, ResponseHeadersMode::Ignore, std::move(headers));
        break;
    }
  } catch (const std::exception& error) {
    // Results must not reach the caller as exceptions, so a throw while the request is started
    // becomes an ordinary failed response with its text as the reason.
    exchange->response.ErrorType = HttpError::Unknown;
    exchange->response.ErrorMessage = error.what();
    exchange->done = true;
    co_return;
  }
  // Frame by frame rather than WaitUntil: under GCC 12 the condition handed to WaitUntil is
  // destroyed twice.
  while (!exchange->done) co_await platform::NextFrame{};
}

platform::Routine IssueReporter::GetPermissions(ResultCallback callback) {
  platform::Routine step = GetMetadata(Endpoint(kCreateMetaUrl), std::move(callback));
  co_await std::move(step);
}

// The parameters are taken by value because the routine goes on after this call has returned;
// references to the caller's strings could dangle by the next frame.
platform::Routine IssueReporter::GetMetadata(std::string url, ResultCallback callback) {
  auto exchange = std::make_shared<Exchange>();
  platform::Routine step = Send(HttpMethod::GET, url, std::nullopt, CommonHeaders(), kRequestTimeout, exchange);
  co_await std::move(step);
  // The reference stays valid because the local shared_ptr keeps the exchange alive until the
  // routine ends.
  const ResponseData& response = exchange->response;
  if (response.ErrorType != HttpError::None) {
    const std::string error = ErrorText(response);
    platform::EngineLog::LogError("[Jira] Failed to get metadata, reason=" + error +
                                  ", response=" + (response.Body.empty() ? std::string("null") : response.Body));
    if (callback) callback(false, error);
    co_return;
  }
  // An answer without a body counts as a failure, since the callers need its text.
  if (response.Body.empty()) {
    platform::EngineLog::LogError("[Jira] Failed to get metadata, reason=no response");
    if (callback) callback(false, kNoResponse);
    co_return;
  }
  if (callback) callback(true, response.Body);
}

// Logs nothing itself: CreateIssue and UpdateWikiContent write the log line, with the context they
// know.
platform::Routine IssueReporter::PostWebRequest(std::string url, std::string json, HttpMethod method,
                                                PostCallback callback) {
  auto exchange = std::make_shared<Exchange>();
  HttpHeaders headers = CommonHeaders();
  headers["Content-Type"] = "application/json";
  platform::Routine step = Send(method, url, Utf8Bytes(json), std::move(headers), kRequestTimeout, exchange);
  co_await std::move(step);
  const ResponseData& response = exchange->response;
  if (response.ErrorType != HttpError::None) {
    if (callback) {
      // The server's body often explains the error, so it travels beside the reason; an empty one
      // becomes no value, which the callers log as "null".
      callback(false, response.Body.empty() ? std::nullopt : std::optional<std::string>(response.Body),
               ErrorText(response));
    }
    co_return;
  }
  if (response.Body.empty()) {
    if (callback) callback(false, std::nullopt, kNoResponse);
    co_return;
  }
  if (callback) callback(true, response.Body, std::string());
}

std::string IssueReporter::GetJsonFromIssueFields(const IssueFields& fields, const std::string& summary,
                                                  const std::string& description) {
  // ordered_json keeps the keys in the order of insertion, whereas plain nlohmann::json would sort
  // them by name.
  nlohmann::ordered_json f = nlohmann::ordered_json::object();
  f["project"] = {{"key", fields.projectKey}};
  f["issuetype"] = {{"name", fields.issueType}};
  if (!fields.parentIssueId.empty()) f["parent"] = {{"key", fields.parentIssueId}};
  if (!fields.fixVersion.empty()) {
    // The explicit array is needed because braces around a single name and value pair make an
    // object. Version 1.2 gives [{"name":"1.2"}].
    f["fixVersions"] = nlohmann::ordered_json::array({nlohmann::ordered_json{{"name", fields.fixVersion}}});
  }
  if (!fields.assignee.empty()) f["assignee"] = {{"name", fields.assignee}};
  f["summary"] = summary;
  f["description"] = description;
  const nlohmann::ordered_json root = {{"fields", f}};
  // Indent -1 writes everything on one line. With replace, bytes that are not valid UTF-8 become
  // the replacement character; the default handler would throw.
  return root.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

platform::Routine IssueReporter::CreateIssue(IssueFields fields, std::string summary, std::string description,
                                             ResultCallback callback) {
  auto posted = std::make_shared<PostResult>();
  platform::Routine step = PostWebRequest(Endpoint(kIssueUrl), GetJsonFromIssueFields(fields, summary, description),
                                          HttpMethod::POST, posted->Callback());
  co_await std::move(step);
  if (!posted->ok) {
    platform::EngineLog::LogError("[Jira] Failed to create issue, reason=" + posted->error +
                                  ", response=" + posted->response.value_or("null"));
    if (callback) callback(false, posted->error);
    co_return;
  }
  // Present here, because ok is set only along with a body.
  const std::string& responseText = *posted->response;
  const auto parsed = platform::ParseJson<nlohmann::json>(responseText, /*allowExceptions=*/false);
  // Covers text that is not JSON as well as valid JSON of another kind, such as an array.
  if (!parsed.is_object()) {
    platform::EngineLog::LogError("[Jira] Failed to create issue: invalid response");
    if (callback) callback(false, responseText);
    co_return;
  }
  const auto key = parsed.find("key");
  // The order matters: get_ref throws on a value that is not a string, so the kind is checked
  // first. {"key":"ABC-7"} yields ABC-7, while {"key":7} is a failure.
  if (key == parsed.end() || !key->is_string() || key->get_ref<const std::string&>().empty()) {
    platform::EngineLog::LogError("[Jira] Failed to create issue: key not found in response");
    if (callback) callback(false, responseText);
    co_return;
  }
  if (callback) callback(true, key->get<std::string>());
}

// Reads all images into memory before anything is sent, so one unreadable file ends the operation
// with no upload at all.
platform::Routine IssueReporter::AttachFilesToIssue(std::string issueKey, TextFiles textFiles,
                                                    std::vector<std::string> imageFiles, ResultCallback callback) {
  std::vector<MultipartFormFileSection> sections;
  std::string failure;
  for (const std::string& path : imageFiles) {
    try {
      const std::filesystem::path file(path);
      std::string extension = file.extension().string();
      // extension() includes the dot, which must not get into the content type: shot.png gives
      // ".png", then "png", then "image/png".
      if (!extension.empty() && extension.front() == '.') extension.erase(0, 1);
      sections.push_back({"file", ReadFileBytes(path), file.filename().string(), "image/" + extension});
    } catch (const std::exception& error) {
      failure = error.what();
      break;
    }
  }
  if (!failure.empty()) {
    platform::EngineLog::LogError("[Jira] Failed to read image files, reason=" + failure);
    if (callback) callback(false, failure);
    co_return;
  }
  platform::Routine step = AttachFilesToIssueImagedBytes(std::move(issueKey), std::move(textFiles), std::move(sections),
                                                         std::move(callback));
  co_await std::move(step);
}

// Sends all files in one POST, images first, then the text files in order of their names, since
// TextFiles is a sorted map.
platform::Routine IssueReporter::AttachFilesToIssueImagedBytes(std::string issueKey, TextFiles textFiles,
                                                               std::vector<MultipartFormFileSection> imageSections,
                                                               ResultCallback callback) {
  std::vector<MultipartFormFileSection> sections = std::move(imageSections);
  // Every part carries the same form name, "file", and differs by its file name.
  for (const auto& [fileName, text] : textFiles) sections.push_back({"file", Utf8Bytes(text), fileName, "text/plain"});
  // Checked after both kinds are joined, so either kind alone is enough.
  if (sections.empty()) {
    platform::EngineLog::LogError("[Jira] Failed to attach files, reason: no files given");
    if (callback) callback(false, "no files given");
    co_return;
  }
  // The same boundary must go into the Content-Type header and into the body, or the server cannot
  // split the parts. It is made from the sections, so they must be complete by now.
  const std::string boundary = MultipartFormBody::GenerateBoundaryFor(sections);
  HttpHeaders headers = CommonHeaders();
  headers["Content-Type"] = MultipartFormBody::ContentType(boundary);
  // Jira's cross-site request check turns away attachment uploads that lack this header.
  headers["X-Atlassian-Token"] = "no-check";
  // The key is one path segment: encoded so that it cannot reach another resource.
  const std::string url =
      Endpoint(std::string(kIssueUrl) + "/" + NetExtensions::EscapeQueryComponent(issueKey) + "/attachments");
  auto exchange = std::make_shared<Exchange>();
  // kUploadTimeout is what makes Send choose the upload adapter.
  platform::Routine step = Send(HttpMethod::POST, url, MultipartFormBody::Build(sections, boundary), std::move(headers),
                                kUploadTimeout, exchange);
  co_await std::move(step);
  const ResponseData& response = exchange->response;
  if (response.ErrorType != HttpError::None) {
    const std::string error = ErrorText(response);
    platform::EngineLog::LogError("[Jira] Failed to attach files, reason=" + error);
    if (callback) callback(false, error);
    co_return;
  }
  // Unlike the other requests, an empty body is a success here; the callback then gets the word
  // "success" as its text.
  if (callback) callback(true, response.Body.empty() ? std::string("success") : response.Body);
}

// Runs CreateIssue and AttachFilesToIssue in turn, each with its own result object. The second
// step needs the key that the first one delivers.
platform::Routine IssueReporter::CreateIssueWithAttachments(IssueFields fields, std::string summary,
                                                            std::string description, TextFiles textFiles,
                                                            std::vector<std::string> imageFiles,
                                                            ResultCallback callback) {
  auto created = std::make_shared<TextResult>();
  platform::Routine step =
      CreateIssue(std::move(fields), std::move(summary), std::move(description), created->Callback());
  co_await std::move(step);
  if (!created->ok) {
    // On failure the text holds the reason instead of a key, and no upload is tried.
    if (callback) callback(false, created->text);
    co_return;
  }
  co_await platform::WaitForSeconds{1.0};
  auto attached = std::make_shared<TextResult>();
  // The key is copied into the step, because created->text is needed again for the final result.
  platform::Routine step2 =
      AttachFilesToIssue(created->text, std::move(textFiles), std::move(imageFiles), attached->Callback());
  co_await std::move(step2);
  // Success gives the issue key, not the upload's answer. After a failed upload the text is the
  // reason, and the issue created before is left in place.
  if (callback) callback(attached->ok, attached->ok ? created->text : attached->text);
}

platform::Routine IssueReporter::GetWikiContent(std::string contentId, WikiCallback callback) {
  auto fetched = std::make_shared<TextResult>();
  // The query asks for the version and the stored body along with the page; UpdateWikiContent
  // relies on that version number.
  platform::Routine step =
      GetMetadata(Endpoint(std::string(kWikiContentUrl) + "/" + NetExtensions::EscapeQueryComponent(contentId) +
                           "?expand=version,body.storage"),
                  fetched->Callback());
  co_await std::move(step);
  const bool ok = fetched->ok;
  WikiContent content;
  if (ok) {
    try {
      // Both the parsing and the conversion to WikiContent may throw; the handler keeps that
      // inside the routine.
      platform::ParseJson<nlohmann::ordered_json>(fetched->text).get_to(content);
    } catch (const std::exception& error) {
      platform::EngineLog::LogException(error);
      // The conversion may have filled some fields before it threw, so they are cleared. The empty
      // id then makes the result below a failure, although ok is still true.
      content = WikiContent{};
    }
  }
  if (callback) callback(ok && !content.id.empty(), content);
}

// Reads the page, changes the body and the version, and writes the whole page back, so the other
// fields that WikiContent holds are sent as they were read.
platform::Routine IssueReporter::UpdateWikiContent(std::string contentId, std::string body, ResultCallback callback) {
  auto current = std::make_shared<WikiContent>();
  // -1 marks a page that was not read: the callback overwrites it only on success, and the check
  // after the await looks for it.
  current->version.number = -1;
  platform::Routine step = GetWikiContent(contentId, [current](bool success, const WikiContent& content) {
    if (success) *current = content;
  });
  co_await std::move(step);
  WikiContent page = *current;
  if (page.version.number < 0) {
    constexpr const char* kNoVersion = "[Jira] Failed to get current Wiki content version.";
    platform::EngineLog::LogError(kNoVersion);
    // The caller learns of the failure too, instead of waiting for a callback that never comes.
    if (callback) callback(false, kNoVersion);
    co_return;
  }
  page.body.storage.value = std::move(body);
  // The wiki expects an update to carry the number after the current one: a page read at version 7
  // is sent as 8.
  page.version.number += 1;
  // Bytes that are not valid UTF-8 in the new body are replaced rather than making dump throw out
  // of the routine.
  const std::string json =
      nlohmann::ordered_json(page).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);

  auto posted = std::make_shared<PostResult>();
  platform::Routine step2 =
      PostWebRequest(Endpoint(std::string(kWikiContentUrl) + "/" + NetExtensions::EscapeQueryComponent(contentId)),
                     json, HttpMethod::PUT, posted->Callback());
  co_await std::move(step2);
  if (!posted->ok) {
    platform::EngineLog::LogError("[Jira] Failed to update wiki id=" + contentId + ", reason=" + posted->error +
                                  ", response=" + posted->response.value_or("null"));
    if (callback) callback(false, posted->error);
    co_return;
  }
  // Passes on the server's answer to the update; ok guarantees that it holds a value.
  if (callback) callback(true, *posted->response);
}

}  // namespace ashvale
