// The searches behind the expression object: match (first or every), split and
// substitution, each run by a compiled pattern over a mapped text and giving its pieces
// as original CP932 bytes with CP932 offsets.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "plugins/regexp/pcre_pattern.h"
#include "plugins/regexp/regexp.h"

namespace nax {

class MappedText;
class SubstitutionTemplate;

using Outcome = CompiledPattern::Outcome;

// The whole first match and each of its groups; with `global` those of every match, one
// match after another.
Outcome MatchText(CompiledPattern& pattern, const MappedText& text, bool global,
                  std::vector<TextPiece>& pieces, std::string* error);
// Perl's split: `limit` > 0 caps the number of fields, 0 drops trailing empty pieces,
// < 0 keeps them; a separator's groups are pieces as well. kNoMatch never happens.
Outcome SplitText(CompiledPattern& pattern, const MappedText& text, int limit,
                  std::vector<TextPiece>& pieces, std::string* error);
// Replaces the first match, or every match when `global`, by the expanded template;
// `out` is the whole new text.
Outcome SubstituteMatches(CompiledPattern& pattern, const MappedText& text,
                          const SubstitutionTemplate& replacement, bool global, std::string& out,
                          std::string* error);

}  // namespace nax
