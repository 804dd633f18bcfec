/*
 * Puts an output path through a row of tests, ending with a real attempt to create a file, and the
 * first failure gives the message.
 */
#include "output_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace fs = std::filesystem;

std::string outputFileProblem(const fs::path& path) {
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);
    if (fs::is_directory(st)) return path.string() + " is a folder";
    if (fs::exists(st) && !fs::is_regular_file(st)) return path.string() + " is not a regular file";
    // A bare name such as run.json has no parent path and means the current folder.
    fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    if (!fs::is_directory(folder, ec)) return "the folder " + folder.string() + " does not exist";
    std::string scratch = (folder / ".vantorak-write-check-XXXXXX").string();
    int fd = mkstemp(scratch.data());
    if (fd < 0) return "cannot write in the folder " + folder.string() + ": " + std::strerror(errno);
    close(fd);
    unlink(scratch.c_str());
    return {};
}
