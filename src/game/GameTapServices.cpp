/*
 * Carries out the board's tap requests by handing each to the popup queue, an effect or an
 * analytics helper. The dialog methods turn the request into a preset definition, with its focus
 * object wrapped by GameDialogs::Shared, and add it in STACK mode. The reports that depend on the
 * game pass Root(), looked up afresh per call and null once the root is gone; nothing else is kept
 * between calls.
 */
#include "game/GameTapServices.h"

#include "backend/dens/QVDenUtils.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "game/AttributionEvents.h"
#include "game/GameBoardAnalytics.h"
#include "game/GameDialogs.h"
#include "game/InnerMetrics.h"
#include "game/effects/Flasher.h"
#include "game/effects/FloatingText.h"
#include "game/hud/Component_ObjectInfoBar.h"
#include "platform/engine/GameObject.h"
#include "services/QVAnalyticsHelper.h"
#include "services/Track.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/ModalGeneric2ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

// Header and body are shown as they arrive, with no term lookup, and onConfirm is the only
// callback supplied.
void GameTapServices::ShowPurchaseConfirmation(const TapPurchaseConfirmation& confirmation) {
  PopupManager::Show(ModalDialogDefinition::Presets::PurchaseConfirmation(
                         confirmation.header, confirmation.body, confirmation.currency, confirmation.cost, true,
                         GameDialogs::Shared(confirmation.focus), true, confirmation.onConfirm, nullptr, nullptr),
                     PopupAdditionMode::STACK);
}

// Only the button label is a term to be looked up; title and body must already be final text. The
// preset takes onGreen last, after an empty slot, unlike the two-button preset, which takes it
// ahead of its two empty ones.
void GameTapServices::ShowOneButtonDialog(const TapDialog& dialog) {
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                         dialog.title, dialog.body, GameDialogs::LocalisedTerm(dialog.greenButtonTerm), true,
                         GameDialogs::Shared(dialog.focus), false, nullptr, dialog.onGreen),
                     PopupAdditionMode::STACK);
}

void GameTapServices::ShowTwoButtonDialog(const TapDialog& dialog) {
  PopupManager::Show(ModalGeneric2ButtonDefinition::Presets::Simple2Button(
                         dialog.title, dialog.body, GameDialogs::LocalisedTerm(dialog.greenButtonTerm),
                         ScriptLocalization::Get("Script/Button_Cancel"), dialog.onGreen, nullptr, nullptr, true, true,
                         GameDialogs::Shared(dialog.focus), false),
                     PopupAdditionMode::STACK);
}


// Does nothing while no info bar instance exists, so a tap may call it at any time.
void GameTapServices::UpdateInfoBarActionButtonState() {
  if (Component_ObjectInfoBar* bar = Component_ObjectInfoBar::Instance()) bar->UpdateActionButtonState();
}

void GameTapServices::CreateRedInfoText(DrawnObject& object, std::string_view text) {
  FloatingText::CreateInfoText(text, InfoTextColorID::Red, object);
}

// The check looks at the object's root, while the flash takes the board object itself. An object
// without a tinted sprite is skipped.
void GameTapServices::FlashWhite(DrawnObject& object) {
  if (Flasher::HasTintedSprite(object.Root())) Flasher::FlashWhite(&object);
}

void GameTapServices::SendChestEvent(std::string_view action, DrawnObject& chest) {
  GameBoardAnalytics::SendChestEvent(Root(), action, chest);
}

// The reported source comes from the tapped object, but the reported name comes from the chest
// definition passed beside it, so swapping in the object's own definition could change the event.
void GameTapServices::SendLockedChestTapEvent(DrawnObject& object, const MatchObjectDefinition& chest,
                                              const std::vector<std::string>& dropped, bool hasRemainingLoot) {
  QVAnalyticsHelper::SendLockedChestTapEvent(dropped, hasRemainingLoot, GameBoardAnalytics::SourceOf(object.Source()),
                                             chest.PrefabName);
}

void GameTapServices::SendUseEvents(DrawnObject& object) { GameBoardAnalytics::SendUseEvents(Root(), object); }

void GameTapServices::SendDestroyItemEvent(DrawnObject& object) {
  GameBoardAnalytics::SendDestroyItemEvent(Root(), object);
}

void GameTapServices::SendBubbleFunnelEvent(std::string_view type, const std::vector<std::string>& contents,
                                            LootOrbSourceID orbSource) {
  GameBoardAnalytics::SendBubbleFunnelEvent(type, contents, orbSource);
}

void GameTapServices::SendPurchaseLimitEvent(std::string_view key, std::int32_t remaining, std::string_view status) {
  QVAnalyticsHelper::SendPurchaseLimitEvent(std::string(key), remaining, std::string(status));
}

// An object without a definition counts as no den chest.
bool GameTapServices::IsDenChest(const DrawnObject& object) const {
  const MatchObjectDefinition* definition = object.Definition();
  return definition != nullptr && QVDenUtils::IsDenChestPrefabName(definition->PrefabName);
}

// The opening is counted only if InnerMetrics has data at that moment; otherwise it is dropped
// here, not kept for later. Which chest it was makes no difference.
void GameTapServices::OnChestOpenedWithGem(DrawnObject& /*chest*/) {
  if (InnerMetrics::HasData()) AttributionEvents::OnChestOpenedWithGem();
}

// Reports the gems alone. The milestone count belongs to OnChestOpenedWithGem, and neither method
// calls the other, so a gem-paid opening needs both calls.
void GameTapServices::SpendGems_UnlockChest(std::int32_t cost) { Track::SpendGems_UnlockChest(cost); }

}  // namespace ashvale
