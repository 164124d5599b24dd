# SPDX-FileCopyrightText: 2026 The Morvasti developers
# SPDX-License-Identifier: MIT
# Installing the reader as a desktop program, and packaging it.
#
# `cmake --install` puts the binary under bin/, the desktop entry and the AppStream metainfo
# from data/ under share/applications and share/metainfo, and the icon at its real sizes in the
# hicolor theme. CPack turns the same install into a Debian package whose dependencies are
# Debian's Qt 6 libraries (found by dpkg-shlibdeps), the platform plugins and the Noto CJK fonts
# that the window's font substitution relies on. tests/package checks all of it.
include(GNUInstallDirs)

set(MORVASTI_APP_ID "com.example.morvasti.Morvasti")
set(MORVASTI_SCREENSHOT_URL "https://${MORVASTI_HOME_SITE}/docs/screenshot.png" CACHE STRING
    "Address where docs/screenshot.png is published, named in the AppStream metainfo")

# MORVASTI_VERSION_TEXT, the version text that the window shows, comes from the root CMakeLists.

set(_data "${PROJECT_SOURCE_DIR}/data")
set(_images "${PROJECT_SOURCE_DIR}/resources/images")
set(_metainfo "${CMAKE_CURRENT_BINARY_DIR}/data/${MORVASTI_APP_ID}.metainfo.xml")
configure_file("${_data}/${MORVASTI_APP_ID}.metainfo.xml.in" "${_metainfo}" @ONLY)

# The reader links only system libraries; the run path that Qt's project setup adds would only
# widen the search.
set_target_properties(Morvasti PROPERTIES INSTALL_RPATH "")
install(TARGETS Morvasti RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES "${_data}/${MORVASTI_APP_ID}.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${_metainfo}" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
foreach(size 32 64 256)
    install(FILES "${_images}/icon${size}.png"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
            RENAME "${MORVASTI_APP_ID}.png")
endforeach()

if(WIN32 AND MSVC)
    # The resource script brings its own manifest; the linker must not add a second one.
    target_link_options(Morvasti PRIVATE /MANIFEST:NO)
endif()

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    # Debian wants the copyright file, a changelog and the manual page, the last two compressed
    # with gzip -9n (no name, no time stamp).
    # Both carry the version text, filled in from MORVASTI_VERSION_TEXT.
    foreach(file changelog Morvasti.1)
        configure_file("${_data}/${file}.in" "${CMAKE_CURRENT_BINARY_DIR}/data/${file}" @ONLY)
        execute_process(COMMAND gzip -9nc "${CMAKE_CURRENT_BINARY_DIR}/data/${file}"
                        OUTPUT_FILE "${CMAKE_CURRENT_BINARY_DIR}/data/${file}.gz"
                        RESULT_VARIABLE _gzip)
        if(NOT _gzip EQUAL 0)
            message(FATAL_ERROR "gzip failed on data/${file}")
        endif()
    endforeach()
    install(FILES "${_data}/copyright" "${CMAKE_CURRENT_BINARY_DIR}/data/changelog.gz"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/morvasti")
    install(FILES "${CMAKE_CURRENT_BINARY_DIR}/data/Morvasti.1.gz"
            DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")

    set(CPACK_GENERATOR "DEB")
    set(CPACK_PACKAGE_NAME "morvasti")
    set(CPACK_PACKAGE_VERSION "${MORVASTI_VERSION_TEXT}")
    set(CPACK_PACKAGE_VENDOR "The Morvasti developers")
    set(CPACK_PACKAGE_CONTACT "The Morvasti developers <developers@morvasti.example.com>")
    set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reader of the Morvasti formulary of Chinese medicine")
    # The synopsis comes from the summary; this is the extended description below it.
    set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
        "Morvasti is a classical formulary of Chinese medicine: some three hundred\n"
        "prescriptions in twenty categories, each summed up in rhymed lines of seven\n"
        "characters. The reader shows the full text and an introduction in one window\n"
        "with a Chinese interface. Choosing a category brings the text to its heading.")
    string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION ${CPACK_DEBIAN_PACKAGE_DESCRIPTION})
    set(CPACK_DEBIAN_PACKAGE_SECTION "education")
    set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
    set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${MORVASTI_HOME_SITE}/")
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-noto-cjk")
    # 朗读 speaks through speech-dispatcher's client library (loaded at the first 朗读) and
    # espeak-ng's pinyin voice; without them the reader works as before and says that no voice
    # is to be had.
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libspeechd2, speech-dispatcher, espeak-ng")
    set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
    set(CPACK_STRIP_FILES ON)
    set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
        OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    include(CPack)
endif()
