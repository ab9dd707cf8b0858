/*
 * Tests the variable stores of TNaxCalculation: how a declaration turns its bracketed sizes into
 * dimensions, how access flags stop script expressions but not the direct WriteInteger and
 * WriteString calls, how object arrays create and release their objects through the FakeObjects
 * callbacks, and the byte layout that SaveStore writes and LoadStore reads back. The load tests
 * also feed cut, oversized and hand-built streams. Every test reads and empties the script errors
 * of its own log through Errors().
 */
#include "script/value_store.h"

#include <gtest/gtest.h>

#include "data/memory_stream.h"
#include "engine/error_log.h"
#include "script/calculation.h"
#include "tests/data/byte_digest.h"
#include "tests/script/fake_objects.h"
#include "tests/script/script_errors.h"

namespace nax {
namespace {

// Flags for object arrays that create one object per element when declared; the tests below show
// the objects appearing and going away.
constexpr int16_t kOwnedObjectFlags = 253;

class ValueStoreTest : public ::testing::Test {
 protected:
  // The callbacks must be set before any object array is declared, since the declaration creates
  // objects through them.
  ValueStoreTest() { calc.SetObjectCallbacks(&objects); }

  // Takes the collected messages and empties the log, so each check sees only the errors since the
  // last call.
  std::vector<std::string> Errors() { return testing::TakeScriptErrors(log); }

  // Members are built in declaration order, and calc keeps the log, so log must be declared before
  // calc.
  ErrorLog log{nullptr};
  testing::FakeObjects objects;
  TNaxCalculation calc{log};
};

TEST_F(ValueStoreTest, DeclarationSizesMapToDimensionsAndElements) {
  ASSERT_TRUE(calc.Declare("a[2,3]", "", StoreId::kGlobal, ElementKind::kInteger, 0, false, 255));
  // Declared as "a" and found as "A": names are matched without regard to case.
  const TValueArrayCustom& array = calc.FindVariable("A", 0)->Array();
  EXPECT_EQ(array.Count(), 6u);
  // Two rows of three give 6 elements; sizes are stored in reverse order, unused dimensions are 1.
  EXPECT_EQ(array.Dimensions(), (ArrayDimensions{3, 2, 1, 1}));  // the size written last is D0
  ASSERT_TRUE(calc.Declare("b[0,-4,2]", "", StoreId::kGlobal, ElementKind::kString, 0, false, 255));
  // Read from last to first, the sizes 2, -4 and 0 become 2, 1 and 1: a size below 1 counts as 1.
  EXPECT_EQ(calc.FindVariable("b", 0)->Array().Dimensions(), (ArrayDimensions{2, 1, 1, 1}));
  // The same name is refused a second time in the global store, but may be declared again in the
  // local store at scope 1.
  EXPECT_FALSE(calc.Declare("a", "", StoreId::kGlobal, ElementKind::kInteger, 0, false, 255));
  EXPECT_TRUE(calc.Declare("a", "", StoreId::kLocal, ElementKind::kInteger, 1, false, 255));
  EXPECT_TRUE(Errors().empty());
}

TEST_F(ValueStoreTest, OversizedOrMalformedDeclarationsAreRefused) {
  // Refused in order: 25,000,000 elements, four sizes of 65536, five sizes where four dimensions
  // exist, an unclosed bracket and a missing name.
  for (std::string_view name :
       {"big[5000,5000]", "huge[65536,65536,65536,65536]", "many[1,1,1,1,1]", "open[3", "[3]"}) {
    EXPECT_FALSE(calc.Declare(name, "", StoreId::kGlobal, ElementKind::kString, 0, false, 255));
    EXPECT_EQ(Errors(),
              std::vector<std::string>{"配列の宣言が間違っています:" + std::string(name)});
  }
  EXPECT_TRUE(calc.Store(StoreId::kGlobal).Variables().empty());
}

TEST_F(ValueStoreTest, AccessFlagsGuardScriptsButNotDirectAccess) {
  calc.Declare("ro", "", StoreId::kGlobal, ElementKind::kInteger, 0, false, kVariableReadable);
  calc.Declare("wo", "", StoreId::kGlobal, ElementKind::kInteger, 0, false, kVariableWritable);
  // A failed evaluation logs the lock message followed by a general calculation error, so two
  // messages for each of the two expressions.
  EXPECT_TRUE(calc.Evaluate("ro=1", 0).IsError());
  EXPECT_TRUE(calc.Evaluate("wo", 0).IsError());
  // A refused delete of the read-only variable adds no message of its own.
  EXPECT_FALSE(calc.Delete("ro", 0));
  EXPECT_EQ(Errors(),
            (std::vector<std::string>{
                "変数に書き込みロックがかかっています:ro", "計算中エラーが発生しました。",
                "変数に読み込みロックがかかっています:wo", "計算中エラーが発生しました"}));
  // Direct writes pass the missing writable flag, unlike "ro=1" above.
  EXPECT_TRUE(calc.WriteInteger(StoreId::kGlobal, "ro", 0, 0, 8, true));
  EXPECT_EQ(calc.Evaluate("ro", 0).integer, 8);
  // The wrong store gives a not-declared error; index 1 of a one-element variable is out of range.
  EXPECT_FALSE(calc.WriteInteger(StoreId::kShared, "ro", 0, 0, 8, true));
  EXPECT_FALSE(calc.WriteInteger(StoreId::kGlobal, "ro", 0, 1, 8, true));
  EXPECT_EQ(Errors(), (std::vector<std::string>{"変数が宣言されていません:ro",
                                                "範囲外の配列に書き込もうとしました:ro"}));
}

TEST_F(ValueStoreTest, OwnedObjectArraysMakeAndReleaseTheirObjects) {
  ASSERT_TRUE(calc.Declare("bg[2]", "img", StoreId::kLocal, ElementKind::kObject, 1, false,
                           kOwnedObjectFlags));
  // Elements are named as scope, underscore, variable name, comma, index, so scope 1 and index 0
  // give "1_bg,0".
  EXPECT_EQ(objects.live, (std::set<std::string>{"1_bg,0", "1_bg,1"}));
  ScriptValue element = calc.Evaluate("bg[1]", 1);
  EXPECT_EQ(element.kind, ValueKind::kObject);
  EXPECT_EQ(element.text, "1_bg,1");
  // A reference variable holds the name of an element it is given, and makes no object of its own.
  calc.Declare("ref", "", StoreId::kLocal, ElementKind::kObject, 1, true, 255);
  calc.Evaluate("ref=bg[0]", 1);
  EXPECT_EQ(calc.Evaluate("ref", 1).text, "1_bg,0");

  ASSERT_TRUE(calc.ClearArray("bg", 1, true));  // objects are made anew
  EXPECT_EQ(objects.live, (std::set<std::string>{"1_bg,0", "1_bg,1"}));
  // Dropping the scopes above 0 releases the objects owned by scope 1.
  calc.DropScopesAbove(0);
  EXPECT_TRUE(objects.live.empty());
  EXPECT_TRUE(Errors().empty());

  // A type the fake objects cannot create: the declaration logs one failure naming the first
  // element.
  calc.Declare("bad", "refused", StoreId::kGlobal, ElementKind::kObject, 0, false,
               kOwnedObjectFlags);
  EXPECT_EQ(Errors(), std::vector<std::string>{"Objectの生成に失敗しました：0_bad,0"});
  // With no object made, the delete succeeds and has nothing to release.
  EXPECT_TRUE(calc.Delete("bad", 0));
  EXPECT_TRUE(Errors().empty());  // nothing was made, so nothing is released
}

TEST_F(ValueStoreTest, ClearArrayEmptiesElementsUnlessLocked) {
  calc.Declare("n[2]", "", StoreId::kGlobal, ElementKind::kInteger, 0, false, 255);
  calc.Declare("k", "", StoreId::kGlobal, ElementKind::kString, 0, false, kVariableReadable);
  calc.Evaluate("n[1]=4", 0);
  EXPECT_TRUE(calc.ClearArray("n", 0, false));
  EXPECT_EQ(calc.Evaluate("n[1]", 0).integer, 0);
  // Clearing needs the writable flag; "k" only has the readable one.
  EXPECT_FALSE(calc.ClearArray("k", 0, false));
  EXPECT_EQ(Errors(), std::vector<std::string>{"変数に書き込みロックがかかっています:k"});
}

// Traced for "ab[2]" with ab[1] = -2: count 1, then per variable scope, flags, hash, kind,
// reference flag, owner scope, the two texts, four sizes, the element count and the elements.
TEST_F(ValueStoreTest, PersistentFormHasTheDocumentedLayout) {
  calc.Declare("ab[2]", "", StoreId::kShared, ElementKind::kInteger, 0, false, 255);
  calc.Evaluate("ab[1]=-2", 0);
  MemoryStream stream;
  calc.SaveStore(StoreId::kShared, stream);
  MemoryStream expected;
  expected.WriteI32(1);                  // variables
  expected.WriteI16(0);                  // scope
  expected.WriteI16(255);                // flags
  // The hash weighs each character by its position: 97 * 1 + 98 * 2 = 293.
  expected.WriteI32('a' * 1 + 'b' * 2);  // hash of the lowered name
  expected.WriteU8(0);                   // element kind
  expected.WriteU8(0);                   // reference flag
  expected.WriteI32(0);                  // owner scope
  expected.WriteString16("ab");
  // The second text of the declaration, empty here.
  expected.WriteString16("");
  for (int32_t size : {2, 1, 1, 1}) expected.WriteI32(size);
  expected.WriteI32(2);  // count
  expected.WriteI32(0);
  expected.WriteI32(-2);
  EXPECT_EQ(stream.Bytes(), expected.Bytes());
}

// The other calculation has its own callbacks, so the owned objects are created again there under
// the same names.
TEST_F(ValueStoreTest, StoreRoundTripsEveryKindAndOwnedObjects) {
  calc.Declare("n[2,2]", "", StoreId::kShared, ElementKind::kInteger, 0, false, 255);
  calc.Declare("s", "", StoreId::kShared, ElementKind::kString, 0, false, 1);
  calc.Declare("o[2]", "img", StoreId::kShared, ElementKind::kObject, 0, false, kOwnedObjectFlags);
  calc.Declare("r", "", StoreId::kShared, ElementKind::kObject, 0, true, 255);
  calc.Evaluate("n[1,0]=42", 0);
  // The string starts with a two-byte character whose second byte is a backslash, and must come
  // back unchanged.
  calc.WriteString(StoreId::kShared, "s", 0, 0, "\x83\x5C text", true);
  calc.Evaluate("r=o[1]", 0);
  MemoryStream stream;
  calc.SaveStore(StoreId::kShared, stream);

  testing::FakeObjects otherObjects;
  TNaxCalculation other(log);
  other.SetObjectCallbacks(&otherObjects);
  stream.Seek(0);
  ASSERT_TRUE(other.LoadStore(StoreId::kShared, stream));
  EXPECT_TRUE(stream.AtEnd());
  EXPECT_EQ(otherObjects.live, (std::set<std::string>{"0_o,0", "0_o,1"}));
  EXPECT_EQ(other.Evaluate("n[1,0]", 0).integer, 42);
  EXPECT_EQ(other.FindVariable("n", 0)->Array().Dimensions(), (ArrayDimensions{2, 2, 1, 1}));
  EXPECT_EQ(other.Evaluate("s", 0).text, "\x83\x5C text");
  EXPECT_EQ(other.FindVariable("s", 0)->Flags(), 1);
  // The reference keeps the element name it held and its reference flag, rather than becoming an
  // owned object.
  EXPECT_EQ(other.Evaluate("r", 0).text, "0_o,1");
  EXPECT_TRUE(other.FindVariable("r", 0)->Array().IsReference());
  EXPECT_TRUE(Errors().empty());
}

TEST_F(ValueStoreTest, DamagedStreamsFailWithoutHarm) {
  calc.Declare("n[3]", "", StoreId::kShared, ElementKind::kInteger, 0, false, 255);
  calc.Declare("o", "img", StoreId::kShared, ElementKind::kObject, 0, false, kOwnedObjectFlags);
  MemoryStream saved;
  calc.SaveStore(StoreId::kShared, saved);
  const std::vector<uint8_t>& bytes = saved.Bytes();

  // Every strict prefix of a good stream, from zero bytes up, must fail, including those cut
  // between elements.
  for (size_t length = 0; length < bytes.size(); ++length) {
    testing::FakeObjects otherObjects;
    TNaxCalculation other(log);
    other.SetObjectCallbacks(&otherObjects);
    MemoryStream cut(std::vector<uint8_t>(bytes.begin(), bytes.begin() + length));
    EXPECT_FALSE(other.LoadStore(StoreId::kShared, cut)) << length;
    // An object array that was created while loading is released again when its load fails.
    EXPECT_TRUE(otherObjects.live.empty()) << length;  // a half-loaded array leaves nothing
  }
  // The loop logs one set of messages per length; they are dropped so the check below starts
  // clean.
  log.ClearErrors();

  // A count the stream cannot hold is refused before anything is allocated for it.
  MemoryStream huge;
  huge.WriteI32(1);
  huge.WriteI16(0);
  huge.WriteI16(255);
  huge.WriteI32(0);
  huge.WriteU8(1);
  huge.WriteU8(0);
  huge.WriteI32(0);
  huge.WriteString16("h");
  huge.WriteString16("");
  // Two sizes of 2048 declare 4,194,304 elements, yet no element bytes follow.
  for (int32_t size : {2048, 2048, 1, 1}) huge.WriteI32(size);
  huge.WriteI32(2048 * 2048);
  huge.Seek(0);
  EXPECT_FALSE(calc.LoadStore(StoreId::kShared, huge));
  // A failed load leaves the store with no variables at all.
  EXPECT_TRUE(calc.Store(StoreId::kShared).Variables().empty());
}

// The first variable takes 4 + 2 + 2 + 4 + 1 = 13 bytes up to its kind byte 3, which marks it as
// having no array.
TEST_F(ValueStoreTest, VariableWithoutArrayIsSkipped) {
  MemoryStream stream;
  stream.WriteI32(2);
  stream.WriteI16(0);
  stream.WriteI16(7);
  stream.WriteI32(0);
  stream.WriteU8(3);  // no array: nothing follows for this variable
  calc.Declare("z", "", StoreId::kGlobal, ElementKind::kInteger, 0, false, 255);
  calc.SaveStore(StoreId::kGlobal, stream);  // appends its own count, then one variable
  std::vector<uint8_t> bytes = stream.Bytes();
  // SaveStore wrote its count at bytes 13 to 16; removing it lets variable "z" follow the
  // arrayless one directly, under the count 2 written first.
  bytes.erase(bytes.begin() + 13, bytes.begin() + 17);  // drop the second count
  MemoryStream input(bytes);
  // Loaded into the shared store, which then holds only "z": the arrayless variable is skipped
  // without failing the load.
  ASSERT_TRUE(calc.LoadStore(StoreId::kShared, input));
  ASSERT_EQ(calc.Store(StoreId::kShared).Variables().size(), 1u);
  EXPECT_EQ(calc.Store(StoreId::kShared).Variables()[0]->Name(), "z");
}

// Saved games of earlier builds must still load: the bytes of a store never change.
TEST_F(ValueStoreTest, SavedStoreKeepsItsBytes) {
  // Every element kind, a nonzero owner scope, a string at a high index and a reference all
  // appear, so a change in any part of the layout changes the digest.
  calc.Declare("n[2,2]", "", StoreId::kShared, ElementKind::kInteger, 3, false, 255);
  calc.Declare("s[3]", "", StoreId::kShared, ElementKind::kString, 0, false, 1);
  calc.Declare("o[2]", "img", StoreId::kShared, ElementKind::kObject, 0, false, kOwnedObjectFlags);
  calc.Declare("r", "", StoreId::kShared, ElementKind::kObject, 0, true, 255);
  calc.Evaluate("n[1,0]=-42", 0);
  calc.WriteString(StoreId::kShared, "s", 0, 2, "\x83\x5C text", true);
  calc.Evaluate("r=o[1]", 0);
  MemoryStream stream;
  calc.SaveStore(StoreId::kShared, stream);
  // The digest covers both the byte count and the content.
  EXPECT_EQ(testing::ByteDigest(stream.Bytes()), "245:b0a56366f9937645");
}

}  // namespace
}  // namespace nax
