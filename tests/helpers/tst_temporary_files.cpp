#include "helpers/temporary_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

using namespace ekyc;

namespace {

mode_t modeOf(const QString& path) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return status.st_mode & 07777;
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// What the child process does instead of the tests: starts as the module does, then leaves.
constexpr char kChildRole[] = "EKYC_TEMPORARY_FILES_CHILD";

// Runs this program as another instance with the same temporary folder; returns its process id.
qint64 runOtherInstance(const QString& role) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildRole), role);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {});
    if (!child.waitForStarted() || !child.waitForFinished(30000) || child.exitCode() != 0)
        return 0;
    return child.readAllStandardOutput().trimmed().toLongLong();
}

} // namespace

// The module's folder of card pictures and recordings, with the platform's temporary folder
// pointed at a folder of the test's own. Several instances may run for one user at once (two
// demo hosts, a walkthrough beside the tests): each empties only its own files, and the files
// of an instance that is gone are emptied by the next one to start.
class TestTemporaryFiles : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_temp;
    QByteArray m_savedTmpdir;

    // The user's folder, which holds one folder per running instance.
    QString ownFolder() const {
        return m_temp->path() + QStringLiteral("/ekyc-%1").arg(::getuid());
    }
    QString instanceFolder() const {
        return ownFolder() + QLatin1Char('/') + QString::number(QCoreApplication::applicationPid());
    }

private slots:
    void initTestCase() { m_savedTmpdir = qgetenv("TMPDIR"); }
    void init() {
        m_temp = std::make_unique<QTemporaryDir>();
        qputenv("TMPDIR", QFile::encodeName(m_temp->path()));
    }
    void cleanup() {
        qputenv("TMPDIR", m_savedTmpdir);
        m_temp.reset();
    }

    // A link planted under a file's name in the folder is replaced, never written through;
    // the file is the user's only from its creation.
    void filesAreMadeAnewNotThroughLinks_data() {
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("link to a file") << true;
        QTest::newRow("dangling link") << false;
    }
    void filesAreMadeAnewNotThroughLinks() {
        QFETCH(bool, targetExists);
        const QString target = m_temp->filePath("elsewhere");
        if (targetExists)
            QVERIFY(writeFile(target, "precious"));
        const QString planted = TemporaryFiles::folder() + "/front.jpg";
        QVERIFY(QFile::link(target, planted));

        const QString path = TemporaryFiles::write(QStringLiteral("front.jpg"), "jpeg");
        QCOMPARE(path, planted);
        QCOMPARE(contentOf(path), QByteArray("jpeg"));
        QVERIFY(!QFileInfo(path).isSymLink());
        QCOMPARE(modeOf(path), mode_t(0600));
        if (targetExists)
            QCOMPARE(contentOf(target), QByteArray("precious"));
        else
            QVERIFY(!QFileInfo::exists(target));
    }

    // Emptied at start-up, the folder is made the user's only again, whatever mode it had.
    void startUpMakesTheFolderPrivate() {
        QVERIFY(QDir().mkpath(instanceFolder()));
        for (const QString& folder : {ownFolder(), instanceFolder()})
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
        QVERIFY(writeFile(ownFolder() + "/front.jpg", "old"));
        QVERIFY(writeFile(instanceFolder() + "/back.jpg", "old"));
        TemporaryFiles::clear();
        QCOMPARE(modeOf(ownFolder()), mode_t(0700));
        QCOMPARE(modeOf(instanceFolder()), mode_t(0700));
        QCOMPARE(QDir(ownFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                             QDir::NoDotAndDotDot),
                 QStringList{QString::number(QCoreApplication::applicationPid())});
        QVERIFY(QDir(instanceFolder()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot));
    }

    // What another user put in the user's folders while an older build left them open (an
    // ended instance's folder, a file, a folder inside this instance's own) is not the
    // module's: start-up removes only what is the user's, and never what a link points to.
    void anotherUsersEntriesAreLeftAlone() {
        const uid_t other = ::getuid() == 0 ? 65534 : 0;
        const QString ended = ownFolder() + QStringLiteral("/999999999");
        const QString inner = instanceFolder() + QStringLiteral("/theirs");
        QVERIFY(QDir().mkpath(ended));
        QVERIFY(QDir().mkpath(inner));
        QVERIFY(writeFile(ended + "/front.jpg", "theirs"));
        QVERIFY(writeFile(inner + "/back.jpg", "theirs"));
        QVERIFY(writeFile(ownFolder() + "/note.txt", "theirs"));
        const QString outside = m_temp->filePath("outside");
        QVERIFY(QDir().mkdir(outside));
        QVERIFY(writeFile(outside + "/kept.txt", "kept"));
        QVERIFY(QFile::link(outside, ownFolder() + QStringLiteral("/999999998")));
        for (const QString& path : {ended, ended + "/front.jpg", inner, inner + "/back.jpg",
                                    ownFolder() + "/note.txt"}) {
            if (::lchown(QFile::encodeName(path).constData(), other, gid_t(-1)) != 0)
                QSKIP("only the superuser can give a file to another user");
        }
        TemporaryFiles::clear();
        QCOMPARE(contentOf(ended + "/front.jpg"), QByteArray("theirs"));
        QCOMPARE(contentOf(inner + "/back.jpg"), QByteArray("theirs"));
        QCOMPARE(contentOf(ownFolder() + "/note.txt"), QByteArray("theirs"));
        QCOMPARE(contentOf(outside + "/kept.txt"), QByteArray("kept"));
        QVERIFY(!QFileInfo(ownFolder() + QStringLiteral("/999999998")).isSymLink());
    }

    // A folder under the module's name that is not the user's own is neither emptied nor used.
    void foreignFolderIsLeftAlone_data() {
        QTest::addColumn<bool>("link");
        QTest::newRow("another user's folder") << false;
        QTest::newRow("a link to a folder") << true;
    }
    void foreignFolderIsLeftAlone() {
        QFETCH(bool, link);
        const QString real = link ? m_temp->filePath("other") : ownFolder();
        QVERIFY(QDir().mkdir(real));
        QVERIFY(writeFile(real + "/theirs.txt", "theirs"));
        if (link) {
            QVERIFY(QFile::link(real, ownFolder()));
        } else {
            const uid_t other = ::getuid() == 0 ? 65534 : 0;
            if (::chown(QFile::encodeName(real).constData(), other, gid_t(-1)) != 0)
                QSKIP("only the superuser can give a folder to another user");
            QVERIFY(::chmod(QFile::encodeName(real).constData(), 0777) == 0);
        }
        const mode_t before = modeOf(real);
        TemporaryFiles::clear();
        QCOMPARE(contentOf(real + "/theirs.txt"), QByteArray("theirs"));
        QCOMPARE(modeOf(real), before);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, TemporaryFiles::folder());
    }

    // Without a usable TMPDIR the folder is made in the system's temporary folder, never at
    // the root of the file system.
    void missingTemporaryFolderFallsBackToTheSystems_data() {
        QTest::addColumn<bool>("unset");
        QTest::newRow("TMPDIR unset") << true;
        QTest::newRow("TMPDIR missing") << false;
    }
    void missingTemporaryFolderFallsBackToTheSystems() {
        QFETCH(bool, unset);
        if (unset)
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", QFile::encodeName(m_temp->filePath("missing")));
        const QString folder = TemporaryFiles::folder();
        const QString user = QStringLiteral("/tmp/ekyc-%1").arg(::getuid());
        QCOMPARE(folder, user + QLatin1Char('/') +
                             QString::number(QCoreApplication::applicationPid()));
        QCOMPARE(modeOf(user), mode_t(0700));
        QCOMPARE(modeOf(folder), mode_t(0700));
        QDir(folder).removeRecursively();
    }

    void anotherInstanceStartingLeavesOurFiles() {
        const QString recording = TemporaryFiles::write(QStringLiteral("REC1.mp4"), "video");
        QVERIFY(runOtherInstance(QStringLiteral("start")) > 0);
        QVERIFY(QFile::exists(recording));
        QCOMPARE(modeOf(recording), mode_t(0600));
        TemporaryFiles::clear();
        QVERIFY(!QFile::exists(recording));
    }

    void filesOfAnInstanceThatIsGoneGoAtStart() {
        // The other instance writes a picture and ends without emptying its folder, as a crash
        // or a kill leaves it.
        const qint64 gone = runOtherInstance(QStringLiteral("write"));
        QVERIFY(gone > 0);
        const QString left = ownFolder() + QStringLiteral("/%1/front.jpg").arg(gone);
        QVERIFY(QFile::exists(left));
        const QString ours = TemporaryFiles::write(QStringLiteral("back.jpg"), "jpeg");
        TemporaryFiles::clear();
        QVERIFY(!QFile::exists(left));
        QVERIFY(!QFile::exists(ours));
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QByteArray role = qgetenv(kChildRole);
    if (!role.isEmpty()) {
        if (role == "start")
            TemporaryFiles::clear();
        else
            TemporaryFiles::write(QStringLiteral("front.jpg"), "jpeg");
        std::printf("%lld\n", QCoreApplication::applicationPid());
        return 0;
    }
    TestTemporaryFiles test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_temporary_files.moc"
