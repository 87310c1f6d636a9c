# Helpers shared by every folder's CMakeLists.

# Precompiled headers. Parsing Qt's headers is half of what compiling a file of this project
# costs, so the headers nearly every file includes are parsed once per library, and once for
# all the tests together. GCC only: the fuzz build (clang) builds a few harnesses and goes
# without. The lists only speed the build up; every file still includes what it uses.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(ORVO_PCH ON)
else()
  set(ORVO_PCH OFF)
endif()
set(ORVO_PCH_CORE
  <QString> <QStringList> <QList> <QHash> <QObject> <QDate> <QDateTime> <QDir> <QFile>
  <QRegularExpression> <QTimer> <algorithm> <functional> <memory> <vector>)
set(ORVO_PCH_SQL ${ORVO_PCH_CORE} <QSqlDatabase> <QSqlQuery> <QSqlError>)
set(ORVO_PCH_WIDGETS ${ORVO_PCH_CORE}
  <QApplication> <QWidget> <QLabel> <QLineEdit> <QPushButton> <QComboBox> <QAction> <QMenu>
  <QTableView> <QPlainTextEdit> <QMessageBox>)
set(ORVO_PCH_TESTS ${ORVO_PCH_WIDGETS} <QSqlDatabase> <QSqlQuery> <QSqlError>
  <QTest> <QSignalSpy> <QTemporaryDir> <complex> <cmath>)

# orvo_precompile(<target> CORE|SQL|WIDGETS): the target's files start from the precompiled
# headers of that list (the target must link the Qt modules the list names).
function(orvo_precompile target kind)
  if(ORVO_PCH)
    target_precompile_headers(${target} PRIVATE ${ORVO_PCH_${kind}})
  endif()
endfunction()

# Every test compiles with the same definitions, so that all of them can share one
# precompiled header: each links every Qt module the project uses (which gives the same
# QT_*_LIB definitions), and Qt Test's per-folder QT_TESTCASE_* paths, there for QFINDTESTDATA,
# which no test uses, are taken out again.
set(ORVO_TEST_QT Qt6::Test Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::Multimedia Qt6::Network Qt6::Charts)
function(orvo_test_settings target)
  target_link_libraries(${target} PRIVATE ${ORVO_TEST_QT})
  target_compile_definitions(${target} PRIVATE
    ORVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ORVO_DIST_DIR="${ORVO_DIST_DIR}")
  if(ORVO_PCH)
    target_compile_options(${target} PRIVATE -UQT_TESTCASE_SOURCEDIR -UQT_TESTCASE_BUILDDIR)
  endif()
endfunction()
if(ORVO_PCH)
  file(WRITE ${CMAKE_BINARY_DIR}/orvo_test_pch.cpp "int main() { return 0; }\n")
  add_executable(orvo_test_pch ${CMAKE_BINARY_DIR}/orvo_test_pch.cpp)
  set_target_properties(orvo_test_pch PROPERTIES AUTOMOC OFF RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
  orvo_test_settings(orvo_test_pch)
  target_precompile_headers(orvo_test_pch PRIVATE ${ORVO_PCH_TESTS})
endif()

# orvo_add_test(<name> SOURCES <files...> LIBS <targets...> [TIMEOUT <s>] [NO_CTEST])
# A Qt Test (or any) executable registered with CTest. Every test runs on the offscreen
# platform; every test gets a timeout so an unanswered modal box fails instead of hanging.
# NO_CTEST builds the executable only, for a folder that registers its own table of runs.
function(orvo_add_test name)
  cmake_parse_arguments(T "NO_CTEST" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
  target_link_libraries(${name} PRIVATE ${T_LIBS})
  orvo_test_settings(${name})
  if(ORVO_PCH)
    target_precompile_headers(${name} REUSE_FROM orvo_test_pch)
  endif()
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
