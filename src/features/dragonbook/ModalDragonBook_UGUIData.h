#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/EventHandlerList.h"
#include "features/dragonbook/DragonBook.h"
#include "platform/engine/Math.h"
#include "ui/scroll/QVScrollView.h"

namespace ashvale {

// A list of shared data items read as the items themselves (front(), [i] and iteration give the item).
template <class T>
class SharedList {
 public:
  using Pointers = std::vector<std::shared_ptr<T>>;
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = T*;
    using reference = T&;
    explicit iterator(typename Pointers::const_iterator at) : m_at(at) {}
    T& operator*() const { return **m_at; }
    T* operator->() const { return m_at->get(); }
    iterator& operator++() {
      ++m_at;
      return *this;
    }
    bool operator==(const iterator& other) const { return m_at == other.m_at; }

   private:
    typename Pointers::const_iterator m_at;
  };

  SharedList() = default;
  explicit SharedList(Pointers items) : m_items(std::move(items)) {}
  T& front() const { return *m_items.front(); }
  T& operator[](std::size_t index) const { return *m_items[index]; }
  std::size_t size() const { return m_items.size(); }
  bool empty() const { return m_items.empty(); }
  iterator begin() const { return iterator(m_items.begin()); }
  iterator end() const { return iterator(m_items.end()); }
  const Pointers& pointers() const { return m_items; }

 private:
  Pointers m_items;
};

// What a tab shows, by the book's rules, in both screen generations.
struct DragonBookTabValues {
  enum class State : std::int32_t { Focused = 0, Unfocused = 1, Undiscovered = 2 };

  std::string breedId;
  std::optional<std::string> icon;  // the breed's egg
  RarityID rarity = RarityID::NONE;
  bool eventBadge = false;
  bool newBadge = false;
  std::string breedName;
  platform::Color breedTextColor{1.0f, 1.0f, 1.0f, 1.0f};
  std::int32_t itemCount = 0;
  std::int32_t dragonPower = 0;
  bool mergeIndicator = false;
  State state = State::Undiscovered;
};

// What a card shows of one egg or dragon, in both screen generations.
struct DragonBookItemValues {
  std::uint64_t guid = 0;
  DragonBookItem::Type type = DragonBookItem::Type::Egg;
  RarityID rarity = RarityID::NONE;
  std::string icon;
  std::string name;                         // Script/TapToSetName for a dragon without one
  std::int32_t level = 0;
  std::optional<std::string> levelText;     // dragons only
  std::optional<std::int32_t> dragonPower;  // a dragon that cannot be merged
  std::optional<std::string> mergeButton;   // the button's label when it is shown
  std::int32_t mergeCount = 0;              // 3 or 5 while the merge button is shown
  bool renameControl = false;
  bool missionBadge = false;
  std::vector<DragonMissionDragonAttribute> attributes;
};

// The newer screen's data of one tab; only its state and new badge change after it was made.
// Two tab data are the same only when they are the same object.
class ModalDragonBook_UGUI_TabData final : public QVScrollViewElementData, public DragonBookTabValues {
 public:
  using State = DragonBookTabValues::State;

  explicit ModalDragonBook_UGUI_TabData(DragonBookTabValues values) : DragonBookTabValues(std::move(values)) {}

  bool Equals(const QVScrollViewElementData& other) const override { return this == &other; }

  void SetState(State value) {
    state = value;
    StateChanged.Invoke();
  }
  void SetNewBadge(bool value) {
    newBadge = value;
    NewBadgeChanged.Invoke();
  }

  std::function<void(ModalDragonBook_UGUI_TabData&)> TapCallback;
  EventHandlerList<> NewBadgeChanged, IsEventChanged, RarityIDChanged, BreedChanged, ItemCountChanged,
      DragonPowerChanged, IconNameChanged, IsMergeableChanged, StateChanged;
};

// The newer screen's data of one card; only the name changes after it was made.
class ModalDragonBook_UGUI_ItemData final : public QVScrollViewElementData, public DragonBookItemValues {
 public:
  explicit ModalDragonBook_UGUI_ItemData(DragonBookItemValues values) : DragonBookItemValues(std::move(values)) {}

  // Two card data are the same only when they are the same object.
  bool Equals(const QVScrollViewElementData& other) const override { return this == &other; }

  void SetName(std::string value) {
    name = std::move(value);
    DataDirtied.Invoke();
  }

  std::function<void(ModalDragonBook_UGUI_ItemData&)> InfoCallback, MergeCallback, RenameCallback;
  EventHandlerList<> DataDirtied;
};

// The state the newer book screen draws, shared by its controller and the screen: the tabs by breed
// in display order, the active tab, the strip's rarity, the active breed's cards and the two
// statistics, each change announced by its event. The controller writes it through the Set calls.
class ModalDragonBook_UGUIData {
 public:
  using Provider = std::function<std::int32_t()>;

  ModalDragonBook_UGUIData(Provider dragonPower, Provider numberDiscovered)
      : m_dragonPower(std::move(dragonPower)), m_numberDiscovered(std::move(numberDiscovered)) {}

  // Replaces the tabs (keyed by breed in list order) and raises TabsChanged.
  void SetTabs(std::vector<std::shared_ptr<ModalDragonBook_UGUI_TabData>> list);
  // Replaces the cards (keyed by GUID in list order) and raises ItemsChanged.
  void SetItems(std::vector<std::shared_ptr<ModalDragonBook_UGUI_ItemData>> list);
  // Makes the breed's tab active with the strip in the rarity and raises ActiveTabChanged; false,
  // changing nothing, when there is no tab for the breed. previous receives the breed active before.
  bool TrySetActiveTab(const std::string& breedId, RarityID rarity, std::optional<std::string>& previous);

  ModalDragonBook_UGUI_TabData* Tab(const std::string& breedId) const;
  ModalDragonBook_UGUI_TabData* ActiveTab() const { return activeTab ? Tab(*activeTab) : nullptr; }
  std::int32_t DragonPower() const { return m_dragonPower ? m_dragonPower() : 0; }
  std::int32_t Numberdiscovered() const { return m_numberDiscovered ? m_numberDiscovered() : 0; }

  // Read by the screen; written only through the calls above.
  SharedList<ModalDragonBook_UGUI_TabData> tabs;
  std::optional<std::string> activeTab;
  RarityID stripRarity = RarityID::NONE;
  SharedList<ModalDragonBook_UGUI_ItemData> items;

  EventHandlerList<> TabsChanged, ActiveTabChanged, ItemsChanged, StatsChanged;

 private:
  Provider m_dragonPower;
  Provider m_numberDiscovered;
};

}  // namespace ashvale
