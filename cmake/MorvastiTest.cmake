# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
#
# Registers the tests, every folder through the same function, so that each test carries its
# labels and the window tests their offscreen settings, written here only.
#
#   morvasti_add_test(NAME
#       LABELS label...                   required: core window skin a11y e2e package soak fuzz windows
#       [SOURCES file... [LINKS target...]]   builds the program NAME from SOURCES
#       [GTEST]                           registers the program's GoogleTest cases one by one
#       [COMMAND command arg...]          the command to run (default: the program NAME)
#       [OFFSCREEN] [SCALE factor]        Qt's offscreen platform at 96 dpi, at scale 1 or factor
#       [ENVIRONMENT VAR=value...] [TIMEOUT seconds] [PROPERTIES property value...])
#
# Every test of the Windows build also carries the label windows (tests/CMakeLists.txt gives it
# to the whole folder). GoogleTest's discovered cases take one label. The quick test preset runs
# the labels core, window, skin and a11y.
set(MORVASTI_OFFSCREEN_ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_FONT_DPI=96")
set(MORVASTI_TEST_LABELS core window skin a11y e2e package soak fuzz windows)

function(morvasti_add_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "GTEST;OFFSCREEN" "TIMEOUT;SCALE"
                          "LABELS;SOURCES;LINKS;COMMAND;ENVIRONMENT;PROPERTIES")
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "morvasti_add_test(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT arg_LABELS)
        message(FATAL_ERROR "morvasti_add_test(${name}): a test needs its LABELS")
    endif()
    foreach(label ${arg_LABELS})
        if(NOT label IN_LIST MORVASTI_TEST_LABELS)
            message(FATAL_ERROR "morvasti_add_test(${name}): unknown label ${label}")
        endif()
    endforeach()
    set(labels ${arg_LABELS})

    if(arg_SOURCES)
        add_executable(${name} ${arg_SOURCES})
        if(arg_LINKS)
            target_link_libraries(${name} PRIVATE ${arg_LINKS})
        endif()
    endif()

    set(environment ${arg_ENVIRONMENT})
    if(arg_OFFSCREEN)
        if(NOT arg_SCALE)
            set(arg_SCALE 1)
        endif()
        list(PREPEND environment ${MORVASTI_OFFSCREEN_ENVIRONMENT} "QT_SCALE_FACTOR=${arg_SCALE}")
    endif()
    if(arg_GTEST)
        list(LENGTH labels count)
        if(count GREATER 1 OR environment)
            message(FATAL_ERROR "morvasti_add_test(${name}): GoogleTest cases take one label and no environment")
        endif()
        set(properties LABELS ${labels})
        if(arg_TIMEOUT)
            list(APPEND properties TIMEOUT ${arg_TIMEOUT})
        endif()
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ${properties} ${arg_PROPERTIES})
        return()
    endif()

    if(NOT arg_COMMAND)
        set(arg_COMMAND ${name})
    endif()
    add_test(NAME ${name} COMMAND ${arg_COMMAND})
    # One property at a time: the labels and the environment are lists.
    set_property(TEST ${name} PROPERTY LABELS ${labels})
    if(environment)
        set_property(TEST ${name} PROPERTY ENVIRONMENT ${environment})
    endif()
    if(arg_TIMEOUT)
        set_property(TEST ${name} PROPERTY TIMEOUT ${arg_TIMEOUT})
    endif()
    if(arg_PROPERTIES)
        set_tests_properties(${name} PROPERTIES ${arg_PROPERTIES})
    endif()
endfunction()
