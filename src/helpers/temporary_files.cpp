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

// Every user's instances of the module share this folder; each keeps its files in a folder of
// its own inside it, named by its process, so that one starting or closing does not empty what
// another running at the same time is recording or uploading.
QString userFolderPath() {
#ifdef Q_OS_UNIX
    // One folder per user: on a shared temporary folder no one else's can be taken for ours.
    return QDir::tempPath() + QStringLiteral("/ekyc-%1").arg(::getuid());
#else
    return QDir::tempPath() + QStringLiteral("/ekyc");
#endif
}

QString folderPath() {
    return userFolderPath() + QLatin1Char('/') +
           QString::number(QCoreApplication::applicationPid());
}

[[noreturn]] void refuse(const QString& path, const char* why) {
    throw std::runtime_error("the temporary folder " + path.toStdString() + " " + why);
}

// Creates the folder when missing and makes sure it is the user's own and private.
void makePrivateFolder(const QString& path) {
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
}

bool isRealFolder(const QString& path) {
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink();
}

void removeEntry(const QFileInfo& entry) {
    if (entry.isDir() && !entry.isSymLink())
        QDir(entry.filePath()).removeRecursively();
    else
        QFile::remove(entry.filePath());
}

// An entry of the shared folder that no running instance owns: the folder of a process that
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

constexpr auto kEverything =
    QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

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
    const QString own = folderPath();
    if (isRealFolder(own)) {
        for (const QFileInfo& entry : QDir(own).entryInfoList(kEverything))
            removeEntry(entry);
    }
    const QString shared = userFolderPath();
    if (!isRealFolder(shared))
        return;
    for (const QFileInfo& entry : QDir(shared).entryInfoList(kEverything)) {
        if (entry.filePath() != own && isLeftOver(entry))
            removeEntry(entry);
    }
}

} // namespace ekyc
