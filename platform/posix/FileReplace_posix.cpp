#include "platform/FileReplace.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rw::platform {

namespace {

// The temporary file of a save is "." + the file's name + ".rwsave-" + six random characters, in
// the file's own folder, so that the final rename never crosses a file system. Very long names
// are shortened so that the temporary name stays within the file system's limit.
constexpr qsizetype LongestNamePart = 200;
constexpr char TemporaryMarker[] = ".rwsave-";
constexpr qsizetype RandomPartLength = 6;

QByteArray temporaryPrefix(const QByteArray& folder, const QByteArray& name) {
    return folder + '/' + '.' + name.left(LongestNamePart) + TemporaryMarker;
}

// An open file descriptor, closed when it goes.
class FileHandle {
public:
    explicit FileHandle(int fd = -1)
        : m_fd(fd) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() { reset(); }
    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    void reset(int fd = -1) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    // Gives up the descriptor without closing it.
    void release() { m_fd = -1; }

private:
    int m_fd;
};

bool sameFile(int fd, const QByteArray& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Removes the temporary files of earlier saves of the file that were killed before they
// finished. A save in progress holds a lock on its temporary file; that one stays.
void removeStaleTemporaries(const QByteArray& folder, const QByteArray& name) {
    const QByteArray prefix = temporaryPrefix(folder, name);
    const QByteArray namePrefix = prefix.mid(folder.size() + 1);
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArrayView entryName(entry->d_name);
        if (entryName.size() != namePrefix.size() + RandomPartLength ||
            !entryName.startsWith(namePrefix))
            continue;
        const QByteArray path = folder + '/' + entryName.toByteArray();
        FileHandle file(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
        if (!file.isOpen() || ::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        if (sameFile(file.get(), path))
            ::unlink(path.constData());
    }
    ::closedir(dir);
}

QByteArray randomPart() {
    static constexpr char Characters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray part(RandomPartLength, Qt::Uninitialized);
    for (char& c : part)
        c = Characters[QRandomGenerator::global()->bounded(int(sizeof Characters - 1))];
    return part;
}

// Creates and locks a new temporary file beside the target. The lock tells other saves of the
// same file that it is in use. The file gets the mode a new file gets (the umask applies).
int createTemporary(const QByteArray& prefix, QByteArray& path, FileHandle& file) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = prefix + randomPart();
        file.reset(
            ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!file.isOpen()) {
            if (errno == EEXIST)
                continue;
            return errno;
        }
        if (::flock(file.get(), LOCK_EX) != 0)
            return errno;
        // Another save may have taken the unlocked file for a stale one between the two calls.
        if (sameFile(file.get(), path))
            return 0;
    }
    return EEXIST;
}

int writeAll(int fd, const char* data, qint64 size) {
    while (size > 0) {
        const auto chunk = size_t(std::min<qint64>(size, qint64(1) << 30));
        const ssize_t written = ::write(fd, data, chunk);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return ENOSPC;
        data += written;
        size -= written;
    }
    return 0;
}

mode_t modeOf(QFileDevice::Permissions permissions) {
    using P = QFileDevice;
    mode_t mode = 0;
    const std::pair<P::Permissions, mode_t> bits[] = {
        {P::ReadOwner | P::ReadUser, S_IRUSR},
        {P::WriteOwner | P::WriteUser, S_IWUSR},
        {P::ExeOwner | P::ExeUser, S_IXUSR},
        {P::ReadGroup, S_IRGRP},
        {P::WriteGroup, S_IWGRP},
        {P::ExeGroup, S_IXGRP},
        {P::ReadOther, S_IROTH},
        {P::WriteOther, S_IWOTH},
        {P::ExeOther, S_IXOTH},
    };
    for (const auto& [flags, bit] : bits) {
        if (permissions & flags)
            mode |= bit;
    }
    return mode;
}

// The file a save of path writes: the target of a symbolic link, so that the link stays.
QString finalPath(const QString& path) {
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

// A device, a named pipe or a socket is no file to replace: a rename would put a regular file in
// its place (as root even /dev/full). It is written in place, every write checked; a socket, or a
// pipe nobody reads, refuses the opening with the system's reason.
int writeInPlace(const QByteArray& path, const QByteArray& bytes) {
    FileHandle file(::open(path.constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!file.isOpen())
        return errno;
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return errno;
    if (const int failure = writeAll(file.get(), bytes.constData(), bytes.size()); failure != 0)
        return failure;
    // A device that keeps what it is given may only fail here; one that cannot sync says so.
    if (::fsync(file.get()) != 0 && errno != EINVAL && errno != EROFS)
        return errno;
    const int fd = file.get();
    file.release();
    return ::close(fd) == 0 ? 0 : errno;
}

// Writes the bytes to a new temporary file and puts it in place of the target. 0, or the
// system's error number; the target is untouched on failure.
int replaceFile(const QString& target, const QByteArray& bytes,
                std::optional<QFileDevice::Permissions> permissions) {
    const QFileInfo info(target);
    const QByteArray finalName = QFile::encodeName(info.absoluteFilePath());
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QByteArray name = QFile::encodeName(info.fileName());

    std::optional<mode_t> mode;
    struct stat existing {};
    if (::stat(finalName.constData(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode))
            return EISDIR;
        if (!S_ISREG(existing.st_mode))
            return writeInPlace(finalName, bytes);
        // A file the user may not write is not replaced behind its back.
        if (::access(finalName.constData(), W_OK) != 0)
            return errno;
        mode = existing.st_mode & 07777;
    }
    if (permissions)
        mode = modeOf(*permissions);

    // Stale temporaries go first: on a nearly full disk their room is needed.
    removeStaleTemporaries(folder, name);

    QByteArray temporary;
    FileHandle file;
    int failure = createTemporary(temporaryPrefix(folder, name), temporary, file);
    if (failure != 0)
        return failure;
    const auto fail = [&](int error) {
        ::unlink(temporary.constData());
        return error;
    };
    if (mode && ::fchmod(file.get(), *mode) != 0)
        return fail(errno);
    if ((failure = writeAll(file.get(), bytes.constData(), bytes.size())) != 0)
        return fail(failure);
    // A full disk or a failing device may only show here.
    if (::fdatasync(file.get()) != 0)
        return fail(errno);
    if (::rename(temporary.constData(), finalName.constData()) != 0)
        return fail(errno);
    file.reset();
    // Makes the rename itself last; a failure here loses nothing that was written.
    FileHandle dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.isOpen())
        ::fsync(dir.get());
    return 0;
}

} // namespace

int ReplaceFile(const QString& path, const QByteArray& bytes,
                std::optional<QFileDevice::Permissions> permissions) {
    return replaceFile(finalPath(path), bytes, permissions);
}

bool IsSameFile(const QString& first, const QString& second) {
    struct stat a {};
    struct stat b {};
    return ::stat(QFile::encodeName(first).constData(), &a) == 0 &&
           ::stat(QFile::encodeName(second).constData(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

} // namespace rw::platform
