/*
 * Wraps PCRE2's 8-bit API. Compile turns the UTF-8 form of a MappedText pattern into a code
 * object, match data and a limited match context. Handles owns all three and frees them together.
 * Find runs one pcre2_match over a UTF-8 subject from a byte offset and copies the offset vector
 * into GroupSpan values. Compile errors are mapped back to CP932 offsets through the pattern's
 * MappedText; Find's spans stay in UTF-8 for the caller to map. Every match skips PCRE2's UTF
 * check, so the subject must already be valid UTF-8 and the offset must start a character.
 */
#include "plugins/regexp/pcre_pattern.h"

// Must be defined before including pcre2.h to select the 8-bit code unit functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cstdint>

#include "plugins/regexp/mapped_text.h"

namespace nax {
namespace {

// Enough for any sensible expression over a script line; a pattern that backtracks
// beyond this fails with an error message instead of freezing the frame.
constexpr uint32_t kMatchLimit = 1'000'000;
// Bounds the backtracking depth, and with it the memory a single match may use.
constexpr uint32_t kDepthLimit = 1'000'000;

struct FlagOption {
  char flag;
  uint32_t option;
};
// Perl flag letters and their compile options; other letters, such as g, add no option here.
constexpr FlagOption kFlagOptions[] = {
    {'i', PCRE2_CASELESS}, {'m', PCRE2_MULTILINE}, {'s', PCRE2_DOTALL}, {'x', PCRE2_EXTENDED}};

// \C would match one byte of a UTF-8 sequence and so split a character.
constexpr uint32_t kAlwaysOn = PCRE2_UTF | PCRE2_NEVER_BACKSLASH_C;

uint32_t CompileOptions(std::string_view flags) {
  uint32_t options = kAlwaysOn;
  for (const FlagOption& entry : kFlagOptions) {
    if (flags.find(entry.flag) != std::string_view::npos) options |= entry.option;
  }
  return options;
}

// kNotEmptyAtStart lets a repeated search step past an empty match at the same offset.
// kNonEmptyHere adds PCRE2_ANCHORED, so the match must also start exactly at the offset.
uint32_t MatchOptions(CompiledPattern::Search search) {
  switch (search) {
    case CompiledPattern::Search::kAnywhere:
      return PCRE2_NO_UTF_CHECK;
    case CompiledPattern::Search::kNotEmptyAtStart:
      return PCRE2_NO_UTF_CHECK | PCRE2_NOTEMPTY_ATSTART;
    case CompiledPattern::Search::kNonEmptyHere:
      return PCRE2_NO_UTF_CHECK | PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED;
  }
  // A value outside the enum gets the plain search.
  return PCRE2_NO_UTF_CHECK;
}

std::string ErrorText(int code) {
  PCRE2_UCHAR buffer[256];
  int length = pcre2_get_error_message(code, buffer, sizeof buffer);
  // A negative length means the code is unknown to PCRE2 or the message did not fit, so the number
  // is reported instead.
  if (length < 0) return "regular expression error " + std::to_string(code);
  return std::string(reinterpret_cast<const char*>(buffer), length);
}

}  // namespace

struct CompiledPattern::Handles {
  pcre2_code* code = nullptr;
  pcre2_match_data* matchData = nullptr;
  pcre2_match_context* matchContext = nullptr;

  // PCRE2's free functions do nothing when given null, so a Handles left half-built by a failed
  // Compile is released correctly.
  ~Handles() {
    pcre2_match_context_free(matchContext);
    pcre2_match_data_free(matchData);
    pcre2_code_free(code);
  }
};

CompiledPattern::CompiledPattern(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {
  uint32_t captures = 0;
  // The group count is read once here; Find sizes the groups vector from it.
  pcre2_pattern_info(handles_->code, PCRE2_INFO_CAPTURECOUNT, &captures);
  groupCount_ = static_cast<int>(captures);
}

CompiledPattern::~CompiledPattern() = default;

std::unique_ptr<CompiledPattern> CompiledPattern::Compile(const MappedText& pattern,
                                                          std::string_view flags,
                                                          std::string* error) {
  auto handles = std::make_unique<Handles>();
  const std::string& utf8 = pattern.Utf8();
  int errorCode = 0;
  PCRE2_SIZE errorOffset = 0;
  handles->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(utf8.data()), utf8.size(),
                                CompileOptions(flags), &errorCode, &errorOffset, nullptr);
  if (!handles->code) {
    if (error) {
      // errorOffset counts UTF-8 bytes and is clamped to the text end before mapping. E.g. a
      // missing ")" in "あ(" is reported at UTF-8 offset 4, which maps to CP932 offset 3.
      size_t offset = pattern.ToCp932(std::min<size_t>(errorOffset, utf8.size()));
      *error = ErrorText(errorCode) + " at offset " + std::to_string(offset);
    }
    return nullptr;
  }
  // Sized from the pattern: one offset pair for the whole match plus one for each group.
  handles->matchData = pcre2_match_data_create_from_pattern(handles->code, nullptr);
  handles->matchContext = pcre2_match_context_create(nullptr);
  if (!handles->matchData || !handles->matchContext) {
    if (error) *error = "out of memory for the regular expression";
    return nullptr;
  }
  pcre2_set_match_limit(handles->matchContext, kMatchLimit);
  pcre2_set_depth_limit(handles->matchContext, kDepthLimit);
  return std::unique_ptr<CompiledPattern>(new CompiledPattern(std::move(handles)));
}

CompiledPattern::Outcome CompiledPattern::Find(std::string_view utf8, size_t offset, Search search,
                                               std::vector<GroupSpan>& groups, std::string* error) {
  // offset is a byte offset into `utf8`; with the UTF check off, it must fall on a character
  // start.
  int result =
      pcre2_match(handles_->code, reinterpret_cast<PCRE2_SPTR>(utf8.data()), utf8.size(), offset,
                  MatchOptions(search), handles_->matchData, handles_->matchContext);
  if (result == PCRE2_ERROR_NOMATCH) return Outcome::kNoMatch;
  if (result < 0) {
    if (error) *error = ErrorText(result);
    return Outcome::kFailed;
  }
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(handles_->matchData);
  // Only \K inside a lookaround can end a match before its start; it is not allowed
  // by default, but a reversed span must never reach the offset arithmetic.
  if (ovector[0] > ovector[1]) {
    if (error) *error = "match ends before it starts";
    return Outcome::kFailed;
  }
  // Every span starts unset. `result` counts the pairs up to the highest group that took part, so
  // later groups stay npos.
  groups.assign(groupCount_ + 1, GroupSpan{});
  for (int i = 0; i < result && i <= groupCount_; ++i) {
    // PCRE2 marks a group that took no part with PCRE2_UNSET; a group whose start lies past its
    // end is also left unset.
    bool set = ovector[2 * i] != PCRE2_UNSET && ovector[2 * i] <= ovector[2 * i + 1];
    if (set) groups[i] = {ovector[2 * i], ovector[2 * i + 1]};
  }
  return Outcome::kMatched;
}

}  // namespace nax
