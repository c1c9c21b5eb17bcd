#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "board/MergeServices.h"
#include "game/GameRoot.h"

namespace ashvale {

// What merging asks of the game, for the parts the level flow owns: the merge and combo counts of
// the level statistics, the floating texts of a merge (the green "Bonus" info text, the chain and
// celebration texts, the dragon-power deltas), the victory banner of a special merge, and the merge
// sounds through the audio manager, and the merge analytics (the batched and the legacy event). The
// camera's part of a celebration and the live event stay the defaults until their features exist.
class GameMergeServices : public MergeServices {
 public:
  // root: the root the services answer for; none (or a root that is gone) answers as without a game.
  explicit GameMergeServices(std::shared_ptr<const GameRootLink> root = nullptr) : m_root(std::move(root)) {}

  void IncrementMergeCount() override;
  void IncrementComboCount() override;
  // The application setting that reports merges and uses of common items too.
  bool CommonItemReportingEnabled() const override;
  void SendMergeEvents(DrawnObject& leader, int numberOfInputs, int chainReactionDepth) override;
  void SendMoodPointsGain(std::string_view reason, std::string_view details) override;
  void PlaySound(std::string_view clip) override;
  bool IsMergeComboEventLive() const override;
  bool IsInWishingWellEventLevel() const override;
  void PlaySoundAt(std::string_view clip, const platform::Vector3& position) override;
  void PlaySoundBundleByItemLevelAt(std::string_view bundle, int itemLevel, const platform::Vector3& position) override;
  void CreateChainText(std::string_view term, int chainCount, const platform::Vector3& position) override;
  void CreateBonusInfoText(DrawnObject& object) override;
  void CreateCelebrationText(const platform::Vector3& position) override;
  void ThrowPointsDeltaFloatingText(DrawnObject& object, int delta, std::string_view textTemplate) override;
  // A dragon-power (or mood-point) delta floated over the object, only in a home area or the dragon
  // house: after 4 s for a dragon, 2 s for anything else, where the object is then (where it was,
  // when it is gone).
  void Specific_ThrowDragonPowerFloatingText(DrawnObject* dragonPowerOwnerToShowOver, int deltaToShow,
                                             std::string_view templateName) const;
  bool CanCelebrate() const override;
  // Progression duplicates: in an event level, a home area or the dragon house, a merge's new
  // object may drop a duplicate case.
  bool AreDupesAllowed() const override;
  void CreateDupeCase(DrawnObject& output) override;
  // The player's house merge setting.
  bool DragonHouseMergeRequiresOverlap() const override;
  void ShowVictoryAnimation(std::string_view term) override;
  // A zoom-only cinematic, ended after the delay with the zoom restored.
  void CinematicZoom(float zoom, float transitionSeconds, float endAfterSeconds) override;

 private:
  GameRoot* Root() const { return m_root ? m_root->Get() : nullptr; }
  std::shared_ptr<const GameRootLink> m_root;
};

}  // namespace ashvale
