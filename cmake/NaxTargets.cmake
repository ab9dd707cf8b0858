# How every target of the tree is built: one place for warnings, sanitizers and test wiring.

set(NAX_WARNINGS -Wall -Wextra)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 at -O2 reports these on inlined std::string and std::optional code where no
  # fault exists; the clang build with sanitizers keeps -Werror on everything else.
  list(APPEND NAX_WARNINGS -Wno-restrict -Wno-maybe-uninitialized)
endif()
if(NAX_SANITIZE)
  list(APPEND NAX_WARNINGS -Werror)
  set(NAX_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${NAX_SANITIZER_FLAGS})
  add_link_options(${NAX_SANITIZER_FLAGS})
endif()
if(NAX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "NAX_FUZZ needs clang (CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Adds each listed folder that has a CMakeLists.txt; a folder of tests, fuzz targets or
# benchmarks may gather a module's parts ("plugins" for "plugins/regexp"), so the first folder
# of a nested module is added too.
function(nax_add_modules)
  set(added "")
  foreach(module IN LISTS ARGN)
    string(REGEX REPLACE "/.*" "" top ${module})
    foreach(folder IN ITEMS ${top} ${module})
      if(NOT folder IN_LIST added AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt)
        add_subdirectory(${folder})
        list(APPEND added ${folder})
      endif()
    endforeach()
  endforeach()
endfunction()

function(nax_apply_options target)
  target_compile_options(${target} PRIVATE ${NAX_WARNINGS})
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()

# nax_library(name SOURCES ... [DEPS public deps...] [PRIVATE_DEPS ...])
function(nax_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  nax_apply_options(${name})
endfunction()

set(NAX_TEST_ENVIRONMENT
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0"
  "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
  "NAX_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
  "NAX_BINARY_DIR=${PROJECT_BINARY_DIR}")

# CTest labels: unit (GoogleTest and the structure checks), game (nax run over a game
# folder), window (needs Xvfb), fuzz (libFuzzer replays). `make check` runs unit and game.

# nax_test(name SOURCES ... DEPS ... [LABELS ...]): a GoogleTest executable run as one CTest
# test, labelled unit unless told otherwise.
function(nax_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  nax_apply_options(${name})
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${NAX_TEST_ENVIRONMENT}" TIMEOUT 600)
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()

# nax_script_test(name COMMAND ... [LABELS ...]): a test that is a shell script or a program
# run as is, labelled game unless told otherwise.
function(nax_script_test name)
  cmake_parse_arguments(ARG "" "" "COMMAND;LABELS" ${ARGN})
  if(NOT ARG_LABELS)
    set(ARG_LABELS game)
  endif()
  add_test(NAME ${name} COMMAND ${ARG_COMMAND})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${NAX_TEST_ENVIRONMENT}" TIMEOUT 300)
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()

# nax_fuzz(name SOURCES ... DEPS ...): a libFuzzer target. CTest replays its seeds and kept
# findings, then runs NAX_FUZZ_RUNS mutations from a fixed seed into an emptied scratch corpus,
# so one commit always gets one verdict. The fuzz_long target fuzzes each in turn for
# $FUZZ_SECONDS into a corpus kept under the build folder.
set(NAX_FUZZ_RUNS 3000 CACHE STRING "How many inputs CTest runs through each fuzz target")
set(NAX_FUZZ_RUNNER ${CMAKE_CURRENT_LIST_DIR}/NaxFuzzRun.cmake)
function(nax_fuzz name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  nax_apply_options(${name})
  set(run ${CMAKE_COMMAND} -DFUZZER=$<TARGET_FILE:${name}>
    -DSEEDS=${CMAKE_CURRENT_SOURCE_DIR}/seeds/${name}
    -DFINDINGS=${CMAKE_CURRENT_SOURCE_DIR}/findings/${name})
  add_test(NAME ${name} COMMAND ${run} -DRUNS=${NAX_FUZZ_RUNS}
    -DCORPUS=${PROJECT_BINARY_DIR}/fuzz-scratch/${name} -P ${NAX_FUZZ_RUNNER})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${NAX_TEST_ENVIRONMENT}" LABELS fuzz
    TIMEOUT 180)
  # One command per target, its arguments joined by "|" to keep it one entry of the list.
  list(APPEND run -DCORPUS=${PROJECT_BINARY_DIR}/fuzz-corpus/${name} -P ${NAX_FUZZ_RUNNER})
  list(JOIN run "|" long)
  set_property(GLOBAL APPEND PROPERTY NAX_FUZZ_LONG_RUNS "${long}")
  set_property(GLOBAL APPEND PROPERTY NAX_FUZZ_TARGETS ${name})
endfunction()

# The fuzz_long target: every fuzz target in turn, for $FUZZ_SECONDS each (make fuzz).
function(nax_fuzz_long_target)
  get_property(runs GLOBAL PROPERTY NAX_FUZZ_LONG_RUNS)
  get_property(targets GLOBAL PROPERTY NAX_FUZZ_TARGETS)
  set(commands "")
  foreach(run IN LISTS runs)
    string(REPLACE "|" ";" run "${run}")
    list(APPEND commands COMMAND ${run})
  endforeach()
  add_custom_target(fuzz_long ${commands} USES_TERMINAL VERBATIM)
  add_dependencies(fuzz_long ${targets})
endfunction()

# nax_bench(name SOURCES ... DEPS ...): a Google Benchmark executable.
function(nax_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  nax_apply_options(${name})
endfunction()

# nax_game_folder(target SOURCE dir DESTINATION dir): converts a game's UTF-8 sources into a
# playable CP932 game folder whenever a source changes.
function(nax_game_folder target)
  cmake_parse_arguments(ARG "" "SOURCE;DESTINATION" "" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_SOURCE}/*)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND nax-convert-game ${ARG_SOURCE} ${ARG_DESTINATION}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS nax-convert-game ${sources}
    COMMENT "Converting game sources of ${target}")
  add_custom_target(${target} ALL DEPENDS ${stamp})
endfunction()
