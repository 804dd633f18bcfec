// Running the save tool and the Mono oracle from the save tests.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace save_test {

inline std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'') q += "'\\''";
        else q += c;
    }
    return q + "'";
}

// Runs a shell command line; returns its exit status, or -1 if it did not exit.
inline int run(const std::string& command) {
    const int status = std::system(command.c_str());
    if (status == -1 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// The save tool with the default assembly name, whatever the machine's settings say.
// `assignments` are more shell words of the form NAME=value for its environment.
inline std::string saveTool(const std::filesystem::path& configHome, const std::string& assignments = "") {
    return "env -u VANTORAK_SAVE_ASSEMBLYNAME XDG_CONFIG_HOME=" + quoted(configHome.string()) + " " + assignments +
           " " + quoted(VANTORAK_SAVE_TOOL);
}

}  // namespace save_test
