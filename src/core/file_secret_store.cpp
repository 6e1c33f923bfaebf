#include "core/file_secret_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kawira {

namespace {

SecretResult failure(std::string what) {
    return {false, {}, what + ": " + std::strerror(errno)};
}

// Closes the descriptor it holds when it goes.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closes now, so a failing close (a full disk) is seen before the file is renamed into place.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

}  // namespace

std::string FileSecretStore::pathOf(std::string_view name) const {
    return folder_ + "/" + std::string(name);
}

SecretResult FileSecretStore::prepareFolder() const {
    // Each level made as the user's own; the last one is narrowed even when it already
    // existed, since an older copy may have made it with the default mode.
    for (std::size_t slash = folder_.find('/', 1); slash != std::string::npos; slash = folder_.find('/', slash + 1)) {
        const std::string parent = folder_.substr(0, slash);
        if (::mkdir(parent.c_str(), 0700) != 0 && errno != EEXIST) return failure("cannot create " + parent);
    }
    if (::mkdir(folder_.c_str(), 0700) != 0 && errno != EEXIST) return failure("cannot create " + folder_);
    if (::chmod(folder_.c_str(), 0700) != 0) return failure("cannot protect " + folder_);
    return {true, {}, {}};
}

SecretResult FileSecretStore::read(std::string_view name) {
    if (!isSecretName(name)) return {false, {}, "unknown secret"};
    FileDescriptor file(::open(pathOf(name).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (file.get() < 0) {
        if (errno == ENOENT) return {true, {}, {}};
        return failure("cannot read " + pathOf(name));
    }
    std::string value;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return failure("cannot read " + pathOf(name));
        }
        if (got == 0) break;
        value.append(buffer, static_cast<std::size_t>(got));
    }
    return {true, std::move(value), {}};
}

SecretResult FileSecretStore::write(std::string_view name, std::string_view value) {
    if (!isSecretName(name)) return {false, {}, "unknown secret"};
    if (SecretResult folder = prepareFolder(); !folder.ok) return folder;
    // Written beside the final name and renamed over it, so a crash leaves the old or the new
    // value, never half of one; the mode is set when the file is made, so it is never readable.
    const std::string target = pathOf(name);
    const std::string draft = target + ".new";
    ::unlink(draft.c_str());
    FileDescriptor file(::open(draft.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (file.get() < 0) return failure("cannot create " + draft);
    for (std::size_t written = 0; written < value.size();) {
        const ssize_t put = ::write(file.get(), value.data() + written, value.size() - written);
        if (put < 0) {
            if (errno == EINTR) continue;
            const SecretResult failed = failure("cannot write " + draft);
            ::unlink(draft.c_str());
            return failed;
        }
        written += static_cast<std::size_t>(put);
    }
    if (::fsync(file.get()) != 0 || !file.close()) {
        const SecretResult failed = failure("cannot write " + draft);
        ::unlink(draft.c_str());
        return failed;
    }
    if (::rename(draft.c_str(), target.c_str()) != 0) {
        const SecretResult failed = failure("cannot replace " + target);
        ::unlink(draft.c_str());
        return failed;
    }
    return {true, {}, {}};
}

SecretResult FileSecretStore::forget(std::string_view name) {
    if (!isSecretName(name)) return {false, {}, "unknown secret"};
    if (::unlink(pathOf(name).c_str()) != 0 && errno != ENOENT) return failure("cannot remove " + pathOf(name));
    return {true, {}, {}};
}

}  // namespace kawira
