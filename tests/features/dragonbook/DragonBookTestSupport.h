/*
 * Builds a playable home camp for dragon book tests and takes it down again. SetUp loads the
 * monster definitions and breeds, loads the level, swaps in creature services that answer from
 * FakeHomes, and then destroys the objects the book would list. TearDown empties the static state
 * a test leaves behind, such as the merge cache and GameData::breeds, before the base fixture
 * goes. A test creates monsters with Dragon and puts their pointers in services->homes.inside to
 * have them count as housed.
 */
#pragma once

// The dragon book tests' camp: the content camp emptied of its objects, the breeds sheet loaded, and
// homes that hold the dragons a test puts inside.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/AnalyticsRecorder.h"
#include "board/data/ItemSource.h"
#include "features/dragonbook/DragonBook.h"
#include "features/dragonbook/DragonBookBuilder.h"
#include "game/GameBoardHooks.h"
#include "game/GameData.h"
#include "game/InputSessionTestSupport.h"
#include "game/creatures/CreatureSceneTemplates.h"
#include "game/creatures/DragonBreedLoader.h"
#include "game/creatures/Monster.h"
#include "game/creatures/MonsterDefinition.h"
#include "game/creatures/MonsterManager.h"
#include "game/creatures/MonsterServices.h"
#include "services/QVAnalyticsHelper.h"
#include "support/DialogScene.h"
#include "game/dialogs/Component_NGUI_ModalDialog1ButtonPlain.h"
#include "game/dialogs/PlainDialogTemplates.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/ModalGeneric2ButtonDefinition.h"

namespace ashvale::game_test {
namespace {

// Homes that hold the dragons the test puts inside and let them out when forced.
class FakeHomes : public MonsterHomeServices {
 public:
  // Entries are compared by address and not owned. A pointer stays listed until
  // ForceDragonOutOfHome erases it, even if its monster is destroyed first.
  std::vector<const Monster*> inside;
  int forcedOut = 0;
  bool IsInsideAHome(const Monster& monster) const override {
    return std::find(inside.begin(), inside.end(), &monster) != inside.end();
  }
  // The counter rises on each call, also for a monster that is not inside, and the answer is true
  // in both cases.
  bool ForceDragonOutOfHome(Monster& monster, HomeExitMovementID, bool, bool) override {
    ++forcedOut;
    std::erase(inside, &monster);
    return true;
  }
};

class BookServices : public MonsterServices {
 public:
  FakeHomes homes;
  bool InLevelOrHome() const override { return true; }
  std::string CurrentLevelID() const override { return "Level_Home"; }
  MonsterHomeServices& Homes() override { return homes; }
};

class DragonBookControllerTest : public InputSessionFixture {
 protected:
  std::unique_ptr<testing_support::DialogScene> dialogs;
  void SetUp() override {
    InputSessionFixture::SetUp();
    dialogs = std::make_unique<testing_support::DialogScene>(engine);
    ASSERT_TRUE(MonsterDefinition::LoadAllMonsterDefinitions().Ok());
    CreatureSceneTemplates::RegisterFor(engine);
    PlainDialogTemplates::Register(engine);
    DragonBreedLoader::Result breeds = DragonBreedLoader::Load();
    ASSERT_TRUE(breeds.Ok()) << breeds.error;
    GameData::breeds = breeds.breeds;
    LoadLevel("Level_Home");
    services = std::make_shared<BookServices>();
    // The new context starts from the board's current one, so only the creature services are
    // replaced.
    auto context = std::make_shared<BoardContext>(board->Context());
    context->creatures = services;
    board->SetContext(std::move(context));
    for (DrawnObject* object : DragonBookBuilder::GetAllObjs(PlayedBoard()))
      object->DestroyDrawnObject_Immediate(DeathReasonID::None);
    Monster::Monster_SceneChangeCleanup(ashvale::GameBoardHooks::Context()->Registries());
    Frames(1);
    // Loading the level and running a frame may record events; dropping them leaves the test with
    // its own.
    AnalyticsRecorder::Clear();
  }
  void TearDown() override {
    DragonBook::ClearMergeInfoCache();
    Monster::Monster_SceneChangeCleanup(ashvale::GameBoardHooks::Context()->Registries());
    MonsterManager::Instance().Clear();
    GameData::breeds.clear();
    // The dialog scene was built on the engine, so it is released before the base fixture is torn
    // down.
    dialogs.reset();
    InputSessionFixture::TearDown();
  }

  // dx shifts the dragon sideways from the board's centre, so a test can keep several apart. The
  // position is set before MainInitialization runs.
  Monster* Dragon(const std::string& kind, float dx) {
    Monster* dragon = DrawnObject::Create(*board, kind, ItemSource::Untracked)->AsMonster();
    dragon->SetRootPosition(platform::Vector2{board->CenterX() + dx, board->CenterY()});
    dragon->MainInitialization();
    return dragon;
  }
  // A handle whose monster has been destroyed yields null and is not counted.
  static int Alive(const std::vector<platform::Handle<Monster>>& dragons) {
    int count = 0;
    for (const auto& handle : dragons) count += handle.Get() != nullptr ? 1 : 0;
    return count;
  }

  std::shared_ptr<BookServices> services;
};

}  // namespace
}  // namespace ashvale::game_test
