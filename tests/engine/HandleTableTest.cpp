/*
 * Exercises a slot table whose entries are reached by a slot number plus a generation. An entry
 * passes through three steps, Add, Retire and Free: retiring makes lookups fail at once, while
 * freeing resets the entry and lets the slot be used again. The tests follow a slot through that
 * cycle, then check that growth does not move entries.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/HandleTable.h"

namespace Orvane::Engine {
namespace {

struct Entry {
  int value = 0;
  // Its use count shows whether the table still keeps the entry's contents alive.
  std::shared_ptr<int> held;
};

TEST(HandleTable, AnOldHandleNeverAnswersForALaterEntryInItsSlot) {
  HandleTable<Entry> table;
  std::uint32_t slot = table.Add();
  std::uint32_t first = table.Generation(slot);
  table[slot].value = 1;
  ASSERT_NE(table.Find(slot, first), nullptr);

  EXPECT_TRUE(table.Retire(slot));
  EXPECT_EQ(table.Find(slot, first), nullptr) << "stops answering at once, before the slot is freed";
  EXPECT_FALSE(table.Retire(slot));
  EXPECT_TRUE(table.Free(slot));

  std::uint32_t again = table.Add();
  ASSERT_EQ(again, slot) << "the slot is reused";
  EXPECT_EQ(table[again].value, 0) << "a reused slot starts from a default entry";
  EXPECT_EQ(table.Find(slot, first), nullptr);
  // The generation is read afresh here; the one in first belongs to the earlier entry.
  EXPECT_NE(table.Find(slot, table.Generation(slot)), nullptr);
  EXPECT_EQ(table.Find(99, first), nullptr) << "a slot that was never made";
}

TEST(HandleTable, ARetiredSlotWaitsToBeFreedAndFreeingDropsWhatItHeld) {
  HandleTable<Entry> table;
  auto held = std::make_shared<int>(7);
  std::uint32_t slot = table.Add();
  table[slot].held = held;
  table.Retire(slot);
  EXPECT_NE(table.Add(), slot) << "a retired slot is not handed out";
  // One count is the local pointer, the other the copy in the retired entry.
  EXPECT_EQ(held.use_count(), 2) << "a running callback may still be inside a retired entry";
  EXPECT_TRUE(table.Free(slot));
  EXPECT_EQ(held.use_count(), 1);
  EXPECT_FALSE(table.Free(slot)) << "a slot listed twice for freeing is freed once";
  EXPECT_EQ(table.Add(), slot);
  EXPECT_FALSE(table.Free(slot)) << "a live slot is not freed";
  EXPECT_TRUE(table.IsLive(slot));
}

TEST(HandleTable, EntriesStayPutWhileOthersAreAdded) {
  HandleTable<Entry> table;
  std::uint32_t slot = table.Add();
  Entry& entry = table[slot];
  entry.value = 42;
  // Enough additions to force growth, which would move entries held in one plain array and leave
  // the reference dangling.
  for (int i = 0; i < 10000; ++i) table.Add();
  EXPECT_EQ(&table[slot], &entry);
  EXPECT_EQ(entry.value, 42);
  EXPECT_EQ(table.SlotCount(), 10001u);
}

}  // namespace
}  // namespace Orvane::Engine
