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

QString folderPath() {
#ifdef Q_OS_UNIX
    // One folder per user: on a shared temporary folder no one else's can be taken for ours.
    return QDir::tempPath() + QStringLiteral("/ekyc-%1").arg(::getuid());
#else
    return QDir::tempPath() + QStringLiteral("/ekyc");
#endif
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
    info.refresh();
    if (info.isSymLink() || !info.isDir())
        refuse(path, "is not a folder");
#ifdef Q_OS_UNIX
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || status.st_uid != ::getuid())
        refuse(path, "belongs to another user");
#endif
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
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate, kOwnerOnly) &&
                   file.setPermissions(kOwnerOnly) && file.write(bytes) == bytes.size() &&
                   file.flush();
#ifdef Q_OS_UNIX
    written = written && ::fsync(file.handle()) == 0;
#endif
    if (!written)
        throw std::runtime_error("cannot write " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
    return path;
}

void TemporaryFiles::restrict(const QString& path) {
    QFile::setPermissions(path, kOwnerOnly);
}

void TemporaryFiles::clear() {
    QDir dir(folderPath());
    if (!QFileInfo(dir.path()).isDir() || QFileInfo(dir.path()).isSymLink())
        return;
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden |
                                                    QDir::System | QDir::NoDotAndDotDot)) {
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

} // namespace ekyc
