include(GoogleTest)

# Warnings on for every target of ours; -Werror is left to CI-free local choice
# so a newer compiler's new warning does not break a user's build.
function(brev_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
    -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual
    -Wnull-dereference -Wformat=2)
endfunction()

# Tests and benchmarks carry line tables only (-g1): file and line in every
# backtrace, debugger stack and sanitizer report, which is what a failing test
# needs, while full debug information for their template-heavy sources (the
# GoogleTest macros, std::function, the fixtures) was about 40 % of the
# whole build's compile time. The optimisation level, and so every warning
# that depends on it, stays as the build type sets it; the programs and the
# libraries keep full debug information.
function(brev_line_tables target)
  if(CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo" OR CMAKE_BUILD_TYPE STREQUAL "Debug")
    target_compile_options(${target} PRIVATE -g1)
  endif()
endfunction()

# A target's sources are compiled as one translation unit: Qt's and the
# standard library's headers are read, and their templates instantiated, once
# per library instead of once per source (a settings library of 13 Qt widget
# sources: 27 s of CPU apart, 7 s as one). Names at file scope must then
# differ between the sources of one target.
function(brev_unity target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
endfunction()

# A library of ours: include paths are rooted at the source tree, so an include
# names its layer ("platform/window/wnd.h").
function(brev_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  brev_unity(${name})
  brev_warnings(${name})
  # The tests' own support libraries are test code too.
  if(CMAKE_CURRENT_SOURCE_DIR MATCHES "^${PROJECT_SOURCE_DIR}/tests/")
    brev_line_tables(${name})
  endif()
endfunction()

# A unit or integration test binary run by CTest. MAIN qcore or qgui gives the
# tests a QCoreApplication or a QApplication (offscreen without a display).
function(brev_test name)
  cmake_parse_arguments(ARG "" "MAIN" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(ARG_MAIN STREQUAL "qcore")
    set(main brev_gtest_qcore_main)
  elseif(ARG_MAIN STREQUAL "qgui")
    set(main brev_gtest_qgui_main)
  else()
    set(main GTest::gtest_main)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} ${main} GTest::gmock GTest::gtest)
  brev_warnings(${name})
  brev_line_tables(${name})
  brev_unity(${name})
  # gtest_discover_tests flattens a label list into separate properties, so
  # the labels go on the folder, whose every test carries them.
  set_property(DIRECTORY APPEND PROPERTY LABELS ${ARG_LABELS})
  # The marker of a test run: power actions then never use the machine's
  # own system bus (platform/power/power_test_guard.h).
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT BREVILUNE_TEST_RUN=1)
endfunction()

# A benchmark: a program that prints figures; scripts/bench runs every one.
function(brev_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  brev_warnings(${name})
  brev_line_tables(${name})
endfunction()

# Client code for Wayland protocol files, written by wayland-scanner at build
# time into a static library `name`; a source includes
# "<protocol file name>-client-protocol.h". Generated C: none of our
# warnings apply to it.
function(brev_wayland_protocols name)
  cmake_parse_arguments(ARG "" "" "XML" ${ARGN})
  pkg_check_modules(BREV_PROTOCOL_WAYLAND REQUIRED IMPORTED_TARGET GLOBAL wayland-client)
  find_program(BREV_PROTOCOL_SCANNER wayland-scanner REQUIRED)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${name})
  set(sources)
  foreach(xml ${ARG_XML})
    get_filename_component(base ${xml} NAME_WE)
    add_custom_command(
      OUTPUT ${dir}/${base}-client-protocol.h ${dir}/${base}-protocol.c
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND ${BREV_PROTOCOL_SCANNER} client-header ${xml} ${dir}/${base}-client-protocol.h
      COMMAND ${BREV_PROTOCOL_SCANNER} private-code ${xml} ${dir}/${base}-protocol.c
      DEPENDS ${xml}
      VERBATIM)
    list(APPEND sources ${dir}/${base}-client-protocol.h ${dir}/${base}-protocol.c)
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${dir})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_link_libraries(${name} PUBLIC PkgConfig::BREV_PROTOCOL_WAYLAND)
endfunction()
