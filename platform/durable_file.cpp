/*
 * Replaces files so that a crash leaves either the old or the new content under the name, and
 * reads whole files within a size limit. A write goes to a temporary file beside the target, is
 * synced and closed, and is then renamed over it; syncing the folder makes the rename last. An
 * optional backup of the old file is made just before the rename. The steps that change the disk
 * go through FileOps, while checks and reads call the system directly. Failures come back as
 * results with a message.
 */
#include "platform/durable_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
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

// Takes the error number as a value, because clean-up calls made before the message is built may
// overwrite errno.
WriteResult failure(const std::string& what, int err) {
    return {false, what + ": " + std::strerror(err)};
}

// Gives "<process>-<number>", such as "123-456". isTemporaryNameOf() recognizes leftovers by this
// form, so the two must change together.
std::string uniqueSuffix() {
    std::random_device rd;
    return std::to_string(static_cast<unsigned>(getpid())) + "-" + std::to_string(rd());
}

// write() may take fewer bytes than offered: of 10000 it may accept 4096, and the next round then
// offers the remaining 5904.
WriteResult writeAll(FileOps& ops, int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ops.write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            // Interrupted by a signal before anything was written, so the same piece is offered
            // again.
            if (errno == EINTR) continue;
            return failure("write", errno);
        }
        // Without this, a write that makes no progress would repeat forever; it is reported as a
        // full disk.
        if (n == 0) return failure("write", ENOSPC);
        done += static_cast<size_t>(n);
    }
    return {};
}

WriteResult syncFolder(FileOps& ops, const std::filesystem::path& dir) {
    int fd = ops.open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return failure("open folder " + dir.string(), errno);
    int rc = ops.fsync(fd);
    // Saved before close(), which may set errno itself.
    int err = errno;
    ops.close(fd);
    if (rc != 0) return failure("sync folder " + dir.string(), err);
    return {};
}

// Makes `backup` a copy of `target`: a hard link when the file system allows
// it (no second copy of the bytes), else a durable copy. A backup that is
// already the same file (a kill between these steps and the rename of the new
// file leaves both names on one file) needs nothing: renaming one link of a
// file over another does nothing and would leave the temporary name behind.
WriteResult keepBackup(FileOps& ops, const std::filesystem::path& target, const std::filesystem::path& backup) {
    struct stat b {}, t {};
    // lstat looks at the backup name itself, so a symbolic link there is seen as a link and not as
    // the file it points to.
    if (::lstat(backup.c_str(), &b) == 0) {
        if (!S_ISREG(b.st_mode) && !S_ISLNK(b.st_mode)) return {false, backup.string() + " is not a regular file"};
        if (::stat(target.c_str(), &t) == 0 && S_ISREG(b.st_mode) && b.st_dev == t.st_dev && b.st_ino == t.st_ino)
            return {};
    }
    // link() refuses a name that exists, so the link is made under a temporary name and renamed
    // over the backup. The old backup stays in place until that moment.
    std::filesystem::path tmp = backup;
    tmp += ".tmp-" + uniqueSuffix();
    if (ops.link(target.c_str(), tmp.c_str()) == 0) {
        if (ops.rename(tmp.c_str(), backup.c_str()) != 0) {
            int err = errno;
            ops.unlink(tmp.c_str());
            return failure("rename backup", err);
        }
        // rename() reports success but leaves both names when they are already the same file, so
        // the temporary one may still be there.
        struct stat left {};
        if (::lstat(tmp.c_str(), &left) == 0) ops.unlink(tmp.c_str());
        return {};
    }
    std::string readError;
    auto old = readWholeFile(target, &readError);
    if (!old) return {false, "read for backup: " + readError};
    return writeFileDurably(backup, *old, {}, ops);
}

}  // namespace

WriteResult writeFileDurably(const std::filesystem::path& linkOrTarget, std::span<const uint8_t> bytes,
                             const DurableWriteOptions& options, FileOps& ops) {
    std::string linkError;
    // The file behind a symbolic link is replaced; renaming over the link itself would turn it
    // into a plain file.
    auto followed = followLinks(linkOrTarget, &linkError);
    if (!followed) return {false, linkError};
    const std::filesystem::path& target = *followed;
    struct stat st {};
    const bool exists = ::lstat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) return {false, target.string() + " is not a regular file; it was left as it is"};

    // The temporary file shares the target's folder because rename() does not work across file
    // systems. A bare name such as "save" has an empty parent path, which stands for the current
    // folder.
    std::filesystem::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    std::filesystem::path tmp = target;
    tmp += ".tmp-" + uniqueSuffix();

    // O_EXCL makes the call fail if the name is taken, so no other file is overwritten.
    int fd = ops.open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return failure("create " + tmp.string(), errno);

    WriteResult r = writeAll(ops, fd, bytes);
    // The bytes must reach the disk before the rename, or a crash could leave the new name on an
    // incomplete file. The first error is the one kept, and the file is closed in either case.
    if (r && ops.fsync(fd) != 0) r = failure("sync " + tmp.string(), errno);
    if (ops.close(fd) != 0 && r) r = failure("close " + tmp.string(), errno);
    if (!r) {
        ops.unlink(tmp.c_str());
        return r;
    }

    if (options.backup && exists) {
        // A failed backup must not stop the save: the new record matters more
        // than a second copy of the old one.
        keepBackup(ops, target, *options.backup);
    }

    if (ops.rename(tmp.c_str(), target.c_str()) != 0) {
        int err = errno;
        ops.unlink(tmp.c_str());
        return failure("rename " + tmp.string() + " to " + target.string(), err);
    }
    // A failure here is returned although the new content already stands under the name; only its
    // surviving a crash is in doubt.
    return syncFolder(ops, dir);
}

// Follows one link per round, up to 40, so a loop of links ends in an error. A path that does not
// exist is not a link and is returned as it is, which lets a new file be created.
std::optional<std::filesystem::path> followLinks(const std::filesystem::path& path, std::string* error) {
    std::filesystem::path p = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(p, ec))) return p;
        std::filesystem::path next = std::filesystem::read_symlink(p, ec);
        if (ec) {
            if (error) *error = "read link " + p.string() + ": " + ec.message();
            return std::nullopt;
        }
        // A relative link counts from the folder it lies in: "/a/link" pointing to "b/c" leads to
        // "/a/b/c".
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    if (error) *error = path.string() + ": too many levels of symbolic links";
    return std::nullopt;
}

// For the target "save", "save.tmp-123-456" matches; "save.tmp-123" has no second number and
// "save.tmp-1-2-3" has a dash too many, so neither does.
bool isTemporaryNameOf(const std::string& name, const std::string& target) {
    const std::string prefix = target + ".tmp-";
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
    // <process>-<number>, both decimal.
    const std::string rest = name.substr(prefix.size());
    const size_t dash = rest.find('-');
    auto digits = [](const std::string& s) {
        return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
    };
    return dash != std::string::npos && digits(rest.substr(0, dash)) && digits(rest.substr(dash + 1));
}

std::optional<std::vector<uint8_t>> readWholeFile(const std::filesystem::path& path, std::string* error,
                                                  size_t maxBytes) {
    auto fail = [&](const std::string& what) -> std::optional<std::vector<uint8_t>> {
        if (error) *error = what;
        return std::nullopt;
    };
    // Non-blocking, so that opening a FIFO does not wait for a writer; what
    // is opened is then checked to be a regular file before it is read.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail("cannot open " + path.string() + ": " + std::strerror(errno));
    // Closes the descriptor on every way out below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail("cannot read " + path.string() + ": " + std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return fail(path.string() + " is not a regular file");
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > maxBytes) return fail(path.string() + " is too large");
    std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size));
    size_t done = 0;
    for (;;) {
        if (done == bytes.size()) {
            // The file may have grown since fstat: read on until its end,
            // within the limit.
            if (bytes.size() >= maxBytes + 1) return fail(path.string() + " is too large");
            // The one byte above the limit shows that a file is too long: with a limit of 100, a
            // 101st byte fills the buffer and the check above ends the read. Growing before read()
            // also matters because a request for 0 bytes returns 0, which would look like the end
            // of the file.
            bytes.resize(std::min<size_t>(maxBytes + 1, bytes.size() + 4096));
        }
        ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("cannot read " + path.string() + ": " + std::strerror(errno));
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    if (done > maxBytes) return fail(path.string() + " is too large");
    // Cuts off the unused room, also when the file has shrunk since fstat.
    bytes.resize(done);
    return bytes;
}

}  // namespace vk
