// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

#include "platform/user_folders.h"

// Where the settings file and the journal file live, one rule for the window and orvik-gen.
namespace orvik::settings {

struct FileLocations {
    std::string settingsRead;   // the file the settings load reads
    std::string settingsWrite;  // the file a save writes
    std::string journal;        // the file the journal export writes
    bool perUser = false;       // in the user's own folders, which a write creates first
};

// Both files beside the program ("orvik.ini", "passwords.txt"), the portable way.
FileLocations besideProgram(const std::string& programDirectory);

// Beside the program when its folder is writable, unless the copy is installed there or the
// folder is temporary. Otherwise in the user's own folders: the settings in
// <config home>/orvik/orvik.ini, the journal in <data home>/orvik/passwords.txt. Until the
// user's own settings file exists, an administrator's defaults are read: for an installed copy
// the first <folder>/orvik/orvik.ini of the system's config folders, for any other the file
// beside the program. A config or data home that is missing, empty or relative is ignored for
// <home>/.config or <home>/.local/share (XDG); with neither, the files stay beside the
// program. `exists` says whether a settings file is there to read.
FileLocations locateFiles(const std::string& programDirectory,
                          const platform::ProgramFolderFacts& folder,
                          const platform::UserFolderFacts& facts,
                          const std::function<bool(const std::string&)>& exists);

// The rule above with this system's facts.
FileLocations locateFiles(const std::string& programDirectory);

// The user's own list of sites' rules, sites.json, in the folder whose orvik.ini a save
// writes: beside a portable copy, in <config home>/orvik/ for the others. Never an
// administrator's: the list is the user's.
std::string siteListFile(const FileLocations& locations);

// Creates the folder that holds `file` when the locations are the user's own; journal folders
// are made for the owner only. Nothing to do beside the program, whose folder must exist.
platform::WriteResult prepareFolderFor(const FileLocations& locations, const std::string& file,
                                       platform::FileAccess access);

}  // namespace orvik::settings
