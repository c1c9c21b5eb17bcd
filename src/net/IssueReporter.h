#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/IHttpAdapter.h"
#include "net/IssueReporterRecords.h"
#include "net/IssueReporterSettings.h"
#include "net/MultipartFormFileSection.h"
#include "net/RequestData.h"
#include "platform/engine/Routine.h"

namespace ashvale {

// A small client of the issue tracker's REST interface and of its wiki, for developer tools.
// Every operation is a per-frame routine that the caller runs (on one of its components or on the
// scene host); results come back through the callback, never as exceptions. The reporter must
// outlive the routines it made.
//
// The Basic credentials are sent only when an account is set, and only over HTTPS or to this
// machine; they never appear in a log line.
class IssueReporter {
 public:
  static constexpr const char* kCreateMetaUrl = "/rest/api/2/issue/createmeta";
  static constexpr const char* kIssueUrl = "/rest/api/2/issue";
  static constexpr const char* kWikiContentUrl = "/wiki/rest/api/content";
  static constexpr float kRequestTimeout = 30.0f;
  static constexpr float kUploadTimeout = 60.0f;

  using ResultCallback = std::function<void(bool success, const std::string& text)>;
  using WikiCallback = std::function<void(bool success, const WikiContent& content)>;
  using PostCallback =
      std::function<void(bool success, const std::optional<std::string>& response, const std::string& error)>;
  using TextFiles = std::map<std::string, std::string>;  // file name -> text

  // The base address from the settings; the account too when the settings name one.
  explicit IssueReporter(const IssueReporterSettings& settings);
  // For tests: adapters for the 30 s requests and the 60 s uploads.
  IssueReporter(const IssueReporterSettings& settings, std::unique_ptr<IHttpAdapter> requests,
                std::unique_ptr<IHttpAdapter> uploads);
  ~IssueReporter();
  IssueReporter(const IssueReporter&) = delete;
  IssueReporter& operator=(const IssueReporter&) = delete;

  const std::string& BaseUrl() const { return m_baseUrl; }
  // An empty username clears the account.
  void SetAccountCredentials(const std::string& username, const std::string& password);
  bool HasAccountCredentials() const { return m_authToken.has_value(); }

  platform::Routine GetPermissions(ResultCallback callback);
  platform::Routine GetMetadata(std::string url, ResultCallback callback);
  // (true, the new issue's key) or (false, the reason or the response).
  platform::Routine CreateIssue(IssueFields fields, std::string summary, std::string description,
                                ResultCallback callback);
  // Image files are read from their paths and sent as "image/<extension>"; text files as text/plain.
  platform::Routine AttachFilesToIssue(std::string issueKey, TextFiles textFiles, std::vector<std::string> imageFiles,
                                       ResultCallback callback);
  platform::Routine AttachFilesToIssueImagedBytes(std::string issueKey, TextFiles textFiles,
                                                  std::vector<MultipartFormFileSection> imageSections,
                                                  ResultCallback callback);
  // Creates the issue, waits one second of game time and attaches the files: (true, issue key).
  platform::Routine CreateIssueWithAttachments(IssueFields fields, std::string summary, std::string description,
                                               TextFiles textFiles, std::vector<std::string> imageFiles,
                                               ResultCallback callback);
  platform::Routine GetWikiContent(std::string contentId, WikiCallback callback);
  // Replaces the page's body and raises its version by one.
  platform::Routine UpdateWikiContent(std::string contentId, std::string body, ResultCallback callback);
  platform::Routine PostWebRequest(std::string url, std::string json, HttpMethod method, PostCallback callback);

  // {"fields": {"project", "issuetype", ["parent"], ["fixVersions"], ["assignee"], "summary",
  // "description"}} in that order; the bracketed keys only when their field is not empty.
  static std::string GetJsonFromIssueFields(const IssueFields& fields, const std::string& summary,
                                            const std::string& description);

 private:
  struct Exchange;

  platform::Routine Send(HttpMethod method, std::string url, std::optional<HttpBytes> body, HttpHeaders headers,
                         float timeout, std::shared_ptr<Exchange> exchange);
  HttpHeaders CommonHeaders() const;
  // Why the account may not go to this address; none when it may (or there is no account).
  std::optional<std::string> CredentialsRefusal(const std::string& url) const;
  std::string Endpoint(const std::string& path) const { return m_baseUrl + path; }

  std::string m_baseUrl;
  std::optional<std::string> m_authToken;
  std::unique_ptr<IHttpAdapter> m_requests;
  std::unique_ptr<IHttpAdapter> m_uploads;
};

}  // namespace ashvale
