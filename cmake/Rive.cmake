# Helpers shared by every folder's CMakeLists.txt.
#
# rive_library(<target> DEPS <targets...>)
#   A static library from every .cpp under the calling folder. Headers are
#   included as "<folder under src>/<file>.h", e.g. "platform/runtime/variant.h".
# rive_test(<target> [QT_MAIN] DEPS <targets...>)
#   A GoogleTest executable from every .cpp under the calling folder, registered
#   with CTest in a few shards, run headless with its own data folder.

set(RIVE_SRC_ROOT ${CMAKE_SOURCE_DIR}/src)
set(RIVE_SCHEMA_DIR ${CMAKE_SOURCE_DIR}/schema)

function(rive_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE _hdr CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} STATIC ${_src} ${_hdr})
  target_include_directories(${target} PUBLIC ${RIVE_SRC_ROOT})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  target_compile_definitions(${target} PRIVATE RIVE_SCHEMA_DIR="${RIVE_SCHEMA_DIR}")
endfunction()

function(rive_test target)
  cmake_parse_arguments(ARG "QT_MAIN" "" "DEPS" ${ARGN})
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
    target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  endif()
  target_compile_definitions(${target} PRIVATE
    RIVE_SCHEMA_DIR="${RIVE_SCHEMA_DIR}"
    RIVE_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  # One CTest entry per shard of the executable: starting a sanitized process
  # that loads Qt costs far more than most tests, so tests are not run one per
  # process. Each shard gets a data folder of its own.
  set(_shards 4)
  math(EXPR _last "${_shards} - 1")
  foreach(_i RANGE ${_last})
    set(_name ${target}_${_i})
    add_test(NAME ${_name} COMMAND ${target} --gtest_brief=1)
    set_tests_properties(${_name} PROPERTIES
      TIMEOUT 900
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;RIVE_DATA_DIR=${CMAKE_BINARY_DIR}/test-data/${_name};LANG=C.UTF-8;GTEST_TOTAL_SHARDS=${_shards};GTEST_SHARD_INDEX=${_i}")
  endforeach()
endfunction()
