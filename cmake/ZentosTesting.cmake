# One line per test program:
#   zentos_add_test(tst_core SOURCES a.cpp b.cpp LIBS zentos_core)
# GoogleTest programs list their cases to ctest one by one; QTest programs
# (QTEST) run as a single ctest entry on the offscreen platform. GUI
# GoogleTest programs run their cases inside a QApplication (fonts, palettes,
# widgets).
find_package(GTest REQUIRED)
include(GoogleTest)

function(zentos_add_test name)
  cmake_parse_arguments(ARG "QTEST;GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # The tests' own code is compiled without optimisation: it halves their
  # compile time, and the libraries under test keep the build's optimisation.
  target_compile_options(${name} PRIVATE -O0)
  if(ARG_QTEST)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  else()
    if(ARG_GUI)
      target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/GuiTestMain.cpp)
      target_link_libraries(${name} PRIVATE ${ARG_LIBS} zentos_platform Qt6::Widgets GTest::gtest)
    else()
      target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
                         PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()
