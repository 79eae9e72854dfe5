# What `cmake --install` puts under a prefix (GNUInstallDirs folders):
#   - the libraries a line's own test programs call, each with its SONAME and
#     version, its public headers in include/phoneline and a pkg-config file;
#   - one CMake package, PhoneLine, with an imported target PhoneLine::<name>
#     per library (the stand-ins that the libraries' interfaces link
#     included);
#   - the stand-ins of the platform libraries they need at run time, the
#     simulated phones' vendor library among them;
#   - the operator program tamsel with its panel file in share/phoneline.
# Test binaries, the test servers and the fixtures stay in the build tree.
# The target `installable` builds exactly what is installed.
include(CMakePackageConfigHelpers)

set(PHONELINE_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/phoneline)
set(PHONELINE_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/PhoneLine)

# The libraries outside programs call, and the stand-ins they link: an
# imported target each.
set(PHONELINE_EXPORTED_LIBRARIES kavor tessel quorl halden dalmire corvane norbeck
  qmsl pclock win tracer cvi pellin brannik sql)
# A stand-in needed only by the operator program.
set(PHONELINE_RUNTIME_LIBRARIES gorvid)

foreach(lib IN LISTS PHONELINE_EXPORTED_LIBRARIES PHONELINE_RUNTIME_LIBRARIES)
  set_target_properties(${lib} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
endforeach()

install(TARGETS ${PHONELINE_EXPORTED_LIBRARIES} varndb EXPORT PhoneLineTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${PHONELINE_INCLUDE_DIR})
install(TARGETS ${PHONELINE_RUNTIME_LIBRARIES} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_SKIP)
install(TARGETS tamsel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/tamsel/Tamsel.uir DESTINATION ${CMAKE_INSTALL_DATADIR}/phoneline)

# The public headers, and the stand-ins' headers they include.
install(FILES
  ${PROJECT_SOURCE_DIR}/kavor/include/kavor.h
  ${PROJECT_SOURCE_DIR}/kavor/include/kavor_exports.inc
  ${PROJECT_SOURCE_DIR}/kavor/include/kavor_ftm.inc
  ${PROJECT_SOURCE_DIR}/kavor/include/kavor_at.inc
  ${PROJECT_SOURCE_DIR}/kavor/include/kavor_obex.inc
  ${PROJECT_SOURCE_DIR}/kavor/include/kavor_procedures.inc
  ${PROJECT_SOURCE_DIR}/tessel/include/tessel.h
  ${PROJECT_SOURCE_DIR}/tessel/include/tessel_plain.inc
  ${PROJECT_SOURCE_DIR}/quorl/include/quorl.h
  ${PROJECT_SOURCE_DIR}/varndb/varndb.h
  ${PROJECT_SOURCE_DIR}/varndb/corvane/corvane.h
  ${PROJECT_SOURCE_DIR}/varndb/halden/halden.h
  ${PROJECT_SOURCE_DIR}/norbeck/include/norbeck.h
  ${PROJECT_SOURCE_DIR}/platform/tracer/include/tracer.h
  ${PROJECT_SOURCE_DIR}/platform/qmsl/include/qmsl.h
  ${PROJECT_SOURCE_DIR}/platform/qmsl/include/qmsl_ber.h
  ${PROJECT_SOURCE_DIR}/platform/qmsl/include/qmsl_download.h
  DESTINATION ${PHONELINE_INCLUDE_DIR})

# The CMake package: find_package(PhoneLine), then PhoneLine::<library>.
install(EXPORT PhoneLineTargets NAMESPACE PhoneLine:: DESTINATION ${PHONELINE_CMAKE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/PhoneLineConfig.cmake.in
  ${PROJECT_BINARY_DIR}/PhoneLineConfig.cmake INSTALL_DESTINATION ${PHONELINE_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/PhoneLineConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/PhoneLineConfig.cmake ${PROJECT_BINARY_DIR}/PhoneLineConfigVersion.cmake
  DESTINATION ${PHONELINE_CMAKE_DIR})

# phoneline_pkg_config(<library> <description> [REQUIRES <pkg...>]
#   [LIBS <library...>] [PRIVATE_LIBS <library...>] [PRIVATE_REQUIRES <pkg...>])
# A pkg-config file for one library: LIBS are the stand-ins its header
# exposes (the caller calls them too), PRIVATE_LIBS and PRIVATE_REQUIRES what
# it links besides. Written when installing, so that it names the prefix
# installed into. Libs carries the library folder as run path too: a program
# built with pkg-config alone then runs from any prefix without
# LD_LIBRARY_PATH.
set(PHONELINE_PC_DIR ${PROJECT_BINARY_DIR}/pkgconfig)
function(phoneline_pkg_config lib description)
  cmake_parse_arguments(P "" "" "REQUIRES;LIBS;PRIVATE_LIBS;PRIVATE_REQUIRES" ${ARGN})
  list(TRANSFORM P_LIBS PREPEND -l)
  list(TRANSFORM P_PRIVATE_LIBS PREPEND -l)
  list(JOIN P_LIBS " " libs)
  list(JOIN P_PRIVATE_LIBS " " private_libs)
  list(JOIN P_REQUIRES " " requires)
  list(JOIN P_PRIVATE_REQUIRES " " private_requires)
  foreach(dir LIBDIR INCLUDEDIR)
    if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
      set(${dir} "${CMAKE_INSTALL_${dir}}")
    else()
      set(${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
    endif()
  endforeach()
  file(WRITE ${PHONELINE_PC_DIR}/${lib}.pc.in "prefix=@PHONELINE_PREFIX@
libdir=${LIBDIR}
includedir=${INCLUDEDIR}/phoneline

Name: ${lib}
Description: ${description}
Version: ${PROJECT_VERSION}
Requires: ${requires}
Requires.private: ${private_requires}
Cflags: -I\${includedir}
Libs: -L\${libdir} -Wl,-rpath,\${libdir} -l${lib} ${libs}
Libs.private: ${private_libs}
")
  install(CODE "set(PHONELINE_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    configure_file(\"${PHONELINE_PC_DIR}/${lib}.pc.in\" \"${PHONELINE_PC_DIR}/${lib}.pc\" @ONLY)")
  install(FILES ${PHONELINE_PC_DIR}/${lib}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endfunction()

phoneline_pkg_config(kavor "Phone-test extension library: the maker's commands on the vendor library"
  LIBS qmsl PRIVATE_LIBS pclock win)
phoneline_pkg_config(tessel "Phone-access library: numbered, traced phone sessions"
  LIBS tracer PRIVATE_LIBS kavor qmsl cvi pclock win)
phoneline_pkg_config(quorl "Remote-control server of a station"
  PRIVATE_LIBS cvi pclock)
phoneline_pkg_config(halden "Host identity of a station"
  PRIVATE_LIBS)
phoneline_pkg_config(dalmire "Production database, direct-SQL back-end of varndb.h"
  PRIVATE_LIBS halden sql pclock dl)
phoneline_pkg_config(corvane "Production database, remote-object back-end of varndb.h"
  PRIVATE_LIBS halden sql pclock PRIVATE_REQUIRES omniORB4 omniDynamic4)
phoneline_pkg_config(norbeck "Personalisation driver: database and phone"
  REQUIRES tessel PRIVATE_LIBS pellin brannik cvi win)

# Everything the rules above install, and nothing else.
add_custom_target(installable DEPENDS ${PHONELINE_EXPORTED_LIBRARIES} ${PHONELINE_RUNTIME_LIBRARIES} tamsel)

# The installed tree as a line's test programs meet it: the Release build of
# <build>/release installed into a temporary prefix, two outside programs
# built against it and run (testsupport/install_check/run_check.sh).
# The Release tree is built ahead of it by an entry of its own, a fixture,
# with two jobs that ctest counts among its parallel ones (PROCESSORS): a
# plain ctest never builds it with every core beside the entries that keep
# time. scripts/test builds it before ctest starts, so that this entry then
# finds nothing to do.
add_test(NAME release_build
  COMMAND ${CMAKE_COMMAND} -E env JOBS=2 ${PROJECT_SOURCE_DIR}/scripts/build-release ${PROJECT_BINARY_DIR}/release)
set_tests_properties(release_build PROPERTIES FIXTURES_SETUP phoneline_release PROCESSORS 2 TIMEOUT 1800
  COST 100 FIXTURES_REQUIRED phoneline_user_files)
add_test(NAME install_check COMMAND ${PROJECT_SOURCE_DIR}/testsupport/install_check/run_check.sh
  ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/release)
set_tests_properties(install_check PROPERTIES TIMEOUT 300
  FIXTURES_REQUIRED "phoneline_release;phoneline_user_files")
# Selected alone, they need the Release tree rather than a target of this one.
phoneline_test_targets(release_build "@release" "")
phoneline_test_targets(install_check "@release" "")
# A station's first database program built against the same installed tree
# and run on a database of its own (testsupport/install_check/run_database_check.sh),
# on the Release tree that the entry release_build brings up to date.
add_test(NAME install_database_check
  COMMAND ${PROJECT_SOURCE_DIR}/testsupport/own_database --env ${PHONELINE_PG_STATE}
          ${PROJECT_SOURCE_DIR}/testsupport/install_check/run_database_check.sh
          ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/release)
set_tests_properties(install_database_check PROPERTIES TIMEOUT 300
  FIXTURES_REQUIRED "phoneline_database;phoneline_release;phoneline_user_files")
phoneline_test_targets(install_database_check "@release" "")
