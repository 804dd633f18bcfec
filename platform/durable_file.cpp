#include "platform/durable_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <unistd.h>

namespace vk {

int FileOps::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t FileOps::write(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
int FileOps::fsync(int fd) { return ::fsync(fd); }
int FileOps::close(int fd) { return ::close(fd); }
int FileOps::rename(const char* from, const char* to) { return ::rename(from, to); }
int FileOps::link(const char* from, const char* to) { return ::link(from, to); }
int FileOps::unlink(const char* path) { return ::unlink(path); }

FileOps& systemFileOps() {
    static FileOps ops;
    return ops;
}

namespace {

WriteResult failure(const std::string& what, int err) {
    return {false, what + ": " + std::strerror(err)};
}

std::string uniqueSuffix() {
    std::random_device rd;
    return std::to_string(static_cast<unsigned>(getpid())) + "-" + std::to_string(rd());
}

WriteResult writeAll(FileOps& ops, int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ops.write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return failure("write", errno);
        }
        if (n == 0) return failure("write", ENOSPC);
        done += static_cast<size_t>(n);
    }
    return {};
}

WriteResult syncFolder(FileOps& ops, const std::filesystem::path& dir) {
    int fd = ops.open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return failure("open folder " + dir.string(), errno);
    int rc = ops.fsync(fd);
    int err = errno;
    ops.close(fd);
    if (rc != 0) return failure("sync folder " + dir.string(), err);
    return {};
}

// Makes `backup` a copy of `target`: a hard link when the file system allows
// it (no second copy of the bytes), else a durable copy.
WriteResult keepBackup(FileOps& ops, const std::filesystem::path& target, const std::filesystem::path& backup) {
    std::filesystem::path tmp = backup;
    tmp += ".tmp-" + uniqueSuffix();
    if (ops.link(target.c_str(), tmp.c_str()) == 0) {
        if (ops.rename(tmp.c_str(), backup.c_str()) != 0) {
            int err = errno;
            ops.unlink(tmp.c_str());
            return failure("rename backup", err);
        }
        return {};
    }
    std::string readError;
    auto old = readWholeFile(target, &readError);
    if (!old) return {false, "read for backup: " + readError};
    return writeFileDurably(backup, *old, {}, ops);
}

}  // namespace

WriteResult writeFileDurably(const std::filesystem::path& target, std::span<const uint8_t> bytes,
                             const DurableWriteOptions& options, FileOps& ops) {
    std::filesystem::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    std::filesystem::path tmp = target;
    tmp += ".tmp-" + uniqueSuffix();

    int fd = ops.open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return failure("create " + tmp.string(), errno);

    WriteResult r = writeAll(ops, fd, bytes);
    if (r && ops.fsync(fd) != 0) r = failure("sync " + tmp.string(), errno);
    if (ops.close(fd) != 0 && r) r = failure("close " + tmp.string(), errno);
    if (!r) {
        ops.unlink(tmp.c_str());
        return r;
    }

    std::error_code ec;
    if (options.backup && std::filesystem::exists(target, ec)) {
        // A failed backup must not stop the save: the new record matters more
        // than a second copy of the old one.
        keepBackup(ops, target, *options.backup);
    }

    if (ops.rename(tmp.c_str(), target.c_str()) != 0) {
        int err = errno;
        ops.unlink(tmp.c_str());
        return failure("rename " + tmp.string() + " to " + target.string(), err);
    }
    return syncFolder(ops, dir);
}

std::optional<std::vector<uint8_t>> readWholeFile(const std::filesystem::path& path, std::string* error,
                                                  size_t maxBytes) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        if (error) *error = "cannot open " + path.string();
        return std::nullopt;
    }
    std::streamoff size = in.tellg();
    if (size < 0 || static_cast<uint64_t>(size) > maxBytes) {
        if (error) *error = path.string() + " is too large";
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        if (error) *error = "cannot read " + path.string();
        return std::nullopt;
    }
    return bytes;
}

}  // namespace vk
