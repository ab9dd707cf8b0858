// The start-up sequence before the engine controller exists: data folders, message table,
// game definition and settings, the game window and the line-rewriting plug-in. A fatal
// failure shows its box and ends the start-up.
#pragma once

#include <string>

namespace nax {

struct Engine;

struct StartUpFailure {
  std::string message;  // CP932: the text the box showed
};

// True when the engine can be built; otherwise `failure` says what the box said.
bool PrepareEngine(Engine& engine, StartUpFailure& failure);

// Shows a fatal start-up box whose text comes from the message table under `key` (its
// button from "OK") and fills `failure`; always false.
bool FailWithMessage(Engine& engine, std::string_view key, StartUpFailure& failure);

}  // namespace nax
