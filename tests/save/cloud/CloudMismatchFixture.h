#pragma once

// A first link that finds a remote save: another installation of the account saved first, then
// this device, with a save of its own, links the same login.

#include <functional>
#include <map>
#include <set>
#include <string>

#include "CloudLinkFixture.h"
#include "backend/cloud/CloudSaveMismatchPopupDefinition.h"

namespace ashvale::cloud_link_test {

class CloudMismatchTest : public CloudLinkTest {
 protected:
  // Another installation of the account saved first; then this device, with a save of its own,
  // links the same login. Runs until the save-found dialog is queued.
  void LinkWithARemoteSaveThere(const std::string& remoteVersion = {}) {
    StoreRow("_playerData", R"({"0":1})");
    StoreRow("Level_Home", R"({"0":"first device camp"})");
    login.playerId = loginId;
    if (!remoteVersion.empty()) save.engine.application().version = remoteVersion;
    Launch();
    ASSERT_TRUE(WaitForGeneration()) << FunnelDetails("deactivate");
    RunFor(0.5);
    remote = Remote();
    ASSERT_GT(remote.size(), 2u);
    Stop();
    save.engine.application().version = "1.0.0";
    std::filesystem::remove_all(save.dir);
    std::filesystem::create_directories(save.dir);
    if (beforeSecondDevice) beforeSecondDevice();

    StoreRow("_playerData", R"({"0":99})");
    StoreRow("Level_Home", R"({"0":"second device camp"})");
    localBefore = StoredRows();
    localBefore.erase("CloudState");
    writesBefore = Writes().size();
    ownsBefore = StoreCalls("ST_OwnCollection");
    Launch();
    RunUntil([this] { return Found() != nullptr || (!manager->IsBusy() && !FunnelDetails("deactivate").empty()); },
             60.0);
  }
  // The remote records cleared (one write), then every local file uploaded and the metadata last.
  bool WaitForOverride(std::size_t writes) {
    return RunUntil(
        [&] {
          const auto all = Writes();
          return Linked() && all.size() >= writes + 3 && all.back() == std::set<std::string>{"save_metadata"};
        },
        60.0);
  }
  const CloudSaveMismatchPopupDefinition* Found() const {
    for (const auto& definition : PopupManager::Queue())
      if (const auto* found = dynamic_cast<const CloudSaveMismatchPopupDefinition*>(definition.get())) return found;
    return nullptr;
  }
  Rows LocalRows() {
    Rows rows = StoredRows();
    rows.erase("CloudState");
    return rows;
  }
  Rows RemoteFiles() {
    Rows files;
    for (const auto& [key, stored] : remote)
      if (key != "save_metadata" && key != "InitializationRecord" && stored.Value != "{}") files[key] = stored.Value;
    return files;
  }

  std::string loginId = "player-A";
  // Run between the two installations' starts.
  std::function<void()> beforeSecondDevice;
  std::map<std::string, NkStorageUtility::StoredValue> remote;
  Rows localBefore;
  std::size_t writesBefore = 0;
  int ownsBefore = 0;
};

}  // namespace ashvale::cloud_link_test
