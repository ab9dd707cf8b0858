/*
 * Builds the text DumpVariables returns. DumpVariables wraps the shared and global stores in one
 * object. JsonStore writes one member per variable, with its name quoted by JsonString.
 * JsonElements writes that variable's elements, as numbers or quoted strings by the array's kind.
 */
#include "shell/variables_dump.h"

#include <cstdio>

#include "script/calculation.h"
#include "text/encoding.h"

namespace nax {
namespace {

std::string JsonString(std::string_view cp932) {
  std::string quoted = "\"";
  for (char c : text::Cp932ToUtf8(cp932)) {
    switch (c) {
      case '"':
        quoted += "\\\"";
        break;
      case '\\':
        quoted += "\\\\";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\r':
        quoted += "\\r";
        break;
      case '\t':
        quoted += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x",
                        static_cast<unsigned>(static_cast<unsigned char>(c)));
          quoted += escaped;
        } else {
          quoted += c;
        }
    }
  }
  return quoted + "\"";
}

std::string JsonElements(const TValueArrayCustom& array) {
  std::string elements = "[";
  for (size_t i = 0; i < array.Count(); ++i) {
    if (i > 0) elements += ", ";
    ScriptValue value;
    array.Read(i, value);
    // The array's kind, not the element read, decides which field of the ScriptValue is written,
    // so every element of one array has the same JSON type.
    elements += array.Kind() == ElementKind::kInteger ? std::to_string(value.integer)
                                                      : JsonString(value.text);
  }
  return elements + "]";
}

std::string JsonStore(const TValue& store) {
  std::string object = "{";
  bool first = true;
  for (const auto& variable : store.Variables()) {
    object += first ? "\n    " : ",\n    ";
    object += JsonString(variable->Name()) + ": " + JsonElements(variable->Array());
    first = false;
  }
  // An empty store gives "{}". Otherwise each member starts on its own line indented four spaces,
  // and the closing brace is indented two to match DumpVariables.
  return object + (first ? "}" : "\n  }");
}

}  // namespace

std::string DumpVariables(const TNaxCalculation& calculation) {
  return "{\n  \"shared\": " + JsonStore(calculation.Store(StoreId::kShared)) +
         ",\n  \"global\": " + JsonStore(calculation.Store(StoreId::kGlobal)) + "\n}\n";
}

}  // namespace nax
