// Durable whole-file writes: the new contents go to a temporary file in the
// same folder, every write and the close are checked, the file is synced, the
// previous file is kept as a backup if asked, the temporary file is renamed
// over the old one and the folder is synced. On any failure the old file stays
// exactly as it was and the temporary file is removed.
//
// Only regular files are replaced: a target that is a FIFO, a device, a
// folder or a socket is refused and left as it is. A target that is a
// symbolic link keeps the link: the file it points to is written, with its
// temporary file beside it.
//
// The system calls go through FileOps so that tests can make any one of them
// fail (a short write, a full disk, a failed sync or rename).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vk {

class FileOps {
public:
    virtual ~FileOps() = default;
    virtual int open(const char* path, int flags, mode_t mode);
    virtual ssize_t write(int fd, const void* data, size_t size);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(const char* from, const char* to);
    virtual int link(const char* from, const char* to);
    virtual int unlink(const char* path);
};

FileOps& systemFileOps();

struct WriteResult {
    bool ok = true;
    std::string error;  // what failed, with the system's reason
    explicit operator bool() const { return ok; }
};

struct DurableWriteOptions {
    // When set and the target exists, the target's current contents become
    // this file (replacing an older backup) before the target is replaced.
    std::optional<std::filesystem::path> backup;
};

WriteResult writeFileDurably(const std::filesystem::path& target, std::span<const uint8_t> bytes,
                             const DurableWriteOptions& options = {}, FileOps& ops = systemFileOps());

// The file a path names after following its symbolic links (relative links
// from the folder of the link); the path itself when it is no link. A link
// that leads nowhere still gives the path it points to. On a loop of links
// returns nullopt and sets *error.
std::optional<std::filesystem::path> followLinks(const std::filesystem::path& path, std::string* error);

// The part of temporary file names that writeFileDurably adds to the target's
// name: "<target>.tmp-<process>-<number>". True when `name` is `target`'s
// file name followed by such a suffix.
bool isTemporaryNameOf(const std::string& name, const std::string& target);

// Reads a whole file. Files larger than maxBytes are refused, and so is
// anything that is not a regular file (a FIFO is never waited on). On
// failure returns nullopt and sets *error.
std::optional<std::vector<uint8_t>> readWholeFile(const std::filesystem::path& path, std::string* error,
                                                  size_t maxBytes = 64u << 20);

}  // namespace vk
