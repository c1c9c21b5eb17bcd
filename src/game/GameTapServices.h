#pragma once

#include <memory>

#include "game/GameRoot.h"
#include "game/creatures/MonsterTapServices.h"

namespace ashvale {

// The board's taps as the game answers them: the dragons' orders of MonsterTapServices, and the
// purchase confirmation and plain dialogs of the taps, stacked on the popup queue, the red info
// text over a tapped object and its white flash, and the taps' analytics (uses, sales, chests,
// loot-orb bubbles and the purchase-limit answer).
class GameTapServices final : public MonsterTapServices {
 public:
  // root: the root the services answer for; none (or a root that is gone) answers as without a game.
  explicit GameTapServices(std::shared_ptr<const GameRootLink> root = nullptr) : m_root(std::move(root)) {}

  // The gem price of a locked object, with the object and its spinning rays.
  void ShowPurchaseConfirmation(const TapPurchaseConfirmation& confirmation) override;
  // The level HUD's info bar refreshes its action button.
  void UpdateInfoBarActionButtonState() override;
  void ShowOneButtonDialog(const TapDialog& dialog) override;
  // The green button runs the action; the red "Button_Cancel" closes; an outside tap closes too.
  void ShowTwoButtonDialog(const TapDialog& dialog) override;
  void CreateRedInfoText(DrawnObject& object, std::string_view text) override;
  void FlashWhite(DrawnObject& object) override;
  void SendChestEvent(std::string_view action, DrawnObject& chest) override;
  void SendLockedChestTapEvent(DrawnObject& object, const MatchObjectDefinition& chest,
                               const std::vector<std::string>& dropped, bool hasRemainingLoot) override;
  void SendUseEvents(DrawnObject& object) override;
  void SendDestroyItemEvent(DrawnObject& object) override;
  void SendBubbleFunnelEvent(std::string_view type, const std::vector<std::string>& contents,
                             LootOrbSourceID orbSource) override;
  // The purchase-limit check's answer for a paid chest: "gacha_limit" keyed by the category.
  void SendPurchaseLimitEvent(std::string_view key, std::int32_t remaining, std::string_view status) override;
  // A den chest by its template name (QVDenUtils::IsDenChest).
  bool IsDenChest(const DrawnObject& object) const override;
  // The gem-paid opening counts towards the attribution chest milestones; its gems are reported to
  // the engine's custom events.
  void OnChestOpenedWithGem(DrawnObject& chest) override;
  void SpendGems_UnlockChest(std::int32_t cost) override;

 private:
  GameRoot* Root() const { return m_root ? m_root->Get() : nullptr; }
  std::shared_ptr<const GameRootLink> m_root;
};

}  // namespace ashvale
