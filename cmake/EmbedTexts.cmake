# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
# Writes a C++ source that holds text files as byte arrays behind accessor functions.
# cmake -DOUTPUT=file.cpp -DHEADER=Name.h -DNAMESPACE=ns -DENTRIES="Func=path;Func=path" -P EmbedTexts.cmake
set(body "// Generated from resources/ at build time; do not edit.\n#include \"${HEADER}\"\n\nnamespace ${NAMESPACE} {\n")
foreach(entry IN LISTS ENTRIES)
    string(REPLACE "=" ";" parts "${entry}")
    list(GET parts 0 func)
    list(GET parts 1 path)
    file(READ "${path}" hex HEX)
    string(LENGTH "${hex}" hexLength)
    math(EXPR size "${hexLength} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
    string(REGEX REPLACE "(('[^']*',){24})" "\\1\n    " bytes "${bytes}")
    string(APPEND body "\nstatic const char k${func}[] = {\n    ${bytes}'\\0'};\n")
    string(APPEND body "std::string_view ${func}() { return {k${func}, ${size}}; }\n")
endforeach()
string(APPEND body "\n} // namespace ${NAMESPACE}\n")
file(WRITE "${OUTPUT}.tmp" "${body}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
