#include "helpers/temporary_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ekyc {

namespace {

constexpr auto kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;
constexpr auto kOwnerOnlyFolder = kOwnerOnly | QFile::ExeOwner;

// The platform's temporary folder. A TMPDIR that names no folder gives Qt an empty path, which
// would put the module's folder at the root of the file system: the system's own is used then.
QString temporaryFolder() {
    const QString path = QDir::tempPath();
    if (!path.isEmpty() && QFileInfo(path).isDir())
        return path;
#ifdef Q_OS_UNIX
    return QStringLiteral("/tmp");
#else
    return path;
#endif
}

// One folder per user: on a shared temporary folder no one else's can be taken for ours. Every
// instance of the module the user runs shares it; each keeps its files in a folder of its own
// inside it, named by its process, so that one starting or closing does not empty what another
// running at the same time is recording or uploading.
QString userFolderPath() {
#ifdef Q_OS_UNIX
    return temporaryFolder() + QStringLiteral("/ekyc-%1").arg(::getuid());
#else
    return temporaryFolder() + QStringLiteral("/ekyc");
#endif
}

QString folderPath() {
    return userFolderPath() + QLatin1Char('/') +
           QString::number(QCoreApplication::applicationPid());
}

// Whether the entry at `path` itself (a link is not followed) is the user's.
bool isOwn(const QString& path, bool folder) {
#ifdef Q_OS_UNIX
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 &&
           (!folder || S_ISDIR(status.st_mode)) && status.st_uid == ::getuid();
#else
    const QFileInfo info(path);
    return !folder || (info.isDir() && !info.isSymLink());
#endif
}

// Whether `path` is a folder of this user's own, not a link and not another user's.
bool isOwnFolder(const QString& path) {
    return isOwn(path, true);
}

// Opens `file` as a new file of the user's only. Whatever is under its name (an earlier
// capture, or a link planted there) is removed first and the file is created exclusively, so
// nothing is ever written through a link.
bool createAnew(QFile& file) {
    QFile::remove(file.fileName());
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly) &&
           file.setPermissions(kOwnerOnly);
}

[[noreturn]] void refuse(const QString& path, const char* why) {
    throw std::runtime_error("the temporary folder " + path.toStdString() + " " + why);
}

// Creates the folder when missing and makes sure it is the user's own and private.
void makePrivateFolder(const QString& path) {
    if (!QFileInfo::exists(path) && !QDir().mkdir(path, kOwnerOnlyFolder))
        refuse(path, "cannot be made");
    if (!isOwnFolder(path))
        refuse(path, "is not a folder of the user's own");
    if (!QFile::setPermissions(path, kOwnerOnlyFolder))
        refuse(path, "cannot be made private");
}

constexpr auto kEverything =
    QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// Removes an entry that is the user's: a file, a link itself (never what it points to), a
// folder with what of the user's it holds. Another user's entry, which a folder left open by
// an older build may hold, stays as it is, and with it the folder that holds it.
void removeEntry(const QFileInfo& entry) {
    if (!isOwn(entry.filePath(), false))
        return;
    if (entry.isDir() && !entry.isSymLink()) {
        for (const QFileInfo& inner : QDir(entry.filePath()).entryInfoList(kEverything))
            removeEntry(inner);
        QDir().rmdir(entry.filePath());
    } else {
        QFile::remove(entry.filePath());
    }
}

// An entry of the user's folder that no running instance owns: the folder of a process that
// has ended (cut off by a crash or a kill), or a file left there by an older build.
bool isLeftOver(const QFileInfo& entry) {
    if (!entry.isDir() || entry.isSymLink())
        return true;
#ifdef Q_OS_UNIX
    bool isNumber = false;
    const qint64 pid = entry.fileName().toLongLong(&isNumber);
    return !isNumber || pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH);
#else
    return false;
#endif
}

} // namespace

QString TemporaryFiles::folder() {
    makePrivateFolder(userFolderPath());
    const QString path = folderPath();
    makePrivateFolder(path);
    return path;
}

QString TemporaryFiles::filePath(const QString& name) {
    return folder() + QLatin1Char('/') + name;
}

QString TemporaryFiles::write(const QString& name, const QByteArray& bytes) {
    const QString path = filePath(name);
    QFile file(path);
    bool written = createAnew(file) && file.write(bytes) == bytes.size() && file.flush();
#ifdef Q_OS_UNIX
    written = written && ::fsync(file.handle()) == 0;
#endif
    if (!written)
        throw std::runtime_error("cannot write " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
    return path;
}

QString TemporaryFiles::create(const QString& name) {
    const QString path = filePath(name);
    QFile file(path);
    if (!createAnew(file))
        throw std::runtime_error("cannot create " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
    return path;
}

void TemporaryFiles::restrict(const QString& path) {
    QFile::setPermissions(path, kOwnerOnly);
}

void TemporaryFiles::clear() {
    // Another user's folder (or a link) under the module's name is none of its business.
    const QString shared = userFolderPath();
    if (!isOwnFolder(shared))
        return;
    QFile::setPermissions(shared, kOwnerOnlyFolder);
    const QString own = folderPath();
    if (isOwnFolder(own)) {
        QFile::setPermissions(own, kOwnerOnlyFolder);
        for (const QFileInfo& entry : QDir(own).entryInfoList(kEverything))
            removeEntry(entry);
    }
    for (const QFileInfo& entry : QDir(shared).entryInfoList(kEverything)) {
        if (entry.filePath() != own && isLeftOver(entry))
            removeEntry(entry);
    }
}

} // namespace ekyc
