# One static library per top-level folder of src/. Sources are collected by
# glob so that adding a file pair never needs an edit here.
function(vx_area_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SYSTEM_DEPS" ${ARGN})
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} ${ARG_SYSTEM_DEPS})
endfunction()

# One GoogleTest executable per top-level folder of tests/, run by CTest as
# a few shards (GoogleTest's GTEST_TOTAL_SHARDS and GTEST_SHARD_INDEX): each
# shard is one process that runs every n-th test, so the sanitizers' start-up
# is paid once per shard, not once per test. A shard is named after the
# executable and its index ("net_tests.2"); when it fails, its output lists
# the failing tests by name with their messages (--gtest_brief keeps out the
# lines of the tests that passed).
set(VX_TEST_SHARDS 4 CACHE STRING "CTest entries (processes) per test executable")

function(vx_area_tests name)
  cmake_parse_arguments(ARG "" "SHARDS" "DEPS" ${ARGN})
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS ${VX_TEST_SHARDS})
  endif()
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${_sources})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} vx_test_support GTest::gtest GTest::gmock)
  math(EXPR _last "${ARG_SHARDS} - 1")
  foreach(_index RANGE ${_last})
    add_test(NAME ${name}.${_index} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name}.${_index} PROPERTIES
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${_index};VX_SOURCE_DIR=${PROJECT_SOURCE_DIR};VX_STAGE_DIR=${VX_STAGE_DIR}")
  endforeach()
endfunction()
