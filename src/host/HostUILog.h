#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/dialogs/PopupAdditionMode.h"
#include "ui/shell/UIPanelManager.h"

namespace ashvale {
class ModalDialogDefinition;
class TomeTip;
}  // namespace ashvale

namespace ashvale::host {

// What the player sees, as "UI: ..." log lines: the screen at each UI state change of the shell
// ("UI: screen InWorldMap"), each dialog the popup queue shows and closes ("UI: dialog shown
// <template> (<mode>)", "UI: dialog closed <template>"), each tip shown, paged and completed with
// its page count, and each tooltip shown. One listener on the shell, the queue, the tip manager and
// the tooltips for as long as it lives; it keeps the dialogs shown and the tips completed for the
// run's summary. Main thread only.
class HostUILog {
 public:
  HostUILog();
  ~HostUILog();
  HostUILog(const HostUILog&) = delete;
  HostUILog& operator=(const HostUILog&) = delete;

  // "dialogs shown: 3 (ModalSettings-China x2, ModalBattery x1)" or "dialogs shown: none".
  std::string DialogsShownText() const;
  // "tips completed: 1 (Tip_Start)" or "tips completed: none".
  std::string TipsCompletedText() const;

  int DialogsShown() const { return m_dialogsShown; }
  const std::vector<std::string>& TipsCompleted() const { return m_tipsCompleted; }

 private:
  void OnScreen(UIPanelManager::State state);
  void OnDialogShown(const ModalDialogDefinition& definition, PopupAdditionMode mode);
  void OnDialogClosed(const ModalDialogDefinition& definition);
  void OnTipShown(const TomeTip& tip);
  void OnTipPage(const TomeTip& tip, std::int32_t page);
  void OnTipCompleted(const TomeTip& tip);
  void OnTooltipShown(const std::string& prefabName);

  std::optional<UIPanelManager::State> m_screen;
  int m_dialogsShown = 0;
  // Each template shown, in the order first shown, with its count.
  std::vector<std::pair<std::string, int>> m_dialogs;
  std::vector<std::string> m_tipsCompleted;
};

}  // namespace ashvale::host
