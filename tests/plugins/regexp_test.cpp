#include "plugins/regexp/regexp.h"

#include <gtest/gtest.h>

#include "text/encoding.h"

namespace nax {
namespace {

// Rows are written in UTF-8 and run on their CP932 bytes.
std::string Sj(std::string_view utf8) { return text::Utf8ToCp932(utf8); }

std::vector<std::string> SjAll(const std::vector<std::string>& utf8) {
  std::vector<std::string> converted;
  for (const std::string& piece : utf8) converted.push_back(Sj(piece));
  return converted;
}

struct MatchRow {
  const char* expression;
  const char* text;
  std::vector<std::string> pieces;  // empty: no match
};

TEST(RegExpMatch, PiecesAreTheMatchAndItsGroups) {
  const MatchRow rows[] = {
      {"m/(\\d+)-(\\d+)/", "tel 03-1234", {"03-1234", "03", "1234"}},
      {"/日本/", "こんにちは日本語", {"日本"}},
      {"m{a{2}}", "caab", {"aa"}},                   // brackets nest inside their part
      {"m|a\\|b|", "xa|b", {"a|b"}},                 // an escaped delimiter is literal
      {"m「ab「", "xab", {"ab"}},                    // a double-byte delimiter
      {"m/ｎａｘ/i", "ＮＡＸエンジン", {"ＮＡＸ"}},  // full-width letters fold
      {"m/hello/i", "HeLLo", {"HeLLo"}},
      {"m/ (\\w+) \\s* = \\s* (\\d+) /x", "a = 12", {"a = 12", "a", "12"}},
      {"m/a.b/s", "a\nb", {"a\nb"}},
      {"m/a.b/", "a\nb", {}},
      {"m/^b/m", "a\nb", {"b"}},
      {"m/^b/", "a\nb", {}},
      {"m/(\\w)(\\d)/g", "a1 b2", {"a1", "a", "1", "b2", "b", "2"}},
      {"m/(x)?y/", "y", {"y", ""}},
      {"m/^.$/", "ソ", {"ソ"}},   // a pair is one character
      {"m/ソ/", "アソ", {"ソ"}},  // its trail byte 0x5C is no escape
      {"m/z/", "abc", {}},
      {"split/,/", "a,b,,c,,", {"a", "b", "", "c"}},  // the expression decides the pieces
  };
  TBRegExp regexp;
  for (const MatchRow& row : rows) {
    EXPECT_EQ(RegExpMatches(regexp, Sj(row.expression), Sj(row.text)), SjAll(row.pieces))
        << row.expression << " on " << row.text;
    EXPECT_EQ(regexp.ErrorMessage(), "") << row.expression;
  }
}

TEST(RegExpMatch, NeverMatchesHalfACharacter) {
  TBRegExp regexp;
  // ア is 0x83 0x41 and ヂ 0x83 0x61: their trail bytes are the codes of "A" and "a";
  // ソ is 0x83 0x5C, whose trail byte is a backslash.
  EXPECT_FALSE(regexp.Match("m/A/", Sj("ア")));
  EXPECT_FALSE(regexp.Match("m/a/i", Sj("ヂ")));
  EXPECT_FALSE(regexp.Match("m/\\\\/", Sj("ソ")));
  EXPECT_FALSE(regexp.Match("m/[\\x40-\\x7F]/", Sj("アソヂ")));
  ASSERT_TRUE(regexp.Match("m/.$/", Sj("アソ")));
  EXPECT_EQ(regexp.Piece(0), Sj("ソ"));
}

TEST(RegExpMatch, OffsetsCountCp932Bytes) {
  TBRegExp regexp;
  ASSERT_TRUE(regexp.Match("m/b(c)(x)?/", Sj("日本語abc")));
  EXPECT_EQ(regexp.Count(), 3);
  EXPECT_EQ(regexp.PieceOffset(0), 7u);
  EXPECT_EQ(regexp.PieceOffset(1), 8u);
  EXPECT_EQ(regexp.PieceOffset(2), std::string::npos);

  ASSERT_TRUE(regexp.Split("m/,/", Sj("日本,語"), 0));
  EXPECT_EQ(regexp.PieceOffset(0), 0u);
  EXPECT_EQ(regexp.PieceOffset(1), 5u);
}

TEST(RegExpMatch, UnmappableBytesComeBackAsTheyWent) {
  // 0x80 and 0xA0 are no characters; 0xFD 0x40 is a pair CP932 leaves unassigned.
  const std::string text =
      "\x80"
      "ab\xFD\x40"
      "c\xA0";
  TBRegExp regexp;
  ASSERT_TRUE(regexp.Match("m/b(.)c(.)/", text));
  EXPECT_EQ(regexp.Piece(0),
            "b\xFD\x40"
            "c\xA0");
  EXPECT_EQ(regexp.Piece(1), "\xFD\x40");
  EXPECT_EQ(regexp.PieceOffset(0), 2u);
  EXPECT_EQ(regexp.PieceOffset(2), 6u);
  EXPECT_EQ(RegExpSubstitute(regexp, "s/a/A/", text),
            "\x80"
            "Ab\xFD\x40"
            "c\xA0");
}

struct SubstituteRow {
  const char* expression;
  const char* text;
  const char* result;  // nullptr: nothing found, the helper gives the text back
};

TEST(RegExpSubstitute, ReplacesWithGroupReferences) {
  const SubstituteRow rows[] = {
      {"s/(\\w+)@(\\w+)/$2 at $1/", "me@host", "host at me"},
      {"s/(\\d)/<\\1>/g", "a1b2", "a<1>b<2>"},
      {"s/(\\d)/${1}0$&/", "5", "505"},
      {"s/x*/-/g", "abc", "-a-b-c-"},
      {"s/\\w?"
       "?/<$&>/g",
       "bar", "<><b><><a><><r><>"},  // an empty match never repeats in place
      {"s/語/語です/", "日本語", "日本語です"},
      {"s/a/ソ/", "aa", "ソa"},  // 0x5C inside ソ is no escape
      {"s/,/\\n/g", "a,b", "a\nb"},
      {"s{a}{b}g", "aa", "bb"},
      {"s(a) <b>", "aa", "ba"},
      {"s/ｎａｘ/ナックス/i", "ＮＡＸ", "ナックス"},
      {"s/(a)|b/[$1]/g", "ab", "[a][]"},  // a group that took no part is empty
      {"s/a/$9/", "a", ""},               // so is one the pattern lacks
      {"s/z/y/", "abc", nullptr},
  };
  TBRegExp regexp;
  for (const SubstituteRow& row : rows) {
    bool found = regexp.Substitute(Sj(row.expression), Sj(row.text));
    EXPECT_EQ(found, row.result != nullptr) << row.expression;
    EXPECT_EQ(RegExpSubstitute(regexp, Sj(row.expression), Sj(row.text)),
              Sj(row.result ? row.result : row.text))
        << row.expression << " on " << row.text;
  }
}

struct SplitRow {
  const char* expression;
  const char* text;
  int limit;
  std::vector<std::string> pieces;
};

TEST(RegExpSplit, FollowsPerlSplit) {
  const SplitRow rows[] = {
      {"m/,/", "a,b,,c,,", 0, {"a", "b", "", "c"}},
      {"m/,/", "a,b,,c,,", -1, {"a", "b", "", "c", "", ""}},
      {"m/,/", "a,b,,c,,", 2, {"a", "b,,c,,"}},
      {"m/,/", "a,", 2, {"a", ""}},
      {"m/,/", "abc", 1, {"abc"}},
      {"/,/", ",a", 0, {"", "a"}},
      {"m//", "日本a", 0, {"日", "本", "a"}},
      {"m/\\s*/", "a b", 0, {"a", "b"}},
      {"m/(-)|(\\+)/", "a-b+c", 0, {"a", "-", "", "b", "", "+", "c"}},
      {"split/、/", "一、二、三", 32, {"一", "二", "三"}},
      {"m/,/", "", 0, {}},
  };
  TBRegExp regexp;
  for (const SplitRow& row : rows) {
    EXPECT_EQ(RegExpSplit(regexp, Sj(row.expression), Sj(row.text), row.limit), SjAll(row.pieces))
        << row.expression << " on " << row.text << " limit " << row.limit;
  }
}

TEST(RegExpErrors, BadExpressionsFailOrRaise) {
  const char* bad[] = {
      "m/(/",      // does not compile
      "m/abc",     // not terminated
      "abc",       // no operator or delimiter
      "m/a/q",     // unknown flag
      "mx/a/",     // a letter cannot delimit
      "tr/z-a//",  // a backwards range
      "m/\\C/",    // one byte of a character
  };
  TBRegExp regexp;
  for (const char* expression : bad) {
    EXPECT_FALSE(regexp.Match(expression, "abc")) << expression;
    EXPECT_NE(regexp.ErrorMessage(), "") << expression;
    EXPECT_EQ(regexp.Count(), 0);
    EXPECT_TRUE(RegExpMatches(regexp, expression, "abc").empty());
    EXPECT_EQ(RegExpSubstitute(regexp, expression, "abc"), "abc");
  }
  regexp.SetRaiseErrors(true);
  for (const char* expression : bad) {
    EXPECT_THROW(regexp.Match(expression, "abc"), EBRegExpError) << expression;
  }
  // Each operation takes only the forms it can run.
  EXPECT_THROW(regexp.Match("s/a/b/", "abc"), EBRegExpError);
  EXPECT_THROW(regexp.Substitute("m/a/", "abc"), EBRegExpError);
  EXPECT_THROW(regexp.Split("tr/a/b/", "abc", 0), EBRegExpError);
  // A failed match is no error.
  EXPECT_FALSE(regexp.Match("m/z/", "abc"));
}

TEST(RegExpErrors, RunawayBacktrackingStopsWithAnError) {
  TBRegExp regexp;
  std::string text(40, 'a');
  text += '!';
  EXPECT_FALSE(regexp.Match("m/^(\\w+\\s?)*$/", text));
  EXPECT_NE(regexp.ErrorMessage(), "");
}

TEST(RegExpErrors, PiecesAndCountOutsideResults) {
  TBRegExp regexp;
  EXPECT_EQ(regexp.Count(), 0);
  EXPECT_THROW(regexp.Piece(0), EBRegExpError);
  ASSERT_TRUE(regexp.Match("m/(a)/", "a"));
  EXPECT_EQ(regexp.Piece(1), "a");
  EXPECT_THROW(regexp.Piece(2), EBRegExpError);
  EXPECT_THROW(regexp.Piece(-1), EBRegExpError);
  EXPECT_FALSE(regexp.Match("m/(b)/", "a"));
  EXPECT_THROW(regexp.Piece(0), EBRegExpError);
  regexp.SetRaiseErrors(true);
  EXPECT_THROW(regexp.Count(), EBRegExpError);
}

TEST(RegExpCache, SameExpressionCompilesOnce) {
  TBRegExp regexp;
  EXPECT_TRUE(regexp.Match("m/a/", "a"));
  EXPECT_TRUE(regexp.Match("m/a/", "ba"));
  EXPECT_EQ(regexp.CompileCount(), 1);
  EXPECT_TRUE(regexp.Match("m/b/", "b"));
  EXPECT_TRUE(regexp.Match("m/a/", "a"));
  EXPECT_EQ(regexp.CompileCount(), 3);
  // A kept expression still serves every operation that accepts its form.
  EXPECT_TRUE(regexp.Split("m/a/", "bab", 0));
  EXPECT_EQ(regexp.Count(), 2);
  EXPECT_EQ(regexp.CompileCount(), 3);
}

}  // namespace
}  // namespace nax
