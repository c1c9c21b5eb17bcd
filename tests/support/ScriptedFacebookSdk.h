/*
 * Plays the network's SDK without any network: logins, Graph calls, app requests and init
 * completions are appended to public vectors together with their handlers, and no handler runs
 * inside the call that brought it. The test then inspects a record and calls its handler, directly
 * or through Answer and CompleteInit, which lets it choose the order and timing of the replies.
 * Queries such as IsLoggedIn and CurrentAccessToken read plain public fields, so a test sets those
 * before it answers a login whose handler will look at them.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/support/FacebookSdk.h"

namespace ashvale::testing_fb {

// The social network's SDK as a test plays it: every call is recorded and waits until the test
// answers it; the login state, tokens and profile are what the test sets.
class ScriptedFacebookSdk final : public platform::FacebookSdk {
 public:
  // One record serves all three login calls and kind tells them apart; nonce is filled by the
  // limited login alone.
  struct Login {
    enum class Kind { Read, Publish, Limited } kind = Kind::Read;
    std::vector<std::string> scope;
    std::string nonce;
    LoginHandler handler;
  };
  struct Graph {
    std::string path;
    platform::FacebookHttpMethod method = platform::FacebookHttpMethod::Get;
    std::map<std::string, std::string> form;
    GraphHandler handler;
  };
  struct Options {
    std::vector<std::string> options;
    std::optional<int> country;
    std::optional<int> state;
  };

  // Leaves initialized as it is, so code that asks straight after Init still sees an SDK that is
  // not ready.
  void Init(std::function<void()> onInitComplete) override { inits.push_back(std::move(onInitComplete)); }
  bool IsInitialized() const override { return initialized; }
  bool IsLoggedIn() const override { return loggedIn; }
  void LogInWithReadPermissions(const std::vector<std::string>& scope, LoginHandler handler) override {
    logins.push_back({Login::Kind::Read, scope, "", std::move(handler)});
  }
  void LogInWithPublishPermissions(const std::vector<std::string>& scope, LoginHandler handler) override {
    logins.push_back({Login::Kind::Publish, scope, "", std::move(handler)});
  }
  // The tracking choice is not recorded, so a test can check the scope and nonce of a limited
  // login but not its tracking.
  void LogInLimited(platform::FacebookLoginTracking, const std::vector<std::string>& scope, const std::string& nonce,
                    LoginHandler handler) override {
    logins.push_back({Login::Kind::Limited, scope, nonce, std::move(handler)});
  }
  void LogOut() override {
    // Thrown before anything changes: a refused logout leaves loggedIn as it was and is not
    // counted in logouts.
    if (logoutThrows) throw std::runtime_error("logout refused");
    // Only the flag drops; the tokens and the profile stay until the test resets them.
    loggedIn = false;
    ++logouts;
  }
  std::shared_ptr<const platform::FacebookAccessToken> CurrentAccessToken() const override { return accessToken; }
  std::shared_ptr<const platform::FacebookAuthenticationToken> CurrentAuthenticationToken() const override {
    return authenticationToken;
  }
  std::shared_ptr<const platform::FacebookProfile> CurrentProfile() const override { return profile; }
  void GraphRequest(const std::string& path, platform::FacebookHttpMethod method,
                    const std::map<std::string, std::string>& formFields, GraphHandler handler) override {
    graphs.push_back({path, method, formFields, std::move(handler)});
  }
  // Keeps the message, data and handler; the recipient lists, the limit and the remaining text are
  // dropped.
  void AppRequest(const std::string& message, const std::optional<std::vector<std::string>>&,
                  const std::optional<std::vector<std::string>>&, const std::optional<std::vector<std::string>>&,
                  std::optional<int>, const std::optional<std::string>& data, const std::string&,
                  AppRequestHandler handler) override {
    appRequests.push_back({message, data, std::move(handler)});
  }
  void SetDataProcessingOptions(const std::vector<std::string>& list, std::optional<int> country,
                                std::optional<int> state) override {
    options.push_back({list, country, state});
  }
  std::string AppId() const override { return appId; }

  // Runs the pending init completions, as the SDK does once it is ready.
  void CompleteInit() {
    // Set before the completions run, so one that asks IsInitialized gets true.
    initialized = true;
    // The loop walks a local list because a completion may call Init again; that new entry lands
    // in inits and waits for the next CompleteInit.
    std::vector<std::function<void()>> pending = std::move(inits);
    // A moved-from vector has no promised content, so it is emptied explicitly.
    inits.clear();
    for (auto& done : pending) done();
  }
  // A standard login the player completes: the token the SDK then holds.
  void HoldStandardLogin(std::string token, std::string userId, std::vector<std::string> permissions) {
    // Sets the state only. The waiting login handler is not called; the test does that through its
    // entry in logins.
    loggedIn = true;
    accessToken = std::make_shared<platform::FacebookAccessToken>(
        platform::FacebookAccessToken{std::move(token), std::move(userId), std::move(permissions)});
  }
  // Answers a Graph call with a body or an error.
  void Answer(std::size_t index, std::string body, std::string error = "") {
    // An index with no recorded call throws std::out_of_range. Answered calls stay in the list, so
    // index 1 remains the second call made.
    graphs.at(index).handler(platform::FacebookGraphResult{std::move(error), std::move(body)});
  }

  bool initialized = false;
  bool loggedIn = false;
  bool logoutThrows = false;
  int logouts = 0;
  std::string appId = "app-1";
  std::shared_ptr<const platform::FacebookAccessToken> accessToken;
  std::shared_ptr<const platform::FacebookAuthenticationToken> authenticationToken;
  std::shared_ptr<const platform::FacebookProfile> profile;
  std::vector<std::function<void()>> inits;
  std::vector<Login> logins;
  std::vector<Graph> graphs;
  struct AppRequestCall {
    std::string message;
    std::optional<std::string> data;
    AppRequestHandler handler;
  };
  std::vector<AppRequestCall> appRequests;
  std::vector<Options> options;
};

}  // namespace ashvale::testing_fb
