#include "data/byte_pair.h"

#include <array>
#include <memory>

namespace nax {
namespace {

constexpr int kCodeCount = 256;
constexpr size_t kStackSize = 256;

// ---- Expansion ----

class BlockReader {
 public:
  explicit BlockReader(std::span<const uint8_t> input) : input_(input) {}

  bool AtEnd() const { return position_ >= input_.size(); }
  bool ReadByte(uint8_t& value) {
    if (AtEnd()) return false;
    value = input_[position_++];
    return true;
  }
  bool ReadLength(BlockLength width, size_t& length) {
    size_t bytes = width == BlockLength::k16Bit ? 2 : 4;
    if (input_.size() - position_ < bytes) return false;
    length = 0;
    for (size_t i = 0; i < bytes; ++i) length |= size_t(input_[position_ + i]) << (8 * i);
    position_ += bytes;
    return true;
  }
  // The next `length` bytes, or nothing when the input is shorter.
  std::optional<std::span<const uint8_t>> Take(size_t length) {
    if (input_.size() - position_ < length) return std::nullopt;
    auto taken = input_.subspan(position_, length);
    position_ += length;
    return taken;
  }

 private:
  std::span<const uint8_t> input_;
  size_t position_ = 0;
};

// left[c] == c marks code c as a literal byte; any other code stands for left, right.
struct PairTable {
  std::array<uint8_t, kCodeCount> left;
  std::array<uint8_t, kCodeCount> right;

  static PairTable Literals() {
    PairTable table;
    for (int code = 0; code < kCodeCount; ++code) {
      table.left[code] = uint8_t(code);
      table.right[code] = 0;
    }
    return table;
  }
  bool IsLiteral(int code) const { return left[code] == code; }
};

// Runs of literal codes are skipped with a count above 127; other counts give count + 1
// entries, each a left code and, unless it names itself, a right code.
bool ReadPairTable(BlockReader& in, PairTable& table) {
  table = PairTable::Literals();
  int index = 0;
  while (true) {
    uint8_t countByte;
    if (!in.ReadByte(countByte)) return false;
    int count = countByte;
    if (count > 127) {
      index += count - 127;
      count = 0;
      if (index == kCodeCount) return true;
    }
    if (index + count >= kCodeCount) return false;  // the run would leave the table
    for (int i = 0; i <= count; ++i, ++index) {
      if (!in.ReadByte(table.left[index])) return false;
      if (!table.IsLiteral(index) && !in.ReadByte(table.right[index])) return false;
    }
    if (index == kCodeCount) return true;
  }
}

bool ExpandCodes(const PairTable& table, std::span<const uint8_t> codes, size_t maxOutput,
                 std::vector<uint8_t>& out) {
  std::array<uint8_t, kStackSize> stack;
  size_t depth = 0;
  size_t next = 0;
  while (depth > 0 || next < codes.size()) {
    uint8_t code = depth > 0 ? stack[--depth] : codes[next++];
    if (table.IsLiteral(code)) {
      if (out.size() >= maxOutput) return false;
      out.push_back(code);
    } else {
      if (depth + 2 > kStackSize) return false;  // a pair chain too deep, or a cycle
      stack[depth++] = table.right[code];
      stack[depth++] = table.left[code];
    }
  }
  return true;
}

// ---- Packing ----

constexpr size_t kMaxBlockInput = 8192;
constexpr int kMaxDistinctBytes = 200;
constexpr size_t kPairSlots = 8192;
constexpr int kMinPairCount = 3;

// Pair counts in an open-addressing table. Counts saturate at 255 and only steer the
// choice of pair; a pair that finds no free slot is simply not counted.
class PairCounts {
 public:
  PairCounts() { slots_.fill({}); }

  uint8_t* Find(uint8_t a, uint8_t b) {
    size_t index = (a ^ (size_t(b) << 5)) % kPairSlots;
    for (size_t probe = 0; probe < kPairSlots; ++probe) {
      Slot& slot = slots_[index];
      if (!slot.used) {
        slot = {true, a, b, 0};
        return &slot.count;
      }
      if (slot.left == a && slot.right == b) return &slot.count;
      index = (index + 1) % kPairSlots;
    }
    return nullptr;
  }
  void Add(uint8_t a, uint8_t b) {
    if (uint8_t* count = Find(a, b); count && *count < 255) ++*count;
  }
  // Never below 1 while the pair may still occur: a stale count only costs a code.
  void Remove(uint8_t a, uint8_t b) {
    if (uint8_t* count = Find(a, b); count && *count > 1) --*count;
  }
  void Reset(uint8_t a, uint8_t b) {
    if (uint8_t* count = Find(a, b)) *count = 1;
  }
  // The most frequent pair if it occurs at least kMinPairCount times.
  bool MostFrequent(uint8_t& a, uint8_t& b) const {
    int best = kMinPairCount - 1;
    for (const Slot& slot : slots_) {
      if (slot.count > best) {
        best = slot.count;
        a = slot.left;
        b = slot.right;
      }
    }
    return best >= kMinPairCount;
  }

 private:
  struct Slot {
    bool used;
    uint8_t left;
    uint8_t right;
    uint8_t count;
  };
  std::array<Slot, kPairSlots> slots_;
};

class BlockPacker {
 public:
  // Takes input bytes for one block; returns how many it took.
  size_t Fill(std::span<const uint8_t> input) {
    int distinct = 0;
    size_t taken = 0;
    while (taken < input.size() && buffer_.size() < kMaxBlockInput &&
           distinct < kMaxDistinctBytes) {
      uint8_t byte = input[taken++];
      if (!buffer_.empty()) counts_.Add(buffer_.back(), byte);
      buffer_.push_back(byte);
      if (!used_[byte]) {
        used_[byte] = true;
        ++distinct;
      }
    }
    return taken;
  }

  void Compress() {
    for (int code = kCodeCount - 1; code >= 0; --code) {
      if (used_[code] || table_.left[code] != code) continue;
      uint8_t a, b;
      if (!counts_.MostFrequent(a, b)) return;
      ReplacePair(a, b, uint8_t(code));
      table_.left[code] = a;
      table_.right[code] = b;
      counts_.Reset(a, b);
    }
  }

  void Write(BlockLength width, std::vector<uint8_t>& out) const {
    WritePairTable(out);
    size_t length = buffer_.size();
    size_t bytes = width == BlockLength::k16Bit ? 2 : 4;
    for (size_t i = 0; i < bytes; ++i) out.push_back(uint8_t(length >> (8 * i)));
    out.insert(out.end(), buffer_.begin(), buffer_.end());
  }

 private:
  void ReplacePair(uint8_t a, uint8_t b, uint8_t code) {
    size_t write = 0;
    size_t read = 0;
    size_t size = buffer_.size();
    while (read < size) {
      if (read + 1 < size && buffer_[read] == a && buffer_[read + 1] == b) {
        if (write > 0) {
          counts_.Remove(buffer_[write - 1], a);
          counts_.Add(buffer_[write - 1], code);
        }
        if (read + 2 < size) {
          counts_.Remove(b, buffer_[read + 2]);
          counts_.Add(code, buffer_[read + 2]);
        }
        buffer_[write++] = code;
        read += 2;
      } else {
        buffer_[write++] = buffer_[read++];
      }
    }
    buffer_.resize(write);
  }

  bool IsLiteral(int code) const { return table_.left[code] == code; }

  // Literal runs become one skip count; pair runs are written whole, a single literal
  // inside a run of pairs costing one byte instead of a new count.
  void WritePairTable(std::vector<uint8_t>& out) const {
    int code = 0;
    while (code < kCodeCount) {
      int run = 0;
      if (IsLiteral(code)) {
        int literals = 1;
        ++code;
        while (literals < 127 && code < kCodeCount && IsLiteral(code)) {
          ++literals;
          ++code;
        }
        out.push_back(uint8_t(literals + 127));
        if (code == kCodeCount) break;
      } else {
        int end = code + 1;
        while ((run < 127 && end < kCodeCount && !IsLiteral(end)) ||
               (run < 125 && end < kCodeCount - 2 && !IsLiteral(end + 1))) {
          ++run;
          ++end;
        }
        out.push_back(uint8_t(run));
      }
      for (int i = 0; i <= run; ++i, ++code) {
        out.push_back(table_.left[code]);
        if (!IsLiteral(code)) out.push_back(table_.right[code]);
      }
    }
  }

  std::vector<uint8_t> buffer_;
  std::array<bool, kCodeCount> used_{};
  PairTable table_ = PairTable::Literals();
  PairCounts counts_;
};

}  // namespace

std::optional<std::vector<uint8_t>> ExpandBytePairs(std::span<const uint8_t> packed,
                                                    size_t maxOutput, BlockLength blockLength) {
  BlockReader in(packed);
  std::vector<uint8_t> out;
  PairTable table;
  while (!in.AtEnd()) {
    size_t length;
    if (!ReadPairTable(in, table) || !in.ReadLength(blockLength, length)) return std::nullopt;
    auto codes = in.Take(length);
    if (!codes || !ExpandCodes(table, *codes, maxOutput, out)) return std::nullopt;
  }
  return out;
}

std::vector<uint8_t> PackBytePairs(std::span<const uint8_t> data, BlockLength blockLength) {
  std::vector<uint8_t> out;
  while (!data.empty()) {
    auto packer = std::make_unique<BlockPacker>();
    data = data.subspan(packer->Fill(data));
    packer->Compress();
    packer->Write(blockLength, out);
  }
  return out;
}

}  // namespace nax
