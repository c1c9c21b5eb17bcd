#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/IPersistencyService.h"
#include "app/IUserService.h"
#include "core/AbstractService.h"

namespace ashvale {

class Logger;

// The user-id service's constants.
struct UserServiceConsts {
  static constexpr const char* PersistencyUserIdKey = "userService_UserId";
  // Ids known to have been handed to more than one install; a stored one is replaced. Exact,
  // case-sensitive comparison.
  static constexpr const char* KnownDuplicateUserIdMap[] = {"521214d453fe36d20ac094dec9916bbd"};
};

// The in-house user id of the install: 32 lower-case hexadecimal digits, made once and kept in the
// preference store under "userService_UserId". Every start reads it back (replacing a known
// duplicate), writes it again with an immediate flush and raises UserIdChange. Main thread, except
// that UserIdChange listeners may be added and removed from any thread.
class UserService final : public AbstractService, public IUserService {
 public:
  static constexpr const char* PersistencyUserIdKey = UserServiceConsts::PersistencyUserIdKey;
  using UserIdChangeHandler = std::function<void(UserService& sender, const std::string& userId)>;

  UserService();

  std::vector<ServiceDependency> Dependencies() override {
    return {ServiceDependency::Of<IPersistencyService>(m_persistencyService)};
  }
  void Awake() override {}
  void Start() override { StartWithPersistencyService(); }
  void Destroy() override {}

  // The current id; before Start (or without a store) an id made now and kept in memory.
  std::string GetUserId() override;
  bool IsFirstInstall() const override { return m_firstInstallFlag; }

  static bool IsUserIdInKnownDuplicateUserIdsMap(const std::string& userId);
  // The MD5 digest, in hexadecimal, of a new random GUID's text.
  static std::string GenerateNimbrelUserId();

  // UserIdChange: raised on every start with the id. Add returns the token that removes it.
  std::uint64_t AddUserIdChange(UserIdChangeHandler handler);
  void RemoveUserIdChange(std::uint64_t token);

 private:
  void StartWithPersistencyService();
  void RaiseUserIdChange();

  std::string m_userId;
  bool m_firstInstallFlag = false;
  IPersistencyService* m_persistencyService = nullptr;
  std::mutex m_listenersMutex;
  std::vector<std::pair<std::uint64_t, UserIdChangeHandler>> m_userIdChange;
  std::uint64_t m_nextToken = 1;
  Logger& m_log;
};

}  // namespace ashvale
