#include "platform/file_io.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace atelion {
namespace {

std::string errorText(const std::string &what, const std::filesystem::path &p)
{
    return what + " " + p.string() + ": " + std::strerror(errno);
}

constexpr int kMaxLinkHops = 40; // as the kernel allows in one path
constexpr const char *kTemporaryMark = ".tmp";

// "<target>.tmp<pid>-<n>": the writer's process id tells whether the file is still being written.
std::filesystem::path temporaryNameFor(const std::filesystem::path &target)
{
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    return target.string() + kTemporaryMark + std::to_string(::getpid()) + "-" +
           std::to_string(rng() % 1000000);
}

// The writer of a temporary file from the part of its name after "<target>.tmp".
std::optional<pid_t> writerOf(std::string_view suffix)
{
    const std::size_t dash = suffix.find('-');
    const auto digits = [](std::string_view s) {
        return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (dash == std::string_view::npos || !digits(suffix.substr(0, dash)) ||
        !digits(suffix.substr(dash + 1))) {
        return std::nullopt;
    }
    pid_t pid = 0;
    const auto [end, ec] = std::from_chars(suffix.data(), suffix.data() + dash, pid);
    return ec == std::errc() && pid > 0 ? std::optional(pid) : std::nullopt;
}

// A writer killed between creating its temporary file and the rename leaves the file behind;
// the next write of the same target removes those whose process is gone. Files of live
// processes (and of other users' processes, which cannot be asked) stay.
void removeStaleTemporaries(const std::filesystem::path &target)
{
    const std::string prefix = target.filename().string() + kTemporaryMark;
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix)) {
            continue;
        }
        const std::optional<pid_t> pid = writerOf(std::string_view(name).substr(prefix.size()));
        if (pid && processGone(*pid)) {
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

struct Fd
{
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    Fd(Fd &&other) noexcept : fd(std::exchange(other.fd, -1)) {}
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    ~Fd()
    {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

const char *kindOf(mode_t mode)
{
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a pipe";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "something else";
}

void refuseIrregular(const struct stat &st, const std::filesystem::path &path)
{
    if (!S_ISREG(st.st_mode)) {
        throw FileError(path.string() + " is not a regular file (it is " + kindOf(st.st_mode) +
                        ")");
    }
}

// Reads block again once the type is known to be a regular file.
void clearNonBlocking(const Fd &f, const std::filesystem::path &path)
{
    const int flags = ::fcntl(f.fd, F_GETFL);
    if (flags < 0 || ::fcntl(f.fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        throw FileError(errorText("Cannot read", path));
    }
}

// Opening a FIFO for reading waits for a writer, and opening a device may act on it: the type is
// checked before the open, and again on the opened descriptor in case the name changed between.
Fd openRegularFile(const std::filesystem::path &path)
{
    requireRegularFile(path);
    Fd f{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (f.fd < 0) {
        throw FileError(errorText("Cannot open", path));
    }
    struct stat st = {};
    if (::fstat(f.fd, &st) != 0) {
        throw FileError(errorText("Cannot read", path));
    }
    refuseIrregular(st, path);
    clearNonBlocking(f, path);
    return f;
}

bool ownRegular(const struct stat &st)
{
    return S_ISREG(st.st_mode) && st.st_uid == ::getuid();
}

std::vector<std::uint8_t> readOpened(Fd f, const std::filesystem::path &path,
                                     std::uintmax_t maxBytes)
{
    struct stat st = {};
    if (::fstat(f.fd, &st) != 0) {
        throw FileError(errorText("Cannot read", path));
    }
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        throw FileError(path.string() + " is too large: more than " + std::to_string(maxBytes) +
                        " bytes");
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(f.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            throw FileError(errorText("Cannot read", path));
        }
        if (n == 0) {
            bytes.resize(done); // the file shrank meanwhile
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return bytes;
}

// Where a write to `path` lands: a symbolic link is followed to its final target, so that the
// link stays and its target gets the bytes. An existing target that is not a regular file (a
// device, a FIFO, a folder) is refused rather than replaced.
std::filesystem::path writeTarget(const std::filesystem::path &path)
{
    std::filesystem::path target = path;
    for (int hops = 0; hops <= kMaxLinkHops; ++hops) {
        struct stat st = {};
        if (::lstat(target.c_str(), &st) != 0) {
            if (errno == ENOENT) {
                return target;
            }
            throw FileError(errorText("Cannot write", path));
        }
        if (!S_ISLNK(st.st_mode)) {
            refuseIrregular(st, target);
            return target;
        }
        std::error_code ec;
        const std::filesystem::path next = std::filesystem::read_symlink(target, ec);
        if (ec) {
            throw FileError("Cannot follow the link " + target.string() + ": " + ec.message());
        }
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    throw FileError("Cannot write " + path.string() + ": too many symbolic links");
}

} // namespace

// A file marked read-only for everyone counts as read-only even for the superuser.
void refuseReadOnly(const std::filesystem::path &path)
{
    struct stat st = {};
    if (::stat(path.c_str(), &st) != 0) {
        return;
    }
    if ((st.st_mode & 0222) == 0 || (::access(path.c_str(), W_OK) != 0 && errno == EACCES)) {
        throw ReadOnlyFileError(path.string() + " is read-only: it was not replaced");
    }
}

void requireRegularFile(const std::filesystem::path &path)
{
    struct stat st = {};
    if (::stat(path.c_str(), &st) != 0) {
        throw FileError(errorText("Cannot open", path));
    }
    refuseIrregular(st, path);
}

void requireOutputName(const std::filesystem::path &chosen)
{
    const std::filesystem::path name = chosen.filename();
    if (name.empty() || name == "." || name == "..") {
        throw FileError("\"" + chosen.string() + "\" does not name a file");
    }
    std::error_code ec;
    if (std::filesystem::is_directory(chosen, ec)) {
        throw FileError(chosen.string() + " is a folder; give the name of a file");
    }
}

std::vector<std::uint8_t> readFile(const std::filesystem::path &path, std::uintmax_t maxBytes)
{
    return readOpened(openRegularFile(path), path, maxBytes);
}

std::vector<std::uint8_t> readOwnFile(const std::filesystem::path &path, std::uintmax_t maxBytes)
{
    Fd f{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW)};
    if (f.fd < 0) {
        throw FileError(errorText("Cannot open", path));
    }
    struct stat st = {};
    if (::fstat(f.fd, &st) != 0) {
        throw FileError(errorText("Cannot read", path));
    }
    if (!ownRegular(st)) {
        throw FileError(path.string() + " is not a file of this user; it is not used");
    }
    clearNonBlocking(f, path);
    return readOpened(std::move(f), path, maxBytes);
}

bool isOwnFile(const std::filesystem::path &path)
{
    struct stat st = {};
    return ::lstat(path.c_str(), &st) == 0 && ownRegular(st);
}

void writeFileAtomic(const std::filesystem::path &requested, std::span<const std::uint8_t> bytes)
{
    const std::filesystem::path path = writeTarget(requested);
    refuseReadOnly(path);
    struct stat old = {};
    const bool replacing = ::stat(path.c_str(), &old) == 0;
    removeStaleTemporaries(path);
    const std::filesystem::path tmp = temporaryNameFor(path);
    writeNewFile(tmp, bytes);
    // The rename must not change who may read or write the file.
    if (replacing) {
        ::chmod(tmp.c_str(), old.st_mode & 07777);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        const std::string message = errorText("Cannot replace", path);
        ::unlink(tmp.c_str());
        throw FileError(message);
    }
    // Make the rename itself durable.
    const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : ".";
    Fd d{::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (d.fd >= 0) {
        ::fsync(d.fd);
    }
}

void writeNewFile(const std::filesystem::path &path, std::span<const std::uint8_t> bytes)
{
    Fd f{::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644)};
    if (f.fd < 0) {
        throw FileError(errorText("Cannot write", path));
    }
    const auto fail = [&](const char *what) {
        const std::string message = errorText(what, path);
        ::unlink(path.c_str());
        throw FileError(message);
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(f.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            fail("Cannot write");
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(f.fd) != 0) {
        fail("Cannot flush");
    }
}

void copyFileAtomic(const std::filesystem::path &from, const std::filesystem::path &to)
{
    writeFileAtomic(to, readFile(from));
}

void flushToDisk(const std::filesystem::path &path)
{
    Fd f{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (f.fd < 0 || ::fsync(f.fd) != 0) {
        throw FileError(errorText("Cannot flush", path));
    }
}

std::optional<FileStamp> fileStamp(const std::filesystem::path &path)
{
    struct stat st = {};
    if (::stat(path.c_str(), &st) != 0) {
        return std::nullopt;
    }
    return FileStamp{static_cast<std::uintmax_t>(st.st_size),
                     st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec, st.st_dev, st.st_ino};
}

bool processGone(long pid)
{
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

void ignoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

bool sameFile(const std::filesystem::path &a, const std::filesystem::path &b)
{
    // stat() rather than std::filesystem::equivalent, which refuses device nodes: two names of
    // one serial device must compare equal too.
    struct stat sa {};
    struct stat sb {};
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) {
        return false;
    }
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace atelion
