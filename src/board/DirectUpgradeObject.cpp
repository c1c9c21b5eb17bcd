/*
 * Runs a temple's in-place upgrade from the tap to the replacement, paid in premium currency.
 * Start makes a hidden world button that follows the temple; a click on it comes back to
 * DirectUpgradeObject::OnUpgradeClicked, which finds the next object in the chain and stacks a
 * confirmation dialog. The dialog's confirm callback only starts a countdown, which Update runs
 * down before FinishUpgrade charges the price and swaps the object. The balance is checked when
 * the dialog opens, on confirmation and at the end, but the charge is made only at the end.
 * Dialog, button and temple reach one another through handles, because each can be destroyed while
 * another still waits.
 */
#include "board/DirectUpgradeObject.h"

#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "assets/audio/AudioManager.h"
#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardContextOf.h"
#include "board/BoardPrefabs.h"
#include "board/DrawnObject.h"
#include "board/PlacementServices.h"
#include "board/data/DiscoveryChain.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/SpawnBehaviorDefinition.h"
#include "core/TermTable.h"
#include "core/TextFormat.h"
#include "economy/Currencies.h"
#include "economy/EconTypes.h"
#include "economy/LootTable.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIWidget.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

namespace {

// The dialog template names its label objects with the first five of these, and SetLabel and Text
// find them by the same names, so a name changed in one place only would leave its label empty.
constexpr const char* k_fromLabel = "FromDescription";
constexpr const char* k_toLabel = "ToDescription";
constexpr const char* k_bonusLabel = "BonusDescription";
constexpr const char* k_bonusCountLabel = "BonusCount";
constexpr const char* k_costLabel = "UpgradeCostLabel";
constexpr const char* k_buttonCostLabel = "UpgradeCost";

// The type's name with its level under it: "{0}\n({1})".
std::string TypeDescription(const MatchObjectDefinition& definition) {
  // The key itself stays as the level text when localisation is not ready or lacks the term. With
  // a translation "Level {0}", an ItemLevel of 3 and the name "Temple", the result is "Temple"
  // over "(Level 3)".
  std::string level = "Script/ObjectLevelLabel_WithNumber";
  if (platform::LocalizationRuntime::IsInitialized() && TermTable::IsLoaded() && ScriptLocalization::Has(level))
    level = ScriptLocalization::Get(level);
  // level is assigned only after Format returns, so a throw leaves the unformatted text in it.
  try {
    level = TextFormat::Format(level, definition.ItemLevel);
  } catch (const std::exception&) {
    // A translation that does not format is shown as it stands.
  }
  return TextFormat::Format("{0}\n({1})", definition.Name(), level);
}

// Turns a raw definition pointer into the shared one by looking up its prefab name, so that the
// dialog and the delayed upgrade can hold the definition for as long as they need. Null stays
// null.
std::shared_ptr<const MatchObjectDefinition> Shared(const BoardContext& context,
                                                    const MatchObjectDefinition* definition) {
  if (!definition) return nullptr;
  return context.Definitions()[definition->PrefabName];
}

// Drops the fraction, so a strength of 12.9 costs 12. The dialog's price and the final charge both
// go through here and agree as long as the strength does not change in between.
int WholeStrength(const DrawnObject& object) {
  return static_cast<int>(std::trunc(object.Strength()));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The confirmation

UpgradeConfirmationDefinition::UpgradeConfirmationDefinition(
    std::shared_ptr<const MatchObjectDefinition> fromDefinition,
    std::shared_ptr<const MatchObjectDefinition> toDefinition, std::shared_ptr<const MatchObjectDefinition> bonusItem,
    int bonusQuantity, int upgradeCost)
    : ModalDialogDefinition(k_dialogName),
      FromDefinition(std::move(fromDefinition)),
      ToDefinition(std::move(toDefinition)),
      BonusItem(std::move(bonusItem)),
      BonusQuantity(bonusQuantity),
      UpgradeCost(upgradeCost) {}

void Component_NGUI_ModalUpgradeConfirm::RegisterTemplate(platform::Engine& engine) {
  // A second registration under the same name is skipped, so this may be called repeatedly.
  if (engine.HasTemplate(UpgradeConfirmationDefinition::k_dialogName)) return;
  engine.RegisterTemplate(UpgradeConfirmationDefinition::k_dialogName, [&engine](platform::GameObject& root) {
    for (const char* name : {k_fromLabel, k_toLabel, k_bonusLabel, k_bonusCountLabel, k_costLabel})
      engine.CreateGameObject(name, &root.transform())->AddComponent<platform::TextLabel>();
    // The toolkit panel the dialog's fade fades.
    root.AddComponent<platform::UIPanel>();
    root.AddComponent<Component_NGUI_ModalUpgradeConfirm>();
  });
}

// Inactive labels are searched too, so text can be set while parts of the dialog are hidden. An
// unknown name changes nothing.
void Component_NGUI_ModalUpgradeConfirm::SetLabel(const char* label, std::string text) {
  for (platform::TextLabel* widget :
       gameObject().GetComponentsInChildren<platform::TextLabel>(platform::IncludeInactive::Yes))
    if (widget->gameObject().Name() == label) widget->SetText(std::move(text));
}

const std::string& Component_NGUI_ModalUpgradeConfirm::Text(const char* label) const {
  // The result is a reference, so a missing label needs an empty string that outlives the call.
  static const std::string none;
  for (const platform::TextLabel* widget :
       gameObject().GetComponentsInChildren<platform::TextLabel>(platform::IncludeInactive::Yes))
    if (widget->gameObject().Name() == label) return widget->text();
  return none;
}

void Component_NGUI_ModalUpgradeConfirm::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  // The cast gives null for a null definition or one of another kind. The dialog then hides, and
  // both click handlers do nothing because m_upgrade is empty.
  m_upgrade = std::dynamic_pointer_cast<UpgradeConfirmationDefinition>(definition);
  if (!m_upgrade) {
    Hide();
    return;
  }
  // A missing definition skips its label, which keeps the text it already had.
  if (m_upgrade->FromDefinition) SetLabel(k_fromLabel, TypeDescription(*m_upgrade->FromDefinition));
  if (m_upgrade->ToDefinition) SetLabel(k_toLabel, TypeDescription(*m_upgrade->ToDefinition));
  // Both bonus labels get the same text, such as "Egg x6": the first call copies it and the second
  // may take it over.
  if (m_upgrade->BonusItem) {
    std::string bonus = TextFormat::Format("{0} x{1}", m_upgrade->BonusItem->Name(), m_upgrade->BonusQuantity);
    SetLabel(k_bonusLabel, bonus);
    SetLabel(k_bonusCountLabel, std::move(bonus));
  }
  SetLabel(k_costLabel, std::to_string(m_upgrade->UpgradeCost));
  // The result only sets the price's colour and CostAffordable; the confirm button still runs its
  // callback, which checks the balance again.
  m_costAffordable = Currencies::CanAfford(CurrencyID::Premium, m_upgrade->UpgradeCost);
  // White while the gems pay for it, red otherwise.
  const platform::Color colour = m_costAffordable ? platform::Color{1.0f, 1.0f, 1.0f, 1.0f} : platform::Color{1.0f, 0.0f, 0.0f, 1.0f};
  for (platform::TextLabel* widget :
       gameObject().GetComponentsInChildren<platform::TextLabel>(platform::IncludeInactive::Yes))
    if (widget->gameObject().Name() == k_costLabel) widget->SetColor(colour);
}

void Component_NGUI_ModalUpgradeConfirm::OnConfirmClicked() {
  if (!IsShowing() || !m_upgrade) return;
  // The local copy keeps the definition, and so the callback being run, alive even if the callback
  // makes this dialog drop or replace m_upgrade.
  const auto upgrade = m_upgrade;
  if (upgrade->ConfirmCallback) upgrade->ConfirmCallback();
  Hide();
}

void Component_NGUI_ModalUpgradeConfirm::OnCloseClicked() {
  if (!IsShowing() || !m_upgrade) return;
  const auto upgrade = m_upgrade;
  if (upgrade->CloseCallback) upgrade->CloseCallback();
  Hide();
}

// ---------------------------------------------------------------------------------------------
// The button

void Component_NGUI_DirectUpgrade::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(k_templateName)) return;
  engine.RegisterTemplate(k_templateName, [&engine](platform::GameObject& root) {
    engine.CreateGameObject(k_buttonCostLabel, &root.transform())->AddComponent<platform::TextLabel>();
    root.AddComponent<Component_NGUI_DirectUpgrade>();
  });
}

// Calls LateUpdate directly so the button stands at its place at once instead of after the next
// late pass.
void Component_NGUI_DirectUpgrade::SetTarget(const platform::Vector3& offset, platform::GameObject& target) {
  _offset = offset;
  _target = &target;
  LateUpdate();
}

// The text is kept in m_costText as well, so CostText answers even when no label is found. The
// label is found by type, which works because the template creates just one.
void Component_NGUI_DirectUpgrade::Init(int upgradeCost) {
  m_costText = std::to_string(upgradeCost);
  if (auto* label = gameObject().GetComponentInChildren<platform::TextLabel>(platform::IncludeInactive::Yes))
    label->SetText(m_costText);
}

void Component_NGUI_DirectUpgrade::OnUpgradeClicked() {
  // The handle reads null once the temple is destroyed, and the click is then ignored.
  platform::GameObject* target = _target.Get();
  if (auto* temple = target ? target->GetComponent<DirectUpgradeObject>() : nullptr) temple->OnUpgradeClicked();
}

void Component_NGUI_DirectUpgrade::LateUpdate() {
  const platform::GameObject* target = _target.Get();
  if (!target) return;
  // A temple at (2, 3, 0) with the offset (0, 1, 0) set in Start puts the button at (2, 4, 0).
  transform().SetPosition(target->transform().position() + _offset);
  // The in-world button is drawn at a fixed small scale over the temple.
  transform().SetLocalScale({k_worldScale, k_worldScale, k_worldScale});
}

// ---------------------------------------------------------------------------------------------
// The temple

void DirectUpgradeObject::Start() {
  const platform::Vector3 at = transform().position();
  platform::GameObject* button = BoardPrefabs::CreateFromPrefabAt(Component_NGUI_DirectUpgrade::k_templateName, at);
  // Without a button the temple still works: the other methods test the handle before using it.
  if (!button) return;
  auto* ui = button->GetComponent<Component_NGUI_DirectUpgrade>();
  if (!ui) ui = button->AddComponent<Component_NGUI_DirectUpgrade>();
  m_directUpgradeUI = ui;
  // The button starts hidden, and ToggleButton shows it on a tap.
  button->SetActive(false);
  ui->SetTarget({0.0f, 1.0f, 0.0f}, gameObject());
}

// strength is used only when the button is being shown; each showing writes the price anew.
void DirectUpgradeObject::ToggleButton(int strength) {
  Component_NGUI_DirectUpgrade* ui = m_directUpgradeUI.Get();
  if (!ui) return;
  platform::GameObject& button = ui->gameObject();
  if (button.activeSelf()) {
    button.SetActive(false);
    return;
  }
  button.SetActive(true);
  ui->Init(strength);
}

void DirectUpgradeObject::HideButton() {
  if (Component_NGUI_DirectUpgrade* ui = m_directUpgradeUI.Get()) ui->gameObject().SetActive(false);
}

void DirectUpgradeObject::OnUpgradeClicked() {
  // Clicks during the countdown are ignored, so one temple cannot have two upgrades waiting.
  if (_isTempleUpgrading) return;
  DrawnObject* owner = gameObject().GetComponent<DrawnObject>();
  const MatchObjectDefinition* definition = owner ? owner->Definition() : nullptr;
  // Null for an object without a definition or chain, or when the chain has nothing after it; all
  // of these end in the logged error below.
  const MatchObjectDefinition* nextRaw =
      definition && definition->ChainObj ? definition->ChainObj->GetNextAfter(*definition) : nullptr;
  const std::shared_ptr<const MatchObjectDefinition> next = Shared(BoardContextOf(*this), nextRaw);
  if (!owner || !next) {
    platform::EngineLog::LogError("DirectUpgradeObject: no next object in the chain of " +
                                  (definition ? definition->PrefabName : std::string("?")));
    return;
  }
  std::shared_ptr<const MatchObjectDefinition> bonusItem;
  int bonusQuantity = 0;
  // The bonus is the default drop of the next object's nearby spawn, counted at the low end: 3
  // charges with a minimum of 2 per pulse give 6. Without a drop bonusItem stays null and the
  // dialog leaves the bonus labels alone.
  if (const SpawnBehaviorDefinition* spawn = next->SpawnDefinition.get()) {
    if (const std::shared_ptr<LootTable> table = spawn->SpawnNearby_LootTable())
      if (const std::optional<std::string> drop = table->GetDefaultLootPrefab())
        bonusItem = BoardContextOf(*this).Definitions()[*drop];
    bonusQuantity = spawn->SpawnCycleCharges * spawn->SpawnCountPerPulse.Min;
  }
  const int cost = WholeStrength(*owner);
  auto dialog = std::make_shared<UpgradeConfirmationDefinition>(Shared(BoardContextOf(*this), definition), next,
                                                                bonusItem, bonusQuantity, cost);
  // The callbacks hold handles instead of pointers because the temple can be destroyed while the
  // dialog is open.
  const platform::Handle<DirectUpgradeObject> self(this);
  const platform::Handle<DrawnObject> temple(owner);
  dialog->SetCallbacks(
      [self, temple, next, cost] {
        DirectUpgradeObject* upgrade = self.Get();
        DrawnObject* current = temple.Get();
        if (!upgrade || !current) return;
        // The balance can have changed since the dialog opened. Nothing is charged here; the
        // button stays up when the player is short.
        if (!Currencies::CanAfford(CurrencyID::Premium, cost)) {
          Currencies::ShowNotEnoughPremiumCurrency(false);
          return;
        }
        upgrade->UpgradeTempleAfterDelay(*current, next);
        BoardPrefabs::CreateFromPrefabAt("TempleFX", current->Root().transform().position());
        AudioManager::PlayAt(SoundClipId::SFX_TempleUpgrade, &current->gameObject(),
                             current->Root().transform().position());
        upgrade->HideButton();
      },
      [self] {
        if (DirectUpgradeObject* upgrade = self.Get()) upgrade->HideButton();
      });
  PopupManager::Show(std::move(dialog), PopupAdditionMode::STACK);
}

// Giving m_upgradeSecondsLeft a value is what makes Update count, and the flag blocks further
// clicks until the upgrade fails.
void DirectUpgradeObject::UpgradeTempleAfterDelay(DrawnObject& current,
                                                  std::shared_ptr<const MatchObjectDefinition> upgraded) {
  _isTempleUpgrading = true;
  m_upgradingObject = &current;
  m_upgradeTo = std::move(upgraded);
  m_upgradeSecondsLeft = k_upgradeDelaySeconds;
}

void DirectUpgradeObject::Update() {
  if (!m_upgradeSecondsLeft) return;
  *m_upgradeSecondsLeft -= engine().clock().deltaTime();
  // The upgrade runs on the first frame that reaches zero or less: 0.01 s left minus a 0.016 s
  // frame is enough.
  if (*m_upgradeSecondsLeft > 0.0f) return;
  // Cleared before finishing, so a later Update cannot finish the same upgrade twice.
  m_upgradeSecondsLeft.reset();
  FinishUpgrade();
}

void DirectUpgradeObject::FinishUpgrade() {
  DrawnObject* owner = gameObject().GetComponent<DrawnObject>();
  DrawnObject* current = m_upgradingObject.Get();
  // Moving the target out empties the member while the local keeps the definition alive through
  // the replacement.
  const std::shared_ptr<const MatchObjectDefinition> upgraded = std::move(m_upgradeTo);
  m_upgradingObject.Reset();
  // The price is worked out again from the strength the temple has now.
  const int cost = owner ? WholeStrength(*owner) : 0;
  if (!owner || !current || !upgraded || !Currencies::CanAfford(CurrencyID::Premium, cost)) {
    // Gems spent elsewhere meanwhile (or the temple gone): nothing is charged, the button works again.
    _isTempleUpgrading = false;
    return;
  }
  const MatchObjectDefinition* definition = owner->Definition();
  const CurrencySource source{definition ? definition->PrefabName : std::string(), -1, std::nullopt};
  const Currencies::ChargeResult charged =
      Currencies::Charge(CurrencyID::Premium, cost, EnumEconSpendType::UPGRADE_ZEN_TEMPLE, &source);
  // Charge can still refuse after CanAfford agreed, so its own result decides whether the temple
  // is replaced.
  if (!charged.charged) {
    _isTempleUpgrading = false;
    return;
  }
  DrawnObject* created =
      current->DestroyAndReplaceWith(upgraded, DrawnObject::WasConstructed::No,
                                     ItemSource::FromLoot(owner->GetItemId()), DrawnObject::PlayAppearEffects::Yes);
  if (!created) return;
  // Position and sound holder come from the new object, since the old one has been given up to the
  // replacement.
  const platform::Vector3 at = created->Root().transform().position();
  BoardPrefabs::CreateFromPrefabAt("ParticleRoot_OpenChest2", at);
  BoardPrefabs::CreateFromPrefabAt("ParticleRoot_EarthImpact", at);
  AudioManager::PlayAt(SoundClipId::SFX_StarImpact, &created->gameObject(), at);
  BoardContextOf(*this).Placement().ShakeCameraVerticalImpact();
}

void DirectUpgradeObject::OnDestroy() {
  // The button was created as an object of its own, so it has to be destroyed along with the
  // temple.
  if (Component_NGUI_DirectUpgrade* ui = m_directUpgradeUI.Get()) engine().Destroy(&ui->gameObject());
}

}  // namespace ashvale
