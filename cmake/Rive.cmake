# Helpers shared by every folder's CMakeLists.txt.
#
# rive_library(<target> DEPS <targets...>)
#   A static library from every .cpp under the calling folder. Headers are
#   included as "<folder under src>/<file>.h", e.g. "platform/runtime/variant.h".
# rive_test(<target> [QT_MAIN] DEPS <targets...>)
#   A GoogleTest executable from every .cpp under the calling folder, registered
#   with CTest test by test, run headless with its own data folder.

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
  set(_data ${CMAKE_BINARY_DIR}/test-data/${target})
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      TIMEOUT 300
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;RIVE_DATA_DIR=${_data};LANG=C.UTF-8")
endfunction()
