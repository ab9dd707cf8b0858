/*
 * Tests `ParseProgramOptions`. The wrapper `Parse` supplies "games/demo" as the default game
 * folder and an optional place for the error text. The cases cover the defaults, every option with
 * its value and a trailing game folder, and malformed command lines, each of which must fail with
 * one non-empty line of error text.
 */
#include "shell/program_options.h"

#include <gtest/gtest.h>

namespace nax {
namespace {

std::optional<ProgramOptions> Parse(std::vector<std::string> arguments,
                                    std::string* error = nullptr) {
  // Receives the error text when the caller passes no string of its own.
  std::string ignored;
  return ParseProgramOptions(arguments, "games/demo", error ? *error : ignored);
}

TEST(ProgramOptions, DefaultsToTheDemoGame) {
  auto line = Parse({});
  ASSERT_TRUE(line);
  EXPECT_EQ(line->gameFolder, "games/demo");
  EXPECT_FALSE(line->headless);
  // With no `--every`, every frame is dumped.
  EXPECT_EQ(line->dumpEvery, 1u);
}

TEST(ProgramOptions, ReadsEveryOption) {
  auto line =
      Parse({"--headless",       "--debug", "--frames",     "10",    "--input",       "in.txt",
             "--record",         "rec.txt", "--screenshot", "s.png", "--dump-frames", "frames",
             "--every",          "3",       "--audio-out",  "a.wav", "--write-root",  "root",
             "--dump-variables", "v.json",  "--seed",       "42",    "game"});
  ASSERT_TRUE(line);
  EXPECT_TRUE(line->headless && line->debug);
  EXPECT_EQ(line->frames, 10u);
  EXPECT_EQ(line->inputFile, "in.txt");
  EXPECT_EQ(line->recordInput, "rec.txt");
  EXPECT_EQ(line->screenshot, "s.png");
  EXPECT_EQ(line->dumpFramesFolder, "frames");
  EXPECT_EQ(line->dumpEvery, 3u);
  EXPECT_EQ(line->audioOut, "a.wav");
  EXPECT_EQ(line->writeRoot, "root");
  EXPECT_EQ(line->dumpVariables, "v.json");
  EXPECT_EQ(line->seed, 42u);
  EXPECT_EQ(line->gameFolder, "game");
}

TEST(ProgramOptions, RejectsBadInputWithOneLine) {
  // Covers a missing value, a non-numeric value, zero frames or every, a negative seed, an unknown
  // flag, two game folders and an empty screenshot path.
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"},     {"--frames", "x"}, {"--frames", "0"}, {"--every", "0"},
      {"--seed", "-1"}, {"--bogus"},       {"a", "b"},        {"--screenshot", ""},
  };
  for (const auto& arguments : bad) {
    std::string error;
    EXPECT_FALSE(Parse(arguments, &error)) << arguments[0];
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

}  // namespace
}  // namespace nax
