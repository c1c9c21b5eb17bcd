#pragma once

// A data folder whose player accepted the terms on an earlier start: the stored acceptance the terms
// dialog writes, so host tests of other features start at the game, as a returning player does, and
// only the terms' own tests play the dialog of a fresh folder.

#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "CRMModule.h"
#include "ReportModule.h"
#include "game/chinaterms/Modal_ChinaTOS.h"
#include "host/Host.h"
#include "platform/engine/Preferences.h"
#include "support/FileText.h"

namespace host_test {

// Stores the acceptance in the folder's preferences beside what they hold. Preferences holding it
// already, or planted unreadable by a test of bad files, are left as they are (loading those would
// set them aside).
inline void StoreTermsAccepted(const std::filesystem::path& dataDir) {
  if (dataDir.empty()) return;
  std::filesystem::create_directories(dataDir);
  const std::filesystem::path file = dataDir / "preferences.json";
  if (std::filesystem::exists(file) &&
      !nlohmann::json::parse(testing_support::ReadFileText(file), nullptr, false).is_object())
    return;
  platform::Preferences stored(file);
  if (stored.GetInt(ashvale::Modal_ChinaTOS::ACCEPTED_TOS_KEY, 0) == 1) return;
  stored.SetInt(ashvale::Modal_ChinaTOS::ACCEPTED_TOS_KEY, 1);
  (void)stored.Save();
}

// One start of the game in this process on a folder whose player accepted the terms. As scripts/run
// does, the game's report service talks to a loopback one (which serves only players signed in with
// an account service; without one the game sends it nothing), and its CRM service to a loopback one
// with the shipped codes and no gifts, unless the test names its own.
inline int RunHostTermsAccepted(ashvale::host::HostOptions options) {
  StoreTermsAccepted(options.dataDir);
  std::optional<loopback::ReportModule> reports;
  if (options.reportServer.empty()) {
    reports.emplace(loopback::ReportModule::Options{});
    if (reports->Start("127.0.0.1", 0)) options.reportServer = reports->BaseUrl();
  }
  std::optional<loopback::CRMModule> crm;
  if (options.crmServer.empty()) {
    const nlohmann::json rest = nlohmann::json::parse(
        testing_support::ReadFileText(std::filesystem::path(ASHVALE_CONTENT_DIR) / "config" / "rest.json"), nullptr,
        false);
    const nlohmann::json::json_pointer secret("/crm/sharedSecret");
    if (rest.is_object() && rest.contains(secret) && rest.at(secret).is_string()) {
      crm.emplace(loopback::CRMModule::Options{
          {}, std::filesystem::path(ASHVALE_CONTENT_DIR) / "config" / "crm.json", rest.at(secret).get<std::string>(),
          {}});
      if (crm->Start("127.0.0.1", 0)) options.crmServer = crm->BaseUrl();
    }
  }
  return ashvale::host::RunHost(options);
}

}  // namespace host_test
