// The module's private folder when several instances of it run for one user at once (two
// demo hosts, a walkthrough beside the tests): each empties only its own files, and the files
// of an instance that is gone are emptied by the next one to start.
#include "helpers/temporary_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace ekyc;

namespace {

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

class TestTemporaryFiles : public QObject {
    Q_OBJECT

    QTemporaryDir m_temp;

private slots:
    void initTestCase() {
        QVERIFY(m_temp.isValid());
        qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
        QCOMPARE(QDir::tempPath(), m_temp.path());
    }

    void anotherInstanceStartingLeavesOurFiles() {
        const QString recording = TemporaryFiles::write(QStringLiteral("REC1.mp4"), "video");
        QVERIFY(runOtherInstance(QStringLiteral("start")) > 0);
        QVERIFY(QFile::exists(recording));
        QCOMPARE(QFile(recording).permissions() & 0x0077, QFileDevice::Permissions());
        TemporaryFiles::clear();
        QVERIFY(!QFile::exists(recording));
    }

    void filesOfAnInstanceThatIsGoneGoAtStart() {
        // The other instance writes a picture and is killed before it can empty its folder.
        const qint64 gone = runOtherInstance(QStringLiteral("write"));
        QVERIFY(gone > 0);
        const QString left = QDir(TemporaryFiles::folder())
                                 .absoluteFilePath(QStringLiteral("../%1/front.jpeg").arg(gone));
        QVERIFY(QFile::exists(left));
        const QString ours = TemporaryFiles::write(QStringLiteral("back.jpeg"), "jpeg");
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
            TemporaryFiles::write(QStringLiteral("front.jpeg"), "jpeg");
        std::printf("%lld\n", QCoreApplication::applicationPid());
        return 0;
    }
    TestTemporaryFiles test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_temporary_files.moc"
