#include "helpers/temporary_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

#ifdef Q_OS_UNIX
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

QString folderPath() {
#ifdef Q_OS_UNIX
    // One folder per user: on a shared temporary folder no one else's can be taken for ours.
    return temporaryFolder() + QStringLiteral("/ekyc-%1").arg(::getuid());
#else
    return temporaryFolder() + QStringLiteral("/ekyc");
#endif
}

// Whether `path` is a folder of this user's own, not a link and not another user's.
bool isOwnFolder(const QString& path) {
#ifdef Q_OS_UNIX
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 &&
           S_ISDIR(status.st_mode) && status.st_uid == ::getuid();
#else
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink();
#endif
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

} // namespace

QString TemporaryFiles::folder() {
    const QString path = folderPath();
    QFileInfo info(path);
    if (!info.exists() && !QDir().mkdir(path, kOwnerOnlyFolder))
        refuse(path, "cannot be made");
    if (!isOwnFolder(path))
        refuse(path, "is not a folder of the user's own");
    if (!QFile::setPermissions(path, kOwnerOnlyFolder))
        refuse(path, "cannot be made private");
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
    QDir dir(folderPath());
    if (!isOwnFolder(dir.path()))
        return;
    QFile::setPermissions(dir.path(), kOwnerOnlyFolder);
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden |
                                                    QDir::System | QDir::NoDotAndDotDot)) {
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

} // namespace ekyc
