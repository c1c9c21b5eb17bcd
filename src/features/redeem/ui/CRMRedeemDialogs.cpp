#include "features/redeem/ui/CRMRedeemDialogs.h"

#include <map>
#include <utility>

#include "platform/engine/Engine.h"
#include "ui/childmode/NoPurchaseModeLayout.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

using Listener = platform::SerialEvent<>::Listener;

namespace {

constexpr float kRowHeight = 40.0f;

}  // namespace

const char* CRMRedeemModalPremiumLandDefinition::PrefabNameOf(int land) {
  switch (land) {
    case 1:
      return "ModalCRMRedeemPremiumLand1";
    case 2:
      return "ModalCRMRedeemPremiumLand2";
    default:
      return "ModalCRMRedeemPremiumLand3";
  }
}

std::string CRMRedeemItemModal::ItemCountText(const CRMRedeemPayloadData& payload,
                                              const std::optional<std::string>& level) {
  const std::string count = "x" + std::to_string(payload.amount);
  return level ? count + " -> " + *level : count;
}

void CRMRedeemItemModal::RegisterTemplate(platform::Engine& engine,
                                          std::shared_ptr<const CRMRedeemDialogServices> services) {
  engine.RegisterTemplate(CRMRedeemModalDefintion::kPrefabName, [services](platform::GameObject& root) {
    using namespace no_purchase_layout;
    platform::GameObject& window = Window(root);
    auto* dialog = root.AddComponent<CRMRedeemItemModal>();
    dialog->m_services = services;
    Label(window, "Label_Header", 0.0f, toolkit_dialog::kHeaderY, toolkit_dialog::kLabelWidth)
        ->SetText(ScriptLocalization::Get("Script/CRMRedeem_ItemsHeader"));
    dialog->grid = &Child(window, "grid", 0.0f, 90.0f);
    Button(window, "RedeemButton", 0.0f, toolkit_dialog::kButtonY, toolkit_dialog::kButtonWidth,
           Listener::Bind<&CRMRedeemItemModal::OnClick_Redeem>(dialog))
        ->SetText(ScriptLocalization::Get("Script/Button_Okay"));
    Button(window, "CloseButton", toolkit_dialog::kCloseBoxX, toolkit_dialog::kCloseBoxY, toolkit_dialog::kCloseBoxSize,
           Listener::Bind<&CRMRedeemItemModal::OnClick_Redeem>(dialog))
        ->SetText("X");
  });
}

void CRMRedeemItemModal::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  _isRedeemed = false;
  _definition = std::dynamic_pointer_cast<CRMRedeemModalDefintion>(definition);
  platform::GameObject* parent = grid.Get();
  if (!_definition || !parent) return;
  // Rows of an earlier showing go.
  if (platform::Engine* engine = platform::Engine::Current()) {
    const std::vector<platform::Transform*> rows = parent->transform().children();
    for (platform::Transform* child : rows) engine->Destroy(&child->gameObject());
  }
  float y = 0.0f;
  int index = 0;
  for (const CRMRedeemPayloadData& payload : _definition->Item.payloads.value_or(std::vector<CRMRedeemPayloadData>())) {
    const std::optional<std::string> name =
        m_services && m_services->objectName ? m_services->objectName(payload.id) : std::nullopt;
    if (!name) continue;
    const std::string rowName = "Row" + std::to_string(index++);
    platform::GameObject& row = no_purchase_layout::Child(*parent, rowName.c_str(), 0.0f, y);
    no_purchase_layout::Label(row, "ItemName", -80.0f, 0.0f, 200)->SetText(name->empty() ? payload.id : *name);
    const std::optional<std::string> level = payload.target.empty() || !m_services || !m_services->levelLabel
                                                 ? std::nullopt
                                                 : m_services->levelLabel(payload.target);
    no_purchase_layout::Label(row, "ItemCount", 110.0f, 0.0f, 160)->SetText(ItemCountText(payload, level));
    y -= kRowHeight;
  }
}

void CRMRedeemItemModal::Hide() {
  RedeemItems(true);
  NGUI_ModalDialog::Hide();
}

void CRMRedeemItemModal::RedeemItems(bool comesFromHide) {
  if (_isRedeemed) return;
  _isRedeemed = true;
  if (!_definition) return;
  const RedeemGiftData gift = _definition->Item;
  if (m_services && m_services->grantItems) m_services->grantItems(gift);
  if (m_services && m_services->itemDialogClosed) m_services->itemDialogClosed(gift.id);
  if (!comesFromHide) Hide();
  std::vector<std::pair<std::string, std::int32_t>> amounts;
  std::map<std::string, std::size_t> at;
  for (const CRMRedeemPayloadData& payload : gift.payloads.value_or(std::vector<CRMRedeemPayloadData>())) {
    const auto [found, added] = at.emplace(payload.id, amounts.size());
    if (added) amounts.emplace_back(payload.id, 0);
    amounts[found->second].second += payload.amount;
  }
  if (!amounts.empty() && m_services && m_services->report) m_services->report("redeemed", amounts);
}

void CRMRedeemConfirmModal::RegisterTemplates(platform::Engine& engine,
                                              std::shared_ptr<const CRMRedeemDialogServices> services) {
  const auto registerOne = [&engine, services](const char* prefab, const char* headerTerm) {
    engine.RegisterTemplate(prefab, [services, headerTerm](platform::GameObject& root) {
      using namespace no_purchase_layout;
      platform::GameObject& window = Window(root);
      auto* dialog = root.AddComponent<CRMRedeemConfirmModal>();
      dialog->m_services = services;
      Label(window, "Label_Header", 0.0f, toolkit_dialog::kHeaderY, toolkit_dialog::kLabelWidth)
          ->SetText(ScriptLocalization::Get(headerTerm));
      Button(window, "RedeemButton", 0.0f, toolkit_dialog::kButtonY, toolkit_dialog::kButtonWidth,
             Listener::Bind<&CRMRedeemConfirmModal::RedeemItems>(dialog))
          ->SetText(ScriptLocalization::Get("Script/Button_Okay"));
    });
  };
  registerOne(CRMRedeemModalGoldPassDefinition::kPrefabName, "Script/CRMRedeem_GoldPassHeader");
  for (int land = 1; land <= 3; ++land)
    registerOne(CRMRedeemModalPremiumLandDefinition::PrefabNameOf(land), "Script/CRMRedeem_PremiumLandHeader");
}

void CRMRedeemConfirmModal::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  m_goldPass = std::dynamic_pointer_cast<CRMRedeemModalGoldPassDefinition>(definition) != nullptr;
  const auto land = std::dynamic_pointer_cast<CRMRedeemModalPremiumLandDefinition>(definition);
  premiumLandId = land ? land->redeemItem : std::string();
}

void CRMRedeemConfirmModal::RedeemItems() {
  if (!IsShowing()) return;
  Hide();
  if (!m_services || !m_services->report) return;
  if (m_goldPass) {
    m_services->report("redeemed", {{"ashvale_gold_pass", 1}});
  } else if (!premiumLandId.empty()) {
    m_services->report("redeemed", {{premiumLandId, 1}});
  }
}

}  // namespace ashvale
