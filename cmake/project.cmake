# Helpers every folder uses, so a new module is one short CMakeLists.txt.

# Our own code builds with every warning as an error; third-party headers come in as SYSTEM.
# GCC 12 reports -Wrestrict falsely on ordinary std::string concatenation at -O2 (GCC bug 105329),
# so that one warning is off.
function(mm_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-restrict)
endfunction()

# mm_module(<target> [DEPS <targets...>] [EXCLUDE <files...>])
# A static library of every .cpp in the calling folder but the ones excluded (built elsewhere);
# headers are reached from the repository root ("engine/core/engine.hpp").
function(mm_module target)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(excluded ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  mm_warnings(${target})
endfunction()

# mm_library(<target>): a static library whose folders each add their part with mm_part.
function(mm_library target)
  add_library(${target} STATIC)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  mm_warnings(${target})
endfunction()

# mm_part(<target> [DEPS <targets...>])
# Every .cpp of the calling folder goes into the library <target> (made by mm_library), with what
# this folder's code links.
function(mm_part target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  target_sources(${target} PRIVATE ${sources})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# mm_content_beside(): the programs of the calling build folder find the game's content beside
# themselves at run time, as an installed game finds it under its prefix; nothing is compiled in.
function(mm_content_beside)
  if(NOT EXISTS ${CMAKE_CURRENT_BINARY_DIR}/content)
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/content ${CMAKE_CURRENT_BINARY_DIR}/content SYMBOLIC)
  endif()
endfunction()

# mm_test(<target> [LABEL fast|window|slow] [DEPS <targets...>])
# One GoogleTest program of every .cpp in the calling folder, registered with CTest under its label
# (fast unless told): `ctest -L fast` runs the quick ones alone.
function(mm_test target)
  cmake_parse_arguments(ARG "" "LABEL" "DEPS" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL fast)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE mm_test_support ${ARG_DEPS} GTest::gtest_main GTest::gmock)
  mm_warnings(${target})
  mm_content_beside()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS ${ARG_LABEL})
  # The tests are only known once the program lists them, so their folders are set by a file that
  # CTest reads after the list (a list value cannot pass through gtest_discover_tests' PROPERTIES).
  set(environment ${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cmake)
  file(WRITE ${environment}
       "if(${target}_TESTS)\n  set_tests_properties(\${${target}_TESTS} PROPERTIES ENVIRONMENT \"${MM_TEST_ENVIRONMENT}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment})
endfunction()

# Every test runs with its own configuration, state and cache folders, so no test reads the
# developer's settings.toml or writes into their log and picture cache.
set(MM_TEST_HOME ${PROJECT_BINARY_DIR}/test-home)
file(MAKE_DIRECTORY ${MM_TEST_HOME}/config ${MM_TEST_HOME}/state ${MM_TEST_HOME}/cache)
set(MM_TEST_ENVIRONMENT
    "XDG_CONFIG_HOME=${MM_TEST_HOME}/config;XDG_STATE_HOME=${MM_TEST_HOME}/state;XDG_CACHE_HOME=${MM_TEST_HOME}/cache")

# mm_isolate_tests(): the same folders for the tests the calling folder adds itself (add_test),
# keeping what a test sets of its own environment.
function(mm_isolate_tests)
  get_property(tests DIRECTORY PROPERTY TESTS)
  if(tests)
    set_property(TEST ${tests} APPEND PROPERTY ENVIRONMENT ${MM_TEST_ENVIRONMENT})
  endif()
endfunction()

# mm_bench(<target> [DEPS <targets...>])
function(mm_bench target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  mm_warnings(${target})
  mm_content_beside()
endfunction()
