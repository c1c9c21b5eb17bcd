#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace ashvale {

class DrawnObject;
class MatchObjectDefinition;
class WorkableOn;

// A monument of the monument chain: dragons work on it (its WorkableOn) and, once the work its
// level needs is in, it turns into the next monument of the chain; the last monument stays,
// however much work it gets. A tap offers to send every available dragon to work on it.
class VarurezuMonument : public platform::Component {
 public:
  VarurezuMonument() : Component(platform::Ticks::Update) {}

  static constexpr std::string_view K_CHAIN_NAME = "Obj/Chain/Varurezu Monuments";
  // The work a monument needs by its item level.
  static constexpr std::array<float, 14> WorkRequiredPerLevel = {0.0f,    10.0f,   100.0f,   200.0f,   400.0f,
                                                                 1000.0f, 2000.0f, 3500.0f,  5000.0f,  7500.0f,
                                                                 10000.0f, 15000.0f, 25000.0f, 50000.0f};
  static constexpr std::string_view k_sendTitle = "Send All Dragons?";
  static constexpr std::string_view k_sendBody =
      "Send all of your active dragons to work on the monument? It will spend the rest of their actions, and "
      "then they will all go to sleep. Better monuments increase Dragon Power.";
  static constexpr std::string_view k_sendButton = "Send Dragons";

  // The work a monument of that item level and chain position needs: the table's entry at the item
  // level below chain position 14, else the table's last entry (an item level past the table takes
  // the last entry too).
  static float WorkNeededFor(std::int32_t itemLevel, std::int32_t chainPosition);

  // Binds the owner and its work counter, sets the work needed and finds the next monument. Runs
  // on the monument's first frame; nothing without a drawn object and a work counter beside it.
  void Init();
  bool Initialized() const { return m_initialized; }
  bool HasNextMonument() const { return m_nextMonumentDef != nullptr; }
  const MatchObjectDefinition* NextMonument() const { return m_nextMonumentDef; }
  float WorkNeeded() const { return m_workNeeded; }

  // The tap: the two-button offer to send every available dragon; its confirmation sends them.
  void Tapped();
  void Event_SendConfirmed();

 protected:
  // Sets up, then becomes the next monument once the work is done.
  void Update() override;

 private:
  platform::Handle<DrawnObject> m_owner;
  platform::Handle<WorkableOn> m_workComponent;
  float m_workNeeded = 0.0f;
  bool m_initialized = false;
  std::int32_t m_chainPosition = -1;
  const MatchObjectDefinition* m_nextMonumentDef = nullptr;
};

}  // namespace ashvale
