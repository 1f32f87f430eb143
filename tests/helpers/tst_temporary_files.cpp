#include "helpers/temporary_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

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

} // namespace

// The module's folder of card pictures and recordings, with the platform's temporary folder
// pointed at a folder of the test's own.
class TestTemporaryFiles : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_temp;
    QByteArray m_savedTmpdir;

    QString ownFolder() const {
        return m_temp->path() + QStringLiteral("/ekyc-%1").arg(::getuid());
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
        QVERIFY(QDir().mkdir(ownFolder()));
        QVERIFY(::chmod(QFile::encodeName(ownFolder()).constData(), 0755) == 0);
        QVERIFY(writeFile(ownFolder() + "/front.jpg", "old"));
        TemporaryFiles::clear();
        QCOMPARE(modeOf(ownFolder()), mode_t(0700));
        QVERIFY(QDir(ownFolder()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System |
                                          QDir::NoDotAndDotDot));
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
        QCOMPARE(folder, QStringLiteral("/tmp/ekyc-%1").arg(::getuid()));
        QCOMPARE(modeOf(folder), mode_t(0700));
    }
};

QTEST_GUILESS_MAIN(TestTemporaryFiles)
#include "tst_temporary_files.moc"
