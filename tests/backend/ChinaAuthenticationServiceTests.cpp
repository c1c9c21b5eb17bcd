#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/ChinaAuthenticationService.h"
#include "platform/engine/EngineLog.h"
#include "save/PersistencyService.h"

namespace ashvale {
namespace {

// The login stand-in: the host's login for the run, or none; the stored "force_cloud_id" counts
// only in a development build.
TEST(ChinaAuthenticationService, ALoginIsTheRunsStandInOrTheForcedIdInDevelopmentBuildsOnly) {
  struct Case {
    const char* name;
    std::optional<std::string> standIn;
    const char* forced;  // the stored preference, empty: none
    bool development;
    const char* playerId;
  };
  const Case cases[] = {
      {"nobody", std::nullopt, "", false, ""},
      {"the run's login", "cn-1", "", false, "cn-1"},
      {"a forced id in a release build", "cn-1", "forced-9", false, "cn-1"},
      {"a forced id in a release build, no login", std::nullopt, "forced-9", false, ""},
      {"a forced id in a development build", "cn-1", "forced-9", true, "forced-9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::EngineLog::SetDevelopmentBuild(c.development);
    ChinaAuthenticationService::SetStandInLogin(c.standIn);
    auto store = std::make_shared<PersistencyService>(std::vector<std::shared_ptr<IDataStoreAdapter>>{});
    auto login = std::make_shared<ChinaAuthenticationService>();
    for (const ServiceDependency& dependency : login->Dependencies()) dependency.Inject(*store);
    if (*c.forced)
      store->SetString(ChinaAuthenticationService::kForceCloudIdPreference, c.forced, PreferenceFlush::Now);
    login->Start();

    EXPECT_EQ(login->PlayerId(), c.playerId);
    EXPECT_EQ(login->LoginVendorName(), *c.playerId ? ChinaAuthenticationService::kAccountLoginVendor : "");
    bool signedIn = false;
    login->ClearUser();
    login->Login([&signedIn] { signedIn = true; });
    EXPECT_EQ(signedIn, *c.playerId != '\0');
    EXPECT_EQ(login->PlayerId(), c.playerId);
    login->Logout();
    EXPECT_EQ(login->PlayerId(), "");
  }
  platform::EngineLog::SetDevelopmentBuild(false);
  ChinaAuthenticationService::SetStandInLogin(std::nullopt);
}

}  // namespace
}  // namespace ashvale
