# SPDX-License-Identifier: GPL-3.0-or-later
# What `cmake --install` puts where on Linux, and the Debian package made of it (make package).
include(GNUInstallDirs)

set(ORVIK_RELEASE_DATE 2026-12-23)
# The changelog's date is the build's SOURCE_DATE_EPOCH, which make takes from the last commit.
string(TIMESTAMP ORVIK_CHANGELOG_TIME "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(generated ${PROJECT_BINARY_DIR}/install)
file(MAKE_DIRECTORY ${generated}/man/ru)

install(TARGETS orvik orvik-gen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (the package's) drops the compiler's signature too, as Debian's own strip
# does; CMake's strip keeps it.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        foreach(program orvik orvik-gen)
            execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\"
                COMMAND_ERROR_IS_FATAL ANY)
        endforeach()
    endif()")

# The menu entry and the software centre's description.
install(FILES window/data/${ORVIK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(window/data/${ORVIK_APP_ID}.metainfo.xml.in
               ${generated}/${ORVIK_APP_ID}.metainfo.xml @ONLY)
install(FILES ${generated}/${ORVIK_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon: the SVG itself, and PNGs rendered from it by the build's own tool.
install(FILES window/icons/key.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${ORVIK_APP_ID}.svg)
set(icon_pixels 16 24 32 48 64 128 256)
set(icon_files)
foreach(pixels IN LISTS icon_pixels)
    list(APPEND icon_files ${generated}/key-${pixels}.png)
    install(FILES ${generated}/key-${pixels}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${pixels}x${pixels}/apps
            RENAME ${ORVIK_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
    COMMAND orvik-svg-render png ${PROJECT_SOURCE_DIR}/window/icons/key.svg ${generated} key
            ${icon_pixels}
    DEPENDS orvik-svg-render ${PROJECT_SOURCE_DIR}/window/icons/key.svg
    COMMENT "Rendering the program's icon")

# Man pages, compressed as Debian keeps them: orvik-gen's from its option table, orvik's as
# written; English under man1, Russian under ru/man1.
set(man_pages)
function(orvik_man_page source output)
    add_custom_command(OUTPUT ${output}.gz
        COMMAND gzip -9nc ${source} > ${output}.gz
        DEPENDS ${source} ${ARGN}
        VERBATIM)
    set(man_pages ${man_pages} ${output}.gz PARENT_SCOPE)
endfunction()
foreach(language en ru)
    add_custom_command(OUTPUT ${generated}/man/orvik-gen.${language}.1
        COMMAND orvik-gen-docs man-${language} > ${generated}/man/orvik-gen.${language}.1
        DEPENDS orvik-gen-docs
        VERBATIM)
endforeach()
configure_file(docs/man/orvik.1.in ${generated}/man/orvik.en.1 @ONLY)
configure_file(docs/man/orvik.ru.1.in ${generated}/man/orvik.ru.1 @ONLY)
foreach(program orvik orvik-gen)
    orvik_man_page(${generated}/man/${program}.en.1 ${generated}/man/${program}.1)
    orvik_man_page(${generated}/man/${program}.ru.1 ${generated}/man/ru/${program}.1)
    install(FILES ${generated}/man/${program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${generated}/man/ru/${program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man1)
endforeach()

# Shell completions for orvik-gen, from the same table.
set(completions)
foreach(shell bash zsh fish)
    add_custom_command(OUTPUT ${generated}/orvik-gen.${shell}
        COMMAND orvik-gen-docs ${shell} > ${generated}/orvik-gen.${shell}
        DEPENDS orvik-gen-docs
        VERBATIM)
    list(APPEND completions ${generated}/orvik-gen.${shell})
endforeach()
install(FILES ${generated}/orvik-gen.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME orvik-gen)
install(FILES ${generated}/orvik-gen.zsh DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions
        RENAME _orvik-gen)
install(FILES ${generated}/orvik-gen.fish DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d
        RENAME orvik-gen.fish)

# The package's own documents.
configure_file(docs/debian/changelog.in ${generated}/changelog @ONLY)
# The MIT licence of the catalogue of sites' rules as the copyright format writes a licence: each
# line indented by one blank, an empty one as " .".
string(REGEX REPLACE "^Copyright [^\n]*\n+" "" site_rules_licence "${ORVIK_SITE_RULES_NOTICE}")
string(STRIP "${site_rules_licence}" site_rules_licence)
string(REGEX REPLACE "\n\n+" "\n.\n" site_rules_licence "${site_rules_licence}")
string(REPLACE "\n" "\n " site_rules_licence "${site_rules_licence}")
set(ORVIK_SITE_RULES_LICENCE " ${site_rules_licence}")
configure_file(docs/debian/copyright.in ${generated}/copyright @ONLY)
add_custom_command(OUTPUT ${generated}/changelog.gz
    COMMAND gzip -9nc ${generated}/changelog > ${generated}/changelog.gz
    DEPENDS ${generated}/changelog
    VERBATIM)
install(FILES ${generated}/copyright ${generated}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/orvik)

add_custom_target(orvik_install_files ALL
    DEPENDS ${icon_files} ${man_pages} ${completions} ${generated}/changelog.gz)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${ORVIK_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "password generator of neighbouring keys")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A small window, in Russian or English, that makes one password at a time:
either from groups of keys that lie near one another on a keyboard grid,
which are easy to type, or from a set of lowercase letters with, as chosen,
digits, special characters and capitals. Kept passwords go into a journal
that can be copied to the clipboard or saved to a file readable by its owner
only.

The command orvik-gen makes the same passwords for scripts and terminals.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The X11 platform plugin is not a library the programs link, so shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The Wayland platform, and the fonts the window names.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, fonts-dejavu-core, fonts-urw-base35")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
include(CPack)

# What a release publishes beside the package, for `sha256sum -c`: the package and its source,
# which the package's copyright names. make package makes it once cpack has made the package.
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE deb_architecture
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(published orvik_${PROJECT_VERSION}_${deb_architecture}.deb)
if(ORVIK_SOURCE_ARCHIVE)
    list(APPEND published ${ORVIK_SOURCE_ARCHIVE_NAME})
endif()
add_custom_target(package-sums
    COMMAND ${CMAKE_COMMAND} -E sha256sum ${published} > SHA256SUMS
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    COMMENT "Writing SHA256SUMS of ${published}"
    VERBATIM)
if(ORVIK_SOURCE_ARCHIVE)
    add_dependencies(package-sums source-archive)
endif()
