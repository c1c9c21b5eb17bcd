#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/UIEvents.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Animator;
class Engine;
class Image;
class TextLabel;
}  // namespace platform

namespace ashvale {

// The realm's arcane fog area opened: the arcane level its goal asked for, and what the area does
// once the player has dismissed the dialog (its unlock animation).
class ModalArcaneFogUnlockedDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* k_template = "Modal_Arcadia_Fog_Unlocked";
  ModalArcaneFogUnlockedDefinition(std::int32_t level, std::function<void()> finishCallback)
      : ModalDialogDefinition(k_template), Level(level), FinishCallback(std::move(finishCallback)) {
    SetSoundOverride(SoundClipId::SFX_Arcadia_UnlockArcaneFog);
  }
  std::int32_t Level = 0;
  std::function<void()> FinishCallback;
};

// A relic fog area opened: the relic's display name and template, and the area's finish.
class ModalRelicFogUnlockedDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* k_template = "Modal_Arcadia_Relic_Fog_Unlocked";
  ModalRelicFogUnlockedDefinition(std::string name, std::string relicPrefabName, std::function<void()> finishCallback)
      : ModalDialogDefinition(k_template),
        Name(std::move(name)),
        RelicPrefabName(std::move(relicPrefabName)),
        FinishCallback(std::move(finishCallback)) {
    SetSoundOverride(SoundClipId::SFX_Arcadia_UnlockRelicFog);
  }
  std::string Name;
  std::string RelicPrefabName;
  std::function<void()> FinishCallback;
};

// What the two fog-unlocked dialogs share: 0.5 s after the set-up the unlock animation plays
// "Entry"; a tap anywhere on the dialog more than 0.5 s after "Entry" started closes it and then
// hands control back to the fog area. Earlier taps, those before "Entry" among them, are ignored.
class ArcadiaFogUnlockedDialog : public UGUI_ModalDialog, public platform::IPointerClickHandler {
 public:
  static constexpr const char* k_entryState = "Entry";
  static constexpr float k_entryDelay = 0.5f;

  platform::Handle<platform::Animator> unlockAnimator;
  float EnterAnimationDuration = 0.5f;

  void OnPointerClick(platform::PointerEventData& eventData) override;
  // The "Entry" animation started (its state's behaviour calls it).
  void OnEntryAnimationStarted();
  float EnterAnimationStartTime() const { return _enterAnimationStartTime; }

 protected:
  ArcadiaFogUnlockedDialog() = default;
  // Keeps the callback and plays "Entry" after the delay.
  void StartEntry(std::function<void()> finishCallback);
  void OnDisable() override;

 private:
  platform::Routine PlayEntryLater();
  double Now() const;

  float _enterAnimationStartTime = 0.0f;
  bool _entryStarted = false;
  std::function<void()> _callback;
  platform::RoutineHandle m_entry;
};

class ModalArcaneFogUnlocked final : public ArcadiaFogUnlockedDialog {
 public:
  platform::Handle<platform::TextLabel> LevelText;
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
};

class ModalRelicFogUnlocked final : public ArcadiaFogUnlockedDialog {
 public:
  static constexpr const char* k_descriptionTerm = "Script/Arcadia_Relic_Fog_Congrats_Text";
  platform::Handle<platform::Image> relicImage;
  platform::Handle<platform::TextLabel> descriptionText;
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
};

// "Modal_Arcadia_Fog_Unlocked" and "Modal_Arcadia_Relic_Fog_Unlocked": a full-screen tap area, the
// texts and the unlock animation ("Idle", then "Entry").
void RegisterArcadiaFogUnlockedTemplates(platform::Engine& engine);

}  // namespace ashvale
