#pragma once

// The program started in a folder of its own with its real work windows and
// the import command connected; the exchange folder, converters of the
// family (copies of convertidor_prueba) and the wizard worked from the test.

#include "../dataentry/ProgramaEnCarpeta.h"
#include "../support/VentanasSolucInstaladas.h"

#include "exchange/DialogoParametros.h"
#include "exchange/FormAsistenteImportarDatos.h"
#include "exchange/OrdenImportar.h"

#include "shell/Config.h"
#include "shell/ParametrosGenerales.h"
#include "solution/FabricaSoluc.h"
#include "transfertool/TablasIntercambio.h"

#include "platform/dbase/Database.h"
#include "platform/dbase/Table.h"

#include <QFile>
#include <QTimer>

#include <signal.h>

#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

using FilaIntercambio = std::map<QByteArray, QByteArray>;

class ProgramaImportacion : public ProgramaEnCarpeta
{
protected:
    class Fabrica : public FabricaDatos
    {
    public:
        QWidget *CrearMarcoSoluc(QWidget &principal) override { return NuevoMarcoSoluc(principal); }
    };

    void SetUp() override
    {
        arrancar(fabrica, QSize(1000, 700), Nucleo::Vacio);
        ConectarOrdenesIntercambio(principal());
        ASSERT_TRUE(QDir().mkpath(ztemp()));
        carpetaZtemp = std::make_unique<dbase::Database>(QStringLiteral("PruebaOrdenZtemp"), ztemp());
        dialogoAnterior = setDialogoParametros([] { return ParametrosAceptados; });
    }

    void TearDown() override
    {
        setDialogoParametros(dialogoAnterior);
        carpetaZtemp.reset();
        for (qint64 pid : procesos())
            EXPECT_NE(::kill(pid_t(pid), 0), 0) << "converter " << pid << " left running";
        ProgramaEnCarpeta::TearDown();
    }

    QString ztemp(const QString &archivo = {}) const
    {
        return QDir(raiz.path()).filePath(QStringLiteral("unidades/C/ZTEMP/") + archivo);
    }

    // An exchange table with its layout and these rows.
    void intercambio(const QString &tabla, const std::vector<FilaIntercambio> &filas)
    {
        carpetaZtemp->createTable(tabla + QStringLiteral(".DBF"), {BuscarTablaIntercambio(tabla)->campos, {}});
        dbase::Table t(carpetaZtemp->name(), tabla);
        t.open();
        for (const FilaIntercambio &fila : filas) {
            t.append();
            for (const auto &[campo, valor] : fila)
                t.fieldByName(campo).setBytes(valor);
            t.post();
        }
    }

    // A school small enough to see and large enough to place: two groups,
    // two teachers, one room and three class lines of 2 hours each.
    void escuela()
    {
        intercambio(QStringLiteral("ASIGNOMT"), {{{"COD", "MAT"}, {"NOMBRE", "Matematicas"}},
                                                {{"COD", "LEN"}, {"NOMBRE", "Lengua"}}});
        intercambio(QStringLiteral("GRUPOST"), {{{"ABREV", "1A"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"GRUPO", "A"}},
                                               {{"ABREV", "1B"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"GRUPO", "B"}}});
        intercambio(QStringLiteral("PROFT"), {{{"ABREV", "ANA"}, {"NOMBRE", "Ana"}}, {{"ABREV", "LUIS"}, {"NOMBRE", "Luis"}}});
        intercambio(QStringLiteral("AULAT"), {{{"ABREV", "A1"}}});
        intercambio(QStringLiteral("ASIGT"),
                    {{{"CASIG", "MAT"}, {"CPROF", "ANA"}, {"CGRUP", "1A"}, {"CAULA", "A1"}, {"HORAS", "2"}, {"SESIONES", "11"}},
                     {{"CASIG", "LEN"}, {"CPROF", "LUIS"}, {"CGRUP", "1A"}, {"HORAS", "2"}, {"SESIONES", "11"}},
                     {{"CASIG", "MAT"}, {"CPROF", "ANA"}, {"CGRUP", "1B"}, {"HORAS", "2"}, {"SESIONES", "11"}}});
    }

    // A converter of the family in the program folder, told what to do.
    void convertidor(const QString &nombre, const QByteArray &orden)
    {
        const QString destino = QDir(carpeta).filePath(nombre);
        QFile::remove(destino);
        ASSERT_TRUE(QFile::copy(QStringLiteral(CONVERTIDOR_PRUEBA), destino));
        QFile archivo(QDir(carpeta).filePath(QStringLiteral("orden.txt")));
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        archivo.write(orden + '\n');
    }

    // The lines the converters noted: "<name> <arguments>|<folder>|<pid>".
    QStringList registro() const
    {
        QFile archivo(QDir(carpeta).filePath(QStringLiteral("registro.txt")));
        if (!archivo.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLocal8Bit(archivo.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    std::vector<qint64> procesos() const
    {
        std::vector<qint64> pids;
        for (const QString &linea : registro())
            pids.push_back(linea.section(u'|', 2).toLongLong());
        return pids;
    }

    // Once the wizard (of import or export) is up, en works it; a wizard left open is closed, so
    // the test never hangs on it.
    template <class Asistente = TFormAsistenteImportarDatos>
    void alAbrirse(std::function<void(std::type_identity_t<Asistente> &)> en)
    {
        vistoAsistente = false;
        QTimer::singleShot(0, [this, en] {
            auto *asistente = qobject_cast<Asistente *>(QApplication::activeModalWidget());
            if (!asistente)
                return;
            vistoAsistente = true;
            en(*asistente);
            if (asistente->isVisible())
                asistente->BCerrarClick();
        });
    }

    // Chooses item and presses Siguiente, running en once the wait is on.
    template <class Asistente = TFormAsistenteImportarDatos>
    void elegir(int item, std::function<void(std::type_identity_t<Asistente> &)> enEspera = {})
    {
        alAbrirse<Asistente>([item, enEspera](Asistente &a) {
            a.ElegirItem(item);
            if (enEspera)
                QTimer::singleShot(0, &a, [&a, enEspera] { enEspera(a); });
            a.BSiguienteClick();
        });
    }

    void importar() { MImportardatosClick(principal()); }

    QWidget *menu(const char *nombre) { return principal().findChild<QWidget *>(QLatin1String(nombre)); }

    VentanasSolucInstaladas ventanasSoluc;
    Fabrica fabrica;
    std::unique_ptr<dbase::Database> carpetaZtemp;
    DialogoParametros dialogoAnterior;
    bool vistoAsistente = false;
};
