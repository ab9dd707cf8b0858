/*
 * Tests of the object manager, the save hooks of the object base class and the keyword registry.
 * They use small TNaxObjectDataCustom subclasses: Probe counts clicks and reports a chosen hot
 * spot, and Counter syncs an int and a string. The manager tests cover name lookup regardless of
 * ASCII case with its cache, trail bytes of two-byte characters, clicks sent by kind, and choosing
 * a hot spot in a direction of travel.
 */
#include "script/objects/object_manager.h"

#include <gtest/gtest.h>

#include "script/core_object_commands.h"
#include "script/objects/object_types.h"

namespace nax {
namespace {

// An object that takes clicks and can show a hot spot.
class Probe final : public TNaxObjectDataCustom {
 public:
  // Type id 6 with a kind chosen by each test, so kind filters can be exercised. With no spot
  // given, HotSpot reports none.
  Probe(std::string_view name, uint8_t kind, std::optional<ScreenPoint> spot = std::nullopt)
      : TNaxObjectDataCustom(name, 6, kind), spot_(spot) {}
  bool Click(int32_t, int, int) override { return ++clicks, true; }
  std::optional<ScreenPoint> HotSpot(int32_t) const override { return spot_; }
  bool SwapContents(TNaxObjectDataCustom& other) override {
    std::swap(spot_, static_cast<Probe&>(other).spot_);
    return true;
  }
  int clicks = 0;

 private:
  std::optional<ScreenPoint> spot_;
};

// Adding a name that differs only in letter case is refused, and so is a null object. Delete
// matches regardless of case, and a second Delete finds nothing.
TEST(ObjectManager, FindsNamesIgnoringCaseAndRefusesATakenName) {
  TNaxObjectManager manager;
  EXPECT_TRUE(manager.Add(std::make_unique<Probe>("0_bg,0", 1)));
  EXPECT_FALSE(manager.Add(std::make_unique<Probe>("0_BG,0", 1)));
  EXPECT_FALSE(manager.Add(nullptr));
  EXPECT_EQ(manager.Objects().size(), 1u);
  ASSERT_NE(manager.Find("0_BG,0"), nullptr);
  EXPECT_EQ(manager.Find("0_Bg,0")->Name(), "0_bg,0");  // now from the cache
  EXPECT_EQ(manager.IndexOf("0_bg,1"), -1);
  EXPECT_TRUE(manager.Delete("0_bG,0"));
  EXPECT_EQ(manager.Find("0_bg,0"), nullptr);  // gone from the cache as well
  EXPECT_FALSE(manager.Delete("0_bg,0"));
}

// The name index folds ASCII letters of single-byte characters only: ア (83 41) and
// ヂ (83 61) are two names, "A" and "a" one.
TEST(ObjectManager, NamesDifferingInATrailByteAreDifferentObjects) {
  // After the two katakana names and Obj,0 through Obj,999, OBJ,999 sits at index 1001. Deleting
  // obj,500 moves every later object down one, to 1000.
  TNaxObjectManager manager;
  EXPECT_TRUE(manager.Add(std::make_unique<Probe>("0_\x83\x41,0", 1)));
  EXPECT_TRUE(manager.Add(std::make_unique<Probe>("0_\x83\x61,0", 1)));
  EXPECT_FALSE(manager.Add(std::make_unique<Probe>("0_\x83\x41,0", 1)));
  for (int i = 0; i < 1000; ++i)
    manager.Add(std::make_unique<Probe>("Obj," + std::to_string(i), 1));
  EXPECT_EQ(manager.Find("0_\x83\x61,0"), manager.Objects()[1].get());
  EXPECT_EQ(manager.IndexOf("OBJ,999"), 1001);
  EXPECT_TRUE(manager.Delete("obj,500"));
  EXPECT_EQ(manager.IndexOf("OBJ,999"), 1000);
  EXPECT_EQ(manager.Find("obj,500"), nullptr);
}

// a and b are kind 3 and c is kind 2. kButtonKinds covers 3 but not 2, so a and b are each clicked
// once and the last of them, b, is returned.
TEST(ObjectManager, ClickAsksEveryObjectOfTheKindsAndReportsTheLastTaker) {
  TNaxObjectManager manager;
  manager.Add(std::make_unique<Probe>("a", 3));
  manager.Add(std::make_unique<Probe>("b", 3));
  manager.Add(std::make_unique<Probe>("c", 2));
  TNaxObjectDataCustom* taker = manager.Click(-1, 0, 0, kButtonKinds);
  ASSERT_NE(taker, nullptr);
  EXPECT_EQ(taker->Name(), "b");
  EXPECT_EQ(static_cast<Probe*>(manager.Find("a"))->clicks, 1);
  EXPECT_EQ(static_cast<Probe*>(manager.Find("c"))->clicks, 0);
}

TEST(ObjectManager, NavigationPrefersTheLineOfTravelAndStaysWhenNothingIsFar) {
  struct Case {
    std::string_view name;
    std::vector<ScreenPoint> spots;
    int dx, dy;
    ScreenPoint expected;
  };
  // The mouse is at 100,100 on a 640×480 screen. dx and dy give the direction of travel.
  const ScreenPoint mouse{100, 100};
  const Case cases[] = {
      {"on the line beats nearer off it", {{150, 140}, {300, 101}}, 1, 0, {300, 101}},
      {"behind the direction is skipped", {{50, 100}, {200, 150}}, 1, 0, {200, 150}},
      {"nothing ahead, far spot anywhere", {{10, 300}}, 1, 0, {10, 300}},
      {"nothing ahead, a spot scoring below 50 keeps the mouse", {{98, 104}}, 1, 0, mouse},
      {"off the screen is no target", {{1000, 100}}, 1, 0, mouse},
      {"upwards", {{100, 20}, {100, 180}}, 0, -1, {100, 20}},
  };
  for (const Case& c : cases) {
    TNaxObjectManager manager;
    int i = 0;
    for (ScreenPoint spot : c.spots) {
      manager.Add(std::make_unique<Probe>(std::to_string(i++), 1, spot));
    }
    EXPECT_EQ(manager.NearestHotSpot(mouse, -1, 640, 480, c.dx, c.dy), c.expected) << c.name;
  }
}

// A class with saved state: the fixed save and load operations both run its sync function.
class Counter final : public TNaxObjectDataCustom {
 public:
  // Type id 6 with kind 0.
  explicit Counter(std::string_view name) : TNaxObjectDataCustom(name, 6, 0) {}
  void Sync(Serializer& s) override {
    s.I32(count);
    s.String16(label);
  }
  int32_t count = 0;
  std::string label;
};

// Counter writes 4 bytes for the int, then a 2-byte length and the 6 bytes of "@@here", 12 in all.
TEST(ScriptObject, SaveAndLoadRunTheClassSyncFunction) {
  Counter saved("c");
  saved.count = -7;
  saved.label = "@@here";
  MemoryStream stream;
  ASSERT_TRUE(saved.SaveToStream(stream));
  EXPECT_EQ(stream.Size(), 4u + 2 + 6);
  EXPECT_TRUE(Probe("p", 0).SaveToStream(stream));
  EXPECT_EQ(stream.Size(), 4u + 2 + 6) << "the base saves nothing";

  stream.Seek(0);
  Counter loaded("c");
  ASSERT_TRUE(loaded.LoadFromStream(stream));
  EXPECT_EQ(loaded.count, -7);
  EXPECT_EQ(loaded.label, "@@here");
  // 7 bytes hold the int, the length and only 1 byte of the 6-byte string, so the load fails.
  MemoryStream cut(stream.View().substr(0, 7));
  EXPECT_FALSE(Counter("c").LoadFromStream(cut));
}

// Each keyword must give an object with the listed type id and kind. Find matches lowercase
// keywords only.
TEST(ObjectTypes, EveryKeywordHasItsTypeAndKind) {
  ObjectTypeRegistry types;
  struct Row {
    std::string_view keyword;
    uint8_t typeId;
    uint8_t kind;
  };
  for (Row row :
       {Row{"sys", 1, 0}, Row{"img", 6, 1}, Row{"msg", 7, 2}, Row{"bar", 9, 3}, Row{"cam", 14, 10},
        Row{"show", 17, 11}, Row{"sbtn", 19, 8}, Row{"math", 26, 0}, Row{"ext", 35, 9}}) {
    const ObjectType* type = types.Find(row.keyword);
    ASSERT_NE(type, nullptr) << row.keyword;
    std::unique_ptr<TNaxObjectDataCustom> object = types.Create(*type, "x");
    EXPECT_EQ(object->TypeId(), row.typeId) << row.keyword;
    EXPECT_EQ(object->Kind(), row.kind) << row.keyword;
  }
  EXPECT_EQ(types.Find("IMG"), nullptr);  // callers lower the keyword
  EXPECT_EQ(types.Find("plugin"), nullptr);
  EXPECT_EQ(types.Handler(object_type::kTcp), nullptr);  // handlers come from install functions
  InstallCoreObjectCommands(types);
  // Installing the core commands adds a handler for tcp but none for images.
  EXPECT_NE(types.Handler(object_type::kTcp), nullptr);
  EXPECT_EQ(types.Handler(object_type::kImage), nullptr);
}

}  // namespace
}  // namespace nax
