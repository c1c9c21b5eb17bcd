#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/RpcResponse.h"
#include "backend/dens/QVNakamaGroupApi.h"
#include "core/GameSystem.h"
#include "core/SystemEventType.h"
#include "features/denchest/DenChestConfigManager.h"
#include "net/SystemEventManager.h"

namespace ashvale {

class DrawnObject;
class Logger;
class QVNakamaGroupService;

// Turns the dragons the player creates at home during a den chest event into points, writes them
// as the player's score to the den chest tournament, keeps the points that could not go out as
// unsent (transient) points and sends them later in one write, and keeps every den member's points
// for the chest's progress. Records when the player becomes eligible and the den of the first
// progress (the leave blocker). A game system; main thread only.
class DenChestPointSystem final : public GameSystem {
 public:
  using Bus = SystemEventManager<SystemEventType>;
  using Group = QVNakamaGroupApi::Group;

  static constexpr const char* COLLECT_TEMPLATE = "FloatingTextPro_Dens_CollectPoints";
  static constexpr const char* RECONNECT_TEMPLATE = "FloatingTextPro_Dens_ReconnectPoints";
  static constexpr const char* MAX_LEVEL_TEMPLATE = "FloatingTextPro_Dens_MaxLevelReached";
  static constexpr double FIRST_RETRY_SECONDS = 5.0;
  static constexpr double RETRY_SECONDS = 15.0;

  std::int32_t GetMyChestScore() const { return _currentScoreOfMyUser + _transientScoreOfMyUser; }
  std::int32_t GetChestScoreTotal() const;
  const std::map<std::string, std::int32_t>& GetCurrentMemberScores() const { return _memberScores; }
  void UpdateMemberScore(const std::string& userId, std::int32_t score) { _memberScores[userId] = score; }
  void ResetAllCurrentScoreData();
  void OnCRMDragonAcquired(std::uint64_t objectId, bool holdsCreatureData);
  void SendPointsToServer(std::int32_t points, bool isTransient);
  void SendPointsLater(std::int32_t points);
  void ResetTransientCache();
  void RegisterToEvent();

  // The points of a created dragon; `object` carries the floating text (none: no text).
  void HandleCreatedDragon(const DenChestCreatedDragon& dragon, DrawnObject* object);
  // ceil(power / factor) in single precision.
  static std::int32_t PointsFor(std::int32_t dragonPower, float divideFactor);

  std::int32_t AcknowledgedScore() const { return _currentScoreOfMyUser; }
  std::int32_t TransientScore() const { return _transientScoreOfMyUser; }
  bool IsRetryRunning() const { return _retry.has_value(); }

  void OnGroupCreated(RpcResponseCode code, std::shared_ptr<const Group> den);
  void OnJoinedDen(RpcResponseCode code, std::shared_ptr<const Group> den);
  void OnLeaveDen(RpcResponseCode code, const std::string& denId);
  void OnEventLoaded(DenChestConfigStatus status);
  void OnDragonCreated(Bus::SystemEvent event);
  void OnLeaderboardListed(Bus::SystemEvent event);

 protected:
  void OnInit() override;
  void OnDispose() override;

 private:
  void TryToSendTransientPoints(double seconds);
  void StopRetry();
  void SendTransientPointsNow();

  Logger* _logger = nullptr;
  Bus* _bus = nullptr;
  // The den service the system listens to from its start to its end.
  QVNakamaGroupService* _groups = nullptr;
  std::int32_t _currentScoreOfMyUser = 0;
  std::int32_t _transientScoreOfMyUser = 0;
  std::string _eventIdForTransientScore;
  std::optional<int> _retry;
  bool _didBecomeEligible = false;
  std::vector<std::uint64_t> _crmDragonGuids;
  // Every den member's points for the chest's progress, by user id.
  std::map<std::string, std::int32_t> _memberScores;
  // Dropped when the system goes, so a late server answer finds it gone.
  std::shared_ptr<DenChestPointSystem*> _alive;
};

}  // namespace ashvale
