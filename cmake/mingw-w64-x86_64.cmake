# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
#
# Cross build for 64-bit Windows with Debian's MinGW-w64 compilers, posix thread model
# (g++-mingw-w64-x86-64-posix): used both to build Qt for Windows (scripts/build/build-qt-windows.sh)
# and, through that Qt's own toolchain file, to build the reader (the "windows" preset).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MORVASTI_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MORVASTI_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MORVASTI_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${MORVASTI_MINGW_TRIPLE}-windres)

# Libraries, headers and CMake packages come from the MinGW sysroot (and from the prefixes Qt's
# toolchain file adds), never from the host; programs run during the build are the host's.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${MORVASTI_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

