// The variables every interpreter declares at each reset (the built-in objects, the
// result arrays, the save file names, the current file and the lock constants), and the
// engine's writes to them, which ignore their access flags.
#include "script/interpreter.h"
#include "text/file_names.h"

namespace nax {
namespace {

constexpr int16_t kReadOnly = kVariableReadable;
constexpr int16_t kReadWrite = kVariableReadable | kVariableWritable;

// Built-in objects, one element each unless sized, of the type named like the variable.
struct BuiltInObject {
  std::string_view declaration;
  std::string_view type;
};
// Each entry is declared as an owning object array, so an object is created for each of its
// elements as soon as it is declared; the bracketed size is part of the declaration text.
constexpr BuiltInObject kBuiltInObjects[] = {
    {"sys", "sys"},   {"dat", "dat"},   {"sdat", "sdat"}, {"snd[16]", "snd"}, {"dsnd[15]", "dsnd"},
    {"eff", "eff"},   {"csr", "csr"},   {"scsr", "scsr"}, {"log", "log"},     {"cam", "cam"},
    {"rep", "rep"},   {"path", "path"}, {"show", "show"}, {"tcp", "tcp"},     {"dlg", "dlg"},
    {"llog", "slog"}, {"flog", "flog"}, {"math", "math"}, {"cfg", "cfg"},     {"misc", "misc"},
    {"inp", "inp"},   {"skey", "skey"}, {"clip", "clip"}, {"dlgs", "dlgs"},   {"ext", "ext"},
};

struct PlainVariable {
  std::string_view declaration;
  ElementKind kind;
  int16_t flags;
};
// Object-kind entries are declared as references, so ResultObj, ResultBtn, NULL and NIL only hold
// names and never create or release objects.
constexpr PlainVariable kResultVariables[] = {
    {"ResultInt[16]", ElementKind::kInteger, kReadWrite},
    {"ResultStr[16]", ElementKind::kString, kReadWrite},
    {"ResultObj[16]", ElementKind::kObject, kReadWrite},
    {"ResultStopInt", ElementKind::kInteger, kReadOnly},
    {"ResultClkInt", ElementKind::kInteger, kReadOnly},
    {"ResultBtn", ElementKind::kObject, kReadOnly},
    {"ResultBtnInt[4]", ElementKind::kInteger, kReadOnly},
    {"ResultBtnStr[4]", ElementKind::kString, kReadOnly},
    {"NULL", ElementKind::kObject, kReadOnly},
    {"NIL", ElementKind::kObject, kReadOnly},
    {"SelfFilePath", ElementKind::kString, kReadOnly},
    {"SelfFileName", ElementKind::kString, kReadOnly},
};

struct StringConstant {
  std::string_view name;
  std::string_view value;
};
// The first name's value comes from TNaxScript::kSelectionSaveFile; the other two are fixed file
// names.
constexpr StringConstant kFileNames[] = {
    {"_SelectSaveFilename", TNaxScript::kSelectionSaveFile},
    {"_BackUpSaveFilename", "BackUpSaveData.svd"},
    {"_QuickSaveFilename", "QuickSaveData.svd"},
};

struct IntegerConstant {
  std::string_view name;
  int32_t value;
};
// Declared read-only, so scripts can test these values but not assign them; the _st entries are
// plain numbers 0, 1 and 2.
constexpr IntegerConstant kConstants[] = {
    {"_lkScreen", lock_bit::kScreen},
    {"_lkSave", lock_bit::kSave},
    {"_lkLoad", lock_bit::kLoad},
    {"_lkConfig", lock_bit::kConfig},
    {"_lkLog", lock_bit::kLog},
    {"_lkView", lock_bit::kView},
    {"_lkAuto", lock_bit::kAuto},
    {"_lkSkip", lock_bit::kSkip},
    {"_lkJump", lock_bit::kJump},
    {"_lkMenu", lock_bit::kMenu},
    {"_lkReset", lock_bit::kReset},
    {"_lkMinimize", lock_bit::kMinimize},
    {"_stBGM", 0},
    {"_stVOICE", 1},
    {"_stSE", 2},
};

// Any kind other than integer or string maps to the object keyword.
std::string_view TypeNameOf(ElementKind kind) {
  switch (kind) {
    case ElementKind::kInteger:
      return "int";
    case ElementKind::kString:
      return "str";
    default:
      return "obj";
  }
}

}  // namespace

// Everything goes into the global store, in table order. Each constant is declared before its
// value is written, because the write targets the variable that Declare made.
void TNaxScript::DeclareSystemVariables() {
  TNaxCalculation& calculation = calculation_;
  auto declare = [&](std::string_view declaration, std::string_view type, ElementKind kind,
                     bool reference, int16_t flags) {
    calculation.Declare(declaration, type, StoreId::kGlobal, kind, 0, reference, flags);
  };
  for (const BuiltInObject& object : kBuiltInObjects) {
    declare(object.declaration, object.type, ElementKind::kObject, false, kReadOnly);
  }
  for (const PlainVariable& variable : kResultVariables) {
    declare(variable.declaration, TypeNameOf(variable.kind), variable.kind,
            variable.kind == ElementKind::kObject, variable.flags);
  }
  for (const StringConstant& constant : kFileNames) {
    declare(constant.name, "str", ElementKind::kString, false, kReadOnly);
    SetSystemString(constant.name, 0, std::string(constant.value));
  }
  for (const IntegerConstant& constant : kConstants) {
    declare(constant.name, "int", ElementKind::kInteger, false, kReadOnly);
    SetSystemInteger(constant.name, 0, constant.value);
  }
}

void TNaxScript::ClearResults() {
  // Reinitialise keeps each array's element count and only empties its elements; a name not found
  // in scope 0 is skipped.
  for (std::string_view name : {"ResultStr", "ResultInt", "ResultObj"}) {
    if (TValueData* variable = calculation_.Store(StoreId::kGlobal).Find(name, 0)) {
      variable->Array().Reinitialise();
    }
  }
}

void TNaxScript::SetSystemInteger(std::string_view name, int64_t index, int32_t value) {
  // Writes element `index` of the variable in scope 0 of the global store.
  calculation_.WriteInteger(StoreId::kGlobal, name, 0, index, value, true);
}

void TNaxScript::SetSystemString(std::string_view name, int64_t index, std::string value) {
  calculation_.WriteString(StoreId::kGlobal, name, 0, index, std::move(value), true);
}

void TNaxScript::SetSystemObject(std::string_view name, int64_t index, std::string objectName) {
  calculation_.WriteObjectName(StoreId::kGlobal, name, 0, index, std::move(objectName), true);
}

void TNaxScript::UpdateSelfFile() {
  const std::string file = reader_.CurrentLabelFile();
  // SelfFilePath gets the folder part of the current label file and SelfFileName the whole name as
  // returned.
  SetSystemString("SelfFilePath", 0, std::string(text::FolderPart(file)));
  SetSystemString("SelfFileName", 0, file);
}

}  // namespace nax
