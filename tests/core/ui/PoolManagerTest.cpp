/*
 * Exercises the object pool through a full cycle: a manager is built from a list of name and
 * template pairs, copies are rented, returned and rented again. Each pool has a holder node under
 * the manager, where idle copies wait inactive. The remaining tests cover misuse, such as double
 * returns, unknown or repeated names, copies destroyed while idle, and returns with no manager
 * present. Expected failures are recognised by their log lines and by what stays unchanged in the
 * node tree.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "core/pools/PoolManager.h"
#include "engine/controls/Text.h"

namespace Orvane::Testing {
namespace {

using Pool::GameObjectExtension;
using Pool::PoolManager;
using Pool::PoolScriptableObject;

class PoolManagerTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Card carries a Text and Coin has a child instead, so a test can tell which template a copy
    // was made from.
    engine->Templates().Register("Prefabs/Card", [](Engine::Node& root) { root.AddComponent<Engine::Text>("card"); });
    engine->Templates().Register("Prefabs/Coin", [](Engine::Node& root) { root.AddChild("Shine"); });
  }
  PoolManager* MakeManager(PoolScriptableObject asset) {
    // The holders exist as soon as this returns, so tests can look them up without a step.
    return Canvas()->AddChild("PoolManager")->AddComponent<PoolManager>(std::move(asset));
  }
};

TEST_F(PoolManagerTest, RentsNewCopiesThenGivesBackTheOldestIdleOne) {
  PoolManager* pools = MakeManager({{{"Card", "Prefabs/Card"}, {"Coin", "Prefabs/Coin"}}});
  EXPECT_EQ(PoolManager::Instance(), pools);
  Engine::Node* holder = pools->GetNode().Find("Card-Pool");
  ASSERT_NE(holder, nullptr);
  ASSERT_NE(pools->GetNode().Find("Coin-Pool"), nullptr);

  Engine::Node* first = pools->GetObjectFromPool("Card", true);
  // The first copy is still rented out, so the pool has nothing idle and must make another.
  Engine::Node* second = pools->GetObjectFromPool("Card", false);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_TRUE(second->ActiveSelf()) << "autoActive is not read";
  EXPECT_EQ(first->Parent(), holder);
  EXPECT_NE(first->GetComponent<Engine::Text>(), nullptr);

  // The copy is moved out of its holder first, so the return has to bring it back there.
  first->SetParent(Canvas());
  first->SetPosition({300, 200, 0});
  GameObjectExtension::DestroyAndReturnToPool(first, "Card");
  EXPECT_FALSE(first->ActiveSelf());
  EXPECT_EQ(first->Parent(), holder);
  // The position is compared after the change of parent, so the return must keep the world
  // position and not the local one.
  EXPECT_NEAR(first->Position().x, 300, 1e-3) << "it keeps its place on screen";

  // The idle copy is given out before a new one is made, and it is switched on again.
  EXPECT_EQ(pools->GetObjectFromPool("Card", true), first);
  EXPECT_TRUE(first->ActiveSelf());
}

TEST_F(PoolManagerTest, ReturningTwiceQueuesOnce) {
  PoolManager* pools = MakeManager({{{"Card", "Prefabs/Card"}}});
  Engine::Node* card = pools->GetObjectFromPool("Card", true);
  pools->ReturnObjectToPool(card, "Card");
  // Were this second return queued as well, the two rentals below would both receive the same
  // card.
  pools->ReturnObjectToPool(card, "Card");
  EXPECT_TRUE(Logged("returned to the pool 'Card' twice"));
  Engine::Node* a = pools->GetObjectFromPool("Card", true);
  Engine::Node* b = pools->GetObjectFromPool("Card", true);
  EXPECT_EQ(a, card);
  EXPECT_NE(b, card) << "two renters never share one object";
}

TEST_F(PoolManagerTest, UnknownNamesFailSoftly) {
  PoolManager* pools = MakeManager({{{"Card", "Prefabs/Card"}}});
  // Counted before the failed lookup, to show that asking for an unknown pool adds no node.
  const std::size_t children = pools->GetNode().ChildCount();
  EXPECT_EQ(pools->GetObjectFromPool("Chip", true), nullptr);
  EXPECT_TRUE(Logged("No pool named 'Chip'"));
  EXPECT_EQ(pools->GetNode().ChildCount(), children) << "no holder is left behind";

  Engine::Node* loose = Canvas()->AddChild("loose");
  // A return to an unknown pool leaves the node alone: it is neither switched off nor moved.
  pools->ReturnObjectToPool(loose, "Chip");
  EXPECT_TRUE(loose->ActiveSelf());
  EXPECT_EQ(loose->Parent(), Canvas());
}

TEST_F(PoolManagerTest, DuplicateAssetNamesKeepTheFirstAndTheRestOfThePools) {
  PoolManager* pools =
      MakeManager({{{"Card", "Prefabs/Card"}, {"Card", "Prefabs/Coin"}, {"Coin", "Prefabs/Coin"}}});
  EXPECT_TRUE(Logged("names the pool 'Card' twice"));
  // Three entries with two distinct names give two pools, and the repeated name does not stop
  // Coin, which comes after it.
  EXPECT_EQ(pools->poolDict.size(), 2u);
  Engine::Node* card = pools->GetObjectFromPool("Card", true);
  ASSERT_NE(card, nullptr);
  EXPECT_NE(card->GetComponent<Engine::Text>(), nullptr) << "the first entry's template";
  EXPECT_NE(pools->GetNode().Find("Coin-Pool"), nullptr);
}

TEST_F(PoolManagerTest, IdleCopyDestroyedElsewhereIsReplaced) {
  PoolManager* pools = MakeManager({{{"Coin", "Prefabs/Coin"}}});
  Engine::Node* coin = pools->GetObjectFromPool("Coin", true);
  pools->ReturnObjectToPool(coin, "Coin");
  // The pool still has this copy queued when it dies, so the next rental must pass over the dead
  // entry and make a live one.
  coin->Destroy();
  Step();
  Engine::Node* fresh = pools->GetObjectFromPool("Coin", true);
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->ActiveSelf());
}

TEST_F(PoolManagerTest, WithoutAManagerReturnsDoNothing) {
  // Asking for the instance does not create a manager, unlike the component singletons that are
  // made on first use.
  EXPECT_EQ(PoolManager::Instance(), nullptr);
  Engine::Node* loose = Canvas()->AddChild("loose");
  GameObjectExtension::DestroyAndReturnToPool(loose, "Card");
  Step();
  EXPECT_EQ(Find("loose"), loose) << "not destroyed either";
  EXPECT_TRUE(loose->ActiveSelf());
}

TEST_F(PoolManagerTest, GetOrAddComponentAddsOnlyWhenMissing) {
  Engine::Node* node = Canvas()->AddChild("n");
  auto* text = Utils::GetOrAddComponent<Engine::Text>(node);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(Utils::GetOrAddComponent<Engine::Text>(node), text);
  // The cast selects the overload that takes a component, which must search that component's own
  // node.
  EXPECT_EQ(Utils::GetOrAddComponent<Engine::Text>(static_cast<Engine::Component*>(text)), text);
}

}  // namespace
}  // namespace Orvane::Testing
