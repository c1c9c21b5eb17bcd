/*
 * Owns one set of the game's managers and switches which set the managers' calls reach. A context
 * either builds its managers from services or adopts the process instances, and in the second case
 * its destructor hands them back. Use swaps each member in through its slot and remembers what it
 * replaced, so the earlier state returns when the use ends. Managers added by features are kept as
 * type-erased parts that take part in the same swap, and AddPart keeps the slots right even when a
 * part arrives during a use.
 */
#include "game/GameContext.h"

#include "game/GameFeatureHooks.h"
#include "game/GameRoot.h"

namespace ashvale {
namespace {

// Gives a typed slot the untyped signature that Part::use needs. The result is the instance the
// slot reached before, which is what a use has to restore.
template <class T>
void* UseMember(void* instance) {
  return ContextSlot<T>::Use(static_cast<T*>(instance));
}

}  // namespace

GameContext::GameContext(Services services)
    : m_wallet(std::make_unique<Currencies>(std::move(services.wallet))),
      m_levels(std::make_unique<LevelDataManager>(std::move(services.levels))),
      m_dragonHouse(std::make_unique<DragonHouseManager>(std::move(services.dragonHouse))),
      m_popups(std::make_unique<PopupQueue>()),
      m_input(std::make_unique<InputManager>()),
      m_goals(std::make_unique<GoalManager>(std::move(services.goals))),
      m_victoryChests(std::make_unique<VictoryChestManager>(std::move(services.victoryChests))),
      m_tips(std::make_unique<TomeTipManager>(std::move(services.tips))),
      m_timedShop(std::make_unique<TimedShopManager>()),
      m_shop(std::make_unique<ShopHooks>(std::move(services.shop))),
      m_features(std::make_unique<GameFeatureHooks>()) {
  // The goals work on the level table of the same context. The header declares m_levels before
  // m_goals, so the table is built first and destroyed after them.
  m_goals->UseLevels(m_levels.get());
}

// Leaves the managers null; AdoptProcessManagers must fill them before the accessors, which
// dereference them, may be called.
GameContext::GameContext() : m_features(std::make_unique<GameFeatureHooks>()) {}

const GameFeatureHooks& GameContext::FeaturesOf(GameRoot* root) {
  // One empty set serves every call without a root, so the returned reference stays valid and
  // callers just test the hook they need.
  static const GameFeatureHooks none;
  return root ? root->Context().Features() : none;
}

std::unique_ptr<GameContext> GameContext::AdoptProcessManagers() {
  // The default constructor is private, which std::make_unique cannot reach, hence the plain new.
  std::unique_ptr<GameContext> context(new GameContext());
  context->m_adopted = true;
  context->m_wallet = ContextSlot<Currencies>::TakeProcess();
  context->m_levels = ContextSlot<LevelDataManager>::TakeProcess();
  context->m_dragonHouse = ContextSlot<DragonHouseManager>::TakeProcess();
  context->m_popups = ContextSlot<PopupQueue>::TakeProcess();
  context->m_input = ContextSlot<InputManager>::TakeProcess();
  context->m_goals = ContextSlot<GoalManager>::TakeProcess();
  context->m_victoryChests = ContextSlot<VictoryChestManager>::TakeProcess();
  context->m_tips = ContextSlot<TomeTipManager>::TakeProcess();
  context->m_timedShop = ContextSlot<TimedShopManager>::TakeProcess();
  context->m_shop = ContextSlot<ShopHooks>::TakeProcess();
  context->m_goals->UseLevels(context->m_levels.get());
  // The features' managers made so far (taking an instance taken above answers none).
  for (const ContextSlots::Entry& entry : ContextSlots::Known()) {
    if (void* instance = entry.take())
      context->m_parts.push_back(Part{entry.type, instance, entry.destroy, entry.use, entry.give});
  }
  return context;
}

GameContext::~GameContext() {
  // The parts go first, while the managers held as named members still exist.
  for (Part& part : m_parts) {
    if (part.giveBack)
      part.giveBack(part.instance);
    else
      part.destroy(part.instance);
  }
  // Managers built from services are simply destroyed by their unique_ptrs; only adopted ones go
  // back to their slots.
  if (!m_adopted) return;
  // The level table may not go back with the goals (the process may have made another meanwhile).
  if (m_goals) m_goals->UseLevels(nullptr);
  ContextSlot<Currencies>::ReturnProcess(std::move(m_wallet));
  ContextSlot<LevelDataManager>::ReturnProcess(std::move(m_levels));
  ContextSlot<DragonHouseManager>::ReturnProcess(std::move(m_dragonHouse));
  ContextSlot<PopupQueue>::ReturnProcess(std::move(m_popups));
  ContextSlot<InputManager>::ReturnProcess(std::move(m_input));
  ContextSlot<GoalManager>::ReturnProcess(std::move(m_goals));
  ContextSlot<VictoryChestManager>::ReturnProcess(std::move(m_victoryChests));
  ContextSlot<TomeTipManager>::ReturnProcess(std::move(m_tips));
  ContextSlot<TimedShopManager>::ReturnProcess(std::move(m_timedShop));
  ContextSlot<ShopHooks>::ReturnProcess(std::move(m_shop));
}

void GameContext::AddPart(Part part) {
  for (Part& existing : m_parts) {
    if (existing.type != part.type) continue;
    // The replacement is reached wherever the one it replaces was; a use still restores what was
    // reached before it.
    void* const reached = part.use(part.instance);
    // Switching is how the code learns what the slot reached. If that was another context's
    // instance, it is put straight back; if it was the one being replaced, the new instance stays.
    if (reached != existing.instance) part.use(reached);
    if (existing.giveBack)
      existing.giveBack(existing.instance);
    else
      existing.destroy(existing.instance);
    // Overwriting the entry in place keeps one part per type, which Feature relies on when it
    // returns the first match.
    existing = part;
    return;
  }
  // A new kind is reached at once while this context is the one in use (its use the latest).
  if (m_inUse != nullptr && m_inUse == s_latestUse) m_inUse->m_previous.emplace_back(part.use, part.use(part.instance));
  // A switch made above is recorded in the running use, whose end undoes it; later uses find the
  // part here through Members.
  m_parts.push_back(part);
}

// The named members carry null for destroy and giveBack because their unique_ptrs own them. These
// entries serve only for switching.
std::vector<GameContext::Part> GameContext::Members() {
  std::vector<Part> members{
      Part{typeid(Currencies), m_wallet.get(), nullptr, &UseMember<Currencies>, nullptr},
      Part{typeid(LevelDataManager), m_levels.get(), nullptr, &UseMember<LevelDataManager>, nullptr},
      Part{typeid(DragonHouseManager), m_dragonHouse.get(), nullptr, &UseMember<DragonHouseManager>, nullptr},
      Part{typeid(PopupQueue), m_popups.get(), nullptr, &UseMember<PopupQueue>, nullptr},
      Part{typeid(InputManager), m_input.get(), nullptr, &UseMember<InputManager>, nullptr},
      Part{typeid(GoalManager), m_goals.get(), nullptr, &UseMember<GoalManager>, nullptr},
      Part{typeid(VictoryChestManager), m_victoryChests.get(), nullptr, &UseMember<VictoryChestManager>, nullptr},
      Part{typeid(TomeTipManager), m_tips.get(), nullptr, &UseMember<TomeTipManager>, nullptr},
      Part{typeid(TimedShopManager), m_timedShop.get(), nullptr, &UseMember<TimedShopManager>, nullptr},
      Part{typeid(ShopHooks), m_shop.get(), nullptr, &UseMember<ShopHooks>, nullptr},
  };
  members.insert(members.end(), m_parts.begin(), m_parts.end());
  return members;
}

GameContext::Use::Use(GameContext& context)
    : m_context(context), m_outer(context.m_inUse), m_before(GameContext::s_latestUse) {
  for (const Part& part : context.Members()) m_previous.emplace_back(part.use, part.use(part.instance));
  // m_outer and m_before were read in the initialiser list, before these two pointers are
  // overwritten.
  context.m_inUse = this;
  GameContext::s_latestUse = this;
}

GameContext::Use::~Use() {
  // Reverse order matters when a slot was switched twice: with A recorded first and B second, B is
  // restored and then A, so the slot ends on A.
  for (auto it = m_previous.rbegin(); it != m_previous.rend(); ++it) it->first(it->second);
  m_context.m_inUse = m_outer;
  if (GameContext::s_latestUse == this) GameContext::s_latestUse = m_before;
}

}  // namespace ashvale
