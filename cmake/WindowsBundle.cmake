# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
#
# The Windows build's deploy step: the target windows_bundle gathers Morvasti.exe, the Qt
# libraries it uses, the windows platform plugin and MinGW's runtime libraries into
# <build>/bundle/Morvasti-<version>-windows-x64/ and packs that folder into a zip of the same
# name (scripts/build/deploy-windows.sh does the work), and the target windows_installer makes the setup
# program beside the zip. MORVASTI_VERSION_TEXT comes from the root CMakeLists.

# The Qt for Windows that the program is built against: the prefix above lib/cmake/Qt6.
get_filename_component(MORVASTI_WINDOWS_QT "${Qt6_DIR}/../../.." ABSOLUTE)
set(MORVASTI_BUNDLE_DIR "${PROJECT_BINARY_DIR}/bundle")
set(MORVASTI_BUNDLE_NAME "Morvasti-${MORVASTI_VERSION_TEXT}-windows-x64")

set(MORVASTI_BUNDLE_ZIP "${MORVASTI_BUNDLE_DIR}/${MORVASTI_BUNDLE_NAME}.zip")
add_custom_command(
    OUTPUT "${MORVASTI_BUNDLE_ZIP}"
    COMMAND sh "${PROJECT_SOURCE_DIR}/scripts/build/deploy-windows.sh" "$<TARGET_FILE:Morvasti>"
            "${MORVASTI_WINDOWS_QT}" "${MORVASTI_BUNDLE_DIR}" Morvasti "${MORVASTI_VERSION_TEXT}"
    DEPENDS Morvasti "${PROJECT_SOURCE_DIR}/scripts/build/deploy-windows.sh"
    COMMENT "Gathering the Windows folder and zip"
    VERBATIM)
add_custom_target(windows_bundle ALL DEPENDS "${MORVASTI_BUNDLE_ZIP}")

# The setup program beside the zip, made with Debian's makensis (scripts/build/make-installer.sh,
# resources/windows/installer.nsi): the same files, the Start-menu shortcut and the uninstall
# entry, whose publisher is this setting: in Chinese, as every text of the setup program.
set(MORVASTI_PUBLISHER "Morvasti开发者" CACHE STRING
    "Publisher shown in the Windows uninstall entry and the setup program's version resource")
# A build folder made before keeps the English default of then in its cache: the new one.
if(MORVASTI_PUBLISHER STREQUAL "The Morvasti developers")
    set_property(CACHE MORVASTI_PUBLISHER PROPERTY VALUE "Morvasti开发者")
endif()
find_program(MORVASTI_MAKENSIS makensis)
if(NOT MORVASTI_MAKENSIS)
    message(FATAL_ERROR "makensis is not installed (apt-get install nsis)")
endif()
set(MORVASTI_SETUP_EXE "${MORVASTI_BUNDLE_DIR}/${MORVASTI_BUNDLE_NAME}-setup.exe")
add_custom_command(
    OUTPUT "${MORVASTI_SETUP_EXE}"
    COMMAND sh "${PROJECT_SOURCE_DIR}/scripts/build/make-installer.sh"
            "${MORVASTI_BUNDLE_DIR}/${MORVASTI_BUNDLE_NAME}" "${MORVASTI_VERSION_TEXT}"
            "${PROJECT_VERSION}" "${MORVASTI_PUBLISHER}" "${MORVASTI_SETUP_EXE}"
    DEPENDS "${MORVASTI_BUNDLE_ZIP}" "${PROJECT_SOURCE_DIR}/scripts/build/make-installer.sh"
            "${PROJECT_SOURCE_DIR}/resources/windows/installer.nsi"
            "${PROJECT_SOURCE_DIR}/resources/windows/app.ico"
            "${PROJECT_SOURCE_DIR}/resources/windows/installer-side.bmp"
            "${PROJECT_SOURCE_DIR}/LICENSES/MIT.txt" "${PROJECT_SOURCE_DIR}/LICENSES/CC0-1.0.txt"
    COMMENT "Making the Windows setup program"
    VERBATIM)
add_custom_target(windows_installer ALL DEPENDS "${MORVASTI_SETUP_EXE}")
