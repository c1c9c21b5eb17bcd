// The den chat list: a page of 200 history messages queued and listed one item a frame, then
// trimmed to the newest 20 (sorted by their time), against as many plain items made from the same
// template one a frame and all destroyed again, without the queue, the duplicate check or the sort.

#include <string>
#include <vector>

#include "BenchRatio.h"
#include "backend/dens/chat/ChatMessage.h"
#include "core/DateTimeUtils.h"
#include "features/dens/DensChatItem.h"
#include "features/dens/DensViewChat.h"
#include "platform/engine/Engine.h"

namespace {

constexpr int kMessages = 200;

// A page newest first, as the server gives it.
ashvale::ChatMessageHistory Page() {
  ashvale::ChatMessageHistory page;
  for (int i = kMessages; i >= 1; --i) {
    ashvale::ChatMessage message = ashvale::ChatMessage::Create();
    message.id = "m" + std::to_string(i);
    message.text = "message number " + std::to_string(i);
    message.username = "Member";
    message.createTime = ashvale::DateTimeUtils::FromEpochSeconds(1700000000 + i);
    platform::nakama::ChannelMessage data;
    data.MessageId = message.id;
    data.SenderId = "sender";
    message.data = data;
    page.Messages.push_back(std::move(message));
  }
  return page;
}

struct Scene {
  Scene() {
    ashvale::DensViewChat::RegisterTemplate(
        engine, +[]() -> ashvale::ProfanityFilterConnection& { return ashvale::ProfanityFilterConnection::Current(); });
    platform::GameObject* object = engine.InstantiateTemplate(ashvale::DensViewChat::kTemplateName);
    // Hidden: no connection checks run, only the list's own work.
    object->SetActive(false);
    chat = object->GetComponent<ashvale::DensViewChat>();
    engine.Advance(0.016);
  }
  platform::Engine engine;
  ashvale::DensViewChat* chat = nullptr;
};

void BM_QueuedAndTrimmed(benchmark::State& state) {
  Scene scene;
  const ashvale::ChatMessageHistory page = Page();
  for (auto _ : state) {
    scene.chat->LoadHistoryOnConnect(page);
    for (int i = 0; i < kMessages; ++i) {
      scene.chat->AddNextItemFromMessageQueue();
      scene.engine.Advance(0.016);
    }
    scene.chat->ClearOldMessages(ashvale::DensViewChat::MIN_OLD_MESSAGES, ashvale::DensViewChat::MAX_OLD_MESSAGES);
    scene.chat->ClearAllMessages();
    scene.engine.Advance(0.016);
  }
  state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_QueuedAndTrimmed);

void BM_PlainItems(benchmark::State& state) {
  Scene scene;
  const ashvale::ChatMessageHistory page = Page();
  platform::Transform* list = &scene.chat->_messageListParent.Get()->transform();
  for (auto _ : state) {
    std::vector<platform::GameObject*> made;
    for (auto it = page.Messages.rbegin(); it != page.Messages.rend(); ++it) {
      platform::GameObject* object =
          scene.engine.InstantiateTemplate(ashvale::DensChatMessageItem::kTemplateName, list);
      object->GetComponent<ashvale::DensChatItem>()->SetMessage(*it);
      made.push_back(object);
      scene.engine.Advance(0.016);
    }
    for (platform::GameObject* object : made) scene.engine.Destroy(object);
    scene.engine.Advance(0.016);
  }
  state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_PlainItems);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv, {{"BM_QueuedAndTrimmed", "BM_PlainItems"}});
}
