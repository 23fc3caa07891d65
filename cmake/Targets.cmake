# The kinds of target in this tree. Each takes a name, SOURCES and the libraries it USES.

# One folder of src/, as the static library qel_<name>.
function(qel_add_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;USES" ${ARGN})
  add_library(qel_${name} STATIC ${ARG_SOURCES})
  target_include_directories(qel_${name} PUBLIC
    ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/include)
  target_link_libraries(qel_${name} PUBLIC ${ARG_USES} PRIVATE qel_warnings)
endfunction()

function(qel_add_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;USES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_USES} qel_warnings)
endfunction()

# The GoogleTest program <name>_test.
function(qel_add_test name)
  qel_add_program(${name}_test ${ARGN})
  target_link_libraries(${name}_test PRIVATE qel_support GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}_test TEST_PREFIX ${name}. DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
endfunction()

# The Google Benchmark program <name>_bench.
function(qel_add_benchmark name)
  qel_add_program(${name}_bench ${ARGN})
  target_link_libraries(${name}_bench PRIVATE qel_support qel_bench_harness)
endfunction()

# The libFuzzer program <name>_fuzz. Its seeds are in fuzz/seeds/<name>/.
function(qel_add_fuzzer name)
  qel_add_program(${name}_fuzz ${ARGN})
  target_link_libraries(${name}_fuzz PRIVATE qel_support)
  target_link_options(${name}_fuzz PRIVATE -fsanitize=fuzzer)
endfunction()
