#include "features/redeem/ui/CRMRedeemDialogs.h"

#include <map>
#include <utility>

#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/ui/TextLabel.h"
#include "ui/childmode/NoPurchaseModeLayout.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

using Listener = platform::SerialEvent<>::Listener;

namespace {

constexpr float kRowHeight = 40.0f;
// The engine-UI dialog's grid cells.
constexpr float kCellWidth = 280.0f;
constexpr float kCellHeight = 300.0f;

std::optional<std::string> ObjectName(const CRMRedeemDialogServices* services, const std::string& id) {
  return services && services->objectName ? services->objectName(id) : std::nullopt;
}

std::optional<std::string> LevelLabel(const CRMRedeemDialogServices* services, const std::string& target) {
  return target.empty() || !services || !services->levelLabel ? std::nullopt : services->levelLabel(target);
}

// The gift's items granted (and confirmed once saved) and the dialog's closing told.
void Grant(const CRMRedeemDialogServices* services, const RedeemGiftData& gift) {
  if (services && services->grantItems) services->grantItems(gift);
  if (services && services->itemDialogClosed) services->itemDialogClosed(gift.id);
}

// "redeemed" with every payload's amount summed per id, those without a row included.
void Report(const CRMRedeemDialogServices* services, const RedeemGiftData& gift) {
  std::vector<std::pair<std::string, std::int32_t>> amounts;
  std::map<std::string, std::size_t> at;
  for (const CRMRedeemPayloadData& payload : gift.payloads.value_or(std::vector<CRMRedeemPayloadData>())) {
    const auto [found, added] = at.emplace(payload.id, amounts.size());
    if (added) amounts.emplace_back(payload.id, 0);
    amounts[found->second].second += payload.amount;
  }
  if (!amounts.empty() && services && services->report) services->report("redeemed", amounts);
}

void DestroyChildren(platform::GameObject& parent) {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return;
  const std::vector<platform::Transform*> children = parent.transform().children();
  for (platform::Transform* child : children) engine->Destroy(&child->gameObject());
}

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
  DestroyChildren(*parent);
  float y = 0.0f;
  int index = 0;
  for (const CRMRedeemPayloadData& payload : _definition->Item.payloads.value_or(std::vector<CRMRedeemPayloadData>())) {
    const std::optional<std::string> name = ObjectName(m_services.get(), payload.id);
    if (!name) continue;
    const std::string rowName = "Row" + std::to_string(index++);
    platform::GameObject& row = no_purchase_layout::Child(*parent, rowName.c_str(), 0.0f, y);
    no_purchase_layout::Label(row, "ItemName", -80.0f, 0.0f, 200)->SetText(name->empty() ? payload.id : *name);
    no_purchase_layout::Label(row, "ItemCount", 110.0f, 0.0f, 160)
        ->SetText(ItemCountText(payload, LevelLabel(m_services.get(), payload.target)));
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
  if (!_definition) {
    // Nothing to grant; the dialog still closes.
    if (!comesFromHide) Hide();
    return;
  }
  const RedeemGiftData gift = _definition->Item;
  Grant(m_services.get(), gift);
  if (!comesFromHide) Hide();
  Report(m_services.get(), gift);
}

void CRMRedeemItemModalElement_UGUI::RegisterTemplate(platform::Engine& engine) {
  engine.RegisterTemplate(kPrefabName, [](platform::GameObject& root) {
    using namespace template_pieces;
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({kCellWidth, kCellHeight});
    auto* row = root.AddComponent<CRMRedeemItemModalElement_UGUI>();
    row->_itemIcon =
        EngineChild(root, "ItemIcon", 0.0f, 50.0f, 180.0f, 180.0f).AddComponent<Component_UGUI_DrawnObjectIcon>();
    row->_itemName = EngineLabel(root, "ItemName", 0.0f, -80.0f);
    row->_itemCount = EngineLabel(root, "ItemCount", 0.0f, -125.0f);
  });
}

void CRMRedeemItemModalElement_UGUI::Init(const CRMRedeemPayloadData& payload,
                                          const CRMRedeemDialogServices* services) {
  const std::optional<std::string> name = ObjectName(services, payload.id);
  if (platform::TextLabel* label = _itemName.Get()) label->SetText(name && !name->empty() ? *name : payload.id);
  if (platform::TextLabel* label = _itemCount.Get())
    label->SetText(CRMRedeemItemModal::ItemCountText(payload, LevelLabel(services, payload.target)));
  if (Component_UGUI_DrawnObjectIcon* icon = _itemIcon.Get()) {
    (void)icon->CreateMaskedLayeredObject(payload.id, Component_UGUI_DrawnObjectIcon::ParticleSystems::Keep);
    icon->SetEnabled(true);
  }
}

void CRMRedeemItemModal_UGUI::RegisterTemplate(platform::Engine& engine,
                                               std::shared_ptr<const CRMRedeemDialogServices> services) {
  CRMRedeemItemModalElement_UGUI::RegisterTemplate(engine);
  engine.RegisterTemplate(CRMRedeemModalDefintion_UGUI::kPrefabName, [services](platform::GameObject& root) {
    using namespace template_pieces;
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({1000.0f, 1200.0f});
    root.AddComponent<platform::Image>();
    auto* dialog = root.AddComponent<CRMRedeemItemModal_UGUI>();
    dialog->m_services = services;
    EngineLabel(root, "Label_Header", 0.0f, 500.0f)->SetText(ScriptLocalization::Get("Script/CRMRedeem_ItemsHeader"));
    dialog->_grid = &EngineChild(root, "Grid", 0.0f, 80.0f, kCellWidth * kColumns, 700.0f);
    EngineButton(root, "RedeemButton", 0.0f, -460.0f, 400.0f, 140.0f,
                 Bound<&CRMRedeemItemModal_UGUI::OnClick_Redeem>(dialog));
    EngineButton(root, "CloseButton", 440.0f, 540.0f, 100.0f, 100.0f,
                 Bound<&CRMRedeemItemModal_UGUI::OnClick_Redeem>(dialog));
  });
}

void CRMRedeemItemModal_UGUI::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  _isRedeemed = false;
  _definition = std::dynamic_pointer_cast<CRMRedeemModalDefintion_UGUI>(definition);
  platform::GameObject* grid = _grid.Get();
  if (!_definition || !grid) return;
  DestroyChildren(*grid);
  int index = 0;
  for (const CRMRedeemPayloadData& payload : _definition->Item.payloads.value_or(std::vector<CRMRedeemPayloadData>())) {
    if (!ObjectName(m_services.get(), payload.id)) continue;
    platform::GameObject* made = engine().InstantiateTemplate(CRMRedeemItemModalElement_UGUI::kPrefabName, &grid->transform());
    auto* row = made ? made->GetComponent<CRMRedeemItemModalElement_UGUI>() : nullptr;
    if (!row) continue;
    // Cells fill the grid's rows from its top left.
    const int column = index % kColumns;
    const int line = index / kColumns;
    if (auto* rect = made->GetComponent<platform::RectTransform>())
      rect->SetAnchoredPosition({(static_cast<float>(column) - (kColumns - 1) * 0.5f) * kCellWidth,
                                 200.0f - static_cast<float>(line) * kCellHeight});
    row->Init(payload, m_services.get());
    ++index;
  }
}

void CRMRedeemItemModal_UGUI::Hide() {
  RedeemItems(true);
  UGUI_ModalDialog::Hide();
}

void CRMRedeemItemModal_UGUI::RedeemItems(bool comesFromHide) {
  if (_isRedeemed) return;
  _isRedeemed = true;
  if (!_definition) {
    // Nothing to grant; the dialog still closes.
    if (!comesFromHide) Hide();
    return;
  }
  const RedeemGiftData gift = _definition->Item;
  Grant(m_services.get(), gift);
  if (!comesFromHide) Hide();
  Report(m_services.get(), gift);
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
