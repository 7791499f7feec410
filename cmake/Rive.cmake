# Helpers shared by every folder's CMakeLists.txt.
#
# rive_library(<target> DEPS <targets...> [SEPARATE <files...>])
#   A static library from every .cpp under the calling folder. Headers are
#   included as "<folder under src>/<file>.h", e.g. "platform/runtime/variant.h".
# rive_test(<target> [QT_MAIN] [SHARDS <n>] DEPS <targets...> [SEPARATE <files...>])
#   A GoogleTest executable from every .cpp under the calling folder, registered
#   with CTest in a few shards (4 unless SHARDS says), run headless with its own
#   data folder.
# rive_test_on_filesystems(<target> [SPREAD] KINDS <kinds...>)
#   A test program rive_test registered, run once more with its temporary
#   folder on a filesystem of each kind named (tests/scripts/on_filesystem.sh
#   lists them), made for the run. Every kind runs all the program's tests in
#   its shards; with SPREAD the program's tests are dealt out among the kinds
#   instead, each test run on one of them (a program too long to run whole on
#   each). Each entry is named <target>_<shard>_on_<kind> and labelled
#   "filesystems" and <kind>.
#
# With RIVE_UNITY (the default) the files of a target are compiled a few at a
# time as one unit: most of a file's compile time is spent reading the same Qt,
# GoogleTest and project headers, so this cuts a cold build to about a third.
# Files listed after SEPARATE keep a unit of their own (their file-local names
# clash with a neighbour's).

set(RIVE_SRC_ROOT ${CMAKE_SOURCE_DIR}/src)
set(RIVE_SCHEMA_DIR ${CMAKE_SOURCE_DIR}/schema)
option(RIVE_UNITY "Compile each target's files a few at a time as one unit" ON)

function(rive_units target)
  if(NOT RIVE_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  foreach(_f IN LISTS ARGN)
    set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/${_f} TARGET_DIRECTORY ${target}
                                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()

function(rive_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;SEPARATE" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE _hdr CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} STATIC ${_src} ${_hdr})
  target_include_directories(${target} PUBLIC ${RIVE_SRC_ROOT})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  target_compile_definitions(${target} PRIVATE RIVE_SCHEMA_DIR="${RIVE_SCHEMA_DIR}")
  rive_units(${target} ${ARG_SEPARATE})
endfunction()

function(rive_test target)
  cmake_parse_arguments(ARG "QT_MAIN" "SHARDS" "DEPS;SEPARATE" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _src)
    return()
  endif()
  add_executable(${target} ${_src})
  # Never the user's data folder: each test program works in a temporary one.
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/isolation/own_data_folder.cpp)
  target_include_directories(${target} PRIVATE ${RIVE_SRC_ROOT} ${CMAKE_SOURCE_DIR}/tests)
  if(ARG_QT_MAIN)
    # Widgets need a QApplication: the main of test_support_qt makes one (headless).
    target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock test_support_qt)
  else()
    target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock test_support_main)
  endif()
  target_compile_definitions(${target} PRIVATE
    RIVE_SCHEMA_DIR="${RIVE_SCHEMA_DIR}"
    RIVE_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  rive_units(${target} ${ARG_SEPARATE})
  if(RIVE_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # In a unit, a test's fixture from a file's anonymous namespace looks to
    # gcc like a type from a header; it is not.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  # One CTest entry per shard of the executable: starting a sanitized process
  # that loads Qt costs far more than most tests, so tests are not run one per
  # process. Each shard gets a data folder of its own. A program of many long
  # tests takes more shards, so that no shard nears its time limit on a
  # machine of two cores. The fresh databases the tests start from are built
  # once for the whole run (tests/support/db_fixture.cpp), not once a shard.
  set(_shards 4)
  if(ARG_SHARDS)
    set(_shards ${ARG_SHARDS})
  endif()
  set_property(TARGET ${target} PROPERTY RIVE_TEST_SHARDS ${_shards})
  math(EXPR _last "${_shards} - 1")
  foreach(_i RANGE ${_last})
    set(_name ${target}_${_i})
    add_test(NAME ${_name} COMMAND ${target} --gtest_brief=1)
    set_tests_properties(${_name} PROPERTIES
      TIMEOUT 900
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;RIVE_DATA_DIR=${CMAKE_BINARY_DIR}/test-data/${_name};RIVE_TEST_DATABASES=${CMAKE_BINARY_DIR}/test-data/databases;LANG=C.UTF-8;GTEST_TOTAL_SHARDS=${_shards};GTEST_SHARD_INDEX=${_i}")
  endforeach()
endfunction()

function(rive_test_on_filesystems target)
  cmake_parse_arguments(ARG "SPREAD" "" "KINDS" ${ARGN})
  get_target_property(_shards ${target} RIVE_TEST_SHARDS)
  list(LENGTH ARG_KINDS _kinds)
  if(ARG_SPREAD)
    # As many shards in all as the ordinary run has, at least one a kind.
    math(EXPR _per_kind "(${_shards} + ${_kinds} - 1) / ${_kinds}")
    math(EXPR _total "${_per_kind} * ${_kinds}")
  else()
    set(_per_kind ${_shards})
    set(_total ${_shards})
  endif()
  set(_k 0)
  foreach(_kind IN LISTS ARG_KINDS)
    foreach(_j RANGE 1 ${_per_kind})
      if(ARG_SPREAD)
        math(EXPR _i "${_k} * ${_per_kind} + ${_j} - 1")
      else()
        math(EXPR _i "${_j} - 1")
      endif()
      set(_name ${target}_${_i}_on_${_kind})
      add_test(NAME ${_name}
        COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scripts/on_filesystem.sh ${_kind}
                $<TARGET_FILE:${target}> --gtest_brief=1)
      set_tests_properties(${_name} PROPERTIES
        TIMEOUT 900
        SKIP_RETURN_CODE 77
        LABELS "filesystems;${_kind}"
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;RIVE_DATA_DIR=${CMAKE_BINARY_DIR}/test-data/${_name};RIVE_TEST_DATABASES=${CMAKE_BINARY_DIR}/test-data/databases;LANG=C.UTF-8;GTEST_TOTAL_SHARDS=${_total};GTEST_SHARD_INDEX=${_i}")
    endforeach()
    math(EXPR _k "${_k} + 1")
  endforeach()
endfunction()

# Runs the tests of `target` that `filter` names once more where the desktop
# has not framed its windows yet (offscreen windows drawn with no frame) and
# the screen's work area does not start at the desktop's corner: a window's
# title bar must still open on the screen.
function(rive_test_unframed target filter)
  set(_name ${target}_unframed)
  add_test(NAME ${_name} COMMAND ${target} --gtest_brief=1 --gtest_filter=${filter})
  set_tests_properties(${_name} PROPERTIES
    TIMEOUT 300
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_SOURCE_DIR}/tests/support/qt/screen_unframed.json;RIVE_DATA_DIR=${CMAKE_BINARY_DIR}/test-data/${_name};RIVE_TEST_DATABASES=${CMAKE_BINARY_DIR}/test-data/databases;LANG=C.UTF-8")
endfunction()
