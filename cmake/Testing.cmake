# phoneline_test(<name> SOURCES <files...> LIBS <targets...> [DATABASE]
#                [OWN_NETWORK <ports...>] [PROPERTIES <ctest properties...>])
# Builds one GoogleTest binary and registers one ctest entry per test suite
# of it. With DATABASE, each entry runs on a copy of the test run's database
# of its own (testsupport/own_database) and needs the test database fixture
# (below); with OWN_NETWORK, in a network of its own where these fixed ports
# are free (testsupport/own_network). The binary's main
# (testsupport/case_runner_main.cpp) runs each suite in a child process of its
# own, so the process-wide module state of the libraries starts clean for each
# suite while the binary starts once.

# The entries and the targets each needs, for a run narrowed with -R that
# builds only those (scripts/test-targets): a line per entry name ("<binary>:"
# for a test binary's entries), "name|targets|list of suites|sources".
set(PHONELINE_TEST_TARGETS ${CMAKE_BINARY_DIR}/test-targets.txt)
file(WRITE ${PHONELINE_TEST_TARGETS} "")
function(phoneline_test_targets entry needs list)
  string(REPLACE ";" " " needs "${needs}")
  string(REPLACE ";" " " sources "${ARGN}")
  file(APPEND ${PHONELINE_TEST_TARGETS} "${entry}|${needs}|${list}|${sources}\n")
endfunction()

# What a test run leaves as it found it (testsupport/user_files): the
# station's trace folder of the build tree and the folders the entries run
# in, looked at before the first entry and after the last. Every entry
# requires the fixture, so that the two looks are around them all, however
# many run side by side.
set(PHONELINE_USER_FILES_STATE ${CMAKE_BINARY_DIR}/test-user-files/before)
add_test(NAME user_files_before
  COMMAND ${PROJECT_SOURCE_DIR}/testsupport/user_files before ${CMAKE_BINARY_DIR} ${PHONELINE_USER_FILES_STATE})
add_test(NAME user_files_after
  COMMAND ${PROJECT_SOURCE_DIR}/testsupport/user_files after ${CMAKE_BINARY_DIR} ${PHONELINE_USER_FILES_STATE})
set_tests_properties(user_files_before PROPERTIES FIXTURES_SETUP phoneline_user_files)
set_tests_properties(user_files_after PROPERTIES FIXTURES_CLEANUP phoneline_user_files)
phoneline_test_targets(user_files_before "" "")
phoneline_test_targets(user_files_after "" "")

# The test run's database server, a ctest fixture: started before the first
# entry that needs it (FIXTURES_REQUIRED phoneline_database), stopped after
# the last, so that plain ctest runs any entry. Its settings go to a state
# file that own_database reads.
set(PHONELINE_PG_STATE ${CMAKE_BINARY_DIR}/test-database/state)
add_test(NAME test_database_start
  COMMAND ${PROJECT_SOURCE_DIR}/testsupport/test_database start ${PHONELINE_PG_STATE})
add_test(NAME test_database_stop
  COMMAND ${PROJECT_SOURCE_DIR}/testsupport/test_database stop ${PHONELINE_PG_STATE})
set_tests_properties(test_database_start PROPERTIES FIXTURES_SETUP phoneline_database TIMEOUT 300
  FIXTURES_REQUIRED phoneline_user_files)
set_tests_properties(test_database_stop PROPERTIES FIXTURES_CLEANUP phoneline_database TIMEOUT 120
  FIXTURES_REQUIRED phoneline_user_files)
phoneline_test_targets(test_database_start "" "")
phoneline_test_targets(test_database_stop "" "")

# phoneline_database_test(<name> <command> [args...]): an entry that runs a
# command on a database of its own (testsupport/own_database).
function(phoneline_database_test name)
  add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/testsupport/own_database --env ${PHONELINE_PG_STATE} ${ARGN})
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED "phoneline_database;phoneline_user_files")
  phoneline_test_targets(${name} "" "")
endfunction()

add_library(phoneline_case_runner STATIC ${PROJECT_SOURCE_DIR}/testsupport/case_runner_main.cpp
  ${PROJECT_SOURCE_DIR}/testsupport/case_child.cpp)
target_link_libraries(phoneline_case_runner PUBLIC GTest::gtest scratch_dir)
target_include_directories(phoneline_case_runner PUBLIC ${PROJECT_SOURCE_DIR}/testsupport)

# The runner's own check: a fixture whose cases leak and crash on purpose.
add_executable(case_runner_fixture ${PROJECT_SOURCE_DIR}/testsupport/runner_check/fixture.cpp)
target_link_libraries(case_runner_fixture PRIVATE GTest::gtest phoneline_case_runner)
if(PHONELINE_SANITIZE)
  add_test(NAME case_runner_check
    COMMAND ${PROJECT_SOURCE_DIR}/testsupport/runner_check/run_check.sh
            $<TARGET_FILE:case_runner_fixture>)
  # Bounded: a hang of the runner itself fails the check in minutes.
  set_tests_properties(case_runner_check PROPERTIES COST 50 TIMEOUT 300 FIXTURES_REQUIRED phoneline_user_files)
  phoneline_test_targets(case_runner_check case_runner_fixture "")
endif()

set(PHONELINE_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/PhonelineSuites.cmake)
function(phoneline_test name)
  cmake_parse_arguments(T "DATABASE" "" "SOURCES;LIBS;PROPERTIES;OWN_NETWORK" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock phoneline_case_runner)
  # Linked at a fixed address, a test binary has none of its own relocations
  # to apply when it starts (hundreds of thousands under the sanitizers).
  target_link_options(${name} PRIVATE -no-pie)

  # The suites are listed from the binary itself right after it is linked
  # (so that listing runs in parallel with the rest of the build, not one
  # binary after another when ctest starts); ctest lists again only a binary
  # whose list is missing or older than it.
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites_include.cmake)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  set(props ${T_PROPERTIES})
  set(fixtures phoneline_user_files)
  set(launcher "")
  if(T_OWN_NETWORK)
    string(REPLACE ";" "," ports "${T_OWN_NETWORK}")
    list(APPEND launcher ${PROJECT_SOURCE_DIR}/testsupport/own_network ${ports})
  endif()
  if(T_DATABASE)
    list(APPEND launcher ${PROJECT_SOURCE_DIR}/testsupport/own_database --env ${PHONELINE_PG_STATE})
    # The database suites are the longest; started first, they do not hold
    # up the end of a run whose ctest has no timings of an earlier one.
    list(APPEND fixtures phoneline_database)
    list(APPEND props COST 100)
  endif()
  list(TRANSFORM T_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ REGEX "^[^/]")
  phoneline_test_targets(${name}: ${name} ${list_file} ${T_SOURCES})
  string(REPLACE ";" " " props "${props}")
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(PHONELINE_TEST_NAME \"${name}\")
set(PHONELINE_TEST_BINARY \"$<TARGET_FILE:${name}>\")
set(PHONELINE_TEST_LIST \"${list_file}\")
set(PHONELINE_TEST_INCLUDE \"${include_file}\")
set(PHONELINE_TEST_PROPERTIES ${props})
set(PHONELINE_TEST_LAUNCHER \"${launcher}\")
set(PHONELINE_TEST_FIXTURES \"${fixtures}\")
include(\"${PHONELINE_SUITES_SCRIPT}\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
  if(T_OWN_NETWORK)
    # The whole binary once more while another program listens on its ports
    # in the machine's network: its own network keeps them free.
    add_test(NAME ${name}:BesideBusyPorts
      COMMAND hold_ports ${ports} ${PROJECT_SOURCE_DIR}/testsupport/own_network ${ports} $<TARGET_FILE:${name}>)
    set_tests_properties(${name}:BesideBusyPorts PROPERTIES COST 50 ${T_PROPERTIES}
      FIXTURES_REQUIRED phoneline_user_files)
    phoneline_test_targets(${name}:BesideBusyPorts "${name};hold_ports" "")
  endif()
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DPHONELINE_LIST_ONLY=1 -P ${include_file}
    VERBATIM)
endfunction()

# phoneline_tests_per_file(<group> SOURCES <*_test.cpp...> LIBS <targets...>
#                          [DEFINITIONS <compile definitions...>] [DEPENDS <targets...>])
# One test binary per source file, <library>_<stem>_tests for the file
# <stem>_test.cpp, all built by the target <group>. The large libraries' tests
# are split this way because a case's process pays for its whole binary: the
# loader's relocations at start and the leak check's scan of its data at exit
# grow with every test file linked in.
function(phoneline_tests_per_file group)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;DEFINITIONS;DEPENDS" ${ARGN})
  string(REGEX REPLACE "_tests$" "" library ${group})
  add_custom_target(${group})
  foreach(src IN LISTS T_SOURCES)
    get_filename_component(stem ${src} NAME_WE)
    string(REGEX REPLACE "_test$" "" stem ${stem})
    set(name ${library}_${stem}_tests)
    phoneline_test(${name} SOURCES ${src} LIBS ${T_LIBS})
    if(T_DEFINITIONS)
      target_compile_definitions(${name} PRIVATE ${T_DEFINITIONS})
    endif()
    if(T_DEPENDS)
      add_dependencies(${name} ${T_DEPENDS})
    endif()
    add_dependencies(${group} ${name})
  endforeach()
endfunction()

# A program that listens on ports while a command runs (the check of
# OWN_NETWORK above).
add_executable(hold_ports ${PROJECT_SOURCE_DIR}/testsupport/hold_ports.cpp)

# phoneline_exports_test(<library target> <name>...): a test that the
# library's dynamic symbol table defines exactly these names.
add_executable(exports_check ${PROJECT_SOURCE_DIR}/testsupport/exports_main.cpp)
target_include_directories(exports_check PRIVATE ${PROJECT_SOURCE_DIR}/testsupport)
function(phoneline_exports_test lib)
  add_test(NAME ${lib}_exports COMMAND exports_check $<TARGET_FILE:${lib}> ${ARGN})
  set_tests_properties(${lib}_exports PROPERTIES FIXTURES_REQUIRED phoneline_user_files)
  phoneline_test_targets(${lib}_exports "${lib};exports_check" "")
endfunction()
