#pragma once

#include <memory>
#include <utility>

#include "app/ISocialModuleFriendService.h"
#include "app/QVNakamaSessionApi.h"
#include "core/AbstractService.h"
#include "platform/async/Task.h"

namespace ashvale {

// The friends service over the game-server session. Its start makes the game's first sign-in when
// the host names a game server (QVServices::HasGameServer); without one it signs in nowhere, so a
// run without a server makes no calls. The player's friend profile is not read yet: a successful
// sign-in gives true with no profile.
class QVNakamaFriendService final : public AbstractService, public ISocialModuleFriendService {
 public:
  explicit QVNakamaFriendService(std::shared_ptr<QVNakamaSessionApi> sessionApi)
      : m_sessionApi(std::move(sessionApi)) {}

  void Awake() override {}
  // Starts the sign-in without waiting for it when the session is not signed in.
  void Start() override;
  void Destroy() override {}

  // The session object is there and signed in.
  bool IsAuthenticated() const;
  // The session's sign-in; false when it gives anything but Success. A failure of the sign-in
  // itself fails the task.
  platform::Task<bool> Authenticate();

  const std::shared_ptr<QVNakamaSessionApi>& SessionApi() const { return m_sessionApi; }

 private:
  // Holds the session for the sign-in's length, not the service.
  static platform::Task<bool> AuthenticateAsync(std::shared_ptr<QVNakamaSessionApi> sessionApi);

  std::shared_ptr<QVNakamaSessionApi> m_sessionApi;
};

}  // namespace ashvale
