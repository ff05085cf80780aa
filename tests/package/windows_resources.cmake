# SPDX-License-Identifier: GPL-3.0-or-later
# Fails unless PROGRAM carries what Explorer and Windows read from it: the program's icon in
# every size, its version information in Russian under its own file name with its authors and
# licence, every resource tagged Russian as that information says, and a manifest that runs it
# as the user who started it, aware of each monitor's DPI, on Windows 10 and 11.
#   cmake -DWINDRES=... -DPROGRAM=... -DAUTHORS=... -P windows_resources.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/windows_resource_text.cmake)

execute_process(COMMAND ${WINDRES} -J coff -i ${PROGRAM} -O rc
                OUTPUT_VARIABLE resources RESULT_VARIABLE status ERROR_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${WINDRES} could not read the resources of ${PROGRAM}")
endif()

get_filename_component(name ${PROGRAM} NAME)
string(REGEX MATCHALL "\n[0-9]+ 3 /\\* RT_ICON \\*/" icons "${resources}")
list(LENGTH icons count)
if(count LESS 9)
    message(FATAL_ERROR "${PROGRAM} has ${count} icon images, not 9 (16 to 256 pixels)")
endif()
set(wanted
    "1 14 /\\* RT_GROUP_ICON \\*/"
    "1 24 /\\* RT_MANIFEST \\*/"
    "FILEVERSION [0-9]+, [0-9]+, [0-9]+, 0"
    # "Генератор Orvik-паролей" as the resource compiler spells it back.
    "VALUE \"FileDescription\", L\"\\\\x0413\\\\x0435\\\\x043d\\\\x0435\\\\x0440\\\\x0430\\\\x0442\\\\x043e\\\\x0440 Orvik-"
    "VALUE \"Translation\", 0x419, 1200"
    "VALUE \"OriginalFilename\", \"${name}\""
    "VALUE \"LegalCopyright\", L?\"[^\"]*GPL-3\\.0-or-later\"")
foreach(pattern IN LISTS wanted)
    if(NOT resources MATCHES "${pattern}")
        message(FATAL_ERROR "${PROGRAM} lacks a resource: ${pattern}")
    endif()
endforeach()
# Who made it, in Russian as the rest, also in the copyright.
resource_text("${AUTHORS}" authors)
string(REGEX REPLACE "^L?\"(.*)\"$" "\\1" named "${authors}")
foreach(text IN ITEMS "VALUE \"CompanyName\", ${authors}\n" " ${named}; ")
    string(FIND "${resources}" "${text}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${PROGRAM} does not name its authors so: ${text}")
    endif()
endforeach()

# 0x0419 is Russian (LANG_RUSSIAN 25, SUBLANG_DEFAULT 1), whatever a resource is.
string(REGEX MATCHALL "\nLANGUAGE [0-9]+, [0-9]+" languages "${resources}")
list(REMOVE_DUPLICATES languages)
if(NOT languages STREQUAL "\nLANGUAGE 25, 1")
    string(REPLACE "\n" " " languages "${languages}")
    message(FATAL_ERROR "${PROGRAM}'s resources are tagged${languages}, not Russian alone")
endif()

foreach(text "level=\"asInvoker\"" "PerMonitorV2" "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}")
    file(STRINGS ${PROGRAM} found LIMIT_COUNT 1 REGEX "${text}")
    if(NOT found)
        message(FATAL_ERROR "the manifest of ${PROGRAM} lacks ${text}")
    endif()
endforeach()
message(STATUS "${count} icon images, version information and manifest")
