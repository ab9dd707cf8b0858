// What a text becomes once read, kept by the text: a loop runs the same few pieces and
// expressions again and again, and splitting, trimming and cutting them anew each time costs
// more than running them. Only forms that depend on the text alone are kept, so none goes
// stale.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "text/byte_words.h"

namespace nax {

template <typename Form>
class PreparedTexts {
 public:
  // A form in use: the cache keeps every form while any is in use, so a form stays alive
  // through nested runs that prepare many other texts meanwhile. A plain count rather than
  // shared ownership: this runs for every piece and expression.
  class Use {
   public:
    Use(PreparedTexts& owner, const Form& form) : owner_(owner), form_(form) { ++owner_.inUse_; }
    ~Use() { --owner_.inUse_; }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    const Form& operator*() const { return form_; }
    const Form* operator->() const { return &form_; }

   private:
    PreparedTexts& owner_;
    const Form& form_;
  };

  // The text's form, made by `make(text)` the first time.
  template <typename Make>
  Use Get(std::string_view text, Make&& make) {
    const uint64_t hash = Hash(text);
    Recent& recent = recent_[hash % kRecentSlots];
    if (recent.form && recent.hash == hash && text::SameBytes(*recent.text, text)) {
      return Use(*this, *recent.form);
    }
    auto found = forms_.find(text);
    if (found == forms_.end()) {
      if (forms_.size() >= kMaxTexts && inUse_ == 0) Clear();
      found = forms_.emplace(std::string(text), make(text)).first;
    }
    recent = {hash, &found->first, &found->second};
    return Use(*this, found->second);
  }

 private:
  // Scripts that build their texts from changing values would otherwise grow the cache
  // without end; past this many texts it starts again (once no form is in use).
  static constexpr size_t kMaxTexts = 4096;
  // The texts found last, one per slot of their hash, tried before the table: a hot loop
  // finds its few texts there without walking a bucket.
  static constexpr size_t kRecentSlots = 64;

  // Eight bytes at a time, the last word overlapping the one before, and short texts
  // gathered in a register: pieces and expressions are short, and this runs for each.
  static uint64_t Hash(std::string_view text) {
    const char* bytes = text.data();
    const size_t size = text.size();
    uint64_t hash = size * 0x9E3779B97F4A7C15u;
    auto mix = [&hash](uint64_t word) {
      hash = (hash ^ word) * 0xFF51AFD7ED558CCDu;
      hash ^= hash >> 32;
    };
    if (size < 8) {
      uint64_t word = 0;
      for (size_t i = 0; i < size; ++i) word |= uint64_t(uint8_t(bytes[i])) << (8 * i);
      mix(word);
      return hash;
    }
    for (size_t pos = 0; pos + 8 < size; pos += 8) mix(text::ReadWord(bytes + pos));
    mix(text::ReadWord(bytes + size - 8));
    return hash;
  }
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return size_t(Hash(text)); }
  };
  struct Recent {
    uint64_t hash = 0;
    const std::string* text = nullptr;
    const Form* form = nullptr;
  };

  void Clear() {
    recent_.fill({});
    forms_.clear();
  }

  // Map nodes never move, so a form in use, and a recent slot, stays valid while others are
  // added.
  std::unordered_map<std::string, Form, TextHash, std::equal_to<>> forms_;
  std::array<Recent, kRecentSlots> recent_{};
  int inUse_ = 0;
};

}  // namespace nax
