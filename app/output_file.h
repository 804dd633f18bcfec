// Files the game program writes when a run ends (the report, the recorded
// input): checked before the run starts, so a typo in a path costs nothing
// instead of the whole run.
#pragma once

#include <filesystem>
#include <string>

// Empty when `path` can be written at the end of the run; else one line
// saying why not (no such folder, a folder, not a regular file, the folder
// refuses new files). It tries: a scratch file is made beside the target
// and removed again, so read-only mounts and permissions all show.
std::string outputFileProblem(const std::filesystem::path& path);
