#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "app/IChinaBillingService.h"
#include "app/ServiceLocator.h"
#include "core/RunInMainThread.h"
#include "game/shop/Billing.h"
#include "game/shop/BillingYuvaKit.h"
#include "platform/android/JavaBridge.h"
#include "platform/android/ScriptedPartnerSdk.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "save/facade/QVSaveLoad.h"
#include "save/sync/QVSyncManager.h"
#include "save/sync/QVSyncManagerSQLite.h"
#include "services/ChinaBillingService.h"
#include "support/OwnSlot.h"
#include "support/TempDir.h"

namespace testing_support {

// The store the game uses, paying through the scripted partner SDK: the partner's Java side answers
// on its own thread, the billing service and the partner store hand the results to the main thread,
// and the purchase ledger is saved in a save database of its own. The store is made and started
// (Billing::Initialize) over the packs already defined. Frames are the test's to step.
class PartnerStore {
 public:
  explicit PartnerStore(platform::Engine& engine, platform::PartnerScript script = {})
      : m_dir(UniqueTempPath("ashvale-partner-store")) {
    std::filesystem::create_directories(m_dir);
    m_host = engine.CreateGameObject("PartnerStoreHost");
    m_host->AddComponent<ashvale::RunInMainThread>();
    (void)ashvale::QVSyncManager::CreateLegacyInstance(
        std::make_unique<ashvale::QVSyncManagerSQLite>((m_dir / "av_db.db").string(), "av_db"),
        m_host->AddComponent<Host>(), true);
    ashvale::QVSaveLoad::GameRecompiled_SAVE_DISABLED = false;
    // The manager opens its database over the first frames.
    for (int frame = 0; frame < 600; ++frame) {
      const ashvale::IQVSyncManager* manager = ashvale::QVSyncManager::Peek();
      if (manager && manager->IsEnabled()) break;
      engine.Advance(1.0 / 30.0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    m_sdk = std::make_unique<platform::ScriptedPartnerSdk>(std::move(script), m_dir);
    ashvale::ServiceLocator& locator = ashvale::ServiceLocator::Instance();
    if (locator.HasService<ashvale::IChinaBillingService>()) {
      // A service of an earlier store stays registered; its callback reaches the store in use.
      service = dynamic_cast<ashvale::ChinaBillingService&>(locator.GetService<ashvale::IChinaBillingService>())
                    .shared_from_this();
    } else {
      service = std::make_shared<ashvale::ChinaBillingService>();
      ashvale::ServiceBatch batch;
      batch.Add<ashvale::IChinaBillingService>(service);
      (void)locator.LoadServices(batch);
    }
    ashvale::Billing::SetInstance(std::make_unique<ashvale::BillingYuvaKit>());
    ashvale::Billing::Initialize();
  }
  ~PartnerStore() {
    ashvale::Billing::SetInstance(nullptr);
    m_sdk.reset();
    ashvale::QVSaveLoad::GameRecompiled_SAVE_DISABLED = true;
    syncManager.reset();
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
  }
  PartnerStore(const PartnerStore&) = delete;
  PartnerStore& operator=(const PartnerStore&) = delete;

  ashvale::BillingYuvaKit& Store() const { return *dynamic_cast<ashvale::BillingYuvaKit*>(ashvale::Billing::Instance()); }

  // The partner calls of one kind ("doBilling", "confirmGoodsGiven", ...), whole lines, in order.
  std::vector<std::string> Calls(const std::string& method) const {
    std::vector<std::string> found;
    for (const std::string& line : m_sdk->CallLog())
      if (line.find("." + method) != std::string::npos && line.rfind("callback", 0) != 0) found.push_back(line);
    return found;
  }
  // Steps frames until the partner has no answer queued, no purchase waits for its answer and no save
  // is under way, for a while on end (at most 30 seconds).
  void Settle(platform::Engine& engine) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int quiet = 0;
    while (quiet < 60 && std::chrono::steady_clock::now() < deadline) {
      engine.Advance(1.0 / 30.0);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      const bool idle = m_sdk->WaitIdle(std::chrono::milliseconds(0)) && !ashvale::Billing::TransactionInProgress() &&
                        !ashvale::QVSaveLoad::HasSaveUnderWay();
      quiet = idle ? quiet + 1 : 0;
    }
  }
  const std::filesystem::path& Dir() const { return m_dir; }

  std::shared_ptr<ashvale::ChinaBillingService> service;

 private:
  struct Host final : platform::Component {
    Host() : platform::Component(platform::Ticks::None) {}
  };

  // The save database's manager of the test, gone with it (a new run: emplace again).
  std::optional<testing_support::OwnSlot<ashvale::QVSyncManager>> syncManager{std::in_place};
  std::filesystem::path m_dir;
  platform::GameObject* m_host = nullptr;
  std::unique_ptr<platform::ScriptedPartnerSdk> m_sdk;
};

}  // namespace testing_support
