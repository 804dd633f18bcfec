// An advisory lock on a folder, held through a lock file in it: one process
// at a time writes the folder's files. The lock is an flock on that file; it
// goes when the holder closes it or dies, so a killed game never leaves a
// stale lock behind. Taking the lock also checks that files can be created in
// the folder.
#pragma once

#include <filesystem>
#include <string>

namespace vk {

class FileOps;

class FolderLock {
public:
    enum class State { Free, Held, Busy, Unusable };
    static constexpr const char* kFileName = "vantorak.lock";

    FolderLock() = default;
    ~FolderLock() { release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock on `dir` (kept when this object holds it already).
    // Held: ours. Busy: another process holds it. Unusable: the folder is
    // missing, not a folder, or files cannot be created in it (error() says
    // why). The lock file is opened through `ops`.
    State acquire(const std::filesystem::path& dir, FileOps& ops);
    void release();

    State state() const { return state_; }
    const std::string& error() const { return error_; }
    const std::filesystem::path& folder() const { return dir_; }

private:
    int fd_ = -1;
    State state_ = State::Free;
    std::string error_;
    std::filesystem::path dir_;
};

}  // namespace vk
