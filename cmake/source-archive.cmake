# SPDX-License-Identifier: GPL-3.0-or-later
# The source of the commit built, orvik-<version>.tar.gz, which make package and make
# package-windows write beside the packages (scripts/source-archive) and list in their SHA256SUMS:
# object code goes with its Corresponding Source. Made of the checkout's last commit, so a tree
# that is no git checkout of its own has none to make: that is said here, and its release lacks
# the archive. ORVIK_SOURCE_ARCHIVE is its path, empty when there is none.
set(ORVIK_SOURCE_ARCHIVE_NAME orvik-${PROJECT_VERSION}.tar.gz)
set(ORVIK_SOURCE_ARCHIVE "")
find_package(Git QUIET)
if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} rev-parse --show-toplevel
                    OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status
                    ERROR_QUIET)
    if(status EQUAL 0)
        file(REAL_PATH "${top}" top)
        file(REAL_PATH "${PROJECT_SOURCE_DIR}" source)
        if(top STREQUAL source)
            set(ORVIK_SOURCE_ARCHIVE ${PROJECT_BINARY_DIR}/${ORVIK_SOURCE_ARCHIVE_NAME})
        endif()
    endif()
endif()
if(ORVIK_SOURCE_ARCHIVE)
    # Made at every build of the target, in a second: the script rewrites the file only when
    # the commit's archive differs.
    add_custom_target(source-archive
        COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/source-archive ${PROJECT_SOURCE_DIR}
                ${PROJECT_VERSION} ${ORVIK_SOURCE_ARCHIVE}
        BYPRODUCTS ${ORVIK_SOURCE_ARCHIVE}
        COMMENT "Packing the source of the last commit, ${ORVIK_SOURCE_ARCHIVE_NAME}"
        VERBATIM)
else()
    message(WARNING "${PROJECT_SOURCE_DIR} is no git checkout of its own: the packages made "
                    "here go without ${ORVIK_SOURCE_ARCHIVE_NAME}, their source, which a "
                    "release must carry; make the release from a clone")
endif()

# Where the source of this build is, as the programs and their texts say it: the address the
# builder gives, or the archive published beside the packages.
if(ORVIK_SOURCE_URL)
    set(ORVIK_SOURCE_TEXT_RU "Исходный текст этой версии: ${ORVIK_SOURCE_URL}")
    set(ORVIK_SOURCE_TEXT_EN "${ORVIK_SOURCE_URL}")
else()
    set(ORVIK_SOURCE_TEXT_RU "Исходный текст этой версии — архив ${ORVIK_SOURCE_ARCHIVE_NAME}, \
опубликованный там же, где программа")
    set(ORVIK_SOURCE_TEXT_EN "${ORVIK_SOURCE_ARCHIVE_NAME}, published beside this package")
endif()
