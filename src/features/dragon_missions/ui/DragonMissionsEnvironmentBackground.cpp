/*
 * Builds the picture behind a missions dialog from named templates. RegisterTemplates gives the
 * engine the sample pictures and a background object whose five anchors start out with
 * placeholders. Render then empties the anchors and hands each one's template names to Fill, which
 * requests them from PrefabDB and makes the objects under the anchor as the answers come in.
 * Handles to the anchors carry the state across that wait, so an answer arriving after the dialog
 * is gone is dropped.
 */
#include "features/dragon_missions/ui/DragonMissionsEnvironmentBackground.h"

#include <array>
#include <memory>
#include <string>
#include <utility>

#include "assets/PrefabDB.h"
#include "features/dragon_missions/DragonMissionsData.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace ashvale {
namespace {

// Makes a named child with a rect of the given place and size. The engine creates and keeps the
// object; the caller only gets a reference to it.
platform::GameObject& Part(platform::GameObject& parent, const std::string& name, platform::Vector2 at,
                           platform::Vector2 size) {
  platform::GameObject* child = parent.engine().CreateGameObject(name, &parent.transform());
  auto* rect = child->AddComponent<platform::RectTransform>();
  rect->SetAnchoredPosition(at);
  rect->SetSizeDelta(size);
  return *child;
}

// The sample content's environment pictures: each a sprite of its own name.
struct Element {
  // Serves as both the template's name and the sprite's. It points to a string literal, so copies
  // of the element may keep it for as long as they like.
  const char* name;
  platform::Vector2 size;
};
constexpr std::array<Element, 5> kSampleElements{{
    {"DragonMissions_Background_01", {1080.0f, 1920.0f}},
    {"DragonMissions_Cloud_01", {400.0f, 160.0f}},
    {"DragonMissions_Tree_01", {220.0f, 480.0f}},
    {"DragonMissions_Tree_02", {220.0f, 480.0f}},
    {"DragonMissions_Rock_01", {360.0f, 180.0f}},
}};

void DestroyChildren(const platform::Handle<platform::GameObject>& anchor) {
  platform::GameObject* parent = anchor.Get();
  if (parent == nullptr) return;
  // A copy of the list, so that destroying a child can't disturb the loop by changing the parent's
  // own children.
  const std::vector<platform::Transform*> children = parent->transform().children();
  for (platform::Transform* child : children) parent->engine().Destroy(&child->gameObject());
}

}  // namespace

Logger& DragonMissionsEnvironmentBackground::_log() {
  static Logger& logger = Logger::Factory::Create("DragonMissionsEnvironmentBackground");
  return logger;
}

void DragonMissionsEnvironmentBackground::RegisterTemplates(platform::Engine& engine) {
  for (const Element& element : kSampleElements) {
    // Skipping known names lets this method run again on the same engine without registering a
    // template twice.
    if (engine.HasTemplate(element.name)) continue;
    engine.RegisterTemplate(element.name, [element](platform::GameObject& root) {
      root.AddComponent<platform::RectTransform>()->SetSizeDelta(element.size);
      root.AddComponent<platform::Image>()->SetSprite(std::string(element.name));
    });
  }
  // Returns only for the background's own template, so it has to stay below the loop over the
  // pictures.
  if (engine.HasTemplate(k_templateName)) return;
  engine.RegisterTemplate(k_templateName, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({1080.0f, 1920.0f});
    auto* background = root.AddComponent<DragonMissionsEnvironmentBackground>();
    const auto anchor = [&root](const char* name, platform::Vector2 at, platform::Vector2 size) {
      platform::GameObject& made = Part(root, name, at, size);
      // A placeholder the environment replaces.
      Part(made, "Placeholder", {0.0f, 0.0f}, size);
      return platform::Handle<platform::GameObject>(&made);
    };
    // The edge strips line up with the 1080 by 1920 picture when the positions are taken as
    // centres: the top strip reaches 860 + 200 / 2 = 960, half of 1920, and the left one -440 -
    // 200 / 2 = -540, half of 1080.
    background->BackgroundParent = anchor("BackgroundParent", {0.0f, 0.0f}, {1080.0f, 1920.0f});
    background->TopParent = anchor("TopParent", {0.0f, 860.0f}, {1080.0f, 200.0f});
    background->LeftParent = anchor("LeftParent", {-440.0f, 0.0f}, {200.0f, 1920.0f});
    background->RightParent = anchor("RightParent", {440.0f, 0.0f}, {200.0f, 1920.0f});
    background->BottomParent = anchor("BottomParent", {0.0f, -860.0f}, {1080.0f, 200.0f});
  });
}

void DragonMissionsEnvironmentBackground::Render(const DragonMissionEnvironmentConfig* environment) {
  // A null record leaves m_rendered false, so a later call that brings a record still fills the
  // background.
  if (environment == nullptr || m_rendered) return;
  // Clearing comes before the first Fill, otherwise an element that arrived at once would be
  // destroyed along with the placeholders.
  for (const auto* anchor : {&BackgroundParent, &TopParent, &LeftParent, &RightParent, &BottomParent})
    DestroyChildren(*anchor);
  // The name is tested here because Fill checks for an empty list, not for an empty name inside
  // one.
  if (!environment->BackgroundImage.empty()) Fill(BackgroundParent, {environment->BackgroundImage}, Missing::Quiet);
  Fill(TopParent, environment->TopElements, Missing::Logged);
  Fill(LeftParent, environment->LeftElements, Missing::Logged);
  Fill(RightParent, environment->RightElements, Missing::Logged);
  Fill(BottomParent, environment->BottomElements, Missing::Logged);
  // Set once the templates have been requested, so IsRendered can be true while pictures are still
  // on their way.
  m_rendered = true;
}

void DragonMissionsEnvironmentBackground::Fill(const platform::Handle<platform::GameObject>& anchor,
                                               const std::vector<std::string>& templates, Missing missing) {
  if (templates.empty() || anchor.Get() == nullptr) return;
  for (const std::string& name : templates) {
    // The callback can run after Fill has returned, so it captures copies and a handle, and not
    // this.
    PrefabDB::GetPrefabAsync(name, [anchor, name, missing](std::shared_ptr<const Prefab> prefab) {
      platform::GameObject* parent = anchor.Get();
      if (parent == nullptr) return;  // the dialog went while the template loaded
      // A template that wasn't found and one that couldn't be instantiated count alike as not
      // made.
      const bool made = prefab && prefab->Instantiate(&parent->transform()) != nullptr;
      if (!made && missing == Missing::Logged)
        _log().Error("{0}", "Trying to instantiate Dragon Missions environment prefab, but doesn't exist " + name);
    });
  }
}

}  // namespace ashvale
