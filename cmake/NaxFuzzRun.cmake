# Runs one fuzz target: cmake -DFUZZER=… -DSEEDS=… -DFINDINGS=… -DCORPUS=… [-DRUNS=N] -P this.
# With RUNS: the regression run of CTest. The seeds and the kept findings are replayed, then
# RUNS inputs are mutated from seed 1 into CORPUS, emptied first so that nothing a previous
# run found changes the verdict.
# Without RUNS: a random run of $ENV{FUZZ_SECONDS} seconds (60 when unset) that keeps what it
# finds in CORPUS across runs. Either way a failing input lands in CORPUS-artifacts/; copy it
# into the kept findings once it is mended.

set(inputs ${CORPUS})
foreach(folder IN ITEMS ${SEEDS} ${FINDINGS})
  if(IS_DIRECTORY ${folder})
    list(APPEND inputs ${folder})
  endif()
endforeach()

set(artifacts ${CORPUS}-artifacts)
if(DEFINED RUNS)
  file(REMOVE_RECURSE ${CORPUS} ${artifacts})
  set(mode -seed=1 -runs=${RUNS})
else()
  set(seconds $ENV{FUZZ_SECONDS})
  if(NOT seconds)
    set(seconds 60)
  endif()
  set(mode -max_total_time=${seconds})
  message(STATUS "Fuzzing ${FUZZER} for ${seconds} s")
endif()
file(MAKE_DIRECTORY ${CORPUS} ${artifacts})

# One block above 300 MB is a fault: the largest any input may ask for is a script array at
# its 256 MB bound, and hostile claims of more must be refused before allocating.
execute_process(COMMAND ${FUZZER} ${mode} -rss_limit_mb=2048 -malloc_limit_mb=300
  -print_final_stats=1 -artifact_prefix=${artifacts}/ ${inputs}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${result})")
endif()
