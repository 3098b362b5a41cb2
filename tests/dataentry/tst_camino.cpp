// A new user's whole road: a new timetable, its school typed on the data
// pages, every session placed, the document saved and read back.

#include "MarcoDatosPrueba.h"

#include "shell/Documento.h"
#include "shell/ParaGen.h"

#include "generation/EngineHost.h"
#include "generation/Ejecucion.h"
#include "generation/GenerationRun.h"

#include "core/Tablas.h"

#include "document/support/EscuelaDocumento.h"

#include "platform/DialogoArchivo.h"
#include "platform/dbase/TableModel.h"


#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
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

// Each group has 4 + 3 + 2 = 9 hours, 18 in all, and its own room, while the teachers are shared.
// The reading back compares entry by entry, so this order is also the expected order in Asigs.
const LineaTecleada lineas[] = {
    {"MAT", "1A", "ANA", "A1", "4"}, {"LEN", "1A", "LUIS", "A1", "3"}, {"HIS", "1A", "EVA", "A1", "2"},
    {"MAT", "1B", "ANA", "A2", "4"}, {"LEN", "1B", "LUIS", "A2", "3"}, {"HIS", "1B", "EVA", "A2", "2"},
};

class CaminoTest : public MarcoDatosTest
{
protected:
    QAction *orden(const char *nombre)
    {
        // Several actions can carry the same name, so an enabled one is preferred. Failing that
        // the first of the name is returned, even if disabled, or null if there is none.
        for (QAction *a : principal().findChildren<QAction *>(QLatin1String(nombre)))
            if (a->isEnabled())
                return a;
        return principal().findChild<QAction *>(QLatin1String(nombre));
    }

    static dbase::TableModel &modelo(QTableView *grid) { return *qobject_cast<dbase::TableModel *>(grid->model()); }

    static QModelIndex celda(QTableView *grid, int fila, const char *campo)
    {
        dbase::TableModel &m = modelo(grid);
        for (int c = 0; c < m.columnCount(); ++c)
            if (m.fieldAt(c).name() == campo)
                return m.index(fila, c);
        // An unknown field name fails the test without stopping it, and the invalid index returned
        // makes the steps that follow fail as well.
        ADD_FAILURE() << campo;
        return {};
    }

    static void clic(QTableView *grid, const QModelIndex &i)
    {
        // A cell out of view has no place in the viewport to click on, so it is scrolled in before
        // its rectangle is asked for.
        grid->scrollTo(i);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(i).center());
    }

    // Types texto into the current cell as a user does: the first key opens
    // the editor, Return writes it.
    static void teclear(QTableView *grid, const char *campo, const char *texto)
    {
        // The first character goes to the grid and the rest to the editor it opened: for "MAT", M
        // and then AT. texto must hold at least one character.
        QTest::keyClick(grid, texto[0]);
        const QModelIndex i = grid->currentIndex();
        ASSERT_TRUE(i.isValid()) << campo;
        // Makes sure the keys went to the intended column, since the caller may have got here by
        // arrow keys and not by a click.
        ASSERT_EQ(modelo(grid).fieldAt(i.column()).name(), campo);
        QWidget *editor = grid->indexWidget(i);
        ASSERT_NE(editor, nullptr) << campo;
        QTest::keyClicks(editor, QString::fromLatin1(texto + 1));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the editor hands its text over queued
        // The closed editor is only marked for deletion, so it is removed here before the next
        // cell is typed into.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static void teclearEn(QTableView *grid, int fila, const char *campo, const char *texto)
    {
        clic(grid, celda(grid, fila, campo));
        teclear(grid, campo, texto);
    }

    void pestana(PaginaMarco pagina)
    {
        QTabBar *barra = marco().PageControl->tabBar();
        // Takes the page's enum value as its tab index, and the ASSERT below catches the two
        // drifting apart.
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(int(pagina)).center());
        ASSERT_EQ(marco().PaginaEnVista(), pagina);
    }

    void boton(const char *nombre)
    {
        auto *b = marco().findChild<QAbstractButton *>(QLatin1String(nombre));
        ASSERT_NE(b, nullptr) << nombre;
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // Keys go where the focus is, as the user's do: a window that took the
    // focus away would get them.
    static void teclas(const char *texto)
    {
        for (const char *c = texto; *c; ++c)
            QTest::keyClick(QApplication::focusWidget(), *c);
    }

    // A detail panel's edit clicked into and typed over; what it shows then.
    QString teclearSobre(const char *edit, const char *texto)
    {
        auto *e = marco().findChild<QLineEdit *>(QLatin1String(edit));
        if (!e) {
            ADD_FAILURE() << edit;
            return {};
        }
        QTest::mouseClick(e, Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), e) << edit;
        // Selects the old text so that the first key replaces it. The text returned is what the
        // edit kept, which may be shorter than what was typed.
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        teclas(texto);
        return e->text();
    }

    // The same, the edit taking the text as typed: a new row comes with an
    // abbreviation made up from its number.
    void escribir(const char *edit, const char *texto) { EXPECT_EQ(teclearSobre(edit, texto), QLatin1String(texto)) << edit; }

    // Every session placed, as "Poner > Todas las sesiones" does without its window.
    void generar()
    {
        // Stands in for the window, so the generation runs to its end inside this call.
        HeadlessHost host;
        GenerationRun run(host);
        run.IniciarAzar(7);
        run.ModoGeneracion = "PonerTodas";
        ASSERT_TRUE(run.prepararLanzamiento());
        run.LeerCondiciones();
        // Queued ahead because EmpezarPonerTodas() asks its question before it returns.
        mensajes.answer(IDNO); // the checks before the sessions are built
        ASSERT_TRUE(EmpezarPonerTodas(run));
        // An ASSERT here leaves only generar(), so callers wrap it in ASSERT_NO_FATAL_FAILURE to
        // stop the test too.
        ASSERT_EQ(SesionesSinColocar(), 0);
    }

    // A teacher, group or room: the navigator's insert button, then its fields.
    void alta(const char *insertar, std::initializer_list<std::pair<const char *, const char *>> campos)
    {
        // The insert button opens the row and the edits then fill it in the order given. Nothing
        // here posts the row; the next insert or page change has to.
        boton(insertar);
        for (const auto &[edit, texto] : campos)
            escribir(edit, texto);
    }
};

TEST_F(CaminoTest, ASchoolTypedOnThePagesIsGeneratedSavedAndReadBack)
{
    // "Nuevo horario": five days of six hours.
    bool visto = false;
    // The command below does not return while its dialog is open, so the dialog is filled from a
    // timer that fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&visto] {
        if (auto *dialogo = dynamic_cast<TFormParaGen *>(QApplication::activeModalWidget())) {
            // Tells a dialog that was found and accepted from a timer that fired with no such
            // dialog active.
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
    principal().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal()));

    // The subject names page of a new document opens one name to type over:
    // the arrow right goes on to its abbreviation; the arrow down from the
    // last row opens the next.
    ASSERT_EQ(marco().PaginaEnVista(), PaginaMarco::TabNomAsg);
    QTableView *nombres = marco().DBGridNomAsg;
    ASSERT_EQ(modelo(nombres).rowCount(), 1);
    // insertRow() gives the row being inserted: the single row of the page is the new one, still
    // to be filled.
    ASSERT_EQ(modelo(nombres).insertRow(), 0);
    // The click lands on column 1, and the arrow right moves on to ABREV, where teclear() expects
    // to be.
    QTest::mouseClick(nombres->viewport(), Qt::LeftButton, {}, nombres->visualRect(modelo(nombres).index(0, 1)).center());
    QTest::keyClick(nombres, Qt::Key_Right);
    const char *const asignaturas[] = {"MAT", "LEN", "HIS"};
    for (std::size_t n = 0; n < std::size(asignaturas); ++n) {
        SCOPED_TRACE(asignaturas[n]);
        // The first name uses the row already open. The arrow down keeps the column, so the next
        // abbreviation can be typed straight away.
        if (n > 0)
            QTest::keyClick(nombres, Qt::Key_Down);
        teclear(nombres, "ABREV", asignaturas[n]);
    }

    pestana(PaginaMarco::TabProfes);
    for (const char *p : {"ANA", "LUIS", "EVA"})
        alta("wwDBNavigator1Insert", {{"wwDBEditAbrevProf", p}});
    pestana(PaginaMarco::TabGrupos);
    alta("wwDBNavigator2Insert", {{"wwDBEditAbrevGrup", "1A"}, {"wwDBEditNivelGrup", "ESO"},
                                  {"wwDBEditCursoGrup", "1"}, {"wwDBEditGrupoGrup", "A"}});
    alta("wwDBNavigator2Insert", {{"wwDBEditAbrevGrup", "1B"}, {"wwDBEditNivelGrup", "ESO"},
                                  {"wwDBEditCursoGrup", "1"}, {"wwDBEditGrupoGrup", "B"}});
    pestana(PaginaMarco::TabAulas);
    for (const char *a : {"A1", "A2"})
        alta("wwDBNavigator3Insert", {{"wwDBEditAbrevAula", a}});

    // The lines page opens on one new row; the arrow down from the last row opens the next.
    pestana(PaginaMarco::TabAsig);
    QTableView *grid = marco().DBGridAsig;
    for (std::size_t n = 0; n < std::size(lineas); ++n) {
        SCOPED_TRACE(n);
        const LineaTecleada &l = lineas[n];
        if (n > 0) {
            // Goes back to the last row first, as only from there does the arrow down open a new
            // one.
            clic(grid, celda(grid, modelo(grid).rowCount() - 1, "ASIG"));
            QTest::keyClick(grid, Qt::Key_Down);
        }
        const int fila = modelo(grid).insertRow();
        // The new row must be number n, because the steps below address it by that number.
        ASSERT_EQ(fila, int(n));
        teclearEn(grid, fila, "ASIG", l.asig);
        teclearEn(grid, int(n), "GRUP", l.grup);
        teclearEn(grid, int(n), "PROF", l.prof);
        teclearEn(grid, int(n), "AULA0", l.aula);
        teclearEn(grid, int(n), "NHORAS", l.horas);
        // On to the sessions, which the hours fill in.
        QTest::keyClick(grid, Qt::Key_Tab);
        // One '1' for each hour: "4" gives "1111" and "2" gives "11".
        EXPECT_EQ(modelo(grid).data(celda(grid, int(n), "SESI")).toString(),
                  QString(std::atoi(l.horas), u'1'));
    }
    // Leaving the page carries the last typed row into the core, as any change of page does.
    pestana(PaginaMarco::TabNomAsg);

    // Committed before the check, so that ComprobarTodo() looks at what was typed last. A result
    // of 0 means no findings.
    marco().TodoAMemoria();
    const int hallazgos = marco().ComprobarTodo();
    ASSERT_EQ(hallazgos, 0);
    ASSERT_EQ(NAsigs, 6);

    ASSERT_NO_FATAL_FAILURE(generar());

    const QString ruta = QDir(raiz.path()).filePath(QStringLiteral("guardado/escuela.dat"));
    // The folder must exist before the save, and the path is handed to the scripted dialog before
    // the command that asks for it.
    QDir().mkpath(QFileInfo(ruta).path());
    ScriptedFileDialogs archivos;
    archivos.choose(ruta);
    orden("MSalvarDatosComo")->trigger();
    EXPECT_TRUE(archivos.problems().isEmpty()) << archivos.problems().join(u'\n').toStdString();
    // The document takes the program's own extension.
    const QString guardado = RutaArchivo;
    // Only the base name is compared, since the extension chosen above is not the one the document
    // ends up with.
    EXPECT_EQ(QFileInfo(guardado).completeBaseName(), QStringLiteral("escuela"));
    ASSERT_TRUE(QFileInfo::exists(guardado));
    // scripts/screenshot-lineas.sh pictures this school as the program opens it.
    if (const QString copia = qEnvironmentVariable("ZENTOS_GUARDAR_ESCUELA"); !copia.isEmpty()) {
        // QFile::copy() does not overwrite, so an earlier copy has to go first.
        QFile::remove(copia);
        EXPECT_TRUE(QFile::copy(guardado, copia));
    }

    principal().CerrarVentanas();
    // Emptied after the windows are closed, so that everything checked below can only come from
    // the file.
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
    // UltimaSesion is the index of the last session and not a count, hence the inclusive bound.
    for (int s = 0; s <= UltimaSesion; ++s) {
        const Sesion &p = Sesiones[std::size_t(s)];
        if (!PiezaReal(p))
            continue;
        ++piezas;
        // A start below 0 would mean a session without a place, and would index the grids below
        // out of range.
        ASSERT_GE(p.Inicio, 0) << s;
        // Each hour a session lasts must name that session in the grids of both its group and its
        // teacher. With Inicio 7 and Duracion 2, cells 7 and 8 are looked at.
        for (int x = p.Inicio; x < p.Inicio + p.Duracion; ++x) {
            EXPECT_EQ(OcupacionGrupos[std::size_t(GrupoEfectivo(p))].celda(0, x), s) << s;
            EXPECT_EQ(OcupacionProfes[std::size_t(ProfEfectivo(p))].celda(0, x), s) << s;
        }
    }
    // Two groups of 4 + 3 + 2 hours, each '1' in SESI being a session of its own.
    EXPECT_EQ(piezas, 18);
}

} // namespace

namespace {

TEST_F(CaminoTest, TheDataCommentOfAnOpenedDocumentSurvivesGenerationAndSaving)
{
    escuela::crear({.sinSolucion = true});
    escuela::aptaParaGenerar();
    const QByteArray comentario = "Horario del curso\r\nrevisado por jefatura";
    // Set before crear(), which loads the comment into its memo.
    setField(ComentarioSoluc[1], comentario);
    crear();
    // The memo shows a bare line feed where the stored text has a carriage return and line feed.
    // The pair has to be back after the commit, or the bytes compared at the end would differ.
    EXPECT_EQ(marco().MemoComent->toPlainText(), QStringLiteral("Horario del curso\nrevisado por jefatura"));

    // What a generation commits first, then the run.
    marco().TodoAMemoria();
    // Checked first because generar() expects data that is fit to generate from.
    ASSERT_EQ(marco().ComprobarTodo(), 0);
    ASSERT_NO_FATAL_FAILURE(generar());
    const QString ruta = carpeta + QStringLiteral("/comentario.dat");
    ASSERT_TRUE(SalvarArchivo(ruta));
    principal().CerrarVentanas();
    VaciarTablas();
    ASSERT_TRUE(LeerArchivo(ruta));
    EXPECT_EQ(fieldBytes(ComentarioSoluc[1]), comentario);
}

TEST_F(CaminoTest, ANumberFieldRefusesLettersWithAMessageAndATextFieldStopsAtItsWidth)
{
    crear();
    principal().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal()));
    pestana(PaginaMarco::TabProfes);
    alta("wwDBNavigator1Insert", {{"wwDBEditAbrevProf", "ANA"}});
    // The "x" brings up a message while the keys are still being sent, so its answer has to be
    // ready before typing.
    mensajes.answer(IDOK);
    EXPECT_EQ(teclearSobre("wwDBEditMaxHProf", "5x"), QStringLiteral("5")) << "the refused letter is not kept";
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_TRUE(mensajes.shown()[0].text.contains(QStringLiteral("MAXHDIA"))) << mensajes.shown()[0].text.toStdString();
    EXPECT_TRUE(mensajes.shown()[0].text.contains(QStringLiteral("n\u00fameros"))) << "says what the field takes";

    pestana(PaginaMarco::TabGrupos);
    alta("wwDBNavigator2Insert", {{"wwDBEditAbrevGrup", "1A"}});
    EXPECT_EQ(teclearSobre("wwDBEditCursoGrup", "primero"), QStringLiteral("pri"))
        << "the field's three characters, and no more taken";
    // Still the one message from the number field: text over the width is dropped silently.
    EXPECT_EQ(mensajes.shown().size(), 1u);
}

// The error list as the user reads it: every text below the headings.
QStringList hallazgosALaVista(QTableView *lista)
{
    QStringList textos;
    auto &m = *qobject_cast<dbase::TableModel *>(lista->model());
    // Picks the column by field name and reads it from top to bottom. Without a TEXTO column the
    // list comes back empty.
    for (int c = 0; c < m.columnCount(); ++c)
        if (m.fieldAt(c).name() == "TEXTO")
            for (int f = 0; f < m.rowCount(); ++f)
                textos << m.data(m.index(f, c)).toString().trimmed();
    return textos;
}

TEST_F(CaminoTest, TheFindingsNameLinesAndTeachersByTheNumbersTheirPagesShow)
{
    // Two lines of a subject nobody named: each is a finding.
    for (int i = 0; i < 2; ++i) {
        Asig &a = Asigs[std::size_t(i)];
        a = AsigVacia();
        a.ID = i;
        setField(a.ASIG, QByteArrayView("FIS"));
    }
    // The count is what makes the two lines exist for the page, so it is set before crear().
    NAsigs = 2;
    crear();
    principal().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal()));

    // The first line is given the number 10: the grid now shows 2 and 10.
    pestana(PaginaMarco::TabAsig);
    QTableView *grid = marco().DBGridAsig;
    teclearEn(grid, 0, "N", "10");
    // Leaving the row posts the new number, and the line moves below the other.
    QTest::keyClick(grid, Qt::Key_Down);
    QStringList numeros;
    for (int f = 0; f < modelo(grid).rowCount(); ++f)
        numeros << modelo(grid).data(celda(grid, f, "N")).toString().trimmed();
    // Sorted as numbers: as text, "10" would come before "2".
    ASSERT_EQ(numeros, QStringList({QStringLiteral("2"), QStringLiteral("10")}));
    // What a generation runs first.
    marco().TodoAMemoria();
    marco().ComprobarTodo();
    const QStringList hallazgos = hallazgosALaVista(marco().gridErrores);
    // The findings must quote 2 and 10, the numbers on view, and not the positions of the lines in
    // Asigs.
    for (const QString &n : numeros)
        EXPECT_TRUE(hallazgos.contains(QStringLiteral("Asignatura desconocida en l\u00ednea n\u00ba ") + n))
            << n.toStdString() << "\n" << hallazgos.join(u'\n').toStdString();

    // Teachers are named by the number their panel shows.
    pestana(PaginaMarco::TabProfes);
    auto *numero = marco().findChild<QLineEdit *>(QStringLiteral("wwDBEditNumProf"));
    ASSERT_NE(numero, nullptr);
    QStringList repetidos;
    for (const char *p : {"ANA", "LUIS", "ANA"}) {
        alta("wwDBNavigator1Insert", {{"wwDBEditAbrevProf", p}});
        // Only the two rows that share an abbreviation should be reported, so LUIS's number is not
        // kept.
        if (QByteArrayView(p) == "ANA")
            repetidos << numero->text();
    }
    marco().TodoAMemoria();
    marco().ComprobarTodo();
    const QStringList profesores = hallazgosALaVista(marco().gridErrores);
    for (const QString &n : repetidos)
        EXPECT_TRUE(profesores.contains(QStringLiteral("Abreviatura repetida en n\u00ba ") + n))
            << n.toStdString() << "\n" << profesores.join(u'\n').toStdString();
}

// The lines page over two lines with neither hours nor sessions, made afresh.
class DejarFilaTest : public CaminoTest
{
protected:
    enum class Salida { Tecla, Clic, Pestana, Cierre };

    void empezar()
    {
        // Closing writes a row that is still open, so it comes before the tables are emptied. The
        // other way round, the last case's hours could end up in the new lines.
        principal().CerrarVentanas();
        VaciarTablas();
        for (int i = 0; i < 2; ++i) {
            Asig &a = Asigs[std::size_t(i)];
            a = AsigVacia();
            a.ID = i;
            setField(a.ASIG, QByteArrayView("MAT"));
        }
        // The lines have a subject but neither hours nor sessions, so any sessions found later
        // were filled in by leaving the row.
        NAsigs = 2;
        crear();
        principal().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&principal()));
        pestana(PaginaMarco::TabAsig);
    }

    // tecla is used for Salida::Tecla alone; the other ways of leaving ignore it.
    void salir(Salida salida, Qt::Key tecla)
    {
        QTableView *grid = marco().DBGridAsig;
        switch (salida) {
        case Salida::Tecla: QTest::keyClick(grid, tecla); break;
        // Clicks on the second line, so it leaves a row only when the hours were typed in the
        // first.
        case Salida::Clic: clic(grid, celda(grid, 1, "GRUP")); break;
        case Salida::Pestana: pestana(PaginaMarco::TabProfes); break;
        case Salida::Cierre: principal().CerrarVentanas(); break;
        }
        // Lets queued work finish before the caller looks at Asigs.
        QCoreApplication::processEvents();
    }
};

TEST_F(DejarFilaTest, EveryWayOfLeavingARowCarriesTheDefaultSessionsIn)
{
    using enum Salida;
    struct Caso
    {
        const char *que;
        int fila; // the row the hours are typed in
        Salida salida;
        Qt::Key tecla;
    };
    // Both directions and both rows are covered. The arrow down from the last row is a case apart,
    // as it opens a new row and not an existing one.
    const Caso casos[] = {
        {"arrow down", 0, Tecla, Qt::Key_Down},
        {"arrow up", 1, Tecla, Qt::Key_Up},
        {"arrow down from the last row", 1, Tecla, Qt::Key_Down},
        {"tab", 0, Tecla, Qt::Key_Tab},
        {"page down", 0, Tecla, Qt::Key_PageDown},
        {"click on another row", 0, Clic, {}},
        {"page change", 0, Pestana, {}},
        {"window close", 0, Cierre, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        ASSERT_NO_FATAL_FAILURE(empezar());
        // The Return that ends the typing closes the editor but stays on the row, so leaving it is
        // up to salir().
        teclearEn(marco().DBGridAsig, c.fila, "NHORAS", "3");
        salir(c.salida, c.tecla);
        EXPECT_EQ(fieldBytes(Asigs[std::size_t(c.fila)].NHORAS), "3");
        // Three hours give three sessions of one hour, "111".
        EXPECT_EQ(fieldBytes(Asigs[std::size_t(c.fila)].SESI), "111");
        // With two lines, 1 - fila is the other one: 1 for row 0 and 0 for row 1.
        EXPECT_EQ(fieldBytes(Asigs[std::size_t(1 - c.fila)].SESI), "") << "the other line keeps its own";
    }
}

} // namespace
