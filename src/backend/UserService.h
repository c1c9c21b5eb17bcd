#pragma once

#include <string>
#include <vector>

#include "app/IPersistencyService.h"
#include "app/IUserService.h"
#include "core/AbstractService.h"

namespace ashvale {

// The in-house user id of the install: 32 lower-case hexadecimal digits, made once and kept in the
// preference store under "userService_UserId".
class UserService final : public AbstractService, public IUserService {
 public:
  static constexpr const char* PersistencyUserIdKey = "userService_UserId";

  UserService() = default;

  std::vector<ServiceDependency> Dependencies() override {
    return {ServiceDependency::Of<IPersistencyService>(m_persistencyService)};
  }
  void Awake() override {}
  // Reads the stored id (or makes one when none is stored) and stores it.
  void Start() override;
  void Destroy() override {}

  // The current id; before Start (or without a store) an id made now and kept in memory.
  std::string GetUserId() override;
  bool IsFirstInstall() const override { return m_firstInstallFlag; }

  // The MD5 digest, in hexadecimal, of a new random GUID's text.
  static std::string GenerateNimbrelUserId();

 private:
  std::string m_userId;
  bool m_firstInstallFlag = false;
  IPersistencyService* m_persistencyService = nullptr;
};

}  // namespace ashvale
