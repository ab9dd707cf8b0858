// --dump-variables: the game interpreter's shared and global variables as JSON, for tests
// and batch runs to check what a game computed.
#pragma once

#include <string>

namespace nax {

class TNaxCalculation;

// {"shared": {NAME: [elements...]}, "global": {NAME: [elements...]}}: every variable as
// declared, its elements in linear index order, integers as numbers, strings and object
// names as UTF-8 strings.
std::string DumpVariables(const TNaxCalculation& calculation);

}  // namespace nax
