/*
 * Guards a folder with an flock on a file inside it that stays open while the lock is held. Unless
 * it already holds that folder, acquire() drops its previous lock, checks the folder, opens the
 * file and tries the lock without waiting. release() closes the descriptor, which frees the lock,
 * and leaves the object ready for another acquire().
 */
#include "platform/folder_lock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/durable_file.h"
#include "platform/log.h"

namespace vk {

FolderLock::State FolderLock::acquire(const std::filesystem::path& dir, FileOps& ops) {
    if (state_ == State::Held && dir == dir_) return state_;
    release();
    dir_ = dir;
    auto unusable = [&](const std::string& why) {
        error_ = why;
        return state_ = State::Unusable;
    };
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) return unusable(std::strerror(errno));
    if (!S_ISDIR(st.st_mode)) return unusable("it is not a folder");
    if (::access(dir.c_str(), R_OK | W_OK | X_OK) != 0) return unusable(std::strerror(errno));
    const std::filesystem::path file = dir / kFileName;
    // O_CLOEXEC matters to the lock itself: a program started by exec would otherwise inherit the
    // descriptor and keep the flock after release().
    fd_ = ops.open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0) return unusable("cannot create " + file.string() + ": " + std::strerror(errno));
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        if (err == EWOULDBLOCK) {
            ::close(fd_);
            fd_ = -1;
            return state_ = State::Busy;
        }
        // A file system without locks: play and save as before, unguarded.
        log::warn("cannot lock {}: {}; another copy of the game on this folder would not be noticed", file.string(),
                  std::strerror(err));
    }
    return state_ = State::Held;
}

void FolderLock::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    state_ = State::Free;
    error_.clear();
    dir_.clear();
}

}  // namespace vk
