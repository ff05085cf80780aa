# SPDX-License-Identifier: GPL-3.0-or-later
# Fails unless the uninstaller, as Explorer and the title bar of its pages show it, carries the
# program's own icon, image for image as PROGRAM has it, and a version information of its own:
# DESCRIPTION, and the publisher AUTHORS, both Russian.
#   cmake -DWINDRES=... -DUNINSTALLER=... -DPROGRAM=... -DDESCRIPTION=... -DAUTHORS=...
#         -P windows_uninstaller.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/windows_resource_text.cmake)

foreach(file IN ITEMS UNINSTALLER PROGRAM)
    execute_process(COMMAND ${WINDRES} -J coff -i ${${file}} -O rc
                    OUTPUT_VARIABLE resources RESULT_VARIABLE status ERROR_QUIET)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${WINDRES} could not read the resources of ${${file}}")
    endif()
    # Each icon image's bytes, as the resource compiler spells them, without its number.
    string(REGEX MATCHALL "[0-9]+ 3 /\\* RT_ICON \\*/\nBEGIN\n[^E]*END" images "${resources}")
    list(TRANSFORM images REPLACE "^[0-9]+ " "")
    list(SORT images)
    set(${file}_images "${images}")
    set(${file}_resources "${resources}")
endforeach()
list(LENGTH UNINSTALLER_images count)
if(count EQUAL 0 OR NOT UNINSTALLER_images STREQUAL PROGRAM_images)
    message(FATAL_ERROR "the uninstaller's ${count} icon images are not the program's")
endif()
resource_text("${DESCRIPTION}" description)
resource_text("${AUTHORS}" authors)
foreach(pattern IN ITEMS "VALUE \"FileDescription\", ${description}\n"
                         "VALUE \"CompanyName\", ${authors}\n")
    string(FIND "${UNINSTALLER_resources}" "${pattern}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the uninstaller lacks ${pattern}")
    endif()
endforeach()
message(STATUS "the program's ${count} icon images, its own description and publisher")
