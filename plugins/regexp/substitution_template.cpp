#include "plugins/regexp/substitution_template.h"

#include <algorithm>

#include "text/sjis.h"

namespace nax {
namespace {

// Group numbers beyond any pattern's reach are cut here so that parsing never overflows.
constexpr int kGroupLimit = 100000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a decimal group number at `pos`; returns the position after it, `pos` when none.
size_t ReadNumber(std::string_view text, size_t pos, int& number) {
  number = 0;
  size_t end = pos;
  while (end < text.size() && IsDigit(text[end])) {
    number = std::min(number * 10 + (text[end] - '0'), kGroupLimit);
    ++end;
  }
  return end;
}

}  // namespace

SubstitutionTemplate::SubstitutionTemplate(std::string_view cp932) {
  size_t pos = 0;
  while (pos < cp932.size()) {
    if (cp932[pos] == '$') {
      pos = ParseDollar(cp932, pos);
    } else if (cp932[pos] == '\\') {
      pos = ParseBackslash(cp932, pos);
    } else {
      size_t next = text::NextChar(cp932, pos);
      AddLiteral(cp932.substr(pos, next - pos));
      pos = next;
    }
  }
}

void SubstitutionTemplate::AddLiteral(std::string_view text) {
  if (tokens_.empty() || tokens_.back().group >= 0) tokens_.push_back({});
  tokens_.back().literal.append(text);
}

// "$" at `pos`: $N, ${N}, $& or a plain dollar sign.
size_t SubstitutionTemplate::ParseDollar(std::string_view text, size_t pos) {
  int group = 0;
  size_t after = ReadNumber(text, pos + 1, group);
  if (after > pos + 1) {
    AddGroup(group);
    return after;
  }
  if (text.substr(pos + 1, 1) == "&") {
    AddGroup(0);
    return pos + 2;
  }
  if (text.substr(pos + 1, 1) == "{") {
    after = ReadNumber(text, pos + 2, group);
    if (after > pos + 2 && text.substr(after, 1) == "}") {
      AddGroup(group);
      return after + 1;
    }
  }
  AddLiteral("$");
  return pos + 1;
}

// "\" at `pos`: \N, a control character, or the next character kept as it is.
size_t SubstitutionTemplate::ParseBackslash(std::string_view text, size_t pos) {
  if (pos + 1 >= text.size()) {
    AddLiteral("\\");
    return pos + 1;
  }
  char next = text[pos + 1];
  if (IsDigit(next)) {
    AddGroup(next - '0');
    return pos + 2;
  }
  switch (next) {
    case 'n':
      AddLiteral("\n");
      return pos + 2;
    case 'r':
      AddLiteral("\r");
      return pos + 2;
    case 't':
      AddLiteral("\t");
      return pos + 2;
    default:
      break;
  }
  size_t end = text::NextChar(text, pos + 1);
  AddLiteral(text.substr(pos + 1, end - pos - 1));
  return end;
}

void SubstitutionTemplate::AppendExpansion(const std::vector<std::string_view>& groups,
                                           std::string& out) const {
  for (const Token& token : tokens_) {
    if (token.group < 0) {
      out += token.literal;
    } else if (static_cast<size_t>(token.group) < groups.size()) {
      out += groups[token.group];
    }
  }
}

}  // namespace nax
