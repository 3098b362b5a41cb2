/*
 * Runs the bench_generacion program as a separate process on small schools and checks its exit
 * code, its two outputs and the files it leaves. The school is built in this process's global
 * tables, written out as a document and handed over by path; the result comes back by reading the
 * output document into those same tables. Each test has a temporary folder with an empty working
 * folder inside, apart from the documents.
 */
#include "EscuelaGeneracion.h"

#include "document/EscritorDocumento.h"
#include "document/LectorDocumento.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>

#include <random>

namespace {

// bench_generacion run on a small school written by the document writer,
// from a working folder of its own that it may not write to.
class BenchGeneracionTest : public EscuelaGeneracion
{
protected:
    struct Salida
    {
        // Stays -1 for a process that crashed, so a crash is not taken for an exit code.
        int codigo = -1;
        QString out, err;
    };

    void SetUp() override
    {
        EscuelaGeneracion::SetUp();
        ASSERT_TRUE(carpeta.isValid());
        ASSERT_TRUE(QDir(carpeta.path()).mkpath(QStringLiteral("trabajo")));
    }

    void escribirEscuela(const QString &ruta)
    {
        for (int i = 0; i < NNomAsgs; ++i)
            NomAsgs[std::size_t(i)].POND = 1;
        // The document goes to a temporary file that takes the final name only at commit, so the
        // program never finds half a school.
        QSaveFile archivo(ruta);
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        ASSERT_TRUE(EscribirDocumento(archivo));
        ASSERT_TRUE(archivo.commit());
    }

    Salida ejecutar(const QStringList &argumentos)
    {
        QProcess bench;
        bench.setWorkingDirectory(trabajo());
        bench.start(QStringLiteral(BENCH_GENERACION), argumentos);
        // Both outputs are read after the process ends; two minutes is the limit for a run that
        // hangs.
        EXPECT_TRUE(bench.waitForFinished(120000));
        return {bench.exitStatus() == QProcess::NormalExit ? bench.exitCode() : -1,
                QString::fromUtf8(bench.readAllStandardOutput()), QString::fromUtf8(bench.readAllStandardError())};
    }

    // The fixed seed makes the search repeatable, so its outcome can be checked.
    Salida generar(const QString &entrada, const QString &salida)
    {
        return ejecutar({QStringLiteral("generate"), entrada, salida, QStringLiteral("--seed"), QStringLiteral("1")});
    }

    QString trabajo() const { return carpeta.filePath(QStringLiteral("trabajo")); }

    QTemporaryDir carpeta;
};

// The checks stop a run with no window too: a class line of three hours in
// two sessions is found, told on stderr, and nothing is placed or written.
TEST_F(BenchGeneracionTest, AClassLineWhoseSessionsDisagreeWithItsHoursStopsTheRun)
{
    struct Caso
    {
        const char *sesi;
        int codigo;
    };
    // Each digit is a session's hours: 11 adds up to 2 against the 3 hours declared and must stop
    // the run, 111 adds up to 3 and must pass. The failing case goes first because it checks that
    // no output document exists, and the other one leaves one in the same folder.
    for (const Caso &c : {Caso{"11", 1}, {"111", 0}}) {
        SCOPED_TRACE(c.sesi);
        // The tables are global, so the second round needs them emptied and the school built
        // again. The temporary folder is a member and survives this.
        TearDown();
        SetUp();
        std::mt19937 azar(1);
        escuela(azar);
        // Index 0 is the line that the message calls number 1.
        std::strcpy(Asigs[0].NHORAS, "3");
        std::strcpy(Asigs[0].SESI, c.sesi);
        const QString entrada = carpeta.filePath(QStringLiteral("ESCUELA.DAT"));
        const QString salida = carpeta.filePath(QStringLiteral("SALIDA.DAT"));
        escribirEscuela(entrada);

        // Nothing is written into the working folder, so one that cannot be
        // written to changes nothing.
        const QFileDevice::Permissions permisos = QFile::permissions(trabajo());
        // Reading and entering stay allowed, so the process can still start there. The permissions
        // come back right after the run, before any check can leave the test and block the
        // folder's removal.
        QFile::setPermissions(trabajo(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const Salida r = generar(entrada, salida);
        QFile::setPermissions(trabajo(), permisos);
        EXPECT_EQ(r.codigo, c.codigo) << r.err.toStdString();
        const QString hallazgo =
            QStringLiteral("Total de sesiones diferente de n\u00ba de horas. L\u00ednea n\u00ba 1");
        if (c.codigo != 0) {
            EXPECT_TRUE(r.err.contains(hallazgo)) << r.err.toStdString();
            EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
            EXPECT_FALSE(QFile::exists(salida));
        } else {
            EXPECT_FALSE(r.err.contains(hallazgo)) << r.err.toStdString();
            // The line breaks around it make this match a whole line, not the start of a longer
            // figure.
            EXPECT_TRUE(r.out.contains(QStringLiteral("\nunplaced 0\n"))) << r.out.toStdString();
            QFile leida(salida);
            ASSERT_TRUE(leida.open(QIODevice::ReadOnly));
            // Reading the document refills the global tables, so the check that follows looks at
            // the generated school and not at the one built above.
            EXPECT_EQ(LeerDocumento(leida.readAll()), LecturaDocumento::Leido);
            EXPECT_EQ(SesionesCreadas, 1);
        }
        EXPECT_TRUE(QDir(trabajo()).isEmpty());
        // A failed round ends the test, so the next one does not add errors that only follow from
        // it.
        if (HasFailure())
            return;
    }
}

// The schools of a folder, each NAME.dat but the NAME-peer.dat beside it,
// come out as one table row each.
TEST_F(BenchGeneracionTest, SchoolsOfAFolderComeOutAsATable)
{
    std::mt19937 azar(1);
    escuela(azar);
    const QString escuelas = carpeta.filePath(QStringLiteral("escuelas"));
    ASSERT_TRUE(QDir().mkpath(escuelas));
    escribirEscuela(escuelas + QStringLiteral("/PEQUENA.dat"));
    // The same school under the peer name: if it were counted, the table would have three lines
    // instead of two.
    escribirEscuela(escuelas + QStringLiteral("/PEQUENA-peer.dat"));

    const Salida r = ejecutar({QStringLiteral("escuelas"), escuelas, QStringLiteral("--seed"), QStringLiteral("1")});
    EXPECT_EQ(r.codigo, 0) << r.err.toStdString();
    const QStringList filas = r.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(filas.size(), 2) << r.out.toStdString();
    // simplified() reduces the padding between columns to single spaces, so the column widths are
    // free to change.
    EXPECT_EQ(filas[0].simplified(), QStringLiteral("school sessions placed unplaced seconds teacher_gaps"));
    const QStringList fila = filas[1].simplified().split(u' ');
    ASSERT_EQ(fila.size(), 6) << filas[1].toStdString();
    EXPECT_EQ(fila[0], QStringLiteral("PEQUENA"));
    EXPECT_GT(fila[1].toInt(), 0);
    // Every session of the school must be placed, which the zero of the unplaced column has to
    // confirm.
    EXPECT_EQ(fila[2], fila[1]);
    EXPECT_EQ(fila[3], QStringLiteral("0"));
}

} // namespace
