# One static library per top-level folder of src/. Sources are collected by
# glob so that adding a file pair never needs an edit here.
#
# Every library, test executable, fuzz target and benchmark compiles its
# sources in batches (a unity build): one compiler run reads the
# common headers once for a batch of files instead of once per file. Two
# files that define the same name at file scope with internal linkage (in an
# anonymous namespace or as static) cannot share a batch: scripts/unity-
# batches.py reads the sources when CMake configures and puts files in
# sorted order into batches that share no such name, a file that leaves a
# using-directive or a macro behind last in its batch (placed after all the
# others, so that it takes a batch's last place instead of closing a batch
# early: the game's tests in 35 batches instead of 51). A file that still
# cannot share a batch (a clash the script does not see, such as an internal
# name that hides a public one) is listed with the reason in
# cmake/VxUnityExclusions.txt and compiled on its own. The batches are made
# when CMake configures: a clash that an edit brings in goes away when CMake
# runs again (a new or removed file makes it run). -DVX_UNITY_BUILD=OFF
# compiles every file on its own.
#
# A batch holds up to 16 sources. Measured cold (ccache off, three compiles
# at a time): the game library at -O1 took 965 s of CPU time in batches of
# 8 and 779 s in batches of 16, the game's tests at -O0 754 s and 528 s
# (the headers are read half as often). At 32 the game's tests met clashes
# that the script does not see (a fixture's namespace brought in by a
# using-directive against a test's own class).
set(VX_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})
get_filename_component(VX_REPO_DIR ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
option(VX_UNITY_BUILD "Compile the sources of each target in batches (unity build)" ON)
set(VX_UNITY_BATCH_SIZE 16 CACHE STRING "Sources per unity batch")
set(VX_UNITY_EXCLUSIONS ${VX_CMAKE_DIR}/VxUnityExclusions.txt)
set(VX_UNITY_SCRIPT ${VX_REPO_DIR}/scripts/unity-batches.py)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VX_UNITY_EXCLUSIONS}
                                                                               ${VX_UNITY_SCRIPT})
# Debian's own interpreter when there is one: it starts fastest.
find_program(VX_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(VX_PYTHON python3)

# The repository paths of cmake/VxUnityExclusions.txt, absolute.
file(STRINGS ${VX_UNITY_EXCLUSIONS} _vx_unity_lines)
set(VX_UNITY_EXCLUDED)
foreach(_line IN LISTS _vx_unity_lines)
  string(REGEX REPLACE "#.*" "" _line "${_line}")
  string(STRIP "${_line}" _line)
  if(_line)
    if(NOT EXISTS ${VX_REPO_DIR}/${_line})
      message(FATAL_ERROR "cmake/VxUnityExclusions.txt names ${_line}, which does not exist")
    endif()
    list(APPEND VX_UNITY_EXCLUDED ${VX_REPO_DIR}/${_line})
  endif()
endforeach()

# Unity batches for a target (its sources absolute or relative to the
# calling folder).
function(vx_unity target)
  if(NOT VX_UNITY_BUILD)
    return()
  endif()
  get_target_property(_sources ${target} SOURCES)
  set(_batched)
  foreach(_source IN LISTS _sources)
    get_filename_component(_path ${_source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(_path IN_LIST VX_UNITY_EXCLUDED)
      set_source_files_properties(${_path} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    elseif(_path MATCHES "\\.(cpp|cc|cxx)$")
      list(APPEND _batched ${_path})
    endif()
  endforeach()
  list(LENGTH _batched _count)
  if(_count LESS 2)
    return()
  endif()
  # GCC warns of a class that derives from one of an anonymous namespace
  # in a file other than the one compiled, which a batch is for all but
  # its first file (a test fixture and its tests, for one).
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  if(NOT VX_PYTHON)
    # without the script: plain batches in sorted order
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VX_UNITY_BATCH_SIZE})
    return()
  endif()
  set(_list ${CMAKE_CURRENT_BINARY_DIR}/${target}.unity-batches.txt)
  execute_process(COMMAND ${VX_PYTHON} ${VX_UNITY_SCRIPT} ${VX_UNITY_BATCH_SIZE} ${_list} ${_batched}
                  RESULT_VARIABLE _result)
  if(NOT _result EQUAL 0)
    message(FATAL_ERROR "scripts/unity-batches.py failed for ${target}")
  endif()
  # Each batch is a file of our own that includes its sources by paths
  # relative to itself (CMake's own batches name them by absolute paths).
  # Two checkouts with the build folder at the same place in each then
  # compile the same text, so the compiler cache, told the checkout's folder
  # (CCACHE_BASEDIR), serves one from what the other compiled.
  file(STRINGS ${_list} _lines)
  set(_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}.batches)
  set(_batches)
  foreach(_line IN LISTS _lines)
    string(REPLACE "\t" ";" _fields "${_line}")
    list(GET _fields 0 _batch)
    list(GET _fields 1 _path)
    file(RELATIVE_PATH _relative ${_dir} ${_path})
    if(NOT _batch IN_LIST _batches)
      list(APPEND _batches ${_batch})
      set(_text_${_batch} "// A batch of ${target}'s sources compiled as one; written when CMake configures.\n")
    endif()
    string(APPEND _text_${_batch} "#include \"${_relative}\"\n")
    set_source_files_properties(${_path} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  endforeach()
  foreach(_batch IN LISTS _batches)
    set(_file ${_dir}/b${_batch}.cpp)
    # rewritten only when it changes, so that configuring again rebuilds
    # nothing
    set(_old "")
    if(EXISTS ${_file})
      file(READ ${_file} _old)
    endif()
    if(NOT _old STREQUAL _text_${_batch})
      file(WRITE ${_file} "${_text_${_batch}}")
    endif()
    target_sources(${target} PRIVATE ${_file})
  endforeach()
endfunction()

# No precompiled headers: a clang precompiled header holds the absolute
# paths of the build folder, so the compiler cache, which hashes the header
# file, served none of the objects that use it in any other checkout or
# build folder (every batch of the game's tests compiled again, about 530 s
# of CPU time). Cold, GoogleTest's precompiled for the game's tests saved
# 18 s of their 546 s in batches of 16 (at -O0 under ASan and UBSan the
# code generation costs more than the parsing); the game's own most
# included headers saved nothing in the library at 8.

function(vx_area_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SYSTEM_DEPS" ${ARGN})
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} ${ARG_SYSTEM_DEPS})
  vx_unity(${name})
endfunction()

# One GoogleTest executable per top-level folder of tests/, run by CTest as
# a few shards (GoogleTest's GTEST_TOTAL_SHARDS and GTEST_SHARD_INDEX): each
# shard is one process that runs every n-th test, so the sanitizers' start-up
# is paid once per shard, not once per test. A shard is named after the
# executable and its index ("net_tests.2"); when it fails, its output lists
# the failing tests by name with their messages (--gtest_brief keeps out the
# lines of the tests that passed).
set(VX_TEST_SHARDS 4 CACHE STRING "CTest entries (processes) per test executable")
# COST gives the seconds one shard took when last measured: a fresh build
# has no CTest cost data of its own, and CTest starts the costliest entries
# first, so the long shards do not start last and leave the other cores
# idle at the end.
# ALONE lists tests that take a large share of their executable's time, as
# GoogleTest filters with their measured seconds ("Suite.Test=seconds"):
# each runs as an entry of its own ("app_tests.Suite.Test", its seconds as
# its COST) and is left out of the shards, so that no shard holds two of
# them by chance and the longest entry is no longer than the longest test.

function(vx_area_tests name)
  cmake_parse_arguments(ARG "" "SHARDS;COST" "DEPS;ALONE" ${ARGN})
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS ${VX_TEST_SHARDS})
  endif()
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${_sources})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} vx_test_support GTest::gtest GTest::gmock)
  vx_unity(${name})
  if(VX_SANITIZERS)
    # The tests' own sources leave out UndefinedBehaviorSanitizer's checks
    # at every pointer use (null, alignment, dynamic type), which make a
    # third of their compile time at -O0; they keep its arithmetic and
    # value checks and AddressSanitizer. They also leave out the stack
    # checks of AddressSanitizer that cost most to compile in code full of
    # temporaries (use after scope; use after return, which only runs when
    # asked for at run time): a tenth of their compile time under clang.
    # The program's code keeps them all.
    target_compile_options(${name} PRIVATE -fno-sanitize=vptr,alignment,null)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      target_compile_options(${name} PRIVATE -fno-sanitize-address-use-after-scope
                                             -fsanitize-address-use-after-return=never)
    endif()
  endif()
  math(EXPR _last "${ARG_SHARDS} - 1")
  # Mesa's llvmpipe draws on the calling thread and keeps no shader cache:
  # its worker threads, still alive at exit, can crash LeakSanitizer's
  # end-of-run check (the GL drawing tests use it off-screen). OpenMP (the
  # texture compressor's loops, libsquish) runs on one thread: its threads,
  # one per core, spin while they wait for work, which took a third of a
  # short program run's CPU time, more with several tests on the cores.
  # The child programs that the program's tests start share one shader
  # cache (tests/app/ProgramTestHome.h).
  set(_environment
      "VX_SOURCE_DIR=${PROJECT_SOURCE_DIR};VX_STAGE_DIR=${VX_STAGE_DIR};LP_NUM_THREADS=0;MESA_SHADER_CACHE_DISABLE=true;OMP_NUM_THREADS=1;VX_CHILD_SHADER_CACHE=${CMAKE_BINARY_DIR}/child-shader-cache")
  # AddressSanitizer keeps the stack of every allocation and every free for
  # its reports, 30 frames deep unless told otherwise: the unwinding and
  # storing of those stacks took a tenth of the tests' CPU time (a sixth of
  # a program start's). The tests and the child programs they start (which
  # inherit the variable) keep 10 frames of them; every check stays, and a
  # report still shows the whole stack of the faulty access. Options given
  # in ASAN_OPTIONS come after and win.
  set(_asan_options "ASAN_OPTIONS=string_prepend:malloc_context_size=10:")
  set(_alone)
  foreach(_item IN LISTS ARG_ALONE)
    string(REPLACE "=" ";" _parts "${_item}")
    list(GET _parts 0 _test)
    list(GET _parts 1 _seconds)
    add_test(NAME ${name}.${_test} COMMAND ${name} --gtest_brief=1 --gtest_filter=${_test})
    set_tests_properties(${name}.${_test} PROPERTIES ENVIRONMENT "${_environment}" COST ${_seconds}
                                                    ENVIRONMENT_MODIFICATION "${_asan_options}")
    list(APPEND _alone "${_test}")
  endforeach()
  set(_filter)
  if(_alone)
    list(JOIN _alone ":" _joined)
    set(_filter "--gtest_filter=-${_joined}")
  endif()
  foreach(_index RANGE ${_last})
    add_test(NAME ${name}.${_index} COMMAND ${name} --gtest_brief=1 ${_filter})
    set_tests_properties(${name}.${_index} PROPERTIES
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${_index};${_environment}"
      ENVIRONMENT_MODIFICATION "${_asan_options}")
    if(ARG_COST)
      set_tests_properties(${name}.${_index} PROPERTIES COST ${ARG_COST})
    endif()
  endforeach()
endfunction()

# Every executable target defined so far in the folder and the folders below,
# but those marked VX_WITHOUT_SANITIZERS (they own the heap themselves).
function(vx_executables_below dir out)
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  set(_found)
  foreach(_target IN LISTS _targets)
    get_target_property(_type ${_target} TYPE)
    get_target_property(_unsanitized ${_target} VX_WITHOUT_SANITIZERS)
    if(_type STREQUAL "EXECUTABLE" AND NOT _unsanitized)
      list(APPEND _found ${_target})
    endif()
  endforeach()
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_subdir IN LISTS _subdirs)
    vx_executables_below(${_subdir} _below)
    list(APPEND _found ${_below})
  endforeach()
  set(${out} ${_found} PARENT_SCOPE)
endfunction()
