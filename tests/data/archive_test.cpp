/*
 * Tests the archive reader against archives built by WriteArchive, both stored and packed, and
 * against copies of them with a single field overwritten. The helpers turn text into bytes, read
 * an entry back as text, catch the thrown ETRKError as its message, and write little-endian 32-bit
 * values into a copy.
 */
#include "data/archive.h"

#include <gtest/gtest.h>

#include "tests/platform/temp_folder.h"
#include "text/encoding.h"

namespace nax {
namespace {

using text::operator""_sj;
using Bytes = std::vector<uint8_t>;

Bytes BytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::vector<ArchiveFile> SampleFiles() {
  std::string picture(3000, '\0');
  // The bytes cycle through "RGBA" and shift by one every 600 bytes, which gives varied data that
  // packing can still shrink.
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = char("RGBA"[i % 4] + (i / 600));
  return {{"Title.bmp", BytesOf(picture)},
          {"ボタン\\ソース"_sj, BytesOf("sjis id")},
          {"empty", {}},
          {"title.BMP", BytesOf("shadowed by the first match")}};
}

std::string EntryText(const Bytes& archive, std::string_view id) {
  std::unique_ptr<MemoryStream> entry = ReadArchiveEntry(archive, id);
  // A returned entry must start at position 0.
  EXPECT_EQ(entry->Position(), 0u);
  return std::string(entry->View());
}

std::string ErrorOf(const Bytes& archive, std::string_view id, size_t maxEntrySize = 1u << 20) {
  try {
    ReadArchiveEntry(archive, id, maxEntrySize);
  } catch (const ETRKError& error) {
    return error.what();
  }
  return "no error";
}

void PutU32(Bytes& bytes, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = uint8_t(value >> (8 * i));
}

constexpr size_t kFirstEntry = kArchiveHeaderSize;

TEST(Archive, StoredAndPackedEntriesReadBackByIdIgnoringCase) {
  std::vector<ArchiveFile> files = SampleFiles();
  for (bool compress : {false, true}) {
    Bytes archive = WriteArchive(files, compress);
    // The first byte of the archive tells whether it was written packed.
    EXPECT_EQ(archive[0], compress ? 1 : 0);
    EXPECT_EQ(EntryText(archive, "TITLE.BMP"),
              std::string(files[0].bytes.begin(), files[0].bytes.end()));
    EXPECT_EQ(EntryText(archive, "ボタン\\ソース"_sj), "sjis id");
    EXPECT_EQ(EntryText(archive, "empty"), "");
  }
  Bytes packed = WriteArchive(files, true);
  EXPECT_LT(packed.size(), WriteArchive(files, false).size());
}

TEST(Archive, FaultsRaiseTheArchiveError) {
  const std::string notArchive = "Velkor Archiveの扱えるデータではありません"_sj;
  auto notFound = [](std::string_view id) {
    return "アーカイブ内には指定されたID '"_sj + std::string(id) +
           "' を持つデータが見つかりません"_sj;
  };
  Bytes stored = WriteArchive(SampleFiles(), false);
  Bytes packed = WriteArchive(SampleFiles(), true);

  EXPECT_EQ(ErrorOf(stored, "missing.bmp"), notFound("missing.bmp"));
  EXPECT_EQ(ErrorOf(Bytes(100, 0), "x"), notArchive);
  Bytes wrongMagic = stored;
  // Changing byte 7 spoils the archive's identifying header, so even a present entry is refused.
  wrongMagic[7] = '1';
  EXPECT_EQ(ErrorOf(wrongMagic, "empty"), notArchive);

  Bytes deleted = stored;
  PutU32(deleted, kFirstEntry, 0);  // offset 0: the entry counts as absent
  EXPECT_EQ(ErrorOf(deleted, "title.bmp"), notFound("title.bmp"));

  Bytes hugeDirectory = stored;
  // The 32-bit field at offset 8 is set to its maximum, and the result must be rejected as no
  // archive.
  PutU32(hugeDirectory, 8, 0xFFFFFFFF);
  EXPECT_EQ(ErrorOf(hugeDirectory, "empty"), notArchive);

  Bytes pastTheEnd = stored;
  // The entry's offset points 10 bytes before the end, so its data would run past the archive.
  PutU32(pastTheEnd, kFirstEntry, uint32_t(stored.size() - 10));
  EXPECT_EQ(ErrorOf(pastTheEnd, "title.bmp"), notArchive);

  Bytes corrupt = packed;
  // The 32-bit field at offset 8 within the first entry is overwritten with 100.
  PutU32(corrupt, kFirstEntry + 8, 100);  // unpacks to more than it says
  EXPECT_EQ(ErrorOf(corrupt, "title.bmp"), notArchive);
  // A limit of 2999 bytes is one below the 3000-byte picture.
  EXPECT_EQ(ErrorOf(packed, "title.bmp", 2999), notArchive);  // over the size limit
}

TEST(Archive, ReadsAnArchiveFileOfTheGame) {
  platform::testing::TempFolder temp;
  Bytes archive = WriteArchive(SampleFiles(), true);
  platform::testing::WriteFixture(temp.path() / "Data" / "Pack.dat",
                                  std::string(archive.begin(), archive.end()));
  auto files = platform::FileSystem::Open(temp.path(), temp.path() / "write", nullptr);
  ASSERT_TRUE(files);
  // The lowercase path with a backslash must find Data/Pack.dat in the temporary folder, and the
  // id is matched regardless of case.
  EXPECT_EQ(ReadArchiveEntry(*files, "data\\pack.dat", "EMPTY")->Size(), 0u);
  EXPECT_THROW(ReadArchiveEntry(*files, "data\\none.dat", "empty"), ETRKError);
}

}  // namespace
}  // namespace nax
