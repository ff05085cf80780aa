# SPDX-License-Identifier: GPL-3.0-or-later
# Fails unless FILE, the installer or its uninstaller, as Explorer and the title bar of its pages
# show it, carries the program's own icon, image for image as PROGRAM has it, and a version
# information of its own in English and in Russian, each with its description and publisher:
# DESCRIPTION and AUTHORS, each "English|Russian".
#   cmake -DWINDRES=... -DFILE=... -DPROGRAM=... -DDESCRIPTION=... -DAUTHORS=...
#         -P windows_installer_resources.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/windows_resource_text.cmake)

foreach(file IN ITEMS FILE PROGRAM)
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
list(LENGTH FILE_images count)
if(count EQUAL 0 OR NOT FILE_images STREQUAL PROGRAM_images)
    message(FATAL_ERROR "the ${count} icon images of ${FILE} are not the program's")
endif()

# A language's texts are the block of its number (0409 English, 0419 Russian) in the string
# table, up to the block's end.
set(languages 0409 0419)
string(REPLACE "|" ";" descriptions "${DESCRIPTION}")
string(REPLACE "|" ";" publishers "${AUTHORS}")
foreach(language description publisher IN ZIP_LISTS languages descriptions publishers)
    string(FIND "${FILE_resources}" "BLOCK \"${language}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${FILE} has no version information in the language ${language}")
    endif()
    string(SUBSTRING "${FILE_resources}" ${at} -1 block)
    string(FIND "${block}" "\n    END" end)
    string(SUBSTRING "${block}" 0 ${end} block)
    resource_text("${description}" description)
    resource_text("${publisher}" publisher)
    foreach(pattern IN ITEMS "VALUE \"FileDescription\", ${description}\n"
                             "VALUE \"CompanyName\", ${publisher}\n")
        string(FIND "${block}" "${pattern}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "the version information ${language} of ${FILE} lacks ${pattern}")
        endif()
    endforeach()
endforeach()
message(STATUS "the program's ${count} icon images, its own description and publisher in English "
               "and Russian")
