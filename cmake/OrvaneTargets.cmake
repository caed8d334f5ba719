# Helpers that give every target of ours the same shape: C++20, src/ as the
# include root, warnings on (errors in the test preset).

function(orvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(ORVANE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# clang before 15 cannot emit sanitizer coverage for a coroutine: the
# assembler stops with "Cannot represent a difference across sections". In
# such a fuzz build a source that holds a coroutine is compiled without
# coverage; fuzzing loses nothing by it, as no fuzz target runs a coroutine.
function(orvane_coroutines_without_coverage)
  if(NOT ORVANE_BUILD_FUZZ OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang"
     OR CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 15)
    return()
  endif()
  foreach(_source IN LISTS ARGN)
    get_filename_component(_path ${_source} ABSOLUTE)
    if(NOT _path MATCHES "\\.(cpp|cc)$" OR NOT EXISTS ${_path})
      continue()
    endif()
    file(STRINGS ${_path} _coroutine REGEX "co_(await|yield|return)[ (;]" LIMIT_COUNT 1)
    if(_coroutine)
      set_property(SOURCE ${_source} APPEND PROPERTY COMPILE_OPTIONS -fno-sanitize=fuzzer-no-link)
    endif()
  endforeach()
endfunction()

# orvane_add_library(<name> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
function(orvane_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  orvane_coroutines_without_coverage(${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_features(${name} PUBLIC cxx_std_20)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  orvane_warnings(${name})
endfunction()

# orvane_add_executable(<name> SOURCES ... [DEPS ...])
function(orvane_add_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  orvane_warnings(${name})
endfunction()

# orvane_add_test(<name> SOURCES ... [DEPS ...])
# One GoogleTest program; CTest sees each of its tests separately.
function(orvane_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  orvane_warnings(${name})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "ORVANE_TEST_OUTPUT=${CMAKE_CURRENT_BINARY_DIR}")
endfunction()

# orvane_add_bench(<name> SOURCES ... [DEPS ...])
function(orvane_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  orvane_warnings(${name})
endfunction()

# orvane_add_fuzzer(<name> SOURCES ... [DEPS ...]) -- libFuzzer, clang only.
# Every fuzzer is listed for orvane_write_fuzzer_list and built by the
# target orvane_fuzzers.
function(orvane_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} orvane_fuzz_quiet)
  orvane_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY ORVANE_FUZZERS ${name})
endfunction()

# Writes <build>/fuzz-targets.txt, one "<name> <program>" line per fuzzer,
# for scripts/fuzz; and the target that builds them all and nothing else.
function(orvane_write_fuzzer_list)
  get_property(_fuzzers GLOBAL PROPERTY ORVANE_FUZZERS)
  list(SORT _fuzzers)
  set(_lines "")
  foreach(_fuzzer IN LISTS _fuzzers)
    string(APPEND _lines "${_fuzzer} $<TARGET_FILE:${_fuzzer}>\n")
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzz-targets.txt CONTENT "${_lines}")
  add_custom_target(orvane_fuzzers)
  if(_fuzzers)
    add_dependencies(orvane_fuzzers ${_fuzzers})
  endif()
endfunction()
