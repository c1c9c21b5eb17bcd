/*
 * Fills the dialog that compares the camp's dragon power with the power needed for dens.
 * InitFromDefinition reads both numbers and the localised formats, TextsFor turns them into
 * finished strings and a bar fraction without touching any widget, and the results go to the
 * handles that RegisterTemplate has bound.
 */
#include "features/dens/Modal_UnlockDens.h"

#include "backend/dens/QVDenUtils.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "ui/UberShop.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

// Each search resumes after the inserted text, so a replacement that itself contains the pattern
// is not replaced again. The pattern must not be empty, or the loop would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

// With a power of 300 and a threshold of 1200, the progress placeholder becomes "300/1200", the
// description gets a coloured 1200 and the fill is 0.25.
Modal_UnlockDens::Texts Modal_UnlockDens::TextsFor(int dragonPower, int threshold, const std::string& progressFormat,
                                                   const std::string& howToFormat) {
  Texts texts;
  texts.progress = ReplaceAll(progressFormat, "{0}", std::to_string(dragonPower) + "/" + std::to_string(threshold));
  texts.description = ReplaceAll(howToFormat, "{0}", "<color=#ffdd15>" + std::to_string(threshold) + "</color>");
  // A threshold of nothing is reached by any camp: the bar is full rather than a division by zero.
  texts.fill = threshold <= 0 ? 1.0f : static_cast<float>(dragonPower) / static_cast<float>(threshold);
  return texts;
}

void Modal_UnlockDens::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  // The base class sets up the dialog first, then the texts are put in.
  UGUI_ModalDialog::InitFromDefinition(definition);
  const auto& power = QVDenUtils::GetServices().campDragonPower;
  // With no power source set the camp counts as 0. The numbers are read once here, so an open
  // dialog does not follow later changes.
  const Texts texts = TextsFor(power ? power() : 0, QVDenUtils::DensUnlockDragonPower(),
                               ScriptLocalization::Get("Script/Den_DP_ToUnlock_Short"),
                               ScriptLocalization::Get("Script/Den_UnlockDialog_HowTo_Body"));
  if (platform::TextLabel* label = ProgressLabel.Get()) label->SetText(texts.progress);
  if (platform::TextLabel* label = DescLabel.Get()) label->SetText(texts.description);
  if (platform::Image* bar = ProgressSprite.Get()) bar->SetFillAmount(texts.fill);
}

void Modal_UnlockDens::OnGetDragonsClick() {
  // Hidden before the shop opens, so the dialog is not left standing over the egg tab.
  Hide();
  UberShop::OpenTab(ShopTabType::Egg, "");
}

void Modal_UnlockDens::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    using namespace template_pieces;
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({900.0f, 1000.0f});
    root.AddComponent<platform::Image>();
    auto* dialog = root.AddComponent<Modal_UnlockDens>();
    dialog->DescLabel = EngineLabel(root, "DescLabel", 0.0f, 150.0f);
    dialog->ProgressLabel = EngineLabel(root, "ProgressLabel", 0.0f, 0.0f);
    platform::GameObject& bar = EngineChild(root, "ProgressSprite", 0.0f, -80.0f, 600.0f, 50.0f);
    auto* fill = bar.AddComponent<platform::Image>();
    // The bar has to be of the filled type for the fill amount from InitFromDefinition to show as
    // progress.
    fill->SetType(platform::Image::Type::Filled);
    dialog->ProgressSprite = fill;
    EngineButton(root, "GetDragonsButton", 0.0f, -300.0f, 400.0f, 120.0f,
                 Bound<&Modal_UnlockDens::OnGetDragonsClick>(dialog));
    EngineButton(root, "CloseButton", 380.0f, 430.0f, 100.0f, 100.0f, Bound<&Modal_UnlockDens::OnCloseClick>(dialog));
  });
}

}  // namespace ashvale
