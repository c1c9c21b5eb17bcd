#pragma once

#include <memory>
#include <vector>

#include "features/liveevents/ui/EventScreenServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Sprite.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "ui/dialogs/NGUI_ModalDialog.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace ashvale {

class QVEventDefinition;

// The teaser picture of an entry dialog: the stored rectangle of a texture at least 1024 x 1024,
// the whole of a smaller one; pivot (0, 0). None without a texture.
std::shared_ptr<platform::Sprite> CutTeaserSprite(const std::shared_ptr<platform::Texture2D>& texture,
                                                  const platform::Rect& rect);

// The entry dialog (teaser) of a live event without a competition, older toolkit: title, teaser
// picture, description, the event's actions, the time until it starts or ends and what the player
// still needs to take part. Reads the event manager's current event; refreshes once a second and
// gives way to the live-event dialog once a level event is Live.
class Modal_EventEntry final : public NGUI_ModalDialog {
 public:
  static constexpr const char* kTemplate = "ModalEventEntry";
  static constexpr const char* kScreen = "event_teaser_screen";

  Modal_EventEntry() : NGUI_ModalDialog(platform::Ticks::None) {}

  platform::Handle<platform::UILabel> TitleLabel;
  platform::Handle<platform::UILabel> ButtonLabel;
  platform::Handle<platform::UILabel> TimePrefix;
  platform::Handle<platform::UILabel> TimeLabel;
  platform::Handle<platform::UILabel> EventDescription;
  platform::Handle<platform::UILabel> EventDescriptionTwoLine;
  platform::Handle<platform::UILabel> EventDescriptionSubtext;
  // The older toolkit's picture widget: shows the cut sprite's part of its texture.
  platform::Handle<platform::UITexture> TeaserImage;
  platform::Handle<platform::GameObject> EntryRequirementContainer;
  platform::Handle<platform::UISlider> EntryRequirementProgress;
  platform::Handle<platform::UILabel> EntryRequirementLabel;
  std::vector<platform::Handle<platform::UILabel>> EventPopupActionInfoLabels;
  std::vector<platform::Handle<platform::UILabel>> EventInfoFloatingLabels;
  platform::Handle<platform::GameObject> ConnectionRequirement;
  platform::Handle<platform::GameObject> ZuduNPC;
  platform::Handle<platform::GameObject> ZuduNoDP;
  platform::Handle<platform::GameObject> ZuduUpgradeBeacon;
  platform::Handle<platform::UILabel> ZuduButtonText;
  platform::Handle<platform::GameObject> TutorialArrow;
  platform::Rect mTeaserSpriteRect{0.0f, 378.0f, 1024.0f, 264.0f};

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void UpdateTimer();

  void OnAffirmativeButtonClick();
  void OnCancelClick();
  void onBeaconsClick();

  const std::shared_ptr<platform::Sprite>& TeaserSprite() const { return m_teaserSprite; }

  // What the screen was made with (its template's set); none for one made outside the templates.
  EventScreens m_screens;
  const EventScreenServices& Screens() const { return ServicesOf(m_screens); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  platform::Routine EverySecond();
  std::shared_ptr<platform::Sprite> m_teaserSprite;
};

// The entry dialog of a den event, engine UI: title, the whole teaser picture, the time and the
// button into the dens for a player outside any den.
class Modal_EventEntry_DenEvent final : public UGUI_UpgradedModalDialog {
 public:
  // What the screen was made with (its template's set); none for one made outside the templates.
  EventScreens m_screens;
  const EventScreenServices& Screens() const { return ServicesOf(m_screens); }

  static constexpr const char* kTemplate = "ModalEventEntry_DenEvent";

  platform::Handle<platform::TextLabel> TitleLabel;
  platform::Handle<platform::TextLabel> ButtonLabel;
  platform::Handle<platform::TextLabel> TimePrefix;
  platform::Handle<platform::TextLabel> TimeLabel;
  platform::Handle<platform::RawImage> TeaserImage;
  platform::Handle<platform::GameObject> RootNeedsUpdate;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void UpdateTimer();

  void OnAffirmativeButtonClick();
  void OnCancelClick();
  void OnInfoButtonClick();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  platform::Routine EverySecond();
};

// The templates of both entry dialogs (the older one with three action labels).
// Each dialog keeps the screens' services given.
void RegisterEventEntryTemplates(platform::Engine& engine, const EventScreens& screens);

}  // namespace ashvale
