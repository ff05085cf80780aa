# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows release (make package-windows): the portable zip orvik-<version>-win64.zip and the
# installer orvik-<version>-win64-setup.exe, both made of the same programs, which are signed,
# with the installer and its uninstaller, when the builder gives a certificate; and SHA256SUMS
# of the two and of their source, orvik-<version>.tar.gz (cmake/source-archive.cmake).

# Signing: a certificate and its key, or a release's signatures to attach to the programs built
# here (scripts/windows-release says how each is used, and refuses what does not go together).
# scripts/test-windows gives every one of them at each run, so that a build once signed is not
# signed again by what its cache remembers.
set(ORVIK_SIGN_CERT "" CACHE FILEPATH "Sign the release with this certificate (PEM or DER)")
set(ORVIK_SIGN_KEY "" CACHE FILEPATH "The signing certificate's key")
set(ORVIK_SIGN_PASS_FILE "" CACHE FILEPATH "A file holding the signing key's passphrase")
set(ORVIK_SIGN_TIMESTAMP "" CACHE STRING "An RFC 3161 time-stamp server for the signatures")
set(ORVIK_SIGNATURES "" CACHE PATH "A folder of a release's signatures to attach to this build")
set(ORVIK_SIGN_CAFILE "" CACHE FILEPATH "The roots an attached signature is checked against")
set(signing_variables ORVIK_SIGN_CERT ORVIK_SIGN_KEY ORVIK_SIGN_PASS_FILE ORVIK_SIGN_TIMESTAMP
                      ORVIK_SIGNATURES ORVIK_SIGN_CAFILE)
set(signing_environment)
set(signing_text)
foreach(variable IN LISTS signing_variables)
    list(APPEND signing_environment "${variable}=${${variable}}")
    string(APPEND signing_text "${variable}=${${variable}}\n")
endforeach()
# Rewritten only when the signing changes, which then makes the release again.
set(signing_stamp ${PROJECT_BINARY_DIR}/release-signing.txt)
file(CONFIGURE OUTPUT ${signing_stamp} CONTENT "${signing_text}")
set(signing_inputs)
foreach(file IN ITEMS ORVIK_SIGN_CERT ORVIK_SIGN_KEY)
    if(${file})
        list(APPEND signing_inputs ${${file}})
    endif()
endforeach()

find_program(ORVIK_MAKENSIS makensis REQUIRED)
find_program(ORVIK_ZIP zip REQUIRED)

# What the release is made of: the programs stripped, the texts with Windows line ends, for
# Notepad, and the README a byte-order mark, so that Notepad before Windows 10 1903 and viewers
# that assume the ANSI code page read it as UTF-8; the icon, and the installer's script.
set(release_in ${PROJECT_BINARY_DIR}/release-in)
set(programs ${PROJECT_BINARY_DIR}/programs)
string(ASCII 239 187 191 ORVIK_UTF8_MARK)
# Where the source is, the README's last words.
if(ORVIK_SOURCE_URL)
    set(ORVIK_SOURCE_README "${ORVIK_SOURCE_TEXT_RU}.")
else()
    set(ORVIK_SOURCE_README "${ORVIK_SOURCE_TEXT_RU}:\nрядом с orvik-${PROJECT_VERSION}-win64.zip \
и orvik-${PROJECT_VERSION}-win64-setup.exe,\nс их контрольными суммами в файле SHA256SUMS.")
endif()
configure_file(docs/windows-readme.txt.in ${release_in}/README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(COPYING ${release_in}/COPYING.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(cmake/windows-installer.nsi.in ${release_in}/orvik.nsi @ONLY)
set(icon ${PROJECT_BINARY_DIR}/window/orvik.ico)
add_custom_command(OUTPUT ${release_in}/orvik.exe ${release_in}/orvik-gen.exe ${release_in}/orvik.ico
    COMMAND ${CMAKE_STRIP} -o ${release_in}/orvik.exe $<TARGET_FILE:orvik>
    COMMAND ${CMAKE_STRIP} -o ${release_in}/orvik-gen.exe $<TARGET_FILE:orvik-gen>
    COMMAND ${CMAKE_COMMAND} -E copy ${icon} ${release_in}/orvik.ico
    DEPENDS orvik orvik-gen program-icon ${icon}
    COMMENT "Stripping the Windows programs")
# The installer's first and last pages show the icon on white, at the size NSIS lays out at 100 %.
set(svg_render ${PROJECT_BINARY_DIR}/window/svg_render/orvik-svg-render)
add_custom_command(OUTPUT ${release_in}/side.bmp
    COMMAND ${svg_render} panel ${PROJECT_SOURCE_DIR}/window/icons/key.svg ${release_in}/side.bmp
            164 314 96
    DEPENDS svg_render ${PROJECT_SOURCE_DIR}/window/icons/key.svg
    COMMENT "Rendering the installer's side picture")

set(setup_name orvik-${PROJECT_VERSION}-win64-setup.exe)
set(setup ${PROJECT_BINARY_DIR}/${setup_name})
set(shipped ${programs}/orvik.exe ${programs}/orvik-gen.exe ${programs}/uninstall.exe)
add_custom_command(OUTPUT ${shipped} ${setup}
    COMMAND ${CMAKE_COMMAND} -E env ${signing_environment}
            bash ${PROJECT_SOURCE_DIR}/scripts/windows-release ${release_in} ${PROJECT_BINARY_DIR}
            ${setup_name}
    DEPENDS ${release_in}/orvik.exe ${release_in}/orvik-gen.exe ${release_in}/orvik.ico
            ${release_in}/side.bmp ${release_in}/README.txt ${release_in}/COPYING.txt ${release_in}/orvik.nsi
            ${PROJECT_SOURCE_DIR}/scripts/windows-release ${signing_stamp} ${signing_inputs}
    COMMENT "Making ${setup_name}"
    VERBATIM)

# The portable zip: one folder orvik-<version>, so that "extract here" makes no mess, holding
# both programs, the README and the licence; nothing else is needed. It is packed alike on every
# machine: fixed modes, the time of SOURCE_DATE_EPOCH (make gives the last commit's) in UTC, and
# no owner or further times of the builder's (zip -X).
string(TIMESTAMP zip_time "%s" UTC)
set(zip ${PROJECT_BINARY_DIR}/orvik-${PROJECT_VERSION}-win64.zip)
set(stage ${PROJECT_BINARY_DIR}/zip)
set(folder orvik-${PROJECT_VERSION})
set(zipped_programs ${folder}/orvik.exe ${folder}/orvik-gen.exe)
set(zipped_texts ${folder}/README.txt ${folder}/COPYING.txt)
add_custom_command(OUTPUT ${zip}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/${folder}
    COMMAND ${CMAKE_COMMAND} -E copy ${programs}/orvik.exe ${programs}/orvik-gen.exe
            ${release_in}/README.txt ${release_in}/COPYING.txt ${stage}/${folder}
    COMMAND ${CMAKE_COMMAND} -E chdir ${stage} chmod 0755 ${folder} ${zipped_programs}
    COMMAND ${CMAKE_COMMAND} -E chdir ${stage} chmod 0644 ${zipped_texts}
    COMMAND ${CMAKE_COMMAND} -E chdir ${stage}
            touch -d @${zip_time} ${zipped_programs} ${zipped_texts} ${folder}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${zip}
    COMMAND ${CMAKE_COMMAND} -E chdir ${stage}
            ${CMAKE_COMMAND} -E env TZ=UTC0
            ${ORVIK_ZIP} -X -q ${zip} ${folder} ${zipped_programs} ${zipped_texts}
    DEPENDS ${programs}/orvik.exe ${programs}/orvik-gen.exe ${release_in}/README.txt
            ${release_in}/COPYING.txt
    COMMENT "Packing orvik-${PROJECT_VERSION}-win64.zip")

# What a release publishes beside the two downloads, for `sha256sum -c`: their source too.
set(sums ${PROJECT_BINARY_DIR}/SHA256SUMS)
set(published orvik-${PROJECT_VERSION}-win64.zip ${setup_name})
if(ORVIK_SOURCE_ARCHIVE)
    list(APPEND published ${ORVIK_SOURCE_ARCHIVE_NAME})
endif()
add_custom_command(OUTPUT ${sums}
    COMMAND ${CMAKE_COMMAND} -E sha256sum ${published} > ${sums}
    DEPENDS ${zip} ${setup} ${ORVIK_SOURCE_ARCHIVE}
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    VERBATIM)
add_custom_target(package-windows-release ALL DEPENDS ${zip} ${setup} ${sums})
if(ORVIK_SOURCE_ARCHIVE)
    add_dependencies(package-windows-release source-archive)
endif()
