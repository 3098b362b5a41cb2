// A new user's whole road: a new timetable, its school typed on the data
// pages, every session placed, the document saved and read back.

#include "MarcoDatosPrueba.h"

#include "shell/Documento.h"
#include "shell/ParaGen.h"

#include "generation/EngineHost.h"
#include "generation/Ejecucion.h"
#include "generation/GenerationRun.h"

#include "core/Tablas.h"

#include "platform/DialogoArchivo.h"
#include "platform/dbase/TableModel.h"


#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QTabBar>

namespace {

struct LineaTecleada
{
    const char *asig, *grup, *prof, *aula, *horas;
};

const LineaTecleada lineas[] = {
    {"MAT", "1A", "ANA", "A1", "4"}, {"LEN", "1A", "LUIS", "A1", "3"}, {"HIS", "1A", "EVA", "A1", "2"},
    {"MAT", "1B", "ANA", "A2", "4"}, {"LEN", "1B", "LUIS", "A2", "3"}, {"HIS", "1B", "EVA", "A2", "2"},
};

class CaminoTest : public MarcoDatosTest
{
protected:
    QAction *orden(const char *nombre)
    {
        for (QAction *a : principal().findChildren<QAction *>(QLatin1String(nombre)))
            if (a->isEnabled())
                return a;
        return principal().findChild<QAction *>(QLatin1String(nombre));
    }

    // A record the data pages would write; what the names, teachers, groups
    // and rooms pages carry into the core.
    template <class R>
    static void abrev(std::vector<R> &tabla, int &cuenta, const char *texto)
    {
        R &r = tabla[std::size_t(cuenta)];
        r.ID = cuenta++;
        setField(r.ABREV, QByteArrayView(texto));
    }

    dbase::TableModel &modelo() { return *qobject_cast<dbase::TableModel *>(marco().DBGridAsig->model()); }

    QModelIndex celda(int fila, const char *campo)
    {
        dbase::TableModel &m = modelo();
        for (int c = 0; c < m.columnCount(); ++c)
            if (m.fieldAt(c).name() == campo)
                return m.index(fila, c);
        ADD_FAILURE() << campo;
        return {};
    }

    // Types texto into the cell as a user does: the first key opens the
    // editor, Return writes it.
    void teclear(int fila, const char *campo, const char *texto)
    {
        QTableView *grid = marco().DBGridAsig;
        const QModelIndex i = celda(fila, campo);
        grid->setCurrentIndex(i);
        QTest::keyClick(grid, texto[0]);
        QWidget *editor = grid->indexWidget(i);
        ASSERT_NE(editor, nullptr) << campo;
        QTest::keyClicks(editor, QString::fromLatin1(texto + 1));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(CaminoTest, ASchoolTypedOnThePagesIsGeneratedSavedAndReadBack)
{
    // "Nuevo horario": five days of six hours.
    bool visto = false;
    QTimer::singleShot(0, [&visto] {
        if (auto *dialogo = dynamic_cast<TFormParaGen *>(QApplication::activeModalWidget())) {
            visto = true;
            dialogo->EdDias->setValue(5);
            dialogo->EdHoras->setValue(6);
            dialogo->BOKClick();
        }
    });
    mensajes.answer(IDOK);
    orden("MNuevo0")->trigger();
    ASSERT_TRUE(visto);
    ASSERT_NE(MarcoDatos.data(), nullptr);
    ASSERT_EQ(NumDias, 5);
    ASSERT_EQ(NumHoras, 6);

    for (const char *a : {"MAT", "LEN", "HIS"})
        abrev(NomAsgs, NNomAsgs, a);
    for (const char *p : {"ANA", "LUIS", "EVA"})
        abrev(Profes, NProfes, p);
    for (const char *g : {"1A", "1B"}) {
        CamposGrupo &grupo = Grupos[std::size_t(NGrupos)].DatosGrupo;
        setField(grupo.NIVEL, "ESO");
        setField(grupo.CURSO, "1");
        setField(grupo.GRUPO, QByteArrayView(g + 1, 1));
        abrev(Grupos, NGrupos, g);
    }
    for (const char *a : {"A1", "A2"})
        abrev(Aulas, NAulas, a);
    for (auto *tabla : {&Profes, &Grupos, &Aulas})
        for (Entidad &e : *tabla)
            if (e.ID != Ninguno)
                std::fill(std::begin(e.Cuad), std::end(e.Cuad), '.');
    for (std::size_t i = 0; i < 3; ++i)
        NomAsgs[i].POND = 1;
    // Their pages show them as the pages' commits expect to find them.
    marco().NomAsgATabla();
    marco().ProfesATabla();
    marco().GruposATabla();
    marco().AulasATabla();

    // The lines page opens on one new row; the arrow down from the last row opens the next.
    QTest::mouseClick(marco().PageControl->tabBar(), Qt::LeftButton, {},
                      marco().PageControl->tabBar()->tabRect(int(PaginaMarco::TabAsig)).center());
    ASSERT_EQ(marco().PaginaEnVista(), PaginaMarco::TabAsig);
    QTableView *grid = marco().DBGridAsig;
    grid->setFocus();
    for (std::size_t n = 0; n < std::size(lineas); ++n) {
        SCOPED_TRACE(n);
        const LineaTecleada &l = lineas[n];
        if (n > 0) {
            grid->setCurrentIndex(celda(modelo().rowCount() - 1, "ASIG"));
            QTest::keyClick(grid, Qt::Key_Down);
        }
        const int fila = modelo().insertRow();
        ASSERT_EQ(fila, int(n));
        teclear(fila, "ASIG", l.asig);
        teclear(int(n), "GRUP", l.grup);
        teclear(int(n), "PROF", l.prof);
        teclear(int(n), "AULA0", l.aula);
        teclear(int(n), "NHORAS", l.horas);
        QTest::keyClick(grid, Qt::Key_Right);
    }
    QTest::mouseClick(marco().PageControl->tabBar(), Qt::LeftButton, {},
                      marco().PageControl->tabBar()->tabRect(int(PaginaMarco::TabNomAsg)).center());

    marco().TodoAMemoria();
    const int hallazgos = marco().ComprobarTodo();
    ASSERT_EQ(hallazgos, 0);
    ASSERT_EQ(NAsigs, 6);

    HeadlessHost host;
    GenerationRun run(host);
    run.IniciarAzar(7);
    run.ModoGeneracion = "PonerTodas";
    ASSERT_TRUE(run.prepararLanzamiento());
    run.LeerCondiciones();
    mensajes.answer(IDNO); // the checks before the sessions are built
    ASSERT_TRUE(EmpezarPonerTodas(run));
    ASSERT_EQ(SesionesSinColocar(), 0);

    const QString ruta = QDir(raiz.path()).filePath(QStringLiteral("guardado/escuela.dat"));
    QDir().mkpath(QFileInfo(ruta).path());
    ScriptedFileDialogs archivos;
    archivos.choose(ruta);
    orden("MSalvarDatosComo")->trigger();
    EXPECT_TRUE(archivos.problems().isEmpty()) << archivos.problems().join(u'\n').toStdString();
    // The document takes the program's own extension.
    const QString guardado = RutaArchivo;
    EXPECT_EQ(QFileInfo(guardado).completeBaseName(), QStringLiteral("escuela"));
    ASSERT_TRUE(QFileInfo::exists(guardado));
    // scripts/screenshot-lineas.sh pictures this school as the program opens it.
    if (const QString copia = qEnvironmentVariable("ZENTOS_GUARDAR_ESCUELA"); !copia.isEmpty()) {
        QFile::remove(copia);
        EXPECT_TRUE(QFile::copy(guardado, copia));
    }

    principal().CerrarVentanas();
    VaciarTablas();
    ASSERT_TRUE(LeerArchivo(guardado));
    EXPECT_EQ(NNomAsgs, 3);
    EXPECT_EQ(NProfes, 3);
    EXPECT_EQ(NGrupos, 2);
    EXPECT_EQ(NAulas, 2);
    ASSERT_EQ(NAsigs, 6);
    for (int i = 0; i < NAsigs; ++i) {
        const Asig &a = Asigs[std::size_t(i)];
        const LineaTecleada &l = lineas[i];
        EXPECT_EQ(fieldBytes(a.ASIG), l.asig) << i;
        EXPECT_EQ(fieldBytes(a.GRUP), l.grup) << i;
        EXPECT_EQ(fieldBytes(a.PROF), l.prof) << i;
        EXPECT_EQ(fieldBytes(a.AULA[0]), l.aula) << i;
        EXPECT_EQ(fieldBytes(a.NHORAS), l.horas) << i;
        EXPECT_EQ(fieldBytes(a.SESI), QByteArray(std::atoi(l.horas), '1')) << i;
    }
    int piezas = 0;
    for (int s = 0; s <= UltimaSesion; ++s) {
        const Sesion &p = Sesiones[std::size_t(s)];
        if (!PiezaReal(p))
            continue;
        ++piezas;
        ASSERT_GE(p.Inicio, 0) << s;
        for (int x = p.Inicio; x < p.Inicio + p.Duracion; ++x) {
            EXPECT_EQ(OcupacionGrupos[std::size_t(GrupoEfectivo(p))].celda(0, x), s) << s;
            EXPECT_EQ(OcupacionProfes[std::size_t(ProfEfectivo(p))].celda(0, x), s) << s;
        }
    }
    EXPECT_EQ(piezas, 18);
}

} // namespace
