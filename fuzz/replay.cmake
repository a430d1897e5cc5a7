# The fuzz targets as ordinary tests: each replays its seeds and every input the fuzzer ever found
# failing (kept under tests/fixtures/fuzz/<target>/), with any compiler and no fuzzer.
set(fuzz_fixtures ${PROJECT_SOURCE_DIR}/tests/fixtures/fuzz)
add_library(quendarium_replayworld STATIC ${PROJECT_SOURCE_DIR}/fuzz/world.cpp ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
target_link_libraries(quendarium_replayworld PUBLIC quendarium_scripted)
target_include_directories(quendarium_replayworld PUBLIC ${PROJECT_SOURCE_DIR}/fuzz)
include(${PROJECT_SOURCE_DIR}/fuzz/targets.cmake)
foreach(target ${fuzz_targets})
  add_executable(fuzz_replay_${target} ${PROJECT_SOURCE_DIR}/fuzz/fuzz_${target}.cpp)
  target_link_libraries(fuzz_replay_${target} PRIVATE quendarium_replayworld)
  set(inputs ${fuzz_fixtures}/${target} ${fuzz_seeds_${target}})
  add_test(NAME fuzz_replay.${target} COMMAND fuzz_replay_${target} ${inputs})
  set_tests_properties(fuzz_replay.${target} PROPERTIES TIMEOUT 120 LABELS reliability)
endforeach()
