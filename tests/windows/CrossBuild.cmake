# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
#
# What the tests of the Windows build need, included by tests/CMakeLists.txt when cross-building
# for Windows: GoogleTest built from Debian's sources (package googletest), and Wine (wine64) as
# the emulator through which ctest runs every test program.

set(MORVASTI_GOOGLETEST_SOURCE "/usr/src/googletest" CACHE PATH
    "GoogleTest sources built for the Windows tests (Debian package googletest)")
if(NOT EXISTS "${MORVASTI_GOOGLETEST_SOURCE}/CMakeLists.txt")
    message(FATAL_ERROR "No GoogleTest sources at ${MORVASTI_GOOGLETEST_SOURCE} "
                        "(apt-get install googletest)")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
# Windows threads, not winpthreads, as GoogleTest does on Windows anyway.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(_automoc ${CMAKE_AUTOMOC})
set(CMAKE_AUTOMOC OFF)
add_subdirectory("${MORVASTI_GOOGLETEST_SOURCE}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
set(CMAKE_AUTOMOC ${_automoc})
foreach(lib gtest gtest_main)
    if(NOT TARGET GTest::${lib})
        add_library(GTest::${lib} ALIAS ${lib})
    endif()
endforeach()

# Wine, and the libraries a test program finds on Wine's PATH: MinGW's runtime and the Qt for
# Windows (the deployed program is run without them, from its own folder).
find_program(MORVASTI_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(MORVASTI_WINE64 NAMES wine64)
if(NOT MORVASTI_WINE64)
    message(FATAL_ERROR "wine64 is not installed (apt-get install wine64)")
endif()

function(morvasti_wine_path out unixPath)
    string(REPLACE "/" "\\" _path "${unixPath}")
    set(${out} "Z:${_path}" PARENT_SCOPE)
endfunction()

set(_winePath "")
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND "${CMAKE_CXX_COMPILER}" "-print-file-name=${dll}"
                    OUTPUT_VARIABLE _found OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT EXISTS "${_found}")
        message(FATAL_ERROR "MinGW's ${dll} not found by ${CMAKE_CXX_COMPILER}")
    endif()
    get_filename_component(_dir "${_found}" DIRECTORY)
    get_filename_component(_dir "${_dir}" REALPATH)
    morvasti_wine_path(_dir "${_dir}")
    list(APPEND _winePath "${_dir}")
endforeach()
get_filename_component(MORVASTI_WINDOWS_QT "${Qt6_DIR}/../../.." ABSOLUTE)
morvasti_wine_path(_qtBin "${MORVASTI_WINDOWS_QT}/bin")
list(APPEND _winePath "${_qtBin}")
list(REMOVE_DUPLICATES _winePath)
list(JOIN _winePath ";" MORVASTI_WINEPATH_DEFAULT)
morvasti_wine_path(MORVASTI_WINDOWS_QT_PLUGINS "${MORVASTI_WINDOWS_QT}/plugins")

set(MORVASTI_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix")
set(MORVASTI_WINE_RUN "${CMAKE_BINARY_DIR}/wine-run")
configure_file("${CMAKE_CURRENT_LIST_DIR}/wine-run.in" "${MORVASTI_WINE_RUN}" @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
# Every test program made from here on runs through Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR "${MORVASTI_WINE_RUN}")
# The Wine prefix is made when building (making it takes some 15 s), so that the first test
# program that ctest starts, or lists the tests of, does not wait for it.
add_custom_command(OUTPUT "${MORVASTI_WINEPREFIX}/.morvasti-ready"
                   COMMAND "${MORVASTI_WINE_RUN}" --prepare
                   COMMENT "Making the Wine prefix for the tests" VERBATIM)
add_custom_target(wineprefix ALL DEPENDS "${MORVASTI_WINEPREFIX}/.morvasti-ready")

# Listing a test program's tests starts Wine, which on a loaded machine can take longer than
# GoogleTest's default of 5 s: the cross build allows 60.
include(GoogleTest)
function(gtest_discover_tests target)
    _gtest_discover_tests(${target} ${ARGN} DISCOVERY_TIMEOUT 60)
endfunction()
