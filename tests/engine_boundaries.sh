#!/bin/bash
# Engine code reaches the machine only through platform/: it includes no SDL, FFmpeg, FreeType,
# fontconfig or Dear ImGui header, and never opens files, reads the environment or the clock, or writes
# to the terminal itself. shell/main.cpp, the program's edge, may talk to the terminal.
#   engine_boundaries.sh SOURCE_DIR
set -u
cd "$1" || exit 1

engine_folders=(text data script graphics sound services plugins shell)
forbidden='#include <(SDL|libav|libsw|imgui|ft2build|freetype|fontconfig)|\b(fopen|freopen|printf|puts|getenv|secure_getenv|system|popen|rand|srand)\(|std::(f|if|of)stream|std::(cout|cerr|clog)\b|steady_clock|system_clock|high_resolution_clock|\btime\(nullptr\)'

hits="$(grep -rnE "$forbidden" "${engine_folders[@]}" --include='*.cpp' --include='*.h' \
  | grep -v '^shell/main\.cpp:' )"
if [ -n "$hits" ]; then
  echo "engine code that bypasses platform/:" >&2
  echo "$hits" >&2
  exit 1
fi
exit 0
