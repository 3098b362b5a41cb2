/*
 * Runs the CrearIdioma builder as a child process on two paths in a temporary folder and judges it
 * from outside: it must start, finish within two minutes, exit normally with code 0, report no
 * message without a presenter on its error stream, and leave both files behind.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The build writes the language file with CrearIdioma: it builds every
// window offscreen, and each must find the tables it opens.
class TestCrearIdioma : public QObject
{
    Q_OBJECT

private slots:
    void writesBothFilesWithoutAWord()
    {
        QTemporaryDir carpeta;
        QVERIFY(carpeta.isValid());
        const QString idi = carpeta.filePath(QStringLiteral("Castellano.IDI"));
        const QString ini = carpeta.filePath(QStringLiteral("Castellano.INI"));

        QProcess builder;
        // As the build runs it.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Under LeakSanitizer a reported leak makes the process exit with a failing code, so
        // without the suppression file known leaks would break the exit code check below.
        env.insert(QStringLiteral("LSAN_OPTIONS"), QStringLiteral("suppressions=" LSAN_SUPRESIONES));
        builder.setProcessEnvironment(env);
        builder.start(QStringLiteral(CREARIDIOMA_PATH), {idi, ini, QStringLiteral(__FILE__)});
        QVERIFY2(builder.waitForStarted(10000), qPrintable(builder.errorString()));
        QVERIFY2(builder.waitForFinished(120000), "the language file was not written");

        const QByteArray errors = builder.readAllStandardError();
        QCOMPARE(builder.exitStatus(), QProcess::NormalExit);
        QCOMPARE(builder.exitCode(), 0);
        QVERIFY2(!errors.contains("Message with no presenter"), errors.constData());
        QVERIFY(QFile::exists(idi));
        QVERIFY(QFile::exists(ini));
    }
};

QTEST_GUILESS_MAIN(TestCrearIdioma)
#include "tst_crearidioma.moc"
