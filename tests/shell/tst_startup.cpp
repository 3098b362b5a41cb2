#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Starts the real program the way a user does (from its program folder) on
// the offscreen platform and lets it close its main window by itself.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void startsAndClosesCleanly()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ZENTOS_ROOT"), root.path());
        env.insert(QStringLiteral("ZENTOWIN_CLOSE_AFTER_MS"), QStringLiteral("300"));

        QProcess program;
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(root.path());
        program.start(QStringLiteral(ZENTOWIN_PATH), {});
        QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));
        QVERIFY2(program.waitForFinished(60000), "the main window did not close");

        const QByteArray errors = program.readAllStandardError();
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.exitCode() == 0, errors.constData());
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
