# Helpers shared by every folder's CMakeLists.

# orvo_add_test(<name> SOURCES <files...> LIBS <targets...> [TIMEOUT <s>] [NO_CTEST])
# A Qt Test (or any) executable registered with CTest. Every test runs on the offscreen
# platform; every test gets a timeout so an unanswered modal box fails instead of hanging.
# NO_CTEST builds the executable only, for a folder that registers its own table of runs.
function(orvo_add_test name)
  cmake_parse_arguments(T "NO_CTEST" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  target_compile_definitions(${name} PRIVATE
    ORVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ORVO_DIST_DIR="${ORVO_DIST_DIR}")
  if(T_NO_CTEST)
    return()
  endif()
  add_test(NAME ${name} COMMAND ${name})
  # Generous: the limit is there to end a test stuck on an unanswered box, and window tests
  # take several times their usual time on a machine that is busy with other work.
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set(env "QT_QPA_PLATFORM=offscreen")
  if(ORVO_SANITIZE OR ORVO_FUZZ)
    list(APPEND env ${ORVO_SANITIZER_TEST_ENV})
    # Instrumented code runs several times slower; the timeout still catches a hang.
    math(EXPR T_TIMEOUT "${T_TIMEOUT} * 4")
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${env}")
endfunction()

# orvo_add_bench(<name> SOURCES <files...> LIBS <targets...>)
# Benchmarks are built with the project but never run by CTest.
function(orvo_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench-bin)
  target_link_libraries(${name} PRIVATE ${B_LIBS})
  target_compile_definitions(${name} PRIVATE
    ORVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ORVO_DIST_DIR="${ORVO_DIST_DIR}")
endfunction()
