/*
 * Builds and runs a paged help dialog whose titles follow the scroll view. The template's builder
 * creates the pages and a clickable title for each, and stores handles to them in the dialog. On
 * opening, InitFromDefinition listens for page changes, fits the cell width to the screen and
 * makes the titles transparent, then starts a routine that evens out their font sizes and reveals
 * them. Title clicks and page changes both end in UpdateTitles, which matches titles to pages by
 * index.
 */
#include "ui/Component_UGUI_ModalHowToPlayPages.h"

#include <algorithm>
#include <limits>

#include "platform/engine/ApplicationInfo.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"

namespace ashvale {
namespace {

platform::GameObject& Child(platform::GameObject& parent, const std::string& name, platform::Vector2 at,
                            platform::Vector2 size) {
  platform::GameObject* child = parent.engine().CreateGameObject(name, &parent.transform());
  auto* rect = child->AddComponent<platform::RectTransform>();
  rect->SetAnchoredPosition(at);
  rect->SetSizeDelta(size);
  return *child;
}

}  // namespace

// The builder keeps its own copy of the page count, so one class can serve several templates of
// different lengths under different names.
void Component_UGUI_ModalHowToPlayPages::RegisterTemplate(platform::Engine& engine, const char* name, int pages) {
  if (engine.HasTemplate(name)) return;
  engine.RegisterTemplate(name, [pages](platform::GameObject& root) {
    auto* rect = root.AddComponent<platform::RectTransform>();
    rect->SetSizeDelta({900.0f, 1400.0f});
    root.AddComponent<platform::Image>();
    auto* dialog = root.AddComponent<Component_UGUI_ModalHowToPlayPages>();
    platform::GameObject& view = Child(root, "Pages", {0.0f, -50.0f}, {800.0f, 1000.0f});
    view.AddComponent<platform::ScrollRect>();
    dialog->snappyScrollView = view.AddComponent<Component_UGUI_SnappyScrollView>();
    dialog->snappyScrollView.Get()->numberOfPages = pages;
    // The content is as wide as all the pages side by side: 3 pages give 2400 units behind an
    // 800-unit view.
    platform::GameObject& content = Child(view, "Content", {0.0f, 0.0f}, {800.0f * static_cast<float>(pages), 1000.0f});
    auto* grid = content.AddComponent<platform::GridLayoutGroup>();
    grid->cellSize = {800.0f, 1000.0f};
    dialog->gridLayoutGroup = grid;
    // The lower bound of 1 avoids a division by zero when there are no pages; the loop below then
    // adds no titles.
    const float titleWidth = 800.0f / static_cast<float>(std::max(1, pages));
    for (int i = 0; i < pages; ++i) {
      Child(content, "Page" + std::to_string(i), {0.0f, 0.0f}, {800.0f, 1000.0f});
      // Centres each title in its equal share of the 800-unit row, which runs from -400 to 400.
      // With 4 pages the titles are 200 wide and sit at -300, -100, 100 and 300.
      const float x = -400.0f + titleWidth * (static_cast<float>(i) + 0.5f);
      platform::GameObject& title = Child(root, "Title" + std::to_string(i), {x, 600.0f}, {titleWidth, 80.0f});
      auto* label = title.AddComponent<platform::TextLabel>();
      // Titles must be added in page order, since UpdateTitles compares their place in this list
      // with the page index.
      dialog->titleTexts.emplace_back(label);
      // The click handler holds a handle instead of the raw pointer and looks the dialog up at
      // each click, doing nothing if the handle comes back empty.
      const platform::Handle<Component_UGUI_ModalHowToPlayPages> self(dialog);
      title.AddComponent<platform::Button>()->onClick().AddListener([self, i] {
        if (Component_UGUI_ModalHowToPlayPages* live = self.Get()) live->BT_TitleClicked(i);
      });
    }
    platform::GameObject& okay = Child(root, "OkayButton", {0.0f, -620.0f}, {240.0f, 100.0f});
    okay.AddComponent<platform::Image>();
    okay.AddComponent<platform::Button>()->onClick().AddListener(
        platform::SerialEvent<>::Listener::Bind<&Component_UGUI_ModalHowToPlayPages::BT_Okay>(dialog));
  });
}

void Component_UGUI_ModalHowToPlayPages::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  if (Component_UGUI_SnappyScrollView* pages = snappyScrollView.Get())
    pages->OnPageChanged.Add(
        platform::Delegate<void(int)>::Bind<&Component_UGUI_ModalHowToPlayPages::UpdateTitles>(this));
  if (platform::GridLayoutGroup* grid = gridLayoutGroup.Get()) {
    const platform::ApplicationInfo& screen = gameObject().engine().application();
    // Both sides are converted before dividing, because an integer division would drop the
    // fraction of the aspect.
    const double aspect = static_cast<double>(screen.screenWidth) / static_cast<double>(screen.screenHeight);
    // The width grows in proportion to the aspect: at 2:1 a cell of 800 becomes about 900, and a
    // screen narrower than the designed one shrinks it. The result replaces the old width, so a
    // second run would scale it again.
    grid->cellSize.x = static_cast<float>(aspect / static_cast<double>(kDesignedAspect) * grid->cellSize.x);
  }
  for (const auto& handle : titleTexts) {
    if (platform::TextLabel* title = handle.Get()) {
      platform::Color clear = title->color();
      // Only the alpha is cleared; UpdateTitles later replaces the whole colour, which makes the
      // title visible again.
      clear.a = 0.0f;
      title->SetColor(clear);
    }
  }
  StartRoutine(ShowTitlesLater(this));
}

platform::Routine Component_UGUI_ModalHowToPlayPages::ShowTitlesLater(Component_UGUI_ModalHowToPlayPages* self) {
  // The wait gives the titles time to settle on their own font sizes, which are read only
  // afterwards.
  co_await platform::WaitForSeconds{kTitleDelaySeconds};
  // Titles that size themselves end up at one common size: the smallest.
  float smallest = std::numeric_limits<float>::max();
  for (const auto& handle : self->titleTexts)
    if (const platform::TextLabel* title = handle.Get()) smallest = std::min(smallest, title->fontSize());
  // The starting value is still there when no live title was found, and must not be handed out as
  // a font size.
  if (smallest != std::numeric_limits<float>::max())
    for (const auto& handle : self->titleTexts)
      if (platform::TextLabel* title = handle.Get()) title->SetFontSizeMax(smallest);
  // Reveals the titles with the first page marked as current.
  self->UpdateTitles(0);
}

// An index that matches no title gives them all the normal colour.
void Component_UGUI_ModalHowToPlayPages::UpdateTitles(int selectedPageIndex) {
  for (std::size_t i = 0; i < titleTexts.size(); ++i)
    if (platform::TextLabel* title = titleTexts[i].Get())
      title->SetColor(static_cast<int>(i) == selectedPageIndex ? titleCurrentColor : titleNormalColor);
}

void Component_UGUI_ModalHowToPlayPages::BT_TitleClicked(int index) {
  // The titles change at once, without waiting for the scroll view to report the new page.
  UpdateTitles(index);
  if (Component_UGUI_SnappyScrollView* pages = snappyScrollView.Get()) pages->SetPage(index);
}

}  // namespace ashvale
