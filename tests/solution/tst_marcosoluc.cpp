/*
 * Runs the program's main window with real solution windows over a small hand-made school, and
 * checks what a user would see after clicks, keys, drags and menu commands. A command goes from
 * the grid or a button to the window's menu item, acts on globals such as SesionActual,
 * SesionEditada and the undo log, and the tests read those and the painted pixels. Modal dialogs
 * are answered by callbacks, which must be installed before the command that opens them. Each
 * fixture adds one step to the one it derives from, and because the state is global the school is
 * made anew between cases.
 */
#include "solution/DibujoHorario.h"
#include "solution/DrawGrid.h"
#include "solution/EditorSesion.h"
#include "solution/FormEditarSesion.h"
#include "solution/RejillaConex.h"
#include "solution/FabricaSoluc.h"
#include "solution/FormConfCelda.h"
#include "shell/SelectorDatos.h"
#include "solution/FormIntercambiar.h"
#include "solution/FormPermutar.h"
#include "solution/FormQuitadas.h"
#include "solution/FormSelecClip.h"
#include "solution/MemoLimitado.h"
#include "solution/Intercambio.h"
#include "solution/Permutar.h"
#include "solution/InfoSesion.h"
#include "solution/BuscarSesion.h"
#include "solution/OrdenesCelda.h"
#include "solution/MarcoSoluc.h"
#include "shell/NavegadorTabla.h"
#include "solution/RejillaInforme.h"
#include "solution/PonerSesion.h"
#include "solution/Soluc2.h"

#include "generationwindow/FormVerCambios.h"
#include "generationwindow/Generar.h"
#include "generationwindow/Lanzador.h"

#include "generation/GenerationRun.h"

#include "shell/Main.h"
#include "support/DialogoModal.h"
#include "support/ReferenceImage.h"
#include "support/UsuarioCorriente.h"
#include "support/VentanasSolucInstaladas.h"

#include "NucleoGuardado.h"
#include "core/FalloMemoria.h"

#include "document/ServiciosDocumento.h"
#include "document/support/EscuelaDocumento.h"

#include "database/DataMod.h"
#include "database/Error.h"
#include "database/VentanaDatos.h"

#include "core/Ajustes.h"
#include "core/Anillos.h"
#include "core/Colocacion.h"
#include "core/Comentarios.h"
#include "core/Deshacer.h"
#include "core/AsignaClav.h"
#include "core/Preparacion.h"
#include "core/Medidas.h"
#include "core/Numerar.h"
#include "core/Apila.h"
#include "core/Regenerar.h"
#include "core/Estructura.h"
#include "core/Idioma.h"
#include "core/Tablas.h"
#include "core/TextoEditado.h"

#include "platform/Cp1252.h"
#include "platform/Ayuda.h"
#include "platform/IniFile.h"
#include "platform/EjecutorDialogo.h"
#include "platform/Mensaje.h"
#include "platform/Sonido.h"
#include "platform/dbase/Database.h"
#include "platform/dbase/Field.h"
#include "platform/dbase/Table.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QDir>
#include <QHeaderView>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QPaintEngine>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <QClipboard>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

// One row of a working table. The ID ties it to the record of the core with that index, while
// Indeterminado is the ID of the "*" row, which has no record.
struct Fila
{
    int id;
    const char *abrev;
};

// The working teachers of the school, "*" of the data-entry window among
// them, in this order.
const std::vector<Fila> ProfesConAsterisco = {{0, "P1"}, {Indeterminado, "*"}, {1, "P2"}, {2, "P3"}};

// Base of the window tests: a temporary working folder, the main window on screen, the school in
// the core and working tables that agree with it. Derived fixtures call this SetUp first and this
// TearDown last.
class MarcoSolucTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The program's files are found from the current directory, so the folder has to be in
        // place before the windows are created.
        ASSERT_TRUE(raiz.isValid());
        QDir::setCurrent(raiz.path());
        setFabricaMarcos(&fabrica);
        ventanas = std::make_unique<VentanasPrograma>();
        ASSERT_TRUE(ventanas->creadas());
        ventana().show();
        // Focus, activation and painting need a window that is really on screen; without the wait
        // the first events of a test could come too early.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana()));
        escuela::crear();
        // Marks the built sessions as up to date, so that activating a window does not rebuild the
        // hand-made ones.
        SesionesAlDia = 1;
        // A window's entry hands data errors to the data-entry window.
        HayErrores = 0;
        // The data-entry window comes first: the program's fills the working
        // tables from the core; the tests write them their own way.
        ventana().CrearMarcoDatos(0);
        // The IDs are those of the core's records: 0 to 2 for P1, P2 and P3. The views find the
        // record of a row by this number.
        escribir("prof.dbf", ProfesConAsterisco);
        escribir("grup.DBF", {{0, "1A"}, {1, "1B"}});
        escribir("aula.DBF", {{0, "A1"}, {1, "A2"}});
    }

    void TearDown() override
    {
        // The order matters: the windows are closed, their posted deletions are delivered, and
        // then the main window that owns them goes.
        ventana().CerrarVentanas();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ventanas.reset();
        // The factory is a member of the fixture, so the program must let go of it before it is
        // destroyed.
        setFabricaMarcos(nullptr);
        QDir::setCurrent(anterior);
        // These options are globals that single tests change; left as they are they would alter
        // the tests that follow.
        ReorganizarAuto = 0;
        ComprobarActivo = 1;
        MediasHoras = UsarBandas = 0;
        // The key assignment turns the option on for the school's "*" teacher.
        ProfIndet = 0;
        // The default structure comes first, since the blocks are rebuilt from it.
        EstructuraPorDefecto();
        ReconstruirBloques();
        // A message shown without an answer prepared, or one prepared and not shown, fails the
        // test here.
        EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join(u'\n').toStdString();
    }

    TMainForm &ventana() { return ventanas->principal(); }

    // The rows of a working table of teachers, groups or rooms, replacing
    // what it held.
    static void escribir(const char *archivo, const std::vector<Fila> &filas)
    {
        // The table is opened by its alias and closed again at the end, apart from any cursor a
        // window holds on the same file.
        dbase::Table t(QStringLiteral("Zentos"), QLatin1String(archivo));
        t.open();
        // The first row is removed until none is left, which needs no care for where the cursor
        // stands after a deletion.
        while (!t.isEmpty()) {
            t.first();
            t.remove();
        }
        for (const Fila &f : filas) {
            t.append();
            t.fieldByName("ID").setInt(f.id);
            t.fieldByName("ABREV").setBytes(f.abrev);
            t.post();
        }
        t.close();
    }

    // A new window from the main window's command, as the user opens it.
    TMarcoSoluc &abrirMarco()
    {
        ventana().CrearMarcoSoluc();
        // The command leaves the window it created as the current one, which is how the helper
        // gets hold of it.
        auto *marco = qobject_cast<TMarcoSoluc *>(MarcoSoluc.data());
        EXPECT_NE(marco, nullptr);
        return *marco;
    }

    // Chooses a page by its object name. The assertion inside leaves this helper alone, so the
    // calling test goes on with the page it had.
    static void irA(TMarcoSoluc &m, const char *pagina)
    {
        QWidget *p = m.PageControl->findChild<QWidget *>(QLatin1String(pagina));
        ASSERT_NE(p, nullptr) << pagina;
        m.PageControl->setCurrentWidget(p);
    }

    // Trimmed, because the field has a fixed width and its value comes padded.
    static QByteArray abrev(dbase::Table &t) { return t.fieldByName("ABREV").asBytes().trimmed(); }

    QString etiquetaHoras() const
    {
        TFormInfoSesion *info = InfoSesionAbierta();
        // A text of its own for the missing window makes a failed comparison readable, where a
        // null pointer would end the run.
        return info ? info->labHoras->text() : QStringLiteral("(sin ventana)");
    }

    template <typename T = QWidget>
    T *componente(const char *nombre)
    {
        // The search covers the main window and everything inside it. Where an object name occurs
        // twice, as with MCopiar, the tests look below the right menu instead.
        return ventana().findChild<T *>(QLatin1String(nombre));
    }

    // Members are destroyed in reverse order, so the folder declared first is removed last, after
    // the windows that work in it.
    QTemporaryDir raiz;
    // Taken while the fixture is constructed, that is, before SetUp changes the directory.
    const QString anterior = QDir::currentPath();
    FabricaMarcosSoluc fabrica;
    VentanasSolucInstaladas ventanasSoluc;
    std::unique_ptr<VentanasPrograma> ventanas;
    ScriptedMessages mensajes;
};

TEST_F(MarcoSolucTest, DiezVentanasRealesEnSusHuecosYNingunaCerradaSeUsaDespues)
{
    // One request more than there are places: the eleventh must leave the ten windows as they are.
    for (int i = 0; i < 11; ++i)
        ventana().CrearMarcoSoluc();
    for (int i = 0; i < MaxMarcosSoluc; ++i)
        ASSERT_NE(MarcoSolucEn(i), nullptr) << i;
    // Place 0 is docked in the main window's panel; the others float and stay on top.
    EXPECT_EQ(ListaMarcoSoluc[0]->parentWidget(), componente("PanelSol"));
    for (int i = 1; i < MaxMarcosSoluc; ++i)
        EXPECT_TRUE(ListaMarcoSoluc[std::size_t(i)]->windowFlags() & Qt::WindowStaysOnTopHint) << i;
    EXPECT_TRUE(serviciosDocumento().HayMarcoSoluc());

    // The current window closed and freed: nothing refers to it any more.
    QPointer<QWidget> tercera = ListaMarcoSoluc[3];
    // Made the current window before it is closed, so that the commands below would reach it if
    // anything still referred to it.
    MarcoSoluc = tercera;
    tercera->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A QPointer becomes null when its object is destroyed, so this shows that the window was
    // freed and not just hidden.
    EXPECT_FALSE(tercera);
    // The refresh and the undo button both go through the list of windows and the current one, the
    // two places where a freed window could linger.
    serviciosDocumento().Refrescar();
    ventana().SpeedButtonUndoClick();
    ventana().CrearMarcoSoluc();
    // The new window takes the place the closed one left, and becomes the current one.
    EXPECT_NE(MarcoSolucEn(3), nullptr);
    EXPECT_EQ(MarcoSoluc, ListaMarcoSoluc[3]);

    ventana().CerrarVentanas();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(serviciosDocumento().HayMarcoSoluc());
    // With no window open the refresh has nothing to do and must simply return.
    serviciosDocumento().Refrescar();
}

TEST_F(MarcoSolucTest, LaReorganizacionAutomaticaRegeneraEnLaPrimeraActivacionTrasUnCambio)
{
    // The measures alone, without the working tables' checks; the
    // school's hand-made sessions differ from those built again.
    setComprobacionesPrevias(nullptr);
    // Swallows the list of dropped sessions, which would otherwise open a dialog. It lives on this
    // function's stack, so it is uninstalled before the test ends.
    struct SinLista : ListaSesionesQuitadas
    {
        void Mostrar(const std::vector<QByteArray> &) override {}
    } sinLista;
    setListaSesionesQuitadas(&sinLista);
    mensajes.answer(IDOK);
    for (const bool automatica : {true, false}) {
        ReorganizarAuto = automatica;
        // Pending keys make the rebuild do its whole work.
        ClavesPendientes = 1;
        TMarcoSoluc &m = abrirMarco();
        // The flag cleared stands for a change in the class lines, after which an automatic
        // rebuild is due.
        SesionesAlDia = 0;
        // A session Regenerar would build again from its class line.
        Sesiones[4].NALUM = 777;
        m.FormActivate();
        EXPECT_EQ(SesionesAlDia, automatica ? 1 : 0) << automatica;
        // 777 is a value no class line gives: still there means that nothing was rebuilt, replaced
        // means that it was. The comparison asks for the one or the other according to the option.
        EXPECT_EQ(Sesiones[4].NALUM == 777, !automatica) << automatica;
        // The marker is set again to find out whether a second activation rebuilds without a new
        // change.
        Sesiones[4].NALUM = 777;
        m.FormActivate();
        EXPECT_EQ(Sesiones[4].NALUM, 777) << "a second activation regenerated; automatic " << automatica;
        ventana().CerrarMarcosSoluc();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    setListaSesionesQuitadas(nullptr);
}

TEST_F(MarcoSolucTest, ElTitularSigueALaFilaActualYNuncaEsElAsterisco)
{
    struct Caso
    {
        const char *nombre;
        std::vector<Fila> filas;
        const char *situar; // the row made current
        QByteArray filaFinal;
        // The index in the core's table, not the row's place in the working table.
        int indice;
    };
    // From the "*" row the cursor goes on to the next row, or back to the one before when "*" is
    // the last. With "*" alone it has nowhere to go and the owner falls back to 0, as it does for
    // ID 7, which the core does not have.
    const Caso casos[] = {
        {"asterisco entre dos", ProfesConAsterisco, "*", "P2", 1},
        {"asterisco al final", {{0, "P1"}, {2, "P3"}, {Indeterminado, "*"}}, "*", "P3", 2},
        {"solo el asterisco", {{Indeterminado, "*"}}, "*", "*", 0},
        {"fuera del nucleo", {{0, "P1"}, {7, "ZZ"}}, "ZZ", "ZZ", 0},
        {"un profesor", ProfesConAsterisco, "P3", "P3", 2},
    };
    for (const Caso &c : casos) {
        escribir("prof.dbf", c.filas);
        TMarcoSoluc &m = abrirMarco();
        ASSERT_TRUE(m.TablaProf.locate(QStringLiteral("ABREV"), {QByteArray(c.situar)})) << c.nombre;
        EXPECT_EQ(abrev(m.TablaProf), c.filaFinal) << c.nombre;
        EXPECT_EQ(m.TablaEntidadActual(), &Profes) << c.nombre;
        EXPECT_EQ(m.Titular(), c.indice) << c.nombre;
        // A new window is opened for every case, since the rows are replaced under it; the old one
        // has to be gone before the file is written again.
        ventana().CerrarMarcosSoluc();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(MarcoSolucTest, LaBusquedaEmpiezaEnElTitularQueSeVe)
{
    escribir("prof.dbf", ProfesConAsterisco);
    TMarcoSoluc &m = abrirMarco();
    ASSERT_NE(DataMod, nullptr);
    // The list table belongs to the data module and was read earlier; it has to see the rows just
    // written.
    DataMod->TablaProfList.refresh();
    for (const char *visto : {"P3", "P1", "P2"}) {
        SCOPED_TRACE(visto);
        ASSERT_TRUE(m.TablaProf.locate(QStringLiteral("ABREV"), {QByteArray(visto)}));
        // The search dialog runs on the list table and moves the window's own table when it is
        // accepted. It must open on the row that table shows, not on the first.
        DialogoBuscarTabla busqueda(&m, DataMod->TablaProfList, m.TablaProf, "NOMBRE");
        ASSERT_NE(busqueda.ListaFilas->currentItem(), nullptr);
        EXPECT_EQ(busqueda.ListaFilas->currentItem()->data(Qt::UserRole).toByteArray(), QByteArray(visto));
        // Accepting at once leaves the timetable where it was.
        busqueda.accept();
        // Had the list opened on its first row, accepting would have moved the timetable to P1.
        EXPECT_EQ(abrev(m.TablaProf), QByteArray(visto));
    }
}

TEST_F(MarcoSolucTest, LasFlechasDelTitularSeQuedanDondeEstanSeaCualSeaElNombre)
{
    {
        dbase::Table t(QStringLiteral("Zentos"), QStringLiteral("prof.dbf"));
        t.open();
        while (!t.isEmpty()) {
            t.first();
            t.remove();
        }
        // The names differ much in width, which is what could push the arrows aside. The literal
        // is split after the accented letter because a hexadecimal escape runs on over letters
        // such as "a".
        const std::pair<const char *, const char *> profes[] = {
            {"P1", "Eva"}, {"P2", "Ana Garc\xED" "a L\xF3pez de la Fuente"}, {"P3", "Luis"}};
        for (int i = 0; i < 3; ++i) {
            t.append();
            t.fieldByName("ID").setInt(i);
            t.fieldByName("ABREV").setBytes(profes[i].first);
            t.fieldByName("NOMBRE").setBytes(profes[i].second);
            t.post();
        }
        t.close();
    }
    TMarcoSoluc &m = abrirMarco();
    irA(m, "TabProfe");
    auto *siguiente = m.findChild<QWidget *>(QStringLiteral("wwDBNavigatorProf"))->findChild<QToolButton *>(
        QStringLiteral("Next"));
    auto *nombre = m.findChild<QLabel *>(QStringLiteral("DBTProf"));
    ASSERT_NE(siguiente, nullptr);
    ASSERT_NE(nombre, nullptr);
    QCoreApplication::processEvents();
    // The user clicks "next" where it was, again and again.
    const QPoint sitio = siguiente->mapTo(&m, siguiente->rect().center());
    QStringList vistos;
    for (int clic = 0; clic < 3; ++clic) {
        vistos << nombre->text();
        // childAt tells which widget lies under the point, so a shifted button is reported
        // together with the names seen so far.
        ASSERT_EQ(m.childAt(sitio), siguiente) << vistos.join(u'/').toStdString();
        QTest::mouseClick(siguiente, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_GE(nombre->width(), nombre->fontMetrics().horizontalAdvance(nombre->text())) << "shown whole";
    }
    vistos << nombre->text();
    // Three names and three clicks: the last click finds no further row, so "Luis" is seen twice.
    EXPECT_EQ(vistos, QStringList({QStringLiteral("Eva"), fromCp1252("Ana Garc\xED" "a L\xF3pez de la Fuente"),
                                   QStringLiteral("Luis"), QStringLiteral("Luis")}));
}

TEST_F(MarcoSolucTest, LasVistasDeTodosListanEnElOrdenDeLaTablaSinElAsterisco)
{
    // The rows are out of index order on purpose for the comparison: P3, "*", P1, P2 must give the
    // indices 2, 0, 1, and -1 after the last.
    escribir("prof.dbf", {{2, "P3"}, {Indeterminado, "*"}, {0, "P1"}, {1, "P2"}});
    escribir("grup.DBF", {{1, "1B"}, {0, "1A"}});
    TMarcoSoluc &m = abrirMarco();
    irA(m, "TabProfes");
    // View kind 4 is the page with all the teachers, 5 the one with all the groups.
    EXPECT_EQ(m.VistaActual(), 4);
    EXPECT_EQ(m.Rejilla(), m.DrawGridProfes);
    EXPECT_EQ(NumEntidadesListadas, 3);
    // The fourth entry is read too: -1 marks the rows past the listed owners, and other code
    // relies on it to refuse a press there.
    EXPECT_EQ(std::vector<int>(EntidadesListadas.begin(), EntidadesListadas.begin() + 4),
              (std::vector<int>{2, 0, 1, -1}));
    irA(m, "TabGrupos");
    EXPECT_EQ(m.VistaActual(), 5);
    EXPECT_EQ(NumEntidadesListadas, 2);
    EXPECT_EQ(EntidadesListadas[0], 1);
    EXPECT_EQ(EntidadesListadas[1], 0);
    EXPECT_EQ(m.TablaEntidadActual(), &Grupos);
}

TEST_F(MarcoSolucTest, VerMarcosSoloConDosMarcosYSoloEnProfesorYAula)
{
    for (const int bandas : {0, 1}) {
        // The option is set before the window is opened, once for each kind of school.
        UsarBandas = bandas;
        TMarcoSoluc &m = abrirMarco();
        // Back to the teacher last: Print comes on again after the comments.
        const char *paginas[] = {"TabProfe", "TabGrupo", "TabAula", "TabProfes", "TabComent", "TabProfe"};
        for (std::size_t i = 0; i < std::size(paginas); ++i) {
            const char *pagina = paginas[i];
            const bool primera = i == 0;
            irA(m, pagina);
            // The label and both boxes must be seen together; one of them left behind would make
            // this false on its own page or go unnoticed on none.
            const bool prof = m.LVerMarcosProfe->isVisible() && m.CBVerMarco0Prof->isVisible()
                && m.CBVerMarco1Prof->isVisible();
            const bool aula = m.LVerMarcosAula->isVisible() && m.CBVerMarco0Aula->isVisible()
                && m.CBVerMarco1Aula->isVisible();
            EXPECT_EQ(prof, bandas && QByteArray(pagina) == "TabProfe") << pagina << " bandas " << bandas;
            EXPECT_EQ(aula, bandas && QByteArray(pagina) == "TabAula") << pagina << " bandas " << bandas;
            EXPECT_EQ(m.Imprimible(), QByteArray(pagina) != "TabComent") << pagina;
            // The print command follows each change of page: off on the comments.
            if (!primera) {
                // The tool button and the menu item are two widgets for one command, so both have
                // to follow the page. The first page is left out, because the window opens on it
                // and choosing it changes nothing.
                EXPECT_EQ(componente("SpeedButton9")->isEnabled(), m.Imprimible()) << pagina;
                EXPECT_EQ(ventana().findChild<QAction *>(QStringLiteral("MImprimir"))->isEnabled(), m.Imprimible()) << pagina;
            }
        }
        ventana().CerrarMarcosSoluc();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(MarcoSolucTest, LaSesionActualSigueALaCeldaElegidaYALaPagina)
{
    TMarcoSoluc &m = abrirMarco();
    // P1 has MAT at slots 0 to 3 of Monday; with hour rows, row 2 is slot 2.
    m.DrawGridProf->setFocus();
    // Setting the cell alone reports nothing to the window. The keys right and left leave and come
    // back to it, and their release is what makes the window pick the session.
    m.DrawGridProf->setCurrentCell(1, 2);
    QTest::keyClick(m.DrawGridProf, Qt::Key_Right);
    QTest::keyClick(m.DrawGridProf, Qt::Key_Left);
    // Layer 0, slot 2. With hour rows the slot is twice the row less one: row 1 is slot 0, row 2
    // is slot 2.
    EXPECT_EQ(SesionActual, OcupacionProfes[0].celda(0, 2));
    EXPECT_GE(SesionActual, 0);
    EXPECT_EQ(TextoActual, -1);

    // Group 1B's free text moved to Monday's slot 8: row 5 in hour mode.
    TextosLibres[4].Slot = 8;
    irA(m, "TabGrupo");
    ASSERT_TRUE(m.TablaGrup.locate(QStringLiteral("ABREV"), {QByteArray("1B")}));
    // Row 5 is slot (5 - 1) * 2 = 8, the slot just given to the text.
    m.DrawGridGrup->setCurrentCell(1, 5);
    // Cleared first, so that the 8 checked below is known to come from this key and not from an
    // earlier pick.
    HoraPulsada = 0;
    m.DrawGridKeyUp(*m.DrawGridGrup);
    EXPECT_EQ(TextoActual, 4);
    EXPECT_EQ(SesionActual, -1);
    EXPECT_EQ(HoraPulsada, 8);

    // Both marks are left over on purpose: showing the timetable of one owner has to clear them,
    // because they name a cell of another page.
    SesionActual = 3;
    TextoActual = 4;
    irA(m, "TabProfe");
    EXPECT_EQ(SesionActual, -1);
    EXPECT_EQ(TextoActual, -1);
    ASSERT_NE(InfoSesionAbierta(), nullptr);
    EXPECT_TRUE(InfoSesionAbierta()->isVisible());
    EXPECT_EQ(InfoSesionAbierta()->parentWidget(), componente("PanelInfo"));

    // The page of all the teachers and the comments leave the picked session alone and just hide
    // the window that shows it.
    for (const char *pagina : {"TabProfes", "TabComent"}) {
        irA(m, "TabProfe");
        SesionActual = 3;
        TextoActual = 4;
        irA(m, pagina);
        EXPECT_EQ(SesionActual, 3) << pagina;
        EXPECT_EQ(TextoActual, 4) << pagina;
        EXPECT_FALSE(InfoSesionAbierta()->isVisible()) << pagina;
    }
}

TEST(RejillaDibujada, SeRepintaEnElActoSoloCuandoYaEstaEnPantalla)
{
    // A bare window without the fixture: the grid is tested by itself, outside the program's
    // windows.
    QWidget ventana;
    ventana.resize(240, 160);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    QCoreApplication::processEvents();
    // A grid that joins a window already on screen.
    DrawGrid rejilla(&ventana);
    rejilla.resize(240, 160);
    rejilla.setColCount(4);
    rejilla.setRowCount(4);
    int pintadas = 0;
    // Replaces the grid's painter with a counter, so that each paint is seen at the moment it
    // happens.
    rejilla.onPaint = [&pintadas](QPainter &) { ++pintadas; };
    rejilla.show();
    // Still to be painted: the window's next paint brings it, once.
    rejilla.repaintCells();
    // Not painted yet: the grid joined a visible window and its first paint is still queued.
    // Painting here as well would draw it twice.
    EXPECT_EQ(pintadas, 0);
    QCoreApplication::processEvents();
    // One paint after the events ran, so the request above was not added to the one already
    // waiting.
    EXPECT_EQ(pintadas, 1);
    // On screen: painted before the call returns.
    rejilla.repaintCells();
    // Two at once, without the event loop: callers that read pixels or measures after the call
    // depend on this.
    EXPECT_EQ(pintadas, 2);
}

TEST_F(MarcoSolucTest, RefrescarMuestraLaVentanaFlotanteActivaYNoLaAcoplada)
{
    TMarcoSoluc &acoplada = abrirMarco();
    // The first window docks in the main one; its activation shows the figures of its first
    // teacher.
    acoplada.FormActivate();
    EXPECT_TRUE(etiquetaHoras().startsWith(QStringLiteral("Profesor: "))) << etiquetaHoras().toStdString();
    TMarcoSoluc &flotante = abrirMarco();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&flotante));
    flotante.activateWindow();
    // The refresh asks which window is active, so the floating one must have been given the
    // activation before the rest is meaningful.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&flotante));
    ASSERT_TRUE(flotante.TablaProf.locate(QStringLiteral("ABREV"), {QByteArray("P3")}));

    // The floating window's grid is painted by the refresh itself.
    int pintadas = 0;
    const auto dibujar = flotante.DrawGridProf->onPaint;
    // The painter is wrapped and not replaced: the grid goes on drawing, and the count shows that
    // the refresh painted it.
    flotante.DrawGridProf->onPaint = [&](QPainter &p) {
        ++pintadas;
        dibujar(p);
    };
    // Emptied so that the text found afterwards must have been written by the refresh.
    InfoSesionAbierta()->labHoras->clear();
    // Called on the docked window, yet it is the active floating one that has to be painted and
    // whose teacher is shown.
    acoplada.Refrescar();
    EXPECT_GT(pintadas, 0);
    // P3 holds EF at slots 26 and 27 (chosen teacher): one hour.
    EXPECT_TRUE(etiquetaHoras().contains(QStringLiteral("Puestas: 1.0"))) << etiquetaHoras().toStdString();

    // On a report page the text stays.
    irA(flotante, "TabColocadas");
    // A marker text: a report page has no owner in view, so a refresh must leave the figures as
    // they were.
    InfoSesionAbierta()->labHoras->setText(QStringLiteral("antes"));
    acoplada.Refrescar();
    EXPECT_EQ(etiquetaHoras(), QStringLiteral("antes"));
}

TEST_F(MarcoSolucTest, UnaTablaQueNoAbreSeDiceYSuVistaNoListaANadie)
{
    // Removed before the window opens, as its tables are opened while it is built.
    ASSERT_TRUE(QFile::remove(QDir(DataMod->Database.folder()).filePath(QStringLiteral("prof.dbf"))));
    // The data check would read the file too.
    ComprobarActivo = 0;
    mensajes.answer(IDOK);
    TMarcoSoluc &m = abrirMarco();
    // One message, though several things in the window depend on this table.
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].flags & MB_ICONMASK, MB_ICONSTOP);
    EXPECT_FALSE(m.TablaProf.isActive());
    irA(m, "TabProfes");
    EXPECT_EQ(NumEntidadesListadas, 0);
    // A key in the grid that lists nobody has to find no owner and do nothing.
    m.DrawGridProfes->setCurrentCell(1, 1);
    m.DrawGridKeyUp(*m.DrawGridProfes);
    // An attempt to open the table must not leave an empty file behind in its place.
    EXPECT_FALSE(QFile::exists(QDir(DataMod->Database.folder()).filePath(QStringLiteral("prof.dbf"))));
    // The other tables are independent of the one that failed.
    irA(m, "TabGrupo");
    EXPECT_TRUE(m.TablaGrup.isActive());
}

TEST_F(MarcoSolucTest, LosAtajosDelMenuDeLaRejillaNoChocanConLosDeEditar)
{
    TMarcoSoluc &m = abrirMarco();
    // The number is checked first, so that a command added to the menu must also be put in or left
    // out of the list below.
    ASSERT_EQ(m.PopupMenuSol->actions().size(), 14);
    // Copy, cut, paste, the flag commands, the cell layout and the wizard
    // are in the program; Editar waits for a session editor, Permutar,
    // Intercambiar and Mover (Generar) are offered only on built sessions.
    const QStringList habilitadas = {"MCopiar",       "MQuitar", "MPoner",      "MFijar",
                                     "MFijarTodo",    "MFijarHorario", "MMarcar", "MMarcarTodo",
                                     "MConfigurarcelda", "MAsistenteMoverGenerar2"};
    // Compared one by one with the list, in both directions: a command enabled by mistake fails as
    // well as one disabled by mistake.
    for (QAction *a : m.PopupMenuSol->actions())
        EXPECT_EQ(a->isEnabled(), habilitadas.contains(a->objectName())) << a->objectName().toStdString();
    auto *copiarRejilla = m.PopupMenuSol->findChild<QAction *>(QStringLiteral("MCopiar"));
    ASSERT_NE(copiarRejilla, nullptr);
    EXPECT_EQ(copiarRejilla->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    // The data menu's own: the solution window's menu is inside the main window too.
    auto *copiarDatos = componente<QMenu>("MEditar")->findChild<QAction *>(QStringLiteral("MCopiar"));
    ASSERT_NE(copiarDatos, nullptr);

    // Both enabled: the grid with the focus takes its key, once.
    copiarDatos->setEnabled(true);
    copiarRejilla->setEnabled(true);
    // When two enabled actions answer one key in the same context Qt triggers neither, so a clash
    // would show here as a count of 0 for the grid.
    int rejilla = 0, datos = 0;
    QObject::connect(copiarRejilla, &QAction::triggered, [&] { ++rejilla; });
    QObject::connect(copiarDatos, &QAction::triggered, [&] { ++datos; });
    ventana().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana()));
    // The key goes to the widget with the focus, and the grid's shortcut belongs to the grid.
    m.DrawGridProf->setFocus();
    QTest::keyClick(m.DrawGridProf, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(rejilla, 1);
    EXPECT_EQ(datos, 0);
}

TEST_F(MarcoSolucTest, LasPestanasLlevanElColorDeSuPagina)
{
    TMarcoSoluc &m = abrirMarco();
    // In the order of the tabs. The first three colours return for the pages of all the teachers,
    // groups and rooms.
    const QRgb esperados[] = {qRgb(200, 255, 200), qRgb(200, 255, 255), qRgb(230, 200, 255), qRgb(200, 255, 200),
                              qRgb(200, 255, 255), qRgb(230, 200, 255), qRgb(255, 230, 200), qRgb(200, 230, 255),
                              qRgb(200, 255, 230), qRgb(200, 200, 255)};
    QTabBar *pestanas = m.PageControl->tabBar();
    ASSERT_EQ(pestanas->count(), 10);
    // The whole bar is grabbed once and the tabs are read out of the picture.
    const QImage imagen = pestanas->grab().toImage();
    for (int i = 0; i < pestanas->count(); ++i) {
        const QRect r = pestanas->tabRect(i);
        // Beside the caption, below the top edge.
        const QPoint punto(r.left() + 3, r.center().y() + 3);
        // The picture is in device pixels, so the point is scaled before it is read; on an
        // ordinary screen the factor is 1.
        EXPECT_EQ(imagen.pixel(punto * imagen.devicePixelRatio()), esperados[i]) << i;
    }
}

} // namespace

namespace {

TEST_F(MarcoSolucTest, LasCifrasDelPrimerProfesorSeVenAlActivarLaVentana)
{
    // Data the check finds sound: with errors the entry goes to the data.
    escuela::aptaParaGenerar();
    // The window is opened after the school was put in order, because its entry runs the data
    // check.
    TMarcoSoluc &m = abrirMarco();
    // The focus coming into the grid is what counts as entering the window.
    m.DrawGridProf->setFocus();
    ASSERT_NE(InfoSesionAbierta(), nullptr);
    EXPECT_TRUE(etiquetaHoras().startsWith(QStringLiteral("Profesor: "))) << etiquetaHoras().toStdString();
    // P1 holds MAT on Monday's first two hours.
    EXPECT_TRUE(etiquetaHoras().contains(QStringLiteral("Puestas: 2.0"))) << etiquetaHoras().toStdString();
    EXPECT_GE(componente("PanelInfo")->width(), 220);
    EXPECT_TRUE(InfoSesionAbierta()->isVisible());
}

} // namespace

namespace {

TEST_F(MarcoSolucTest, LaActivacionPoneLaBarraDeSolucionYSoloLasOrdenesQueExisten)
{
    // The two commands are looked up under the main menu, since the solution window has a menu of
    // its own.
    auto *menu = componente<QMenuBar>("MenuDatos");
    auto *ponerTodas = menu->findChild<QAction *>(QStringLiteral("MPonerTodas"));
    // It places the current row of "Sin colocar".
    auto *ponerActual = menu->findChild<QAction *>(QStringLiteral("MPonerActual"));
    ASSERT_TRUE(ponerTodas && ponerActual);
    // Switched off beforehand, so that finding them enabled later proves that the activation did
    // it.
    ponerTodas->setEnabled(false);
    ponerActual->setEnabled(false);
    TMarcoSoluc &m = abrirMarco();
    m.FormActivate();
    EXPECT_TRUE(ponerTodas->isEnabled());
    EXPECT_TRUE(ponerActual->isEnabled());
    EXPECT_TRUE(menu->findChild<QMenu *>(QStringLiteral("MMover"))->isEnabled());
    // While a solution window is active the data menu is hidden, and the tool bar for data gives
    // way to the one for solutions.
    EXPECT_FALSE(menu->findChild<QMenu *>(QStringLiteral("MEditar"))->menuAction()->isVisible());
    EXPECT_TRUE(componente("PanelSBSoluc")->isVisible());
    EXPECT_FALSE(componente("PanelSBDatos")->isVisible());
    EXPECT_EQ(MarcoSoluc, &m);

    // The cell commands only on a timetable page, Editar and Copiar where a
    // page has rows.
    struct Caso
    {
        const char *pagina;
        bool celda, editar;
    };
    // The unplaced list has rows that can be edited but no cells to fix; the comments have
    // neither.
    for (const Caso &c : {Caso{"TabProfe", true, true}, Caso{"TabSinColocar", false, true},
                          Caso{"TabComent", false, false}}) {
        irA(m, c.pagina);
        EXPECT_EQ(componente("SpeedButtonFijar")->isVisible(), c.celda) << c.pagina;
        EXPECT_EQ(componente("SpeedButtonEditar")->isVisible(), c.editar) << c.pagina;
    }

    // A cell command's button is usable exactly when the window's pop-up
    // command is: a click never does nothing.
    irA(m, "TabProfe");
    // The button and the menu item of one command, which are enabled in different places and have
    // to agree.
    for (const auto &[boton, orden] : {std::pair{"SpeedButtonFijar", "MFijar"},
                                       std::pair{"SpeedButtonConfCelda", "MConfigurarcelda"}}) {
        SCOPED_TRACE(boton);
        QAction *accion = m.PopupMenuSol->findChild<QAction *>(QLatin1String(orden));
        ASSERT_NE(accion, nullptr);
        // Off, on and off again: a button that was enabled once must also be disabled again.
        for (const bool habilitada : {false, true, false}) {
            accion->setEnabled(habilitada);
            // The buttons are brought into line when a page is shown, so the page is left and
            // chosen again after the item was changed.
            irA(m, "TabGrupo");
            irA(m, "TabProfe");
            EXPECT_EQ(componente(boton)->isEnabled(), habilitada);
        }
    }
}

} // namespace

namespace {

TEST_F(MarcoSolucTest, UnaGeneracionAbreUnaSolaVentanaYRefrescaLaQueHay)
{
    escuela::aptaParaGenerar();
    setComprobacionesPrevias(nullptr);
    // The data pages hold what the core holds and find nothing wrong.
    struct DatosSinFallos : VentanaDatos
    {
        // Answers the check of the data with no errors and clears the flag, so that the run is not
        // refused for the working tables' sake.
        int ComprobarTodo() override { return HayErrores = 0; }
    } datos;
    setVentanaDatos(&datos);
    // The run ends with a sound; it is replaced by nothing and the earlier player is kept to be
    // put back.
    const ReproductorSonido antes = setReproductorSonido([](const QString &) {});
    // With a fixed seed the search goes the same way each time and the placements checked below
    // can be relied on.
    setSemillaGeneracion(1);
    // Starts the run and then leaves the window, as its two buttons would be used.
    const auto generar = [](TFormGenerar &v) {
        v.BGenerar->click();
        v.BSalir->click();
    };

    // No solution window is open at first, so the one found later was opened by the run.
    ventana().CerrarMarcosSoluc();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    mensajes.answer(IDNO); // the school's own solution: not saved first
    bool visto = false;
    // Arms the answer for the window the launch opens; visto tells afterwards that it was really
    // met.
    AlAbrirse<TFormGenerar>(generar, visto);
    LanzarGeneracion("PonerTodas");
    QCoreApplication::processEvents();
    ASSERT_TRUE(visto);
    TMarcoSoluc *m = MarcoSolucEn(0);
    ASSERT_NE(m, nullptr);
    // The other places must be empty: a finished run opens one window, not one for each step.
    for (int i = 1; i < MaxMarcosSoluc; ++i)
        EXPECT_EQ(MarcoSolucEn(i), nullptr) << i;
    EXPECT_EQ(m->Pagina(), QStringLiteral("TabProfe"));
    EXPECT_EQ(m->TablaEntidadActual(), &Profes);
    // The new window shows the first teacher on the page for one teacher.
    EXPECT_EQ(m->Titular(), 0);
    // The user clicks into it.
    ventana().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana()));
    // Entering the grid is what brings the figures into the information window.
    m->DrawGridProf->setFocus();
    // P1's MAT placed by the run: two hours.
    EXPECT_TRUE(etiquetaHoras().contains(QStringLiteral("Puestas: 2.0"))) << etiquetaHoras().toStdString();

    // With the window open a second run adds none and refreshes it.
    InfoSesionAbierta()->labHoras->clear();
    mensajes.answer(IDNO); // the solution in hand changed: not saved first
    // Set back by hand, because the second launch uses the same variable and a leftover true would
    // hide a window that did not open.
    visto = false;
    AlAbrirse<TFormGenerar>(generar, visto);
    LanzarGeneracion("PonerTodas");
    QCoreApplication::processEvents();
    ASSERT_TRUE(visto);
    // The same window as before, not a new one in its place: it was refreshed where it stood.
    EXPECT_EQ(MarcoSolucEn(0), m);
    EXPECT_EQ(MarcoSolucEn(1), nullptr);
    EXPECT_TRUE(etiquetaHoras().contains(QStringLiteral("Puestas: 2.0"))) << etiquetaHoras().toStdString();

    // The seed, the player and the data window are globals; the last one points to a local object
    // that is about to go.
    setSemillaGeneracion(std::nullopt);
    setReproductorSonido(antes);
    setVentanaDatos(nullptr);
}

} // namespace

// Timetable painting in the window ------------------------------------------

class HorarioVentanaTest : public MarcoSolucTest
{
protected:
    // One-hour periods from 08:00 in both frames, as the key assignment
    // leaves them.
    static void periodos()
    {
        for (int f = 0; f < NumMarcos; ++f) {
            for (int s = 0; s < FilasMarco; ++s) {
                // Slot s starts 30 minutes after the one before, and frame 1 half an hour after
                // frame 0: slot 2 of frame 1 starts at 480 + 60 + 30 = 570 minutes, 09:30.
                MarcosHorarios[f][s].InicioMin = 8 * 60 + 30 * s + (f == 1 ? 30 : 0);
                // An even slot starts an hour and carries its 60 minutes; an odd one is the half
                // inside it.
                MarcosHorarios[f][s].DuracionMin = s % 2 == 0 ? 60 : 30;
            }
        }
        // The overlaps are worked out from the periods and from which frames are in use, so they
        // come last.
        MarcoEnUso[0] = 1;
        MarcoEnUso[1] = UsarBandas;
        CalcularSolapeMarcos();
    }

    // The docked window given the main window's height, as the user drags
    // the splitter down.
    void agrandar()
    {
        // Gives the upper part nothing and the lower part the room, then lets the layout happen;
        // cells out of view have no rectangle to press.
        componente<QSplitter>("SplitHor")->setSizes({0, 700});
        QCoreApplication::processEvents();
    }

    // How many paints a grid took and the region of the last one.
    struct Pinturas
    {
        // Filled by the painter hook from the time contarPinturas is called; tests set the count
        // back to 0 when they start a new step.
        int cuantas = 0;
        QRect region;
    };
    static void contarPinturas(DrawGrid &grid, Pinturas &p)
    {
        // The earlier painter is kept and called, so counting does not change what the grid shows.
        const auto pintar = grid.onPaint;
        grid.onPaint = [&p, pintar](QPainter &pintor) {
            ++p.cuantas;
            // The system clip is what Qt allows this paint to touch, so its bounds tell how much
            // of the grid was redrawn.
            p.region = pintor.paintEngine()->systemClip().boundingRect();
            pintar(pintor);
        };
    }
};

TEST_F(HorarioVentanaTest, UntickingTheSecondFrameRepaintsAtOnceWithoutIt)
{
    // The school again in two frames, its grids emptied first.
    VaciarSolucion(true);
    escuela::crear({.bandas = true});
    periodos();
    TMarcoSoluc &m = abrirMarco();
    m.FormActivate();
    ASSERT_TRUE(m.TablaProf.locate(QStringLiteral("ABREV"), {QByteArray("P2")}));
    ASSERT_EQ(m.Titular(), 1);
    DrawGrid &grid = *m.DrawGridProf;
    agrandar();
    // P2's frame-1 lesson of 1B lies on day 2 at 09:30.
    const QRect dia2 = grid.cellRect(2, grid.topRow());
    // The height of the header, plus the position of frame 1's slot 2, less what is scrolled away,
    // plus 12 pixels to be inside the block.
    const QPoint enBloque(dia2.x() + 7, grid.rowHeight(0) + PosFranja[1][2] - DesplazamientoVista + 12);
    // The lesson's colour is found first; the same pixel has to be white once the frame is
    // switched off.
    EXPECT_EQ(grid.viewport()->grab().toImage().pixelColor(enBloque), colores::FondoMarco1);

    Pinturas pinturas;
    contarPinturas(grid, pinturas);
    m.CBVerMarco1Prof->click();
    // One paint, and before any event is processed: the click itself repaints, and does not do it
    // twice.
    EXPECT_EQ(pinturas.cuantas, 1) << "painted before the click returns";
    EXPECT_EQ(grid.viewport()->grab().toImage().pixelColor(enBloque), QColor(Qt::white));
}

TEST_F(HorarioVentanaTest, ScrollingRepaintsTheWholeGridAtItsNewTop)
{
    periodos();
    // Eight lines make the rows tall enough for the grid to need scrolling even in the enlarged
    // window.
    ModelosCelda[0][ModeloActual[0]].NumLineas = 8;
    TMarcoSoluc &m = abrirMarco();
    m.FormActivate();
    DrawGrid &grid = *m.DrawGridProf;
    agrandar();
    Pinturas pinturas;
    contarPinturas(grid, pinturas);
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->value() + 3);
    QCoreApplication::processEvents();
    // Three rows further than the first: row 1 is the header's neighbour, so the top is now row 4.
    ASSERT_EQ(grid.topRow(), 4);
    EXPECT_GE(pinturas.cuantas, 1);
    // The paint's region, in the window's pixels: the whole viewport.
    EXPECT_EQ(pinturas.region.size(), grid.viewport()->size());
    // Row 4 starts at slot (4 - 1) * 2 = 6. The painters subtract this offset, so an old value
    // would draw the blocks three rows off.
    EXPECT_EQ(DesplazamientoVista, PosFranja[0][6]) << "the painters measure from the new top";
}

TEST_F(HorarioVentanaTest, NewDayNamesRepaintEveryOpenTimetable)
{
    periodos();
    TMarcoSoluc &acoplada = abrirMarco();
    acoplada.FormActivate();
    // One window is docked and one floats, and both stay open: the change has to reach the two,
    // not just the active one.
    agrandar();
    TMarcoSoluc &flotante = abrirMarco();
    flotante.FormActivate();
    flotante.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&flotante));
    QCoreApplication::processEvents();

    Pinturas enAcoplada, enFlotante;
    contarPinturas(*acoplada.DrawGridProf, enAcoplada);
    contarPinturas(*flotante.DrawGridProf, enFlotante);
    // Two commands that can change the day names, each run through its member function on the main
    // window.
    for (auto orden : {&TMainForm::MCambioTextosImpHorariosClick, &TMainForm::MCambioIdiomaClick}) {
        // The counts start again for every command, so a paint caused by the first cannot pass for
        // one caused by the second.
        enAcoplada.cuantas = enFlotante.cuantas = 0;
        bool visto = false;
        // The dialog is accepted untouched; the repaint is expected even though no name was
        // changed.
        AlAbrirse<QDialog>([](QDialog &d) { d.accept(); }, visto);
        (ventana().*orden)();
        ASSERT_TRUE(visto);
        QCoreApplication::processEvents();
        // The headers show the day names the dialog may have changed.
        EXPECT_GE(enAcoplada.cuantas, 1);
        EXPECT_GE(enFlotante.cuantas, 1);
    }
}

// Picking a cell with the mouse, fixing and marking ---------------------------

namespace {

constexpr int F = FlagFijada, M = FlagMarcada;

// The group 1A's timetable in a window tall enough for the whole day:
// MAT (sessions 0 and 1) on Monday's first two hours, EF (session 3) on
// Wednesday's second hour.
class FijarVentanaTest : public HorarioVentanaTest
{
protected:
    // The periods are set before the window is opened, as the grid is laid out from them, and the
    // window is enlarged last, so that the cells pressed later are in view.
    void SetUp() override
    {
        HorarioVentanaTest::SetUp();
        periodos();
        marco = &abrirMarco();
        marco->FormActivate();
        irA(*marco, "TabGrupo");
        ASSERT_TRUE(marco->TablaGrup.locate(QStringLiteral("ABREV"), {QByteArray("1A")}));
        agrandar();
    }

    // Asks for the grid of the page in view each time, so the helpers below follow a change of
    // page.
    DrawGrid &rejilla() const { return *marco->Rejilla(); }
    // A left click on the middle of cell (col, fila) of the grid in view.
    void pulsar(int col, int fila) const
    {
        // The grid gives an empty rectangle for a cell that is not shown. The check keeps a press
        // from landing somewhere else.
        const QRect r = rejilla().cellRect(col, fila);
        ASSERT_FALSE(r.isEmpty()) << col << ' ' << fila;
        QTest::mouseClick(rejilla().viewport(), Qt::LeftButton, {}, r.center());
    }
    // The cell as the grid paints it.
    QImage celda(int col, int fila) const
    {
        // Grabs the viewport, where the cells are drawn, so the picture has the frames that mark
        // fixed and marked sessions.
        return rejilla().viewport()->grab(rejilla().cellRect(col, fila)).toImage();
    }
    // Moves the current cell and then calls the handler of the key's release, which is what picks
    // the cell. It is also the way to choose a cell twice without making a double click.
    void elegirConTeclas(int col, int fila) const
    {
        rejilla().setFocus();
        rejilla().setCurrentCell(col, fila);
        // The handler reads the grid's current cell, so it must come after the cell was set.
        marco->DrawGridKeyUp(rejilla());
    }
    QAction *orden(const char *nombre) const { return marco->PopupMenuSol->findChild<QAction *>(QLatin1String(nombre)); }
    // A press that names no cell of an owner in use: page, what comes
    // before it, and the cell pressed (col -1: none).
    struct SinCelda
    {
        // Shared by the tests of several commands: a name for the message, the page, a preparation
        // and the cell to press, -1 for a page without a grid to press.
        const char *nombre;
        const char *pagina;
        std::function<void()> antes;
        int col, fila;
    };

    TMarcoSoluc *marco = nullptr;
};

TEST_F(FijarVentanaTest, TheCommandsActOnTheCellLastPressedAndTheGridShowsTheirFrames)
{
    // The keys choose MAT, the mouse then EF.
    elegirConTeclas(1, 1);
    // Checked so that the press below is known to replace an earlier choice by the keys.
    ASSERT_EQ(HoraPulsada, 0);
    // Column 3 is day 2 and row 2 is slot 2, so the cell is slot 2 * 12 + 2 = 26, where EF stands.
    pulsar(3, 2);
    EXPECT_EQ(HoraPulsada, 2);
    EXPECT_EQ(DiaPulsado, 2);
    // The press also prepares a drag: the owner, the session and, as there is no free text here,
    // -1 for the text.
    EXPECT_EQ(EntidadArrastre, 0);
    EXPECT_EQ(SesionArrastre, 3);
    EXPECT_EQ(TextoArrastre, -1);
    EXPECT_EQ(SesionActual, 3) << "the information window shows the cell pressed";

    // Green and cyan are close in grey: the inner frame's colour is
    // checked as well as the picture.
    const auto pixeles = [](const QImage &imagen, const QColor &color) {
        // Counts the pixels of one exact colour, which tells the green frame from the cyan one.
        int n = 0;
        for (int y = 0; y < imagen.height(); ++y)
            for (int x = 0; x < imagen.width(); ++x)
                n += imagen.pixelColor(x, y) == color;
        return n;
    };
    struct Paso
    {
        Qt::Key tecla;
        int flagsEF;
        const char *referencia;
        // The colour the frame must have, and the one that must be absent.
        QColor marco, otro;
    };
    // The second command works on the result of the first: marking a fixed session replaces the
    // flag, it does not add to it, as the flags expected show.
    for (const Paso &p : {Paso{Qt::Key_F, F, "celda_fijada.png", colores::Verde, colores::Cian},
                          Paso{Qt::Key_M, M, "celda_marcada.png", colores::Cian, colores::Verde}}) {
        SCOPED_TRACE(p.referencia);
        QTest::keyClick(&rejilla(), p.tecla, Qt::ControlModifier);
        // One entry for each session: MAT's two pieces, LEN of 1B, which the school gives both
        // flags, EF, and the unplaced LEN.
        EXPECT_EQ(FlagsSesiones(), (std::vector<int>{0, 0, F | M, p.flagsEF, 0}));
        const QImage imagen = celda(3, 2);
        const QString problema = compareWithReference(imagen, ZENTOS_REFERENCES, QLatin1String(p.referencia));
        EXPECT_TRUE(problema.isEmpty()) << problema.toStdString();
        EXPECT_GT(pixeles(imagen, p.marco), 0);
        // The other colour must be gone from the cell, so a frame of the step before is not left
        // under the new one.
        EXPECT_EQ(pixeles(imagen, p.otro), 0);
    }

    // A press below the last row picks nothing: EF stays the cell.
    const QRect ultima = rejilla().cellRect(1, rejilla().rowCount() - 1);
    // Makes sure that there is room below the last row; otherwise the press would fall outside the
    // grid.
    ASSERT_LT(ultima.bottom() + 5, rejilla().viewport()->height());
    QTest::mouseClick(rejilla().viewport(), Qt::LeftButton, {}, QPoint(ultima.center().x(), ultima.bottom() + 5));
    // EF is still the cell picked, so marking it a second time takes the mark away and its flags
    // return to 0.
    QTest::keyClick(&rejilla(), Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(FlagsSesiones(), (std::vector<int>{0, 0, F | M, 0, 0}));
}

TEST_F(FijarVentanaTest, TheToolButtonsRunTheMenusCommands)
{
    // The flags are mixed, so that each of the five commands has something to change and none can
    // pass by doing nothing.
    Sesiones[0].Flags = Sesiones[1].Flags = M;
    Sesiones[3].Flags = F;
    const std::vector<int> antes = FlagsSesiones();
    pulsar(3, 2);
    for (const auto &[boton, nombre] : {std::pair{"SpeedButtonFijar", "MFijar"},
                                        {"SpeedButtonfijartodo", "MFijarTodo"},
                                        {"SpeedButtonFijarhorario", "MFijarHorario"},
                                        {"SpeedButtonMarcar", "MMarcar"},
                                        {"SpeedButtonMarcartodo", "MMarcarTodo"}}) {
        SCOPED_TRACE(boton);
        ASSERT_TRUE(orden(nombre)->isEnabled());
        // The menu item runs first and its result is kept; the flags are then put back and the
        // button has to lead to the same result.
        orden(nombre)->trigger();
        const std::vector<int> porMenu = FlagsSesiones();
        // Guards the comparison: two commands that both did nothing would also agree.
        EXPECT_NE(porMenu, antes);
        for (int s = 0; s <= UltimaSesion; ++s)
            Sesiones[std::size_t(s)].Flags = std::uint8_t(antes[std::size_t(s)]);
        auto *b = componente<QToolButton>(boton);
        // A disabled button ignores a click, so it is checked before it is used.
        ASSERT_TRUE(b && b->isEnabled());
        b->click();
        EXPECT_EQ(FlagsSesiones(), porMenu);
        for (int s = 0; s <= UltimaSesion; ++s)
            Sesiones[std::size_t(s)].Flags = std::uint8_t(antes[std::size_t(s)]);
    }
}

TEST_F(FijarVentanaTest, ACommandOnNoCellOfAnOwnerInUseChangesNothing)
{
    const SinCelda casos[] = {
        // The header stands for the first hour, empty on Friday.
        {"header row", "TabGrupo", [] {}, 5, 0},
        {"empty cell", "TabGrupo", [] {}, 5, 3},
        // Another window listed fewer owners last: 1B's row has none now.
        {"owner row past the listed ones", "TabGrupos", [] { EntidadesListadas[1] = -1; }, 8, 2},
        {"owner no longer in use", "TabGrupo", [] { Grupos[0].ID = Ninguno; }, 1, 1},
    };
    // For each case a cell with a session is chosen first where the page is that of one group; a
    // press that is not taken would leave it picked, and the command would change MAT.
    for (const SinCelda &c : casos) {
        SCOPED_TRACE(c.nombre);
        irA(*marco, c.pagina);
        // The keys chose MAT first: a press not taken would leave it the cell.
        if (marco->Vista() == 2)
            elegirConTeclas(1, 1);
        // The preparation comes after the first choice and before the press, so the press is what
        // meets the missing owner.
        c.antes();
        pulsar(c.col, c.fila);
        for (const char *nombre : {"MFijar", "MFijarTodo", "MFijarHorario", "MMarcar", "MMarcarTodo"}) {
            SCOPED_TRACE(nombre);
            // The snapshot is taken for every command anew, so a failure names the command that
            // caused it.
            const NucleoGuardado antes = NucleoGuardado::ahora();
            orden(nombre)->trigger();
            EXPECT_TRUE(NucleoGuardado::ahora() == antes);
        }
        // The group gets its ID back, and leaving the page lists its owners again when the next
        // case returns to it.
        Grupos[0].ID = 0;
        irA(*marco, "TabProfe");
    }
}

// Copy and cut of a cell, taken back by Deshacer.
class CortarVentanaTest : public FijarVentanaTest
{
protected:
    void SetUp() override
    {
        FijarVentanaTest::SetUp();
        // Starts from an empty undo log at its full size. An entry whose Paso is negative is a
        // free one.
        NumPasos = PasoActual = 0;
        ListaDeshacer.assign(MaxPasosDeshacer, PasoDeshacer{-1, 0, -1, -1, -1, -1});
    }
    // The school again, its grids laid out anew, group g's timetable shown.
    void escuelaNueva(const escuela::Variante &v, const char *g)
    {
        // The solution is emptied before the school is made, since making it places the sessions
        // in the grids again.
        VaciarSolucion(true);
        escuela::crear(v);
        // Going to another page and back makes the window lay out the group's grid for the new
        // structure, which may have half-hour rows.
        irA(*marco, "TabProfe");
        irA(*marco, "TabGrupo");
        ASSERT_TRUE(marco->TablaGrup.locate(QStringLiteral("ABREV"), {QByteArray(g)}));
        // The page laid out before a press scrolls its grid.
        agrandar();
    }
    // The start slot of every session in order, -1 for the unplaced ones; comparing two lists
    // shows which session moved and where to.
    static std::vector<std::int32_t> inicios()
    {
        std::vector<std::int32_t> v;
        for (int s = 0; s <= UltimaSesion; ++s)
            v.push_back(Sesiones[std::size_t(s)].Inicio);
        return v;
    }
};

TEST_F(CortarVentanaTest, DeshacerPutsARingCutByItsSecondHourBackAtItsStart)
{
    for (const bool medias : {false, true}) {
        SCOPED_TRACE(medias ? "half hours" : "hours");
        // In half-hour mode the rows and the pieces differ, so the same steps are run on both
        // kinds of school.
        escuelaNueva({.mediasHoras = medias}, "1A");
        const std::vector<std::int32_t> antes = inicios();
        // Row 2 shows MAT's second piece in either mode.
        elegirConTeclas(1, 2);
        // Makes sure that the second piece is the one under the cursor; a cut by the first would
        // not test the way back.
        ASSERT_EQ(SesionDeCelda(Grupos, 0, 0, HoraPulsada, 0), 1);
        QTest::keyClick(&rejilla(), Qt::Key_X, Qt::ControlModifier);
        // The ring goes as a whole: both pieces lose their cell although just one was picked.
        EXPECT_EQ(Sesiones[0].Inicio, -1);
        EXPECT_EQ(Sesiones[1].Inicio, -1);
        // What is held is the piece that was picked, not the ring's first one. Pasting uses this
        // to know which part goes on the new cell.
        EXPECT_EQ(SesionEditada, 1);
        EXPECT_EQ(NumPasos, 1);
        componente<QToolButton>("SpeedButtonUndo")->click();
        // The step must have kept the ring's start. Put back at the cell of the piece cut, it
        // would stand one row too low.
        EXPECT_EQ(inicios(), antes);
    }
}

TEST_F(CortarVentanaTest, ACutOnAFreeTextHoldsItAndLeavesItWhereItIs)
{
    // Group 1B's free text on Monday's slot 8: row 5 in hour mode.
    TextosLibres[4].Slot = 8;
    // The group is chosen after its text was given the slot, and the press on row 5 reaches slot
    // 8.
    ASSERT_TRUE(marco->TablaGrup.locate(QStringLiteral("ABREV"), {QByteArray("1B")}));
    pulsar(1, 5);
    const NucleoGuardado antes = NucleoGuardado::ahora();
    QTest::keyClick(&rejilla(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(NucleoGuardado::ahora() == antes);
    EXPECT_EQ(TextoEditado, 4);
    EXPECT_EQ(SesionEditada, -1);
    // A step is recorded although nothing was moved: it holds the text's number, so the undo log
    // stays in line with the commands given.
    EXPECT_EQ(NumPasos, 1);
    EXPECT_EQ(ListaDeshacer[0].TextoLibre, 4);
    // Undoing such a step must succeed and still leave the core untouched.
    ASSERT_TRUE(DeshacerPaso());
    EXPECT_TRUE(NucleoGuardado::ahora() == antes) << "the step moves nothing";
}

TEST_F(CortarVentanaTest, TheCutTakesTheCellsOwnSessionAndTheShownOneOnlyFromAnEmptyCell)
{
    // MAT is not 1A's last session: the copy's refresh shows LEN, unplaced.
    pulsar(1, 1);
    auto *copiar = componente<QToolButton>("SpeedButtonCopiar");
    // The buttons take their state from the menu's items; without a session editor the one for
    // editing is off.
    ASSERT_TRUE(copiar->isEnabled());
    EXPECT_FALSE(componente<QToolButton>("SpeedButtonEditar")->isEnabled()) << "no session editor yet";
    copiar->click();
    EXPECT_EQ(SesionEditada, 0);
    // After the copy the information window shows another session than the cell pressed. The cut
    // that follows must go by the cell, or it would take LEN instead of MAT.
    ASSERT_EQ(SesionActual, 4);
    componente<QToolButton>("SpeedButtonQuitar")->click();
    EXPECT_EQ(SesionEditada, 0);
    // MAT is out, and EF, which was not touched, still has its slot 26.
    EXPECT_EQ(Sesiones[0].Inicio, -1);
    EXPECT_EQ(Sesiones[3].Inicio, 26);

    // An empty cell cuts the session the information window shows.
    pulsar(5, 3);
    // Set by hand to what the information window would show, with an empty cell picked: now the
    // shown session is the one to cut.
    SesionActual = 3;
    QTest::keyClick(&rejilla(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Sesiones[3].Inicio, -1);
    EXPECT_EQ(SesionEditada, 3);
    ASSERT_TRUE(DeshacerPaso());
    // The undo puts back the session cut by this way too, at slot 26.
    EXPECT_EQ(Sesiones[3].Inicio, 26);
}

TEST_F(CortarVentanaTest, CopyAndCutOnNoCellChangeAndHoldNothing)
{
    const SinCelda casos[] = {
        {"owner row past the listed ones", "TabGrupos", [] { EntidadesListadas[1] = -1; }, 8, 2},
        {"report page", "TabColocadas", [] {}, -1, -1},
    };
    for (const SinCelda &c : casos) {
        SCOPED_TRACE(c.nombre);
        irA(*marco, c.pagina);
        c.antes();
        if (c.col >= 0)
            pulsar(c.col, c.fila);
        // Nothing is held or shown, so whatever the commands leave in these variables was put
        // there by them.
        SesionEditada = TextoEditado = SesionActual = -1;
        const NucleoGuardado antes = NucleoGuardado::ahora();
        for (const char *nombre : {"MCopiar", "MQuitar"})
            orden(nombre)->trigger();
        EXPECT_TRUE(NucleoGuardado::ahora() == antes);
        EXPECT_EQ(SesionEditada, -1);
        EXPECT_EQ(TextoEditado, -1);
        // A command that finds nothing must not add a step, or the user would have to press undo
        // once for nothing.
        EXPECT_EQ(NumPasos, 0);
        irA(*marco, "TabProfe");
    }
}

// Paste and edit of a cell, with the undo log across them.
class PegarVentanaTest : public CortarVentanaTest
{
protected:
    // The two callbacks capture this fixture, so they are taken out before it goes.
    void TearDown() override
    {
        setEjecutorDialogo({});
        setLanzadorGeneracion({});
        CortarVentanaTest::TearDown();
    }
    // The commands of the grid's menu have Ctrl shortcuts; the key is sent to the grid in view.
    void tecla(Qt::Key k) { QTest::keyClick(&rejilla(), k, Qt::ControlModifier); }
    // The preview of the next placements answered with boton; with none it
    // must not show.
    void responderVista(QPushButton *TFormVerCambios::*boton)
    {
        vistas = 0;
        // Answers the preview with the button given. For any other dialog it returns 2, the result
        // of one closed without a change.
        setEjecutorDialogo([this, boton](QDialog &d) {
            auto *vista = qobject_cast<TFormVerCambios *>(&d);
            if (!vista)
                return 2;
            ++vistas;
            // With a null button the preview itself is the failure; it is reported, and the dialog
            // is then closed with whatever result it has.
            EXPECT_NE(boton, nullptr) << "a preview nobody expected";
            if (boton)
                (vista->*boton)->click();
            return vista->result();
        });
    }
    // The cells of the core as one list, so that two states are compared by a single test of
    // equality.
    static std::vector<std::int32_t> celdas() { return NucleoGuardado::ahora().celdas; }
    QToolButton *boton(const char *nombre) { return componente<QToolButton>(nombre); }

    int vistas = 0;
};

TEST_F(PegarVentanaTest, DeshacerAndRehacerWalkTheStepsAndANewStepDropsTheUndoneOnes)
{
    responderVista(&TFormVerCambios::BPoner);
    const std::vector<std::int32_t> inicio = celdas();
    // A: EF cut from Wednesday's second hour; B: pasted on Friday's first.
    pulsar(3, 2);
    // A snapshot of the cells is kept after every step, and walking through the log has to meet
    // the same ones again.
    tecla(Qt::Key_X);
    const std::vector<std::int32_t> trasA = celdas();
    ASSERT_EQ(Sesiones[3].Inicio, -1);
    pulsar(5, 1);
    tecla(Qt::Key_V);
    const std::vector<std::int32_t> trasB = celdas();
    // Friday's first hour is slot 4 * 12 + 0 = 48.
    ASSERT_EQ(Sesiones[3].Inicio, IndiceSlot(4, 0));
    ASSERT_EQ(NumPasos, 2);

    QToolButton *deshacer = boton("SpeedButtonUndo"), *rehacer = boton("SpeedButtonRedo");
    struct Paso
    {
        QToolButton *boton;
        const std::vector<std::int32_t> &celdas;
        bool deshacer, rehacer;
    };
    // Back to the state after A, back to the start, forward to A, forward to B. At the start there
    // is nothing to undo, and after B nothing to redo; in between both buttons are enabled.
    for (const Paso &p : {Paso{deshacer, trasA, true, true}, Paso{deshacer, inicio, false, true},
                          Paso{rehacer, trasA, true, true}, Paso{rehacer, trasB, true, false}}) {
        SCOPED_TRACE(PasoActual);
        // The state left by the line before must offer this button, or the click would do nothing.
        ASSERT_TRUE(p.boton->isEnabled());
        p.boton->click();
        EXPECT_TRUE(celdas() == p.celdas);
        EXPECT_EQ(deshacer->isEnabled(), p.deshacer);
        EXPECT_EQ(rehacer->isEnabled(), p.rehacer);
    }

    // B undone, then C: EF pasted on Thursday's first hour instead.
    deshacer->click();
    // With B undone a new step takes its place: EF is still held and goes to Thursday's first
    // hour, slot 36.
    pulsar(4, 1);
    tecla(Qt::Key_V);
    EXPECT_EQ(Sesiones[3].Inicio, IndiceSlot(3, 0));
    EXPECT_FALSE(rehacer->isEnabled());
    // Two steps as before, A and C: the undone one is dropped and not kept beside the new one.
    EXPECT_EQ(NumPasos, 2);
    // No entry may still lead to B's cell; a leftover one could be played back by a later redo.
    for (const PasoDeshacer &e : ListaDeshacer)
        EXPECT_NE(e.Destino, IndiceSlot(4, 0)) << "B's entry freed";
    // Two clicks undo C and A and reach the start, where the button is switched off.
    deshacer->click();
    deshacer->click();
    EXPECT_TRUE(celdas() == inicio);
    EXPECT_FALSE(deshacer->isEnabled());
}

TEST_F(PegarVentanaTest, APasteMovesTheRingBackByTheHeldPieceWithinTheDay)
{
    struct Caso
    {
        const char *nombre;
        int col, fila;
        int inicio;
    };
    // MAT cut by its second hour: that piece lands on the cell pasted on,
    // unless the ring would then start the day before.
    const Caso casos[] = {
        {"second hour", 5, 2, IndiceSlot(4, 0)},
        {"first hour", 4, 1, IndiceSlot(3, 0)},
    };
    // Held by its second hour and pasted on slot 50, MAT starts at 48. On slot 36 it would start
    // at 34, which is still Wednesday, so it starts at 36 instead.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        escuelaNueva({}, "1A");
        responderVista(&TFormVerCambios::BPoner);
        pulsar(1, 2);
        tecla(Qt::Key_X);
        // The held piece is the second one, which is what makes the ring move back on pasting.
        ASSERT_EQ(SesionEditada, 1);
        pulsar(c.col, c.fila);
        tecla(Qt::Key_V);
        EXPECT_EQ(Sesiones[0].Inicio, c.inicio);
        // The second piece follows the first by one hour, two slots.
        EXPECT_EQ(Sesiones[1].Inicio, c.inicio + 2);
    }
}

TEST_F(PegarVentanaTest, ARefusedPasteChangesNothingAndPonerDesplazadasRunsOnce)
{
    QStringList lanzados;
    // Records the mode asked for and runs nothing, so the count of launches can be read.
    setLanzadorGeneracion([&](const QByteArray &modo) { lanzados << QString::fromLatin1(modo); });
    struct Caso
    {
        const char *nombre;
        QPushButton *TFormVerCambios::*boton;
        bool colocada;
        QStringList lanzados;
    };
    // EF, cut, pasted onto MAT's first hour: MAT gives way.
    const Caso casos[] = {
        {"No poner", &TFormVerCambios::BNoPoner, false, {}},
        {"Poner desplazadas", &TFormVerCambios::BPonerDesplazadas, true, {QStringLiteral("PonerDesplazadas")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        escuelaNueva({}, "1A");
        // The log is emptied for every case, as the school made anew does not clear it.
        NumPasos = PasoActual = 0;
        ListaDeshacer.assign(MaxPasosDeshacer, PasoDeshacer{-1, 0, -1, -1, -1, -1});
        lanzados.clear();
        pulsar(3, 2);
        tecla(Qt::Key_X);
        const std::vector<std::int32_t> antes = celdas();
        // Copied after the cut, so it holds that one step. A refused paste has to leave this log
        // as it is, down to the bytes.
        const std::vector<PasoDeshacer> log = ListaDeshacer;
        responderVista(c.boton);
        pulsar(1, 1);
        tecla(Qt::Key_V);
        // One preview for the conflict, whatever the answer is.
        EXPECT_EQ(vistas, 1);
        EXPECT_EQ(lanzados, c.lanzados);
        // EF stays held after both answers, so the user can go on and paste it elsewhere.
        EXPECT_EQ(SesionEditada, 3);
        EXPECT_EQ(Sesiones[3].Inicio, c.colocada ? 0 : -1);
        if (!c.colocada) {
            EXPECT_TRUE(celdas() == antes);
            // The one step is the cut; the refused paste added none.
            EXPECT_EQ(NumPasos, 1);
            // The records have no comparison of their own, so their bytes are compared.
            EXPECT_TRUE(std::ranges::equal(ListaDeshacer, log, [](const PasoDeshacer &a, const PasoDeshacer &b) {
                return std::memcmp(&a, &b, sizeof a) == 0;
            }));
        }
    }
}

// A session editor that records what it was opened on.
class EditorGrabado : public EditorSesion
{
public:
    // Noted at the moment of opening, since the held session and the grid's state may change once
    // the editor has returned.
    struct Apertura
    {
        std::vector<Entidad> *tabla;
        int indice, dia, hora, sesion;
        bool rejillaActiva;
    };
    void Editar(QWidget *padre, std::vector<Entidad> *tabla, int indice, int dia, int hora) override
    {
        const auto *marco = qobject_cast<TMarcoSoluc *>(padre);
        // The grid belongs to the window passed as parent; whether it is enabled shows if the
        // command locked it while the editor is open.
        aperturas.push_back({tabla, indice, dia, hora, SesionEditada, marco && marco->Rejilla()->isEnabled()});
    }
    std::vector<Apertura> aperturas;
};

// The paste fixture with a session editor installed, so that the editing commands are offered.
class EditarVentanaTest : public PegarVentanaTest
{
protected:
    void SetUp() override
    {
        // The window enables Editar when it is built.
        setEditorSesion(&editor);
        PegarVentanaTest::SetUp();
    }
    // The window is closed by the base first; the editor is a member here and is taken out after
    // it, before the fixture dies.
    void TearDown() override
    {
        PegarVentanaTest::TearDown();
        setEditorSesion(nullptr);
    }
    EditorGrabado editor;
};

TEST_F(PegarVentanaTest, WithoutASessionEditorEditarIsDisabled)
{
    pulsar(3, 2);
    EXPECT_FALSE(orden("MEditar")->isEnabled());
    EXPECT_FALSE(boton("SpeedButtonEditar")->isEnabled());
    // The key of a disabled command must not lock the grid, which a real opening does until the
    // editor returns.
    tecla(Qt::Key_E);
    EXPECT_TRUE(rejilla().isEnabled());
}

TEST_F(EditarVentanaTest, EditarOpensTheEditorOnTheCellsSessionOrTheUnplacedOneHeld)
{
    EXPECT_TRUE(orden("MEditar")->isEnabled());
    EXPECT_TRUE(boton("SpeedButtonEditar")->isEnabled());
    struct Caso
    {
        const char *nombre;
        int colHeld, filaHeld; // the cell copied or cut first
        Qt::Key comoHeld;
        int col, fila;
        int sesion;
    };
    // Three ways to the session edited. An empty cell offers the one held if it has no place yet,
    // but not one that is placed elsewhere, which gives -1. A cell with a session gives that one,
    // whatever is held.
    const Caso casos[] = {
        {"empty cell, unplaced held", 3, 2, Qt::Key_X, 5, 3, 3},
        {"empty cell, placed held", 1, 1, Qt::Key_C, 5, 3, -1},
        {"cell with a session", 3, 2, Qt::Key_X, 1, 2, 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        escuelaNueva({}, "1A");
        editor.aperturas.clear();
        // The first press and key decide what is held, the second press chooses the cell to edit.
        pulsar(c.colHeld, c.filaHeld);
        tecla(c.comoHeld);
        pulsar(c.col, c.fila);
        tecla(Qt::Key_E);
        ASSERT_EQ(editor.aperturas.size(), 1u);
        const EditorGrabado::Apertura &a = editor.aperturas[0];
        EXPECT_EQ(a.tabla, &Grupos);
        EXPECT_EQ(a.indice, 0);
        EXPECT_EQ(a.dia, c.col - 1);
        // The cell is passed as day and half-hour, both from 0: column 5 and row 3 are day 4 and
        // half-hour 4.
        EXPECT_EQ(a.hora, 2 * (c.fila - 1));
        EXPECT_EQ(a.sesion, c.sesion);
        EXPECT_FALSE(a.rejillaActiva) << "the grid waits for the editor";
        // Enabled again once the editor has returned.
        EXPECT_TRUE(rejilla().isEnabled());
    }
}

TEST_F(EditarVentanaTest, TheFourCommandsOnNoCellDoNothing)
{
    const SinCelda casos[] = {
        // No room listed: the grid has only its header row.
        {"header row", "TabGrupo",
         [this] {
             escribir("aula.DBF", {});
             irA(*marco, "TabAulas");
             // The precondition of this case: with no room listed the grid's current row is the
             // header.
             ASSERT_EQ(rejilla().row(), 0);
         },
         3, 0},
        {"owner row past the listed ones", "TabGrupos", [] { EntidadesListadas[1] = -1; }, 8, 2},
        {"report page", "TabColocadas", [] {}, -1, -1},
    };
    for (const SinCelda &c : casos) {
        SCOPED_TRACE(c.nombre);
        // EF held: a paste would place it.
        irA(*marco, "TabGrupo");
        pulsar(3, 2);
        tecla(Qt::Key_X);
        // EF has been cut and is held when the page changes, so a paste that took a missing cell
        // for a real one would place it and show in the snapshot.
        irA(*marco, c.pagina);
        c.antes();
        if (c.col >= 0)
            pulsar(c.col, c.fila);
        const NucleoGuardado antes = NucleoGuardado::ahora();
        const int pasos = NumPasos;
        // Four commands on one missing cell: none may change the core, what is held, or the number
        // of steps.
        for (const char *nombre : {"MCopiar", "MQuitar", "MPoner", "MEditar"}) {
            SCOPED_TRACE(nombre);
            orden(nombre)->trigger();
            EXPECT_TRUE(NucleoGuardado::ahora() == antes);
            EXPECT_EQ(SesionEditada, 3);
            EXPECT_EQ(NumPasos, pasos);
        }
        EXPECT_TRUE(editor.aperturas.empty());
        EXPECT_TRUE(rejilla().isEnabled());
        // The rooms are written back for the next case, and the school is made again, since EF was
        // cut.
        escribir("aula.DBF", {{0, "A1"}, {1, "A2"}});
        escuelaNueva({}, "1A");
    }
}

TEST_F(PegarVentanaTest, APasteWithNothingLeftToHoldChangesNothing)
{
    struct Caso
    {
        const char *nombre;
        bool copiar;
        std::function<void()> soltar;
    };
    // Each case ends with nothing left to paste, reached in a different way: nothing copied, the
    // solution emptied, or the record of the copied text freed.
    const Caso casos[] = {
        {"nothing held", false, [] {}},
        {"solution emptied", true, [] { VaciarSolucion(false); }},
        // 1B's text moved off the week: the check of free texts frees it.
        {"held text freed", true,
         [] {
             // The first slot after the week, so the check below finds the text outside it and
             // frees the record.
             TextosLibres[4].Slot = std::int16_t(SlotsSemana());
             DepurarTextosLibres();
         }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        escuelaNueva({}, "1B");
        TextosLibres[4].Slot = 8;
        // Cleared, as the held text of the case before would still be there.
        SesionEditada = TextoEditado = -1;
        if (c.copiar) {
            // Monday's fifth hour: 1B's free text.
            pulsar(1, 5);
            tecla(Qt::Key_C);
            ASSERT_EQ(TextoEditado, 4);
        }
        // What was held goes away between the copy and the paste, without the user having dropped
        // it.
        c.soltar();
        pulsar(5, 1);
        const NucleoGuardado antes = NucleoGuardado::ahora();
        tecla(Qt::Key_V);
        EXPECT_TRUE(NucleoGuardado::ahora() == antes);
        // No step either, so undo does not offer to take back a paste that did nothing.
        EXPECT_EQ(NumPasos, 0);
    }
}


// Dragging with the mouse, and the double click.
class ArrastrarVentanaTest : public EditarVentanaTest
{
protected:
    // The middle of a cell, checked to be in view: a drag needs two points that really lie in the
    // cells meant.
    QPoint centro(int col, int fila) const
    {
        const QRect r = rejilla().cellRect(col, fila);
        EXPECT_FALSE(r.isEmpty()) << col << ' ' << fila;
        return r.center();
    }
    // A press on p and its release on q, without moves in between.
    void arrastrar(const QPoint &p, const QPoint &q) const
    {
        // Press and release go straight to the viewport, so the drag is decided by the two points
        // alone.
        QTest::mousePress(rejilla().viewport(), Qt::LeftButton, {}, p);
        QTest::mouseRelease(rejilla().viewport(), Qt::LeftButton, {}, q);
    }
    void arrastrar(int col, int fila, int aCol, int aFila) const { arrastrar(centro(col, fila), centro(aCol, aFila)); }
    // The events Qt gives a widget for a double click: press, release,
    // double click, release.
    void dobleClic(const QPoint &p) const
    {
        QWidget *w = rejilla().viewport();
        QTest::mousePress(w, Qt::LeftButton, {}, p);
        QTest::mouseRelease(w, Qt::LeftButton, {}, p);
        // Built by hand, so that the second press arrives as a double-click event and not as a new
        // press, whatever time has passed.
        QMouseEvent doble(QEvent::MouseButtonDblClick, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(w, &doble);
        QTest::mouseRelease(w, Qt::LeftButton, {}, p);
    }
    static std::vector<std::int32_t> celdas() { return NucleoGuardado::ahora().celdas; }
    // The group view's cell model.
    static const ModeloCelda *Modelo() { return &ModelosCelda[1][std::clamp(ModeloActual[1], 0, ModelosPorVista - 1)]; }
};

TEST_F(ArrastrarVentanaTest, ADraggedSessionMovesAsOneStepAndARefusedOneStaysWithItsChosenRoom)
{
    // EF's room is chosen among the line's: A2; its teacher P3 counted once.
    Sesiones[3].Aula = Indeterminado;
    // EF's line leaves the room open and A2, index 1, has been chosen for it. A refused drag must
    // bring this choice back with the cell.
    Sesiones[3].AulaElegida = 1;
    // One group already counted for the teacher's row, so a move that takes the session out and
    // puts it back has to end at 1 again.
    AsigProfs[0].GruposDados[0] = 1;
    const std::vector<std::int32_t> inicio = celdas();

    // Onto MAT, refused.
    responderVista(&TFormVerCambios::BNoPoner);
    // From EF's cell to MAT's first hour: a conflict, so the preview is shown and refused.
    arrastrar(3, 2, 1, 1);
    EXPECT_EQ(vistas, 1);
    EXPECT_TRUE(celdas() == inicio);
    EXPECT_EQ(Sesiones[3].Inicio, 26);
    // Lifting the session for the drag drops its chosen room, which has to be restored with the
    // rest.
    EXPECT_EQ(Sesiones[3].AulaElegida, 1);
    EXPECT_EQ(AsigProfs[0].GruposDados[0], 1);
    // A refused drag leaves no step, although the session was lifted for a moment.
    EXPECT_EQ(NumPasos, 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // To Friday's first hour, in the line's room; back in one Deshacer.
    Sesiones[3].Aula = 1;
    responderVista(&TFormVerCambios::BPoner);
    arrastrar(3, 2, 5, 1);
    EXPECT_EQ(Sesiones[3].Inicio, IndiceSlot(4, 0));
    // The drag is one step for the user, so one undo brings the session from slot 48 back to 26.
    EXPECT_EQ(NumPasos, 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    componente<QToolButton>("SpeedButtonUndo")->click();
    EXPECT_TRUE(celdas() == inicio);
}

TEST_F(ArrastrarVentanaTest, ARingPressedByItsSecondHourComesBackAtItsStart)
{
    const std::vector<std::int32_t> inicio = celdas();
    // MAT pressed on its second hour, dropped on EF: refused. The preview's
    // small timetables show the two hours it leaves, Monday's first and
    // second, in lime.
    QList<QColor> dejadas;
    // The dialog's answer is written out here, because the small timetables have to be read while
    // the preview is open.
    vistas = 0;
    setEjecutorDialogo([&](QDialog &d) {
        auto *vista = qobject_cast<TFormVerCambios *>(&d);
        if (!vista)
            return 2;
        ++vistas;
        for (HorarioCambio *h : vista->findChildren<HorarioCambio *>()) {
            // MAT's teacher, group and room, each the first of its table;
            // EF's take the others.
            if (h->tag() % 1000 != 0)
                continue;
            // A point 3 pixels inside the top right corner of the cell, where no text is expected.
            const QImage imagen = h->grab().toImage();
            for (const int fila : {1, 2})
                dejadas << imagen.pixelColor(h->celda(1, fila).topRight() + QPoint(-3, 3));
        }
        vista->BNoPoner->click();
        return vista->result();
    });
    arrastrar(1, 2, 3, 2);
    EXPECT_EQ(vistas, 1);
    EXPECT_TRUE(celdas() == inicio);
    // Three timetables with two cells each: MAT leaves Monday's first and second hour, though it
    // was pressed on the second alone.
    ASSERT_EQ(dejadas.size(), 3 * 2);
    for (const QColor &c : dejadas)
        EXPECT_EQ(c, QColor(0, 255, 0));
    // Dropped on Friday's second hour: the ring starts at Friday's first.
    responderVista(&TFormVerCambios::BPoner);
    arrastrar(1, 2, 5, 2);
    // Dropped on slot 50 by its second hour, the ring starts at 48 and its second piece is at 50.
    EXPECT_EQ(Sesiones[0].Inicio, IndiceSlot(4, 0));
    EXPECT_EQ(Sesiones[1].Inicio, IndiceSlot(4, 2));
    componente<QToolButton>("SpeedButtonUndo")->click();
    EXPECT_TRUE(celdas() == inicio);
}

TEST_F(ArrastrarVentanaTest, AFreeTextDraggedMovesAndARefusedOneGoesBackToItsCell)
{
    // 1B: its free text on Monday's fifth hour, another on Friday's first.
    escuelaNueva({}, "1B");
    // The first text is on slot 8. The second is a copy of its record, so it has the same owner,
    // and just its slot and its first line are changed.
    TextosLibres[4].Slot = 8;
    TextosLibres[5] = TextosLibres[4];
    TextosLibres[5].Slot = std::int16_t(IndiceSlot(4, 0));
    setField(TextosLibres[5].Lineas[0], "Guardia");
    // Looks for the text by what it says and whose it is, not by its record, as a move may store
    // it in another one.
    const auto textoEn = [](int slot) {
        return std::ranges::find_if(TextosLibres, [slot](const TextoLibre &t) {
                   return t.Slot == slot && t.Grupo == 1 && std::string_view(t.Lineas[0]) == "Recreo";
               }) != TextosLibres.end();
    };
    // Onto the other text, refused.
    responderVista(&TFormVerCambios::BNoPoner);
    // Friday's first hour holds the other text, so the drop has to ask, and the refusal has to put
    // the text back on slot 8.
    arrastrar(1, 5, 5, 1);
    EXPECT_EQ(vistas, 1);
    EXPECT_TRUE(textoEn(8));
    EXPECT_FALSE(textoEn(IndiceSlot(4, 0)));
    EXPECT_EQ(NumPasos, 0);
    responderVista(&TFormVerCambios::BPoner);
    // Friday's second hour is free; the text leaves its old cell and arrives at slot 50.
    arrastrar(1, 5, 5, 2);
    EXPECT_FALSE(textoEn(8));
    EXPECT_TRUE(textoEn(IndiceSlot(4, 2)));
}

TEST_F(ArrastrarVentanaTest, TheDoubleClickOpensTheEditorOnceAndItsSecondPressStartsNoDrag)
{
    // The cell has a session, so both the press and the double click have something to act on.
    dobleClic(centro(3, 2));
    EXPECT_EQ(editor.aperturas.size(), 1u);
    EXPECT_EQ(marco->EstadoArrastre(), 0) << "the second press spent the double click's mark";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // EF has not moved: the second press of the double click began no drag that the last release
    // could end.
    EXPECT_EQ(Sesiones[3].Inicio, 26);
    // The next press is a drag again.
    responderVista(&TFormVerCambios::BPoner);
    // The mark of the double click has been used up, so an ordinary drag works again at once.
    arrastrar(3, 2, 5, 1);
    EXPECT_EQ(Sesiones[3].Inicio, IndiceSlot(4, 0));
}

TEST_F(ArrastrarVentanaTest, AReleaseOnNoCellOrWithoutAPressChangesNothing)
{
    struct Caso
    {
        const char *nombre;
        const char *pagina;
        // Functions and not points, because the cell's place is known just after the page was
        // chosen and laid out.
        std::function<QPoint()> desde, hasta; // desde none: no press
    };
    // Five pixels under the last row: inside the viewport, but on no cell.
    const auto debajo = [this] {
        const QRect r = rejilla().cellRect(1, rejilla().rowCount() - 1);
        return QPoint(r.center().x(), r.bottom() + 5);
    };
    const auto aLaDerecha = [this] {
        const QRect r = rejilla().cellRect(rejilla().colCount() - 1, 1);
        return QPoint(r.right() + 5, r.center().y());
    };
    // Releases outside the grid, on the cell itself or on a row without an owner, a press on an
    // empty cell, and a release without a press. In each one there is nothing to move or nowhere
    // to go.
    const Caso casos[] = {
        {"below the last row", "TabGrupo", [this] { return centro(3, 2); }, debajo},
        {"left of the grid", "TabGrupo", [this] { return centro(3, 2); }, [] { return QPoint(-5, 60); }},
        {"past the last column", "TabGrupo", [this] { return centro(3, 2); }, aLaDerecha},
        {"empty cell pressed", "TabGrupo", [this] { return centro(5, 3); }, [this] { return centro(4, 1); }},
        {"the cell pressed", "TabGrupo", [this] { return centro(3, 2); }, [this] { return centro(3, 2); }},
        {"no press", "TabGrupo", {}, [this] { return centro(5, 1); }},
        {"row 0 of all groups", "TabGrupos", [this] { return centro(1, 1); }, [this] { return centro(3, 0); }},
        {"owner row past the listed ones", "TabGrupos",
         [this] {
             EntidadesListadas[1] = -1;
             return centro(1, 1);
         },
         [this] { return centro(3, 2); }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        irA(*marco, c.pagina);
        QCoreApplication::processEvents();
        // No preview may appear either: a drag that leads nowhere must not get as far as asking.
        responderVista(nullptr);
        const NucleoGuardado antes = NucleoGuardado::ahora();
        // The case without a press sends the release alone, as when the button was pressed in
        // another window.
        if (c.desde)
            QTest::mousePress(rejilla().viewport(), Qt::LeftButton, {}, c.desde());
        QTest::mouseRelease(rejilla().viewport(), Qt::LeftButton, {}, c.hasta());
        EXPECT_TRUE(NucleoGuardado::ahora() == antes);
        EXPECT_EQ(NumPasos, 0);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // The state of the drag is back at 0, so the next press starts from the beginning.
        EXPECT_EQ(marco->EstadoArrastre(), 0);
        // Everything is made anew, which also lists the owners again after the case that removed
        // one.
        escuelaNueva({}, "1A");
    }
}


TEST_F(ArrastrarVentanaTest, AFrameOneSessionDropsOnlyWhereAFrameOneSlotLies)
{
    // Both frames shown, frame 1 from 08:30; 1B keeps frame 1 and its LEN
    // on Tuesday's second frame-1 hour, 09:30 to 10:30.
    UsarBandas = 1;
    periodos();
    escuelaNueva({.bandas = true}, "1B");
    // The school has this lesson fixed, and a fixed session does not move.
    Sesiones[2].Flags = 0;
    ASSERT_EQ(Sesiones[2].Banda, 1);
    // Frame 1 starts at 08:30, so its slot 2 begins at 09:30. That is slot 1 * 12 + 2 = 14 of the
    // week.
    ASSERT_EQ(Sesiones[2].Inicio, IndiceSlot(1, 2));
    // The y of minute m of frame f's slot s on this grid.
    const auto y = [this](int f, int s, int m) {
        return rejilla().rowHeight(0) + PosFranja[f][s] + int(m * PixelesMinuto) - DesplazamientoVista;
    };
    const int x = centro(2, 1).x();
    // Minute 20 of that lesson, 09:50, well inside its block.
    const QPoint len(x, y(1, 2, 20));
    responderVista(&TFormVerCambios::BPoner);

    // No marker where no frame-1 slot lies; one over the lesson.
    QTest::mouseMove(rejilla().viewport(), QPoint(x, y(0, 0, 10)));
    // 08:10 lies before frame 1's first hour, so a group on that frame has no slot under the
    // pointer.
    EXPECT_FALSE(marco->Marca().has_value());
    QTest::mouseMove(rejilla().viewport(), len);
    EXPECT_TRUE(marco->Marca().has_value());

    // Released at 08:10, before frame 1's first hour: nothing moves.
    const NucleoGuardado antes = NucleoGuardado::ahora();
    arrastrar(len, QPoint(x, y(0, 0, 10)));
    EXPECT_TRUE(NucleoGuardado::ahora() == antes);
    EXPECT_EQ(NumPasos, 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Released at 11:10, on frame 0's 11:00 row: frame 1's 10:30 hour.
    arrastrar(len, QPoint(x, y(0, 6, 10)));
    // The point is at 11:10. Frame 1's slot 4 runs from 10:30 to 11:30 and contains it, so the
    // session lands on day 1, half-hour 4, in the frame it had.
    EXPECT_EQ(Sesiones[2].Inicio, IndiceSlot(1, 4));
    EXPECT_EQ(Sesiones[2].Banda, 1);
}

TEST_F(ArrastrarVentanaTest, TheMarkerShowsTheHalfHourUnderThePointerAndLeavesNoTrace)
{
    // The whole grid is painted again for the question, so a marker that is no longer set cannot
    // linger in the picture.
    const auto negro = [this](const QPoint &p) {
        return rejilla().viewport()->grab().toImage().pixelColor(p) == QColor(Qt::black);
    };
    // The block's corner moved in by 6 and 5 pixels, and from there 4 pixels by 7. The column
    // comes from the day, counted from the first one in view, at the width of a cell plus 20.
    const auto esperada = [this](int dia, int slot) {
        const int top = rejilla().rowHeight(0) + PosFranja[0][slot] - DesplazamientoVista + 5;
        const int left = rejilla().colWidth(0) + (dia + 1 - rejilla().leftCol()) * (Modelo()->AnchoCelda + 20) + 6;
        return QRect(QPoint(left, top), QPoint(left + 3, top + 6));
    };
    // Friday's second hour, empty, then EF on Wednesday's.
    QTest::mouseMove(rejilla().viewport(), centro(5, 2));
    ASSERT_TRUE(marco->Marca().has_value());
    const QRect primera = esperada(4, 2);
    // The marker's area is one pixel larger on each side than its black core, which makes it 6 by
    // 9.
    EXPECT_EQ(*marco->Marca(), primera.adjusted(-1, -1, 1, 1));
    EXPECT_TRUE(negro(primera.center()));
    // Now over a lesson: the marker shows there too, and its old place has to be painted over.
    QTest::mouseMove(rejilla().viewport(), centro(3, 2));
    ASSERT_TRUE(marco->Marca().has_value());
    EXPECT_EQ(*marco->Marca(), esperada(2, 2).adjusted(-1, -1, 1, 1));
    EXPECT_FALSE(negro(primera.center())) << "the old marker is gone";
    EXPECT_TRUE(negro(esperada(2, 2).center()));
    // Below the last row: none.
    const QRect ultima = rejilla().cellRect(1, rejilla().rowCount() - 1);
    QTest::mouseMove(rejilla().viewport(), QPoint(ultima.center().x(), ultima.bottom() + 5));
    // With no cell under the pointer there is nothing to mark.
    EXPECT_FALSE(marco->Marca().has_value());
}

// Collects the regions a widget repaints.
class RegionPintada : public QObject
{
public:
    // Installed on the widget itself, so paints asked for before this moment are not counted if
    // they have already been carried out.
    explicit RegionPintada(QWidget *w) { w->installEventFilter(this); }
    QRegion region;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            region += static_cast<QPaintEvent *>(e)->region();
        // The event is passed on, so the widget still paints itself.
        return false;
    }
};

TEST_F(ArrastrarVentanaTest, InAllGroupsTheMarkerSitsAtTheOwnersRowOnASessionsFirstPieceOnly)
{
    irA(*marco, "TabGrupos");
    agrandar();
    // 1A's row: MAT's first piece on Monday's first hour, its second on the next.
    ASSERT_EQ(SesionDeCelda(Grupos, 0, 0, 0, 0), 0);
    ASSERT_EQ(SesionDeCelda(Grupos, 0, 0, 2, 0), 1);
    ASSERT_EQ(SesionDeCelda(Grupos, 0, 0, 4, 0), -1);
    struct Caso
    {
        const char *nombre;
        int col, fila;
        bool marca;
    };
    // A session of several hours is marked at its start, so its second piece shows no marker. An
    // empty cell does, and so does the row of the other group.
    const Caso casos[] = {
        {"first piece", 1, 1, true},
        {"second piece", 2, 1, false},
        {"empty cell", 3, 1, true},
        {"second group's row", 3, 2, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        QTest::mouseMove(rejilla().viewport(), centro(c.col, c.fila));
        ASSERT_EQ(marco->Marca().has_value(), c.marca);
        if (c.marca) { // the cell's top left corner, moved in by (6, 5)
            // On this page the marker is placed from the cell's corner: (6, 5) inside it, less the
            // border of one pixel.
            EXPECT_EQ(*marco->Marca(), QRect(rejilla().cellRect(c.col, c.fila).topLeft() + QPoint(5, 4), QSize(6, 9)));
        }
    }

    // The grid painted with its sessions and the marker over 1A's empty
    // Monday third hour.
    QTest::mouseMove(rejilla().viewport(), centro(3, 1));
    // Read twice: the pixel in the middle for the marker itself, and the whole picture against the
    // stored one for all that surrounds it.
    const QImage imagen = rejilla().viewport()->grab().toImage();
    EXPECT_EQ(imagen.pixelColor(marco->Marca()->center()), QColor(Qt::black));
    const QString problema = compareWithReference(imagen, ZENTOS_REFERENCES, QStringLiteral("marca_todos_grupos.png"));
    EXPECT_TRUE(problema.isEmpty()) << problema.toStdString();

    // Moving on repaints the old and the new marker only.
    QCoreApplication::processEvents();
    // The paints still waiting are carried out first, so the filter installed next sees nothing
    // but those of the move.
    const QRect vieja = *marco->Marca();
    RegionPintada pintada(rejilla().viewport());
    QTest::mouseMove(rejilla().viewport(), centro(1, 2));
    QCoreApplication::processEvents();
    ASSERT_TRUE(marco->Marca().has_value());
    // The exact union of the two areas: a larger one would mean that the grid is redrawn under the
    // moving pointer, a smaller one a marker left behind.
    EXPECT_EQ(pintada.region, QRegion(vieja) + QRegion(*marco->Marca()));

    // A row whose owner is no longer listed shows none.
    EntidadesListadas[1] = -1;
    QTest::mouseMove(rejilla().viewport(), centro(3, 2));
    // The row is still painted, but its entry in the list is -1, so it has no owner to mark.
    EXPECT_FALSE(marco->Marca().has_value());

    // Scrolled right to Tuesday: the marker is drawn at the hovered slot,
    // 1A's empty second hour.
    rejilla().setLeftCol(7);
    // Six hours a day give six columns, so column 7 is Tuesday's first hour and column 8 its
    // second.
    QCoreApplication::processEvents();
    QTest::mouseMove(rejilla().viewport(), centro(8, 1));
    ASSERT_TRUE(marco->Marca().has_value());
    // Measured from the cell as it stands after the scroll, so an offset forgotten there would put
    // the marker on another day.
    EXPECT_EQ(*marco->Marca(), QRect(rejilla().cellRect(8, 1).topLeft() + QPoint(5, 4), QSize(6, 9)));
    EXPECT_EQ(rejilla().viewport()->grab().toImage().pixelColor(marco->Marca()->center()), QColor(Qt::black));
}

} // namespace

// Report pages -------------------------------------------------------------

namespace {

// Solution windows on their report pages, with helpers to reach a page inside "Otros", to read the
// titles of a grid and to give the program a language file.
class InformesVentanaTest : public MarcoSolucTest
{
protected:
    void TearDown() override
    {
        // The program holds a plain pointer to the language file; it is cleared here, before the
        // member that owns the file goes.
        FicheroIdioma = nullptr;
        ClaveOrdenInforme.clear();
        ConexFlex = 0;
        MarcoSolucTest::TearDown();
    }

    static void irAOtros(TMarcoSoluc &m, const char *subpagina)
    {
        QWidget *p = m.PageControlOtros->findChild<QWidget *>(QLatin1String(subpagina));
        ASSERT_NE(p, nullptr) << subpagina;
        // The inner page is chosen while the outer one is still hidden, so when "Otros" is shown
        // it shows the right report at once.
        m.PageControlOtros->setCurrentWidget(p);
        irA(m, "TabOtros");
    }

    // The titles of a report grid's shown columns, by field name.
    static std::map<QByteArray, QString> titulos(TMarcoSoluc &m, Informe informe)
    {
        std::map<QByteArray, QString> t;
        RejillaInforme *rejilla = m.RejillaDe(informe);
        // Goes through the grid's model and leaves out the columns hidden in the view, which gives
        // what the user can read.
        for (int c = 0; c < rejilla->modelo().columnCount(); ++c)
            if (!rejilla->isColumnHidden(c))
                t[rejilla->modelo().fieldAt(c).name()] =
                    rejilla->modelo().headerData(c, Qt::Horizontal).toString();
        return t;
    }

    // Asks the model and not the table, so the count is that of the rows the grid was given.
    static int filas(TMarcoSoluc &m, Informe informe) { return m.RejillaDe(informe)->modelo().rowCount(); }

    // A language file of the Otros texts given.
    void idioma(const QByteArray &otros)
    {
        QFile archivo(raiz.filePath(QStringLiteral("Prueba.IDI")));
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        archivo.write("[Otros]\n" + otros);
        archivo.close();
        // The object held from an earlier call is destroyed by this assignment, so the global
        // pointer is set again right after it.
        ficheroIdioma = std::make_unique<IniFile>(archivo.fileName());
        FicheroIdioma = ficheroIdioma.get();
    }

    std::unique_ptr<IniFile> ficheroIdioma;
};

TEST_F(InformesVentanaTest, TheSessionPagesListTheirSessionsAndFollowThePickedRow)
{
    TMarcoSoluc &m = abrirMarco();
    m.FormActivate();
    irA(m, "TabSinColocar");
    // LEN of 1A is the school's one unplaced session.
    ASSERT_EQ(filas(m, Informe::NoColocadas), 1);
    EXPECT_EQ(SesionActual, 4) << "the first row's session";
    // The name of the report last shown, by which the rest of the program knows which list is
    // meant.
    EXPECT_EQ(ventanaSolucDe(&m)->InformeActual(), QStringLiteral("sincolocar"));

    irA(m, "TabColocadas");
    EXPECT_EQ(ventanaSolucDe(&m)->InformeActual(), QStringLiteral("colocadas"));
    // MAT's two pieces are one row: MAT, LEN of 1B, EF.
    RejillaInforme *colocadas = m.RejillaDe(Informe::Colocadas);
    // Three rows for four placed pieces, as MAT has two.
    ASSERT_EQ(filas(m, Informe::Colocadas), 3);
    // The third row is picked and not the first, so the session shown must come from the row and
    // cannot be the default.
    colocadas->setCurrentIndex(colocadas->modelo().index(2, 2));
    EXPECT_EQ(SesionActual, 3);
    ASSERT_NE(InfoSesionAbierta(), nullptr);
    EXPECT_TRUE(InfoSesionAbierta()->isVisible());

    irAOtros(m, "TabFijas");
    // LEN of 1B is the one fixed session of the school.
    EXPECT_EQ(filas(m, Informe::Fijas), 1);
    irAOtros(m, "TabProfDisp");
    EXPECT_EQ(ventanaSolucDe(&m)->InformeActual(), QStringLiteral("profdisp"));
    // A row for each of the three teachers: the "*" of the working table is not among them.
    EXPECT_EQ(filas(m, Informe::ProfDisp), 3);
}

TEST_F(InformesVentanaTest, AnEmptyReportLeavesTheSessionShownAndEmptiesTheFigures)
{
    TMarcoSoluc &m = abrirMarco();
    m.FormActivate();
    m.DrawGridProf->setFocus();
    ASSERT_NE(InfoSesionAbierta(), nullptr);
    // A session is shown before the page is chosen. The report has no row to take its place, so it
    // has to stay.
    SesionActual = 2;
    InfoSesionAbierta()->labHoras->setText(QStringLiteral("antes"));
    irAOtros(m, "TabNoAlter");
    EXPECT_EQ(filas(m, Informe::NoAlter), 0);
    // Entering the grid is called directly; with no row there is no teacher whose figures could be
    // shown, so the text is emptied.
    m.DBGridInformesEnter();
    EXPECT_EQ(SesionActual, 2);
    EXPECT_EQ(etiquetaHoras(), QString());
}

TEST_F(InformesVentanaTest, CaptionsFollowTheLanguageAndTheTimetablesStructure)
{
    // The number of columns in the availability lists depends on these two, so they are set before
    // the window is built.
    NumDias = 5;
    NumHoras = 6;
    TMarcoSoluc &m = abrirMarco();
    irA(m, "TabSinColocar");
    // The exact set of columns shown: a column too many fails the comparison as well as a wrong
    // title.
    const std::map<QByteArray, QString> esperados = {
        {"NUM", fromCp1252("N\xBA")},
        {"ASIG", QStringLiteral("Asig.")},
        {"ASIGL", QStringLiteral("Abrev.larga")},
        {"PROF", QStringLiteral("Prof.")},
        {"PROFR", QStringLiteral("Prof.\nReasig")},
        {"GRUP", QStringLiteral("Grup")},
        {"GRUPR", QStringLiteral("Grup\nReasig")},
        {"AULA", QStringLiteral("Aula")},
        {"AULAR", QStringLiteral("Aula\nReasig")},
        {"SESION", QStringLiteral("Sesiones")},
        {"TIPO", QStringLiteral("Tipo")},
        {"CON", fromCp1252("Conexi\xF3n")},
        {"DIAHORA", fromCp1252("D\xED" "a (Hora)")},
    };
    EXPECT_EQ(titulos(m, Informe::NoColocadas), esperados) << "no flexible connections: no CONFLEX, NIVELCON";
    // The field keeps its title with "~" where the line breaks; the grid shows a real line break
    // in its place.
    EXPECT_EQ(DataMod->TablaSinColocar.fieldByName("PROFR").displayLabel(), QStringLiteral("Prof.~Reasig"));

    irAOtros(m, "TabProfDisp");
    const std::map<QByteArray, QString> disp = titulos(m, Informe::ProfDisp);
    // Three fixed columns and one for each hour of the week, 5 * 6 = 30.
    EXPECT_EQ(disp.size(), 3u + 5u * 6u);
    EXPECT_EQ(disp.at("L1"), QStringLiteral("L\n1"));
    EXPECT_TRUE(disp.contains("V6"));
    // An hour past the sixth and a day past the fifth have fields in the table but no column on
    // the screen.
    EXPECT_FALSE(disp.contains("V7") || disp.contains("S1"));
    // The fields carry the labels and widths the printed lists read.
    dbase::Table &libres = DataMod->TablaProfDisp;
    // The letter is the day and the number the hour. The fields of hours that are not shown, such
    // as D20, have their label as well.
    for (const auto &[campo, rotulo, ancho] : {std::tuple{"L1", "L~1", 2}, {"D20", "D~20", 2}, {"NOMPROF", "Nombre", 50}}) {
        EXPECT_EQ(libres.fieldByName(campo).displayLabel(), QLatin1String(rotulo));
        EXPECT_EQ(libres.fieldByName(campo).displayWidth(), ancho);
    }

    // A language file gives both connection titles its one text, however long.
    ConexFlex = 1;
    const QByteArray largo(200, 'c');
    // The text of 200 characters makes sure that the title is not cut on its way to the grid.
    idioma("SConexion=" + largo + "\nSNivel=Grado\n");
    irA(m, "TabColocadas");
    // The page is shown after the language changed, and its titles are read from the file at that
    // moment.
    const std::map<QByteArray, QString> traducidos = titulos(m, Informe::Colocadas);
    EXPECT_EQ(traducidos.at("CON"), QString::fromLatin1(largo));
    // The level's title is made of its own text and the one for the connection. The flexible
    // connection keeps its default, as the file gives no text for it.
    EXPECT_EQ(traducidos.at("NIVELCON"), QStringLiteral("Grado\n") + QString::fromLatin1(largo));
    EXPECT_EQ(traducidos.at("CONFLEX"), QStringLiteral("Conex\nFlexible"));
}

TEST_F(InformesVentanaTest, ATitleClickSortsWhereItMayAndMarksItsColumnInEveryWindow)
{
    TMarcoSoluc &m = abrirMarco();
    TMarcoSoluc &otra = abrirMarco();
    irAOtros(m, "TabProfDisp");
    dbase::Table &profDisp = DataMod->TablaProfDisp;
    // Fields for which no order is offered: the report stays in the order of NUM and no column is
    // marked.
    for (const char *refusado : {"S3", "L9", "V12"}) {
        m.DBGridSinColocarTitleButtonClick(Informe::ProfDisp, refusado);
        EXPECT_EQ(profDisp.indexName(), QStringLiteral("NUM")) << refusado;
    }
    EXPECT_TRUE(ClaveOrdenInforme.isEmpty());
    m.DBGridSinColocarTitleButtonClick(Informe::ProfDisp, "L8");
    EXPECT_EQ(profDisp.indexName(), QStringLiteral("L8"));
    // The key is the table's name followed by the field's, so one text tells which report and
    // which column are marked.
    EXPECT_EQ(ClaveOrdenInforme, QStringLiteral("TablaProfDispL8"));

    irAOtros(m, "TabAulasDisp");
    m.DBGridSinColocarTitleButtonClick(Informe::AulasDisp, "AULA");
    // The room list is not ordered by its abbreviation: the click changes neither its order nor
    // the mark of the other report.
    EXPECT_EQ(DataMod->TablaAulasDisp.indexName(), QStringLiteral("NUM"));
    EXPECT_EQ(ClaveOrdenInforme, QStringLiteral("TablaProfDispL8"));

    // The user clicks the ASIG title of "Sin colocar".
    irA(m, "TabSinColocar");
    RejillaInforme *sinColocar = m.RejillaDe(Informe::NoColocadas);
    QHeaderView *cabecera = sinColocar->horizontalHeader();
    int asig = -1;
    // The columns are found by the field's name, because their places depend on which ones are
    // shown.
    for (int c = 0; c < sinColocar->modelo().columnCount(); ++c)
        if (sinColocar->modelo().fieldAt(c).name() == "ASIG")
            asig = c;
    ASSERT_GE(asig, 0);
    // Four pixels inside the title, which is a click on the column and not on the border that
    // resizes it.
    QTest::mouseClick(cabecera->viewport(), Qt::LeftButton, {},
                      QPoint(cabecera->sectionViewportPosition(asig) + 4, cabecera->height() / 2));
    EXPECT_EQ(DataMod->TablaSinColocar.indexName(), QStringLiteral("ASIG"));
    for (TMarcoSoluc *w : {&m, &otra})
        for (int i = 0; i < NumInformes; ++i)
            for (const char *campo : {"ASIG", "NUM", "L8"}) {
                // One red title in the whole program: the check goes through both windows and all
                // the reports, with the column of the earlier order among those that must be black
                // again.
                const bool rojo = Informe(i) == Informe::NoColocadas && QByteArrayView(campo) == "ASIG";
                EXPECT_EQ(w->RejillaDe(Informe(i))->colorTitulo(campo), rojo ? QColor(Qt::red) : QColor(Qt::black))
                    << i << " " << campo;
            }

    // Shown again: back in NUM order, the mark kept.
    irA(m, "TabColocadas");
    irA(m, "TabSinColocar");
    // Showing the page fills the report again and returns it to the order of NUM, yet the title
    // keeps its colour.
    EXPECT_EQ(DataMod->TablaSinColocar.indexName(), QStringLiteral("NUM"));
    EXPECT_EQ(sinColocar->colorTitulo("ASIG"), QColor(Qt::red));
}

// What the user meets in a report grid once its page is shown.
struct VistaInforme
{
    bool conModelo, llenaSuPagina, visible;
    int filas, filaActual;
    // A hidden column is noted with width 0, so showing a column by mistake changes the value.
    std::vector<std::pair<QString, int>> columnas; // title and width, 0 hidden
    QString letra, letraTitulos;
    int altoTitulos;
    QColor colorNum, colorL8;
    bool letraNegra;
    Qt::ContextMenuPolicy menu;
    // Compares member by member, so one equality covers rows, columns, fonts, colours and menu.
    bool operator==(const VistaInforme &) const = default;
};

// Used by the test library to print the two sides when they differ; without it a failure would
// show bytes.
std::ostream &operator<<(std::ostream &os, const VistaInforme &v)
{
    os << (v.conModelo ? "model" : "no model") << (v.llenaSuPagina ? ", fills its page" : ", off its page")
       << (v.visible ? ", visible, " : ", hidden, ") << v.filas << " rows, row " << v.filaActual << ", "
       << v.letra.toStdString() << " / " << v.letraTitulos.toStdString() << ' ' << v.altoTitulos << ", NUM "
       << v.colorNum.name().toStdString() << ", L8 " << v.colorL8.name().toStdString()
       << (v.letraNegra ? ", black cells" : "") << ", menu " << int(v.menu) << ", columns";
    for (const auto &[titulo, ancho] : v.columnas)
        os << " [" << titulo.toStdString() << "]=" << ancho;
    return os;
}

// Reads a grid from outside, through what it shows and how it is set up, so the way it was built
// does not enter into the comparison.
VistaInforme vistaDe(RejillaInforme &r)
{
    // The values follow the order of the struct's members. The list of columns starts empty and is
    // filled below.
    VistaInforme v{r.model() == &r.modelo(),
                   r.geometry() == r.parentWidget()->rect(),
                   r.isVisible(),
                   r.modelo().rowCount(),
                   r.currentIndex().row(),
                   {},
                   r.font().toString(),
                   r.horizontalHeader()->font().toString(),
                   r.horizontalHeader()->minimumHeight(),
                   r.colorTitulo("NUM"),
                   r.colorTitulo("L8"),
                   r.colorTexto && r.colorTexto() == QColor(Qt::black),
                   r.contextMenuPolicy()};
    for (int c = 0; c < r.modelo().columnCount(); ++c)
        v.columnas.emplace_back(r.modelo().headerData(c, Qt::Horizontal).toString(),
                                r.isColumnHidden(c) ? 0 : r.columnWidth(c));
    return v;
}

// A window builds each report grid when its page is first shown, or when
// looked up before. Either is the grid built with the window: one window has
// all its grids looked up at once, the other waits; after the same steps
// each grid, looked up or its page shown, looks and behaves the same.
TEST_F(InformesVentanaTest, AReportGridBuiltLateIsTheOneBuiltWithTheWindow)
{
    // Fixed for every case, because the availability reports take their columns from these two.
    NumDias = 5;
    NumHoras = 6;
    struct Caso
    {
        const char *pasos;
        std::function<void(TMarcoSoluc &)> hacer;
    };
    // What can happen to a window before one of its reports is shown. A grid built late has to
    // catch up with each of these.
    const Caso casos[] = {
        {"nothing", [](TMarcoSoluc &) {}},
        {"the language and the connections changed",
         [this](TMarcoSoluc &m) {
             ConexFlex = 1;
             idioma("SNum=Numero\nSProf=Profe\nSConexion=Enlace\n");
             m.TraducirInformes();
         }},
        {"a font given", [](TMarcoSoluc &m) {
             FuenteGuardada fuente{};
             std::strcpy(fuente.Nombre, "Liberation Serif");
             fuente.Tamano = 14;
             m.PonerFuente(fuente);
         }},
        {"a column picked for the order", [](TMarcoSoluc &m) {
             m.DBGridSinColocarTitleButtonClick(Informe::ProfDisp, "L8");
         }},
        {"another report shown first", [](TMarcoSoluc &m) { irA(m, "TabColocadas"); }},
        {"a report's rows read again out of view", [](TMarcoSoluc &) { LlenarInforme(*DataMod, Informe::Fijas); }},
    };
    // The report, the page that shows it and the object name of its grid, so that the grid can be
    // looked for without asking the window.
    struct Pagina
    {
        Informe informe;
        const char *pagina, *rejilla;
    };
    const Pagina paginas[] = {
        {Informe::NoColocadas, "TabSinColocar", "DBGridSinColocar"},
        {Informe::Colocadas, "TabColocadas", "DBGridColocadas"},
        {Informe::Fijas, "TabFijas", "DBGridFijas"},
        {Informe::Marcadas, "TabMarcadas", "DBGridMarcadas"},
        {Informe::Reasig, "TabLibres", "DBGridReasig"},
        {Informe::NoProhib, "TabNoProhib", "DBGridNoProhib"},
        {Informe::NoPref, "TabNoPrefer", "DBGridNoPref"},
        {Informe::NoAlter, "TabNoAlter", "DBGridNoAlter"},
        {Informe::InfoProf, "TabInfHorProf", "DBGridInfoProf"},
        {Informe::ProfDisp, "TabProfDisp", "DBGridProfDisp"},
        {Informe::AulasDisp, "TabAulasDisp", "DBGridAulasDisp"},
    };
    // Two reports have a tab of their own and the others are pages inside "Otros".
    const auto mostrar = [](TMarcoSoluc &m, const Pagina &p) {
        if (p.informe == Informe::NoColocadas || p.informe == Informe::Colocadas)
            irA(m, p.pagina);
        else
            irAOtros(m, p.pagina);
    };
    for (const Caso &c : casos)
        for (const bool buscadaAntes : {false, true}) {
            SCOPED_TRACE(std::string(c.pasos) + (buscadaAntes ? ", looked up before shown" : ", shown"));
            TMarcoSoluc &conLaVentana = abrirMarco();
            for (const Pagina &p : paginas) {
                // Asking for the grid builds it. In the first window this is done for every report
                // before anything happens to it.
                RejillaInforme *buscada = conLaVentana.RejillaDe(p.informe);
                ASSERT_EQ(buscada, conLaVentana.findChild<RejillaInforme *>(QLatin1String(p.rejilla)));
            }
            TMarcoSoluc &alMostrarse = abrirMarco();
            ASSERT_NE(&conLaVentana, &alMostrarse);
            // The steps are carried out on both windows, whether their grids exist by then or not.
            for (TMarcoSoluc *m : {&conLaVentana, &alMostrarse})
                c.hacer(*m);
            // Out of view a model keeps the columns of its last reading: the
            // two are compared once the report's rows are read again.
            if (buscadaAntes)
                for (const Pagina &p : paginas) {
                    // In this round the second window builds its grids here, after the steps and
                    // still without showing a page.
                    RejillaInforme *buscada = alMostrarse.RejillaDe(p.informe);
                    ASSERT_EQ(buscada, alMostrarse.findChild<RejillaInforme *>(QLatin1String(p.rejilla)));
                    LlenarInforme(*DataMod, p.informe);
                    EXPECT_EQ(vistaDe(*buscada), vistaDe(*conLaVentana.RejillaDe(p.informe))) << p.rejilla;
                }
            for (const Pagina &p : paginas) {
                // Both windows show the page, so both have read the rows in the same way when they
                // are compared.
                for (TMarcoSoluc *m : {&conLaVentana, &alMostrarse})
                    mostrar(*m, p);
                // findChild builds nothing, so finding the grid proves that showing the page
                // created it.
                RejillaInforme *hecha = alMostrarse.findChild<RejillaInforme *>(QLatin1String(p.rejilla));
                ASSERT_NE(hecha, nullptr) << p.rejilla;
                EXPECT_EQ(alMostrarse.RejillaDe(p.informe), hecha);
                EXPECT_EQ(vistaDe(*hecha), vistaDe(*conLaVentana.RejillaDe(p.informe))) << p.rejilla;
            }
            for (TMarcoSoluc *m : {&conLaVentana, &alMostrarse})
                m->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // The changes made by the steps are global and would carry over into the next case.
            ConexFlex = 0;
            FicheroIdioma = nullptr;
            ClaveOrdenInforme.clear();
        }
}

TEST_F(InformesVentanaTest, TheGridMenuOffersOnlyLandedCommandsOnBuiltSessionsWithoutErrors)
{
    TMarcoSoluc &m = abrirMarco();
    QAction *fijar = m.PopupMenuSol->findChild<QAction *>(QStringLiteral("MFijar"));
    QAction *permutar = m.PopupMenuSol->findChild<QAction *>(QStringLiteral("MPermutar"));
    QAction *configurar = m.PopupMenuSol->findChild<QAction *>(QStringLiteral("MConfigurarcelda"));
    // Fijar, Permutar and the cell layout (its designer registered by
    // InstalarVentanasSoluc) stand for commands that have landed.
    ASSERT_TRUE(TieneOrden(*fijar));
    ASSERT_TRUE(TieneOrden(*permutar));
    ASSERT_TRUE(TieneOrden(*configurar));
    struct Caso
    {
        int creadas, errores;
        bool habilitada;
    };
    // Built sessions and no errors enable the commands; either condition missing disables them.
    for (const Caso &c : {Caso{1, 0, true}, Caso{0, 0, false}, Caso{1, 1, false}}) {
        SesionesCreadas = std::uint8_t(c.creadas);
        HayErrores = c.errores;
        // The signal is sent by hand, as the menu decides what to enable when it is about to open.
        emit m.PopupMenuSol->aboutToShow();
        EXPECT_EQ(fijar->isEnabled(), c.habilitada) << c.creadas << c.errores;
        EXPECT_EQ(permutar->isEnabled(), c.habilitada) << c.creadas << c.errores;
        EXPECT_EQ(configurar->isEnabled(), c.habilitada) << c.creadas << c.errores;
    }
    HayErrores = 0;
}

// A report the table layer cannot rewrite: its message once, that grid
// empty, the others filled.
TEST_F(InformesVentanaTest, AReadOnlyReportTableIsToldOnceAndLeftEmpty)
{
    TMarcoSoluc &m = abrirMarco();
    const QDir carpeta(DataMod->Database.folder());
    // Access for owner and others to all the files first; then writing is taken from a single one.
    const auto todos = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther;
    ASSERT_TRUE(QFile::setPermissions(carpeta.path(), todos | QFile::ExeOwner | QFile::ExeOther));
    for (const QString &f : carpeta.entryList(QDir::Files))
        QFile::setPermissions(carpeta.filePath(f), todos);
    // The file's name is looked up without regard to case, because the case it has on the disk is
    // not fixed here.
    const QString coloc = carpeta.entryList({QStringLiteral("coloc.dbf")}, QDir::Files, QDir::IgnoreCase).value(0);
    ASSERT_FALSE(coloc.isEmpty());
    QFile::setPermissions(carpeta.filePath(coloc), QFile::ReadOwner | QFile::ReadOther);
    mensajes.answer(IDOK);
    {
        // Lasts for the two page changes, so the permissions apply while the reports are rewritten
        // and can be restored afterwards.
        ComoUsuarioCorriente usuario;
        irA(m, "TabColocadas");
        irA(m, "TabSinColocar");
    }
    QFile::setPermissions(carpeta.filePath(coloc), todos);
    // Two pages were shown and one table could not be written: one message, not one for each
    // attempt.
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(filas(m, Informe::Colocadas), 0);
    EXPECT_EQ(filas(m, Informe::NoColocadas), 1);
    // The controls and the cursor are switched while a report is filled, and both must be back
    // even when the filling fails.
    EXPECT_FALSE(DataMod->TablaColocadas.controlsDisabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace

namespace {

// What the user holds placed at a cell of the current solution window.
class PonerSesionTest : public MarcoSolucTest
{
protected:
    void SetUp() override
    {
        MarcoSolucTest::SetUp();
        marco = &abrirMarco();
        // Starts with nothing to place: an empty text without a slot. A test that places a text
        // fills it in.
        TextoAPoner = {};
        TextoAPoner.Slot = -1;
        NumPasos = PasoActual = 0;
        ListaDeshacer.assign(MaxPasosDeshacer, PasoDeshacer{-1, 0, -1, -1, -1, -1});
    }
    void TearDown() override
    {
        setEjecutorDialogo({});
        // The session to place is global and must not reach the next test.
        SesionAPoner = -1;
        MarcoSolucTest::TearDown();
    }

    // PonerSesion after the shared start, holding session s, the preview
    // answered with the button given (none: it must not show).
    int poner(int s, int dia, int media, QPushButton *TFormVerCambios::*boton = nullptr)
    {
        vistas = 0;
        // Takes notes while the preview is open: its lines, and whether it offered a button that
        // would place anything.
        setEjecutorDialogo([&](QDialog &d) {
            auto *vista = qobject_cast<TFormVerCambios *>(&d);
            if (!vista)
                return 2;
            ++vistas;
            lineasVista.clear();
            for (int i = 0; i < vista->ListBox->count(); ++i)
                lineasVista << vista->ListBox->item(i)->text();
            // isVisibleTo asks whether the button would be seen if the dialog were, so it works
            // before the dialog is on the screen.
            ponerOfrecido = vista->BPoner->isVisibleTo(vista) || vista->BPonerDesplazadas->isVisibleTo(vista);
            EXPECT_NE(boton, nullptr) << lineasVista.join(u'|').toStdString();
            if (boton) {
                EXPECT_TRUE((vista->*boton)->isVisibleTo(vista));
                (vista->*boton)->click();
            }
            return vista->result();
        });
        // The shared start prepares the placement by hand and comes first; the session is set
        // after it.
        EXPECT_TRUE(EmpezarColocacionMano());
        SesionAPoner = s;
        const int r = PonerSesion(dia, media);
        // Exactly one preview when an answer was given, none otherwise, so a change without
        // conflicts must not ask.
        EXPECT_EQ(vistas, boton ? 1 : 0);
        // Neither the working notice nor the hourglass stays behind.
        const QLabel *panel0 =
            ventana().findChild<QStatusBar *>(QStringLiteral("StatusLine"))->findChildren<QLabel *>().value(0);
        EXPECT_TRUE(panel0 && panel0->text().isEmpty());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // The global pointer to the preview is cleared once it has closed.
        EXPECT_EQ(FormVerCambios, nullptr);
        return r;
    }
    // EF of 1A (session 3) taken out and a second EF session of two units
    // added as sessions 5 and 6, their teacher `elegido`, chosen from row 0.
    static void anilloEFDeDosUnidades(std::int32_t elegido)
    {
        QuitarAnillo(3);
        escuela::anillo(5, 2, 2, Sesiones[3].Duracion);
        // The last session is moved before the rings are noted down, since that step goes over the
        // table up to it.
        UltimaSesion = 6;
        for (const int s : {3, 5, 6})
            Sesiones[std::size_t(s)].FilaAsigProf = 0;
        Sesiones[5].ProfElegido = Sesiones[6].ProfElegido = elegido;
        AnotarAnillos();
    }
    static std::vector<std::int32_t> inicios()
    {
        std::vector<std::int32_t> v;
        for (int s = 0; s <= UltimaSesion; ++s)
            v.push_back(Sesiones[std::size_t(s)].Inicio);
        return v;
    }
    // Entries of the log in use. A step can have several, one for each session it moved, so this
    // count differs from NumPasos.
    static long entradas()
    {
        return std::ranges::count_if(ListaDeshacer, [](const PasoDeshacer &e) { return e.Paso >= 0; });
    }

    TMarcoSoluc *marco = nullptr;
    int vistas = 0;
    QStringList lineasVista;
    bool ponerOfrecido = false;
};

TEST_F(PonerSesionTest, AChangeWithNothingToTellOrOnlyWarningsIsMadeAsOneStepARefusalChangesNothing)
{
    // Session 4 (LEN 1A P3) to a free cell or onto EF of 1A (session 3);
    // or, made a session of two units, onto the second piece of MAT of 1A
    // (sessions 0 and 1) and EF, moved to follow it.
    struct Caso
    {
        const char *nombre;
        int dia, media;
        QPushButton *TFormVerCambios::*boton;
        int resultado;
        bool colocada;
        long entradas;
        int desplazada;
        bool dosDesplazadas;
    };
    // One entry for the session placed and one for each it drives out: 1, 2 and 3. A refusal
    // leaves none. The results are 0 without a preview, 200 for placing, 6 for placing and
    // launching the displaced ones, and 2 for not placing.
    const Caso casos[] = {
        {"nada que decir", 3, 0, nullptr, 0, true, 1, -1, false},
        {"Poner", 2, 2, &TFormVerCambios::BPoner, 200, true, 2, 3, false},
        {"No poner", 2, 2, &TFormVerCambios::BNoPoner, 2, false, 0, 3, false},
        {"Poner desplazadas", 0, 2, &TFormVerCambios::BPonerDesplazadas, 6, true, 3, 0, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The fixture is taken down and set up by hand, so that every case begins with the school
        // untouched.
        TearDown();
        SetUp();
        if (c.dosDesplazadas) {
            QuitarAnillo(3);
            // EF goes to slot 4, right after MAT's second piece on slot 2, and LEN becomes a
            // session of two units. Placed from slot 2 it needs slots 2 and 4 and meets both.
            ColocarAnillo(3, IndiceSlot(0, 4));
            escuela::anillo(4, 2, 3, Sesiones[4].Duracion);
            UltimaSesion = 5;
            AnotarAnillos();
        }
        const std::vector<std::int32_t> antes = inicios();
        EXPECT_EQ(poner(4, c.dia, c.media, c.boton), c.resultado);
        const int slot = IndiceSlot(c.dia, c.media);
        // The cell asked for is where the session must be, or nowhere at all after a refusal.
        EXPECT_EQ(Sesiones[4].Inicio, c.colocada ? slot : -1);
        EXPECT_EQ(entradas(), c.entradas);
        // One step for the user, however many entries it needed.
        EXPECT_EQ(NumPasos, c.colocada ? 1 : 0);
        if (!c.colocada) {
            EXPECT_EQ(inicios(), antes);
        }
        if (c.boton) {
            ASSERT_FALSE(lineasVista.isEmpty());
            EXPECT_TRUE(lineasVista[0].startsWith(QStringLiteral("Para poner LEN")));
            // The session driven out has lost its cell if the change was made, and has kept it if
            // not.
            EXPECT_EQ(Sesiones[std::size_t(c.desplazada)].Inicio, c.colocada ? -1 : antes[std::size_t(c.desplazada)]);
        }
        // One Deshacer takes the whole change back.
        if (c.colocada) {
            // A single undo must also bring back the sessions that were driven out.
            ASSERT_TRUE(DeshacerPaso());
            EXPECT_EQ(inicios(), antes);
        }
        // The next case would take the fixture down and go on; stopping keeps the first failure in
        // sight.
        if (HasFailure())
            return;
    }
}

TEST_F(PonerSesionTest, AHeldSessionAlreadyPlacedPlacesAnUnplacedTwinOrTellsThereIsNone)
{
    mensajes.answer(IDOK);
    // MAT is placed and has no second session: the message is shown and nothing moves, yet the
    // result is 0.
    EXPECT_EQ(poner(0, 3, 0), 0);
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("Todas las sesiones id\u00E9nticas a la editada\n o de la "
                                                       "misma conexi\u00F3n est\u00E1n colocadas"));
    EXPECT_EQ(mensajes.shown()[0].flags & MB_ICONMASK, MB_ICONEXCLAMATION);
    EXPECT_EQ(NumPasos, 0);

    // Another MAT session of 1A, not placed: holding a placed one places it.
    escuela::anillo(5, 1, 0, Sesiones[0].Duracion);
    // The new session, number 5, belongs to the same class line and has no cell.
    UltimaSesion = 5;
    AnotarAnillos();
    EXPECT_EQ(poner(0, 3, 0), 0);
    // The session to place has been exchanged for the unplaced one, while the one that was held
    // stays where it is.
    EXPECT_EQ(SesionAPoner, 5);
    EXPECT_EQ(Sesiones[5].Inicio, IndiceSlot(3, 0));
}

TEST_F(PonerSesionTest, ACellOutsideTheWeekOrASessionPastTheTableIsRefusedWithNothingChanged)
{
    struct Caso
    {
        int sesion, dia, media;
    };
    // The day before the first, the day after the last, the half-hour after the last, and a
    // session after the last. The result 1 tells a refusal on these grounds from a refusal in the
    // preview.
    for (const Caso c : {Caso{4, -1, 0}, Caso{4, NumDias, 0}, Caso{4, 0, 2 * NumHoras}, Caso{UltimaSesion + 1, 0, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.sesion << ' ' << c.dia << ' ' << c.media);
        const std::vector<std::int32_t> antes = inicios();
        EXPECT_EQ(poner(c.sesion, c.dia, c.media), 1);
        EXPECT_EQ(inicios(), antes);
        EXPECT_EQ(NumPasos, 0);
    }
}

TEST_F(PonerSesionTest, AStarClassLinesQuotaCountsOnceForAFirstPlacementAndNotForATeacherAlreadyThere)
{
    // The teacher chosen by the check, or kept from an earlier choice.
    for (const std::int32_t elegido : {Ninguno, 2}) {
        SCOPED_TRACE(elegido);
        TearDown();
        SetUp();
        // One EF session of two units: one ring of two pieces, its teacher
        // to be chosen from row 0.
        anilloEFDeDosUnidades(elegido);
        // Nothing counted yet for the first group of the row, so the 1 found below comes from this
        // placement.
        AsigProfs[0].GruposDados[0] = 0;
        EXPECT_EQ(poner(5, 3, 0), 0);
        ASSERT_EQ(Sesiones[5].ProfElegido, 2);
        // The session has two pieces and the count goes up by one: it counts the teacher for the
        // group, not the pieces.
        EXPECT_EQ(AsigProfs[0].GruposDados[0], 1);

        // Session 3 keeps that teacher, who teaches the group already: no more.
        ASSERT_EQ(Sesiones[3].ProfElegido, 2);
        // A second session of the same group with the same teacher gives the count no reason to
        // change.
        EXPECT_EQ(poner(3, 4, 0), 0);
        EXPECT_EQ(AsigProfs[0].GruposDados[0], 1);
        if (HasFailure())
            return;
    }
}

TEST_F(PonerSesionTest, ARemovedStarRingGivesBackTheQuotaItsPlacementTook)
{
    // One EF session of two units, its teacher P3 chosen from row 0: the
    // ring of two pieces counts once however often it comes and goes.
    anilloEFDeDosUnidades(2);
    AsigProfs[0].GruposDados[0] = 0;
    // Ten rounds, because a count that is off by one in a round would add up.
    for (int vez = 0; vez < 10; ++vez) {
        SCOPED_TRACE(vez);
        ASSERT_EQ(poner(5, 3, 0), 0);
        ASSERT_EQ(AsigProfs[0].GruposDados[0], 1);
        // Taken out by its cell: the first group, day 3, half-hour 0. The second piece goes with
        // it, and the quota returns to 0.
        QuitarSesion(Grupos, 0, 3, 0, 0, -1);
        ASSERT_EQ(Sesiones[6].Inicio, -1);
        ASSERT_EQ(AsigProfs[0].GruposDados[0], 0);
    }
}

TEST_F(PonerSesionTest, AChangeNotMadeGivesBackTheTeacherTheCheckChose)
{
    // One EF session of two units, its teacher still to be chosen from row
    // 0, held onto MAT of 1A: refused, or impossible once MAT is fixed.
    for (const bool imposible : {false, true}) {
        SCOPED_TRACE(imposible ? "imposible" : "No poner");
        TearDown();
        SetUp();
        anilloEFDeDosUnidades(Ninguno);
        if (imposible)
            Sesiones[0].Flags |= FlagFijada;
        // The count starts at 1, so both a double subtraction and an addition left behind would
        // show.
        AsigProfs[0].GruposDados[0] = 1;
        // Every refusal alike: the counter does not creep up move after move.
        for (int vez = 0; vez < 2; ++vez) {
            EXPECT_EQ(poner(5, 0, 0, &TFormVerCambios::BNoPoner), 2);
            // When MAT is fixed there is nothing to offer, so the preview comes without its
            // buttons for placing; otherwise they are there and are not used.
            EXPECT_EQ(ponerOfrecido, !imposible);
            EXPECT_EQ(AsigProfs[0].GruposDados[0], 1);
            // The check had to choose a teacher to test the cell. With the change not made the
            // choice must not stay.
            EXPECT_EQ(Sesiones[5].ProfElegido, Ninguno);
            EXPECT_EQ(Sesiones[5].Inicio, -1);
        }
        // A change then made counts its teacher once.
        Sesiones[0].Flags &= ~FlagFijada;
        // On a free cell the same session is placed: P3 is chosen and the count goes from 1 to 2,
        // once.
        EXPECT_EQ(poner(5, 3, 0), 0);
        EXPECT_EQ(Sesiones[5].ProfElegido, 2);
        EXPECT_EQ(AsigProfs[0].GruposDados[0], 2);
        if (HasFailure())
            return;
    }
}

TEST_F(PonerSesionTest, AnImpossibleChangeIsShownWithoutPonerAndChangesNothing)
{
    // Both pieces of MAT are fixed, so the session on the cell cannot give way.
    Sesiones[0].Flags |= FlagFijada;
    Sesiones[1].Flags |= FlagFijada;
    const std::vector<std::int32_t> antes = inicios();
    EXPECT_EQ(poner(4, 0, 0, &TFormVerCambios::BNoPoner), 2);
    EXPECT_FALSE(ponerOfrecido);
    ASSERT_FALSE(lineasVista.isEmpty());
    // The refusal is the last line, after the reasons that lead to it.
    EXPECT_EQ(lineasVista.back(), QStringLiteral("\u00A1\u00A1\u00A1Imposible colocar la sesi\u00F3n!!!"));
    EXPECT_EQ(inicios(), antes);
    EXPECT_EQ(NumPasos, 0);
    // Neither a step nor a loose entry in the log.
    EXPECT_EQ(entradas(), 0);
}

TEST_F(PonerSesionTest, AFreeTextGoesToTheTimetableShownAloneAndAnEmptyOneOrOneTooManyIsNotStored)
{
    irA(*marco, "TabGrupo");
    ASSERT_EQ(marco->TablaEntidadActual(), &Grupos);
    // The group in view, which has to become the owner of the text.
    const int grupo = marco->Titular();
    const auto enCelda = [](int slot) {
        return std::ranges::count_if(TextosLibres, [slot](const TextoLibre &t) { return t.Slot == slot; });
    };
    const int slot = IndiceSlot(3, 0);
    TextoAPoner = {};
    TextoAPoner.Slot = 9;
    // Teacher and room are set in the text to be placed, yet it is placed in a group's timetable:
    // the stored record must name the group alone.
    TextoAPoner.Prof = 0;
    TextoAPoner.Aula = 1;
    std::strcpy(TextoAPoner.Lineas[1], "Tutoria");
    EXPECT_EQ(poner(-1, 3, 0), 0);
    // The text is looked for by its slot, 3 * 12 = 36, because the record it goes into is not
    // fixed.
    const auto guardado = std::ranges::find_if(TextosLibres, [slot](const TextoLibre &t) { return t.Slot == slot; });
    ASSERT_NE(guardado, TextosLibres.end());
    EXPECT_EQ(guardado->Grupo, grupo);
    EXPECT_EQ(guardado->Prof, Ninguno);
    EXPECT_EQ(guardado->Aula, Ninguno);
    EXPECT_STREQ(guardado->Lineas[1], "Tutoria");

    // With its one line emptied the text says nothing; the call ends with 0 all the same, but no
    // record is taken.
    TextoAPoner.Lineas[1][0] = '\0';
    EXPECT_EQ(poner(-1, 4, 0), 0);
    EXPECT_EQ(enCelda(IndiceSlot(4, 0)), 0);

    // Every record holds a text: the limit is told and nothing is recorded.
    for (TextoLibre &t : TextosLibres) {
        // A slot and a line make a record count as used, so after the loop there is none free.
        t.Slot = 1;
        std::strcpy(t.Lineas[0], "x");
    }
    std::strcpy(TextoAPoner.Lineas[1], "Tutoria");
    // Kept to show that the failed attempt adds no step.
    const int pasos = NumPasos;
    mensajes.answer(IDOK);
    // The result 2, the same as for a refusal in the preview, though no preview was shown.
    EXPECT_EQ(poner(-1, 4, 2), 2);
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("Se ha alcanzado el l\u00EDmite de textos libres disponible (3000)"));
    EXPECT_EQ(mensajes.shown()[0].flags & MB_ICONMASK, MB_ICONSTOP);
    EXPECT_EQ(NumPasos, pasos);
}

TEST_F(PonerSesionTest, APlacementClearsTheSearchsMarkAndKeepsAPiecesOldCells)
{
    // Two flags are added to a session that is not being placed. The placement clears the one the
    // search leaves on moved sessions, and keeps the other together with the fixed and marked
    // flags.
    Sesiones[2].Flags |= FlagMovida | FlagCeldasAntiguas;
    EXPECT_EQ(poner(4, 3, 0), 0);
    EXPECT_EQ(Sesiones[2].Flags, FlagFijada | FlagMarcada | FlagCeldasAntiguas);
}

TEST_F(PonerSesionTest, TheSharedStartTakesATeacherDistributionRowEditedSinceTheLastRun)
{
    GenerationRun &run = RunGeneracion();
    // A launch is prepared first, so that whatever it derives from the distribution exists before
    // the row is edited.
    ASSERT_TRUE(run.prepararLanzamiento());
    // The row now offers P2 instead of P3.
    AsigProfs[0].Prof[0] = 1;
    // The row holds the teacher both as an index and as an abbreviation, and the two are changed
    // together.
    setField(AsigProfs[0].PR[0], "P2");
    anilloEFDeDosUnidades(Ninguno);
    EXPECT_EQ(poner(5, 3, 0), 0);
    // P2 is chosen: the placement worked from the row as it is now.
    EXPECT_EQ(Sesiones[5].ProfElegido, 1);
}

TEST_F(PonerSesionTest, TheWindowRecordsItsViewWithEachUndoEntry)
{
    irA(*marco, "TabGrupos");
    ASSERT_EQ(marco->VistaActual(), 5);
    // Called on the window directly: session 4, no text, no origin, destination slot 8. The 0
    // returned is the entry used.
    EXPECT_EQ(marco->AnotarDeshacer(4, -1, -1, 8), 0);
    // The view is added by the window itself, so that undoing can tell on which kind of page the
    // step was made.
    EXPECT_EQ(ListaDeshacer[0].Vista, 5);
    EXPECT_EQ(ListaDeshacer[0].Destino, 8);
}

} // namespace

// Permuting and exchanging -----------------------------------------------------

namespace {

// The group 1A's timetable; every dialog answered as the test says, every
// launch of the generation recorded.
class PermutarVentanaTest : public FijarVentanaTest
{
protected:
    void SetUp() override
    {
        FijarVentanaTest::SetUp();
        NumPasos = PasoActual = 0;
        ListaDeshacer.assign(MaxPasosDeshacer, PasoDeshacer{-1, 0, -1, -1, -1, -1});
        // The list of marked sessions is global and starts empty for every test.
        LimpiarPermutar();
        setLanzadorGeneracion([this](const QByteArray &modo) { lanzados << modo; });
        // One answer for all the dialogs; it tells them apart by their class and uses the buttons
        // the test has set.
        setEjecutorDialogo([this](QDialog &d) { return responder(d); });
    }
    void TearDown() override
    {
        setEjecutorDialogo({});
        setLanzadorGeneracion({});
        LimpiarPermutar();
        // Switches off the simulated lack of memory, in case a test ended before doing so.
        fallarTras = -1;
        FijarVentanaTest::TearDown();
    }

    int responder(QDialog &d)
    {
        if (auto *p = qobject_cast<TFormPermutar *>(&d)) {
            (p->*botonPermutar)->click();
            return p->result();
        }
        if (auto *f = qobject_cast<TFormIntercambiar *>(&d)) {
            rellenar(*f);
            return f->result();
        }
        if (auto *v = qobject_cast<TFormVerCambios *>(&d)) {
            ++vistas;
            EXPECT_NE(botonVista, nullptr) << "the preview was not expected";
            // With no button set the preview is a failure and is closed as if refused.
            if (!botonVista)
                return 2;
            EXPECT_TRUE((v->*botonVista)->isVisibleTo(v));
            (v->*botonVista)->click();
            return v->result();
        }
        // An unknown dialog is reported by name and closed, so the test goes on instead of waiting
        // for an answer.
        ADD_FAILURE() << "unexpected dialog " << d.objectName().toStdString();
        return 2;
    }

    // The grid's menu item on cell (col, fila), the permute dialog answered with boton.
    void permutar(int col, int fila, QPushButton *TFormPermutar::*boton)
    {
        // The cell has to be picked before the menu is used, since the command acts on the cell
        // last pressed.
        pulsar(col, fila);
        botonPermutar = boton;
        ordenMenu("MPermutar");
    }
    // An item of the grid's menu as the user picks it: the menu shown first.
    void ordenMenu(const char *nombre)
    {
        // Opening the menu enables its items by these two, so they are set first and the signal is
        // sent before the item is triggered.
        SesionesCreadas = 1;
        HayErrores = 0;
        emit marco->PopupMenuSol->aboutToShow();
        ASSERT_TRUE(orden(nombre)->isEnabled()) << nombre;
        orden(nombre)->trigger();
    }
    // A cell as the grid paints it while another cell is picked.
    QImage vista(int col, int fila)
    {
        // Another cell is pressed first, so the frame of the picked cell is not in the pictures
        // that are compared.
        pulsar(5, 6);
        return celda(col, fila);
    }
    static std::vector<std::int32_t> inicios()
    {
        std::vector<std::int32_t> v;
        for (int s = 0; s <= UltimaSesion; ++s)
            v.push_back(Sesiones[std::size_t(s)].Inicio);
        return v;
    }
    // The school again, before each case of a table.
    void deNuevo()
    {
        // A full turn of the fixture, after which the counters of the test are cleared by hand.
        TearDown();
        SetUp();
        vistas = 0;
        lanzados.clear();
    }

    // By default the dialog is closed without doing anything, and the other two answers refuse as
    // well.
    QPushButton *TFormPermutar::*botonPermutar = &TFormPermutar::BCerrar;
    QPushButton *TFormVerCambios::*botonVista = nullptr;
    std::function<void(TFormIntercambiar &)> rellenar = [](TFormIntercambiar &f) { f.BCancelardh->click(); };
    int vistas = 0;
    QList<QByteArray> lanzados;
};

std::array<int, MaxPermutar> listadas(std::initializer_list<int> sesiones)
{
    // Place 0 is not used and stays at -1; the marked sessions follow from place 1 in the order in
    // which they were marked.
    std::array<int, MaxPermutar> a;
    a.fill(-1);
    std::ranges::copy(sesiones, a.begin() + 1);
    return a;
}

TEST_F(PermutarVentanaTest, MarksComeAndGoThroughTheDialogAndTheGridShowsThem)
{
    // Pictures without a mark, to be compared with later; both are taken in the same state of the
    // grid.
    const QImage matSinMarca = vista(1, 1);
    const QImage efSinMarca = vista(3, 2);
    permutar(1, 2, &TFormPermutar::BMarcar); // MAT by its second hour
    permutar(3, 2, &TFormPermutar::BMarcar); // EF
    // An empty cell marks the session the fields name: LEN of 1B.
    pulsar(5, 4);
    // The pressed cell is empty, so the session comes from the fields of the information window:
    // subject LEN, group 1B.
    setField(CamposSesion.Asig, "LEN");
    setField(CamposSesion.Grup, "1B");
    botonPermutar = &TFormPermutar::BMarcar;
    ordenMenu("MPermutar");
    // MAT is listed as session 1, the piece that was pressed, then EF and LEN of 1B.
    EXPECT_EQ(SesionesPermutar(), listadas({1, 3, 2}));
    // The slot of the pressed piece, 2, and not the start of the ring. For LEN it is the empty
    // cell pressed, 4 * 12 + 6 = 54, and not the cell the session has.
    EXPECT_EQ(ListaPermutar[1].Posicion, IndiceSlot(0, 2));
    EXPECT_EQ(ListaPermutar[3].Posicion, IndiceSlot(4, 6));
    EXPECT_NE(vista(1, 1), matSinMarca) << "the digit on MAT's block";
    EXPECT_NE(vista(3, 2), efSinMarca);

    // MAT again, by its first hour, leaves the list; the later entries move up.
    CamposSesion = {};
    // MAT was marked by its second piece and is now pressed on its first: both belong to one ring,
    // so this takes the mark away.
    permutar(1, 1, &TFormPermutar::BMarcar);
    EXPECT_EQ(SesionesPermutar(), listadas({3, 2}));
    EXPECT_EQ(vista(1, 1), matSinMarca);
    // Closing the dialog changes nothing, while the button for clearing empties the list.
    permutar(1, 1, &TFormPermutar::BCerrar);
    EXPECT_EQ(SesionesPermutar(), listadas({3, 2}));
    permutar(1, 1, &TFormPermutar::BLimpiar);
    EXPECT_EQ(SesionesPermutar(), listadas({}));
    EXPECT_EQ(vista(3, 2), efSinMarca);
}

TEST_F(PermutarVentanaTest, NineSessionsAtMostAreMarked)
{
    // Single sessions 5 to 13, unplaced.
    for (int s = 5; s < 14; ++s)
        escuela::anillo(s, 1, 1, 2);
    // Sessions 5 to 13 are nine single ones. The tenth mark, for session 0, must be refused
    // without pushing out an earlier one.
    UltimaSesion = 13;
    AnotarAnillos();
    for (int s = 5; s < 15; ++s)
        MarcarPermutar(s == 14 ? 0 : s, s);
    EXPECT_EQ(SesionesPermutar(), listadas({5, 6, 7, 8, 9, 10, 11, 12, 13}));
}

TEST_F(PermutarVentanaTest, MarkedSessionsRotateThroughTheirCellsAndOneAloneStays)
{
    MarcarPermutar(0, 0); // MAT, Monday's first hour
    // With one marked session there is no cell to change with: nothing moves, and the mark stays
    // for when another is added.
    const NucleoGuardado antes = NucleoGuardado::ahora();
    permutar(3, 2, &TFormPermutar::BPermutar);
    EXPECT_TRUE(NucleoGuardado::ahora() == antes);
    EXPECT_EQ(SesionesPermutar(), listadas({0}));

    MarcarPermutar(2, 14); // LEN of 1B, Tuesday's second hour
    MarcarPermutar(3, 26); // EF, Wednesday's second hour
    permutar(3, 2, &TFormPermutar::BPermutar);
    EXPECT_EQ(vistas, 0);
    // Each goes to the cell of the next and the last to that of the first: MAT to 14, with its
    // second piece at 16, LEN of 1B to 26, EF to 0. The unplaced session is left alone.
    EXPECT_EQ(inicios(), (std::vector<std::int32_t>{14, 16, 26, 0, -1}));
    // The marks are used up by a permutation that was made.
    EXPECT_EQ(SesionesPermutar(), listadas({}));
    EXPECT_EQ(NumPasos, 0) << "no undo step";
    EXPECT_TRUE(lanzados.isEmpty());
}

TEST_F(PermutarVentanaTest, ARefusedOrImpossiblePermutationPutsEveryRingBackAtItsStart)
{
    // EF to Monday's second hour, where MAT was marked by its second piece;
    // MAT to EF's cell, where its second hour meets LEN of 1A at Wednesday's
    // third hour.
    struct Caso
    {
        const char *nombre;
        bool fija;
        QPushButton *TFormVerCambios::*boton;
        bool hecha;
    };
    const Caso casos[] = {
        {"No poner", false, &TFormVerCambios::BNoPoner, false},
        {"imposible", true, &TFormVerCambios::BNoPoner, false},
        {"Poner desplazadas", false, &TFormVerCambios::BPonerDesplazadas, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        deNuevo();
        // LEN of 1A goes to slot 28, right behind EF, where MAT's second hour will arrive.
        ColocarAnillo(4, IndiceSlot(2, 4));
        Sesiones[4].Flags = c.fija ? FlagFijada : 0;
        MarcarPermutar(3, IndiceSlot(2, 2));
        // MAT is marked by its second piece, at slot 2. If the change is not made the ring must go
        // back to 0, its start, and not to this slot.
        MarcarPermutar(1, IndiceSlot(0, 2));
        const NucleoGuardado antes = NucleoGuardado::ahora();
        botonVista = c.boton;
        permutar(3, 2, &TFormPermutar::BPermutar);
        EXPECT_EQ(vistas, 1);
        if (c.hecha) {
            // MAT is at 26 and 28, EF at slot 2, and LEN, which was in the way, has been driven
            // out and left to the launch.
            EXPECT_EQ(inicios(), (std::vector<std::int32_t>{26, 28, 14, 2, -1}));
            EXPECT_EQ(lanzados, QList<QByteArray>{"PonerDesplazadas"});
            EXPECT_EQ(SesionesPermutar(), listadas({}));
        } else {
            EXPECT_TRUE(NucleoGuardado::ahora() == antes) << "every cell as before";
            EXPECT_TRUE(lanzados.isEmpty());
            // The marks survive a refusal, so the user can try again with another cell.
            EXPECT_EQ(SesionesPermutar(), listadas({3, 1}));
        }
        if (HasFailure())
            return;
    }
}

// A request by cells: days and hours from 0, -1 for the whole band, and a filter for the teacher,
// by default the pattern that lets everyone pass.
PeticionIntercambio celdas(int dia1, int hora1, int dia2, int hora2, const char *prof = "*")
{
    PeticionIntercambio p;
    p.Dia1 = dia1;
    p.Hora1 = hora1;
    p.Dia2 = dia2;
    p.Hora2 = hora2;
    setField(p.FiltroProf, prof);
    return p;
}

// A request by class lines: subject, group and teacher of the first and of the second.
PeticionIntercambio lineas(std::array<const char *, 3> a, std::array<const char *, 3> b)
{
    PeticionIntercambio p;
    setField(p.Asig1, a[0]);
    setField(p.Grup1, a[1]);
    setField(p.Prof1, a[2]);
    setField(p.Asig2, b[0]);
    setField(p.Grup2, b[1]);
    setField(p.Prof2, b[2]);
    return p;
}

class IntercambioTest : public PermutarVentanaTest
{
protected:
    int horas(const PeticionIntercambio &p)
    {
        // The shared start comes before the exchange here too, as in the program's own command.
        EXPECT_TRUE(EmpezarColocacionMano());
        return IntercambiarHoras(p);
    }
    int profes(const PeticionIntercambio &p)
    {
        EXPECT_TRUE(EmpezarColocacionMano());
        return IntercambiarProfes(p);
    }
    // The raw bytes of the lines in use, so that a change in any of their fields is noticed.
    static std::vector<char> lineasAsig() { return NucleoGuardado::bytes(Asigs, std::size_t(NAsigs)); }
    // The messages shown since mensajes held desde.
    std::vector<ShownMessage> mensajesDesde(std::size_t desde) const
    {
        // The list of messages grows during the whole test; this cuts out those of the case at
        // hand.
        return {mensajes.shown().begin() + std::ptrdiff_t(desde), mensajes.shown().end()};
    }

    // A member and not a local, because a case may prepare more and take the snapshot again.
    NucleoGuardado antes;

    // A teacher P4, a group 1C and a connection at Thursday's first hour
    // of three lines: MAT of 1C with P4 (session 5), EF of 1A with P2 (6),
    // LEN of 1B with P3 (7); and an unplaced MAT session of 1A with P1 (8).
    static void conConexion()
    {
        escuela::entidad(Profes, 3, "P4");
        NProfes = 4;
        escuela::entidad(Grupos, 2, "1C");
        NGrupos = 3;
        escuela::linea(4, "MAT", "1C", "P4", "", 0, 2, 3, Ninguno);
        escuela::linea(5, "EF", "1A", "P2", "", 2, 0, 1, Ninguno);
        escuela::linea(6, "LEN", "1B", "P3", "", 1, 1, 2, Ninguno);
        NAsigs = 7;
        for (int l = 4; l < 7; ++l) {
            Asigs[std::size_t(l)].NCON = 2;
            escuela::anillo(l + 1, 1, l, 2);
        }
        // The three sessions of the connection form one ring, 5 to 7 to 6 to 5, so placing one of
        // them places the three in the same hour.
        Sesiones[5].Siguiente = 7;
        Sesiones[6].Siguiente = 5;
        Sesiones[7].Siguiente = 6;
        escuela::anillo(8, 1, 0, 2);
        UltimaSesion = 8;
        // The ring is noted down before it is placed; session 8 is left without a cell.
        AnotarAnillos();
        ColocarAnillo(5, IndiceSlot(3, 0));
    }
};

TEST_F(IntercambioTest, CellsDaysAndHoursExchangeWhatPassesTheFilters)
{
    // Before: MAT of 1A at Monday's hours 1-2 (slots 0-3), LEN of 1B at
    // Tuesday's second hour (14), EF of 1A at Wednesday's (26), LEN of 1A
    // unplaced. Days and hours from 0, -1 the whole band.
    struct Caso
    {
        const char *nombre;
        std::function<void()> antes;
        PeticionIntercambio peticion;
        std::vector<std::int32_t> inicios;
    };
    const std::vector<std::int32_t> quietas = {0, 2, 14, 26, -1};
    // Slots are day * 12 + 2 * hour. In the first case Tuesday's third hour is 16 and 17 and
    // Thursday's fifth is 44, and the two lessons, one in each half, both arrive at 44. In the
    // second MAT's second piece goes from 2 to 4, so the ring starts at 2.
    const Caso casos[] = {
        {"both halves of Tuesday's third hour to Thursday's fifth",
         [] {
             QuitarAnillo(2);
             ColocarAnillo(2, 16);
             ColocarAnillo(4, 17);
         },
         celdas(1, 2, 3, 4), {0, 2, 44, 26, 44}},
        {"hours 2 and 3 of every day", [] {}, celdas(-1, 1, -1, 2), {2, 4, 16, 28, -1}},
        {"every day on one side only", [] {}, celdas(-1, 1, 1, 2), quietas},
        {"the same cell", [] {}, celdas(1, 1, 1, 1), quietas},
        {"teacher P2 only", [] {}, celdas(-1, 1, -1, 2, "P2"), {0, 2, 16, 26, -1}},
        {"a second hour whose ring would start the day before", [] {}, celdas(3, 0, 0, 1), {36, 38, 14, 26, -1}},
        // Both of MAT's pieces are candidates: the ring placed for the first
        // gives way to the second, which keeps it where it stands.
        {"a ring across both hours", [] {}, celdas(0, 0, 0, 1), quietas},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        deNuevo();
        c.antes();
        // Taken after the case was prepared, so it is the state from which nothing may differ when
        // no session is expected to move.
        const NucleoGuardado guardado = NucleoGuardado::ahora();
        botonVista = &TFormVerCambios::BPoner;
        horas(c.peticion);
        EXPECT_EQ(inicios(), c.inicios);
        if (c.inicios == quietas) {
            // The start slots alone would not show a cell of a grid still marked as taken, so the
            // whole core is compared.
            EXPECT_TRUE(NucleoGuardado::ahora() == guardado) << "no cell left behind";
        }
        // An exchange is not recorded for undo.
        EXPECT_EQ(NumPasos, 0);
        if (HasFailure())
            return;
    }
}

TEST_F(IntercambioTest, ARefusedOrImpossibleExchangePutsARingListedByItsSecondHourBackAtItsStart)
{
    // Monday in 1A: MAT at hours 2-3, EF at 4, LEN at 5. Hour 3 with hour 5
    // lists MAT by its second piece and takes it to hours 4-5, onto EF.
    struct Caso
    {
        const char *nombre;
        bool fija;
        QPushButton *TFormVerCambios::*boton;
    };
    for (const Caso &c : {Caso{"No poner", false, &TFormVerCambios::BNoPoner},
                          Caso{"imposible", true, &TFormVerCambios::BNoPoner},
                          Caso{"Poner desplazadas", false, &TFormVerCambios::BPonerDesplazadas}}) {
        SCOPED_TRACE(c.nombre);
        deNuevo();
        QuitarAnillo(0);
        // MAT is put at slots 2 and 4, EF at 6 and LEN at 8. Hour 3 is slot 4 and hour 5 slot 8,
        // so the ring is found by its second piece.
        ColocarAnillo(0, 2);
        QuitarAnillo(3);
        ColocarAnillo(3, 6);
        Sesiones[3].Flags = c.fija ? FlagFijada : 0;
        ColocarAnillo(4, 8);
        const NucleoGuardado guardado = NucleoGuardado::ahora();
        botonVista = c.boton;
        // Days and hours count from 0: day 0 hour 2 with day 0 hour 4.
        const int r = horas(celdas(0, 2, 0, 4));
        EXPECT_EQ(vistas, 1);
        if (c.boton == &TFormVerCambios::BPonerDesplazadas) {
            EXPECT_EQ(r, 6);
            // MAT's second piece goes to 8, so the ring starts at 6, on EF, which is driven out.
            // LEN takes slot 4, which MAT has left.
            EXPECT_EQ(inicios(), (std::vector<std::int32_t>{6, 8, 14, -1, 4}));
            EXPECT_EQ(lanzados, QList<QByteArray>{"PonerDesplazadas"});
        } else {
            EXPECT_EQ(r, 2);
            // Back at slot 2, where the ring started. Put back at slot 4, where it was listed, it
            // would stand one hour late.
            EXPECT_TRUE(NucleoGuardado::ahora() == guardado) << "every cell as before";
            EXPECT_TRUE(lanzados.isEmpty());
        }
        if (HasFailure())
            return;
    }
}

TEST_F(IntercambioTest, ATeacherExchangeChangesOnlyItsTwoLinesAndARefusalGivesEveryTeacherBack)
{
    // EF of 1A with P2 (in the connection) and MAT of 1A with P1 (the
    // two-hour ring on Monday and the unplaced session 8).
    const PeticionIntercambio peticion = lineas({"EF", "1A", "P2"}, {"MAT", "1A", "P1"});
    for (const bool refusada : {true, false}) {
        SCOPED_TRACE(refusada ? "refused" : "made");
        deNuevo();
        conConexion();
        if (refusada) {
            // LEN of 1B with P2, fixed at Monday's first hour: MAT cannot take P2 there.
            QuitarAnillo(2);
            // LEN of 1B is taught by P2. Fixed in an hour of MAT, it leaves P2 no way to take MAT
            // over.
            ColocarAnillo(2, 2);
            Sesiones[2].Flags = FlagFijada;
        }
        const NucleoGuardado guardado = NucleoGuardado::ahora();
        // The class lines are compared on their own as well, since the exchange changes the
        // teacher there too.
        const std::vector<char> lineasAntes = lineasAsig();
        botonVista = refusada ? &TFormVerCambios::BNoPoner : &TFormVerCambios::BPoner;
        profes(peticion);
        if (refusada) {
            EXPECT_EQ(vistas, 1);
            EXPECT_TRUE(NucleoGuardado::ahora() == guardado) << "cells and teachers as before";
            // The teachers were exchanged before the check could fail, so both lines have to be
            // given theirs back.
            EXPECT_EQ(lineasAsig(), lineasAntes);
            continue;
        }
        // No session changes its cell: an exchange of teachers is one of names.
        EXPECT_EQ(inicios(), (std::vector<std::int32_t>{0, 2, 14, 26, -1, 36, 36, 36, -1}));
        // MAT's two placed pieces and its unplaced session 8 all belong to the line, and all get
        // P2.
        for (const int s : {0, 1, 8})
            EXPECT_EQ(Sesiones[std::size_t(s)].Prof, 1) << s;
        EXPECT_EQ(Sesiones[6].Prof, 0);
        EXPECT_EQ(Sesiones[5].Prof, 3) << "the connection's other lines keep their teachers";
        EXPECT_EQ(Sesiones[7].Prof, 2);
        EXPECT_EQ(Asigs[0].Prof, 1);
        // The line holds the teacher as an index and as an abbreviation; the two must change
        // together.
        EXPECT_STREQ(Asigs[0].PROF, "P2");
        EXPECT_EQ(Asigs[5].Prof, 0);
        EXPECT_STREQ(Asigs[5].PROF, "P1");
        EXPECT_STREQ(Asigs[4].PROF, "P4");
        EXPECT_STREQ(Asigs[6].PROF, "P3");
        // The school's data have changed, so the program has to offer to save them.
        EXPECT_EQ(ArchivoModificado, 1);
    }
}

TEST_F(IntercambioTest, InputThatNamesNothingChangesNothingAndSaysAtMostItsOwnMessage)
{
    struct Caso
    {
        const char *nombre;
        std::function<void()> hacer;
        const char *mensaje; // nullptr: none
    };
    // Input that leads nowhere, by cells and by lines. The hour past the week and the filter
    // without a match are passed over in silence, while an incomplete pair of lines is named.
    const Caso casos[] = {
        {"an hour past the week", [this] { horas(celdas(0, 6, 1, 1)); }, nullptr},
        {"a teacher filter naming no teacher", [this] { horas(celdas(-1, 1, -1, 2, "PX")); },
         nullptr},
        {"an unknown subject", [this] { profes(lineas({"XYZ", "1A", "P1"}, {"LEN", "1B", "P2"})); },
         "Asignatura desconocida."},
        {"a teacher pattern", [this] { profes(lineas({"MAT", "1A", "P*"}, {"LEN", "1B", "P2"})); },
         "La primera asignatura, no existe o no tiene profesor fijo"},
        {"a second line without sessions",
         [this] { profes(lineas({"MAT", "1A", "P1"}, {"EF", "1B", "P2"})); },
         "La primera asignatura, no existe o no tiene profesor fijo"},
        {"a filter outside Windows-1252",
         [this] {
             TFormIntercambiar f(*DataMod, marco);
             f.FormActivate();
             f.EdHora1->setValue(2);
             f.EdHora2->setValue(3);
             f.wwDBLookupComboDlgGrupos->setText(QStringLiteral("1\u4E2D"));
             const PeticionIntercambio p = f.Peticion();
             EXPECT_STREQ(p.FiltroGrup, "1?");
             horas(p);
         },
         nullptr},
        {"memory running out for the second list",
         [this] {
             ColocarAnillo(4, 16);
             // The snapshot is taken again, because this case places a session of its own first.
             antes = NucleoGuardado::ahora();
             ASSERT_TRUE(EmpezarColocacionMano());
             // The first list gets its memory and the second does not, so the exchange has to stop
             // with one list already made and nothing moved.
             fallarTras = 1;
             IntercambiarHoras(celdas(-1, 1, -1, 2));
             fallarTras = -1;
         },
         "MEMORIA INSUFICIENTE EN INTERCAMBIA 2"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        deNuevo();
        const std::size_t desde = mensajes.shown().size();
        if (c.mensaje)
            mensajes.answer(IDOK);
        antes = NucleoGuardado::ahora();
        const std::vector<char> lineasAntes = lineasAsig();
        c.hacer();
        EXPECT_TRUE(NucleoGuardado::ahora() == antes);
        EXPECT_EQ(lineasAsig(), lineasAntes);
        EXPECT_EQ(NumPasos, 0);
        EXPECT_EQ(vistas, 0);
        const std::vector<ShownMessage> dichos = mensajesDesde(desde);
        // One message at most, even where several things in the request are wrong.
        ASSERT_EQ(dichos.size(), c.mensaje ? 1u : 0u);
        if (c.mensaje) {
            EXPECT_EQ(dichos[0].text, QString::fromUtf8(c.mensaje));
        }
        if (HasFailure())
            return;
    }
}

TEST_F(IntercambioTest, TheDialogFiltersByTheOwnerShownAndChecksTheTeacherTabFirst)
{
    // Hours 2 and 3 of every day, the group filter showing 1A: LEN of 1B stays.
    rellenar = [](TFormIntercambiar &f) {
        // The dialog offers the owner of the timetable in view as its filter, and leaves the
        // teacher open.
        EXPECT_EQ(f.wwDBLookupComboDlgGrupos->text(), QStringLiteral("1A"));
        EXPECT_EQ(f.wwDBLookupComboDlgProfes->text(), QStringLiteral("*"));
        EXPECT_EQ(f.EdDia1->maximum(), 5);
        EXPECT_EQ(f.ListaProfes->titulo(), QStringLiteral("Lista de profesores"));
        f.EdHora1->setValue(2);
        f.EdHora2->setValue(3);
        f.BOKdh->click();
    };
    pulsar(1, 1);
    ordenMenu("MIntercambiar");
    // MAT moves on to 2 and 4 and EF from 26 to 28. LEN of 1B is in hour 2 as well, but the filter
    // for 1A keeps it at 14.
    EXPECT_EQ(inicios(), (std::vector<std::int32_t>{2, 4, 14, 28, -1}));

    struct Caso
    {
        std::array<const char *, 6> campos;
        const char *mensaje;
    };
    // An empty field is found before the lines are looked up, and so is the same teacher on both
    // sides.
    for (const Caso &c : {Caso{{"MAT", "1A", "P1", "LEN", "", "P2"}, "Datos incompletos"},
                          Caso{{"MAT", "1A", "P1", "LEN", "1B", "P1"}, "El profesor es el mismo."}}) {
        SCOPED_TRACE(c.mensaje);
        const std::size_t desde = mensajes.shown().size();
        mensajes.answer(IDOK);
        // Fills the six fields in the order of the table and presses the button of the teachers'
        // page.
        rellenar = [&c](TFormIntercambiar &f) {
            QLineEdit *campos[] = {f.wwDBLookupComboDlgNomAsg1, f.wwDBLookupComboDlgGrupos1, f.wwDBLookupComboDlgProfes1,
                                   f.wwDBLookupComboDlgNomAsg2, f.wwDBLookupComboDlgGrupos2, f.wwDBLookupComboDlgProfes2};
            for (int i = 0; i < 6; ++i)
                campos[i]->setText(QString::fromLatin1(c.campos[std::size_t(i)]));
            f.BOKProfes->click();
        };
        antes = NucleoGuardado::ahora();
        ordenMenu("MIntercambiar");
        EXPECT_TRUE(NucleoGuardado::ahora() == antes);
        const std::vector<ShownMessage> dichos = mensajesDesde(desde);
        ASSERT_EQ(dichos.size(), 1u);
        EXPECT_EQ(dichos[0].text, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(dichos[0].flags & MB_ICONMASK, MB_ICONSTOP);
    }
}

} // namespace

TEST_F(MarcoSolucTest, TheClipboardCopyFollowsTheTablesOrderAndCancelLeavesTheClipboardAlone)
{
    // The names in the table differ from those of the core, so it can be told which order was
    // used: the table lists the IDs 2, 0, 1.
    escribir("prof.dbf", {{2, "A"}, {Indeterminado, "*"}, {0, "C"}, {1, "B"}});
    TMarcoSoluc &m = abrirMarco();
    m.FormActivate();
    // The copy goes through the table's rows; the teacher in view has to be the same afterwards.
    const int titular = m.Titular();
    QClipboard *portapapeles = QGuiApplication::clipboard();
    portapapeles->setText(QStringLiteral("antes"));
    // The identifier lines of the timetables copied.
    const auto copiar = [&](bool aceptar) {
        bool visto = false;
        AlAbrirse<TFormSelecClip>(
            [aceptar](TFormSelecClip &d) {
                d.CBMarcas->setChecked(false);
                d.CBIdent->setChecked(true);
                aceptar ? d.BOK->click() : d.BCancelar->click();
            },
            visto);
        componente<QToolButton>("SpeedButtonCopiaClip")->click();
        EXPECT_TRUE(visto);
        QStringList ids;
        // A line with nothing but an identifier and tabs. Lines of lessons have more text and do
        // not match.
        static const QRegularExpression identificador(QStringLiteral("^(P\\d)\\t*$"));
        for (const QString &linea : portapapeles->text().split(u'\n'))
            if (const QRegularExpressionMatch r = identificador.match(linea); r.hasMatch())
                ids << r.captured(1);
        return ids;
    };
    copiar(false);
    EXPECT_EQ(portapapeles->text(), QStringLiteral("antes"));
    EXPECT_EQ(copiar(true), QStringList({"P3", "P1", "P2"}));
    // Ordered by the table's abbreviations, A, B and C, the IDs are 2, 1, 0, and the copy has to
    // follow.
    m.OrdenarTabla(QStringLiteral("TablaProf"), QStringLiteral("ABREV"));
    EXPECT_EQ(copiar(true), QStringList({"P3", "P2", "P1"}));
    EXPECT_EQ(m.Titular(), titular);

    // The all-owners copy has no marks and no identifiers to offer.
    irA(m, "TabProfes");
    bool visto = false;
    AlAbrirse<TFormSelecClip>(
        [](TFormSelecClip &d) {
            // The two options are taken out of the dialog on this page, while the filter by
            // department remains.
            EXPECT_TRUE(d.CBMarcas->isHidden());
            EXPECT_TRUE(d.CBIdent->isHidden());
            EXPECT_FALSE(d.EdDepart->isHidden());
            d.BOK->click();
        },
        visto);
    componente<QToolButton>("SpeedButtonCopiaClip")->click();
    EXPECT_TRUE(visto);
    EXPECT_FALSE(portapapeles->text().isEmpty());
    // The mark that opens a timetable in the other copy has no place in this one.
    EXPECT_FALSE(portapapeles->text().contains(QStringLiteral("ZINICIO")));
}

// The session information window beside the solution window: its Sesión
// page, its unplaced list, its commands and its Texto libre page.
class InfoSesionTest : public PegarVentanaTest
{
protected:
    void SetUp() override
    {
        PegarVentanaTest::SetUp();
        // Nothing is held, so a command of the window acts on what it shows.
        TextoEditado = SesionEditada = -1;
    }
    void TearDown() override
    {
        // The group's time frame is changed by some tests and belongs to the global school.
        Grupos[1].BANDAH = 0;
        PegarVentanaTest::TearDown();
    }

    // The window is looked up each time, so the helper does not keep a pointer to one that was
    // closed.
    TFormInfoSesion &info() const { return *InfoSesionAbierta(); }
    // The owner of the timetable in view by its abbreviation.
    void verTitular(const char *pagina, dbase::Table TMarcoSoluc::*tabla, const char *abrev)
    {
        // The table is passed as a pointer to a member, so one helper serves teachers, groups and
        // rooms.
        irA(*marco, pagina);
        ASSERT_TRUE((marco->*tabla).locate(QStringLiteral("ABREV"), {QByteArray(abrev)})) << abrev;
    }
    // The unplaced list's rows as "POSICION SESION".
    QStringList filasSinColocar() const
    {
        QStringList filas;
        dbase::Table &t = info().TablaSinColocar;
        // A closed table gives one row that no session could produce, which makes the failure
        // readable.
        if (!t.isActive())
            return {QStringLiteral("(cerrada)")};
        for (t.first(); !t.eof(); t.next())
            filas << QString::number(t.fieldByName("POSICION").asInt()) + u' '
                    + QString::fromLatin1(t.fieldByName("SESION").asBytes().trimmed());
        return filas;
    }
    std::vector<QString> habilitados() const
    {
        std::vector<QString> v;
        // The search button is left out of the list, so the names returned are those of the
        // commands that depend on the page and on what is held.
        for (QPushButton *b : {info().BLimpiar, info().BBuscaSesion, info().BDisgregar, info().BCopiar,
                               info().BQuitar, info().BPoner, info().BEditar})
            if (b->isEnabled() && b != info().BBuscaSesion)
                v.push_back(b->objectName());
        return v;
    }
    static QByteArray linea(int t, int i) { return fieldBytes(TextosLibres[std::size_t(t)].Lineas[i]); }
    // Group 1B's free text (record 4) on Monday's slot 8, picked: row 5.
    void elegirTextoDe1B()
    {
        // The slot is set before the group is chosen, so the window finds the text there when the
        // cell is picked.
        TextosLibres[4].Slot = 8;
        ASSERT_TRUE(marco->TablaGrup.locate(QStringLiteral("ABREV"), {QByteArray("1B")}));
        // By the keys: clicks on the same cell in a row would make a double click.
        elegirConTeclas(1, 5);
        // Makes sure that the text page is in front: the tests that follow type into its boxes.
        ASSERT_EQ(TextoActual, 4);
        ASSERT_EQ(info().PageControl->currentWidget(), info().TabTextoLibre);
    }
    CajaTexto &caja(int i) const { return *info().DBLookupComboDlgTexto[std::size_t(i)]; }
};

TEST_F(InfoSesionTest, TheWindowShowsThePickedSessionWhereThePageHasOneWithThePagesCommands)
{
    EditorGrabado editor;
    setEditorSesion(&editor);
    pulsar(1, 1);
    ASSERT_NE(InfoSesionAbierta(), nullptr);
    EXPECT_TRUE(info().isVisible());
    EXPECT_EQ(SesionActual, 0);
    EXPECT_EQ(info().labNomAsg->text(), QStringLiteral("MAT"));
    EXPECT_EQ(info().labProf->text(), QStringLiteral("P1"));
    // Day and hour as the user counts them, from 1, for a session at slot 0.
    EXPECT_EQ(info().labdh->text(), QStringLiteral("D\u00EDa: 1, Hora: 1.0"));
    EXPECT_EQ(habilitados(), (std::vector<QString>{"BLimpiar", "BDisgregar", "BCopiar", "BQuitar", "BPoner"}));

    irA(*marco, "TabComent");
    // The window follows the page: hidden with the comments, back with a timetable.
    EXPECT_FALSE(info().isVisible());
    irA(*marco, "TabGrupo");
    EXPECT_TRUE(info().isVisible());

    // A report page: a row without a session hides the window; a row with
    // one shows only what needs no cell.
    irA(*marco, "TabColocadas");
    // No session and no text: on a report page there is nothing to show, so the window goes.
    marco->MostrarInfoSesion(-1, -1);
    EXPECT_FALSE(info().isVisible());
    // A session is held, and still the command for placing is not offered, because a report has no
    // cell to place it on.
    SesionEditada = 2;
    marco->MostrarInfoSesion(3, -1);
    EXPECT_TRUE(info().isVisible());
    EXPECT_EQ(habilitados(), (std::vector<QString>{"BLimpiar", "BCopiar", "BEditar"}));
    EXPECT_FALSE(info().TabTextoLibre->isEnabled());
    EXPECT_TRUE(info().DBGridSinColocar->isHidden()) << "a tab change hides the unplaced list";
    setEditorSesion(nullptr);
}

TEST_F(InfoSesionTest, TheLengthReadsInHoursWithItsHalf)
{
    const struct
    {
        int mediasHoras, unidades;
        const char *duracion;
    } casos[] = {{0, 2, "2"}, {1, 2, "1"}, {1, 3, "1\u00BD"}};
    // A unit is an hour in the first case and a half-hour in the other two: 2 units are 2 hours or
    // 1, and 3 half-hours are one and a half.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.duracion);
        MediasHoras = c.mediasHoras;
        // LEN is changed in place; its length is read again when it is shown.
        Sesiones[4].Unidades = std::int16_t(c.unidades);
        marco->MostrarInfoSesion(4, -1);
        EXPECT_EQ(info().labses->text(), QString::fromUtf8("Sesi\u00F3n actual - Duraci\u00F3n : ") + QString::fromUtf8(c.duracion));
    }
}

TEST_F(InfoSesionTest, TheUnplacedListHoldsTheOwnersOwnAndReassignedSessionsOnceEach)
{
    // EF, whose teacher is to be chosen (P3 chosen), and LEN of 1B, reassigned
    // from P2 to P3, taken out; LEN of 1A gets a second session of three
    // units, all unplaced.
    QuitarAnillo(3);
    QuitarAnillo(2);
    // P2 keeps LEN of 1B in the class line, but the reassignment gives the session to P3.
    Sesiones[2].ProfReasignado = 2;
    escuela::anillo(5, 3, 3, 2);
    UltimaSesion = 7;
    AnotarAnillos();
    verTitular("TabProfe", &TMarcoSoluc::TablaProf, "P3");
    marco->MostrarInfoSesion(4, -1);
    // The reassigned session, the lesson of one hour, and the one of three hours as a single row
    // under its first piece. EF is absent, although P3 is the teacher chosen for it.
    EXPECT_EQ(filasSinColocar(), (QStringList{"2 1.0", "4 1.0", "5 3.0"}));
    EXPECT_FALSE(info().DBGridSinColocar->isHidden());

    ASSERT_TRUE(marco->TablaProf.locate(QStringLiteral("ABREV"), {QByteArray("P2")}));
    marco->MostrarInfoSesion(4, -1);
    // P2's one session has been given to P3, so nothing is left to list for P2.
    EXPECT_EQ(filasSinColocar(), QStringList{});

    // Moving through the list picks each row without rebuilding it.
    ASSERT_TRUE(marco->TablaProf.locate(QStringLiteral("ABREV"), {QByteArray("P3")}));
    marco->MostrarInfoSesion(4, -1);
    // The third row, the session that starts at 5. Picking it shows the session, and the list must
    // not be built again under the cursor.
    info().DBGridSinColocar->setCurrentIndex(info().DBGridSinColocar->model()->index(2, 1));
    EXPECT_EQ(SesionActual, 5);
    // The flag asks for a new list at the next opportunity; it is off, so moving through the rows
    // did not raise it.
    EXPECT_EQ(RecargarSinColocar, 0);
    EXPECT_EQ(filasSinColocar().size(), 3);
}

TEST_F(InfoSesionTest, AListFileMissingBrokenOrShortOfAFieldIsMadeAgainWithoutAMessage)
{
    const QString ruta = raiz.filePath(QStringLiteral("SinColoc2.dbf"));
    const struct
    {
        const char *nombre;
        std::function<void()> preparar;
    } casos[] = {
        {"missing", [&] { QFile::remove(ruta); }},
        {"not a table",
         [&] {
             QFile f(ruta);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("no es una tabla");
         }},
        {"a field dropped",
         [&] {
             dbase::TableDef def;
             def.fields = {dbase::FieldDef::numeric("POSICION"), dbase::FieldDef::numeric("NUM")};
             dbase::Database::get(QStringLiteral("Zentos")).createTable(QStringLiteral("SinColoc2.dbf"), def);
         }},
    };
    verTitular("TabProfe", &TMarcoSoluc::TablaProf, "P3");
    // Shown once with a sound file, so the table exists and each case then spoils a working one.
    marco->MostrarInfoSesion(4, -1);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The table is closed before its file is touched, since an open one would go on using it.
        info().TablaSinColocar.close();
        c.preparar();
        // Asks for the list to be built again, which is when the file is found to be unusable.
        RecargarSinColocar = 1;
        marco->MostrarInfoSesion(4, -1);
        EXPECT_EQ(filasSinColocar(), QStringList{"4 1.0"});
        // The file holds nothing but a list that can be worked out again, so making it anew is no
        // matter for a message.
        EXPECT_TRUE(mensajes.shown().empty());
    }
}

TEST_F(InfoSesionTest, SearchingWithNoAbbreviationAppliesTheReassignmentAndSearchesNothing)
{
    // The search dialog is accepted with nothing typed in it.
    setEjecutorDialogo([](QDialog &d) { return qobject_cast<TFormBuscarSesion *>(&d) ? int(QDialog::Accepted) : 2; });
    pulsar(1, 1);
    // A teacher is typed for reassignment before the search is asked for; the command applies it
    // first.
    info().wwDBLookupComboDlgProfesLib->setText(QStringLiteral("P2"));
    info().BBuscaSesion->click();
    EXPECT_EQ(SesionActual, 0);
    // P2 has index 1. The session shown has been reassigned although nothing was searched.
    EXPECT_EQ(Sesiones[0].ProfReasignado, 1);
    EXPECT_TRUE(mensajes.shown().empty()) << "no search, so no session reported missing";
}

TEST_F(InfoSesionTest, QuitarTakesTheRingOutAsOneStepThatDeshacerPutsBackAtItsStart)
{
    const std::vector<std::int32_t> antes = celdas();
    pulsar(1, 2);
    // The second piece is shown, so the command starts from the middle of the ring.
    ASSERT_EQ(SesionActual, 1);
    info().BQuitar->click();
    EXPECT_EQ(Sesiones[0].Inicio, -1);
    EXPECT_EQ(Sesiones[1].Inicio, -1);
    // One step for the whole ring, which the undo then puts back at the start and not at the piece
    // shown.
    EXPECT_EQ(NumPasos, 1);
    boton("SpeedButtonUndo")->click();
    EXPECT_TRUE(celdas() == antes);
}

TEST_F(InfoSesionTest, PonerWithANewReassignmentPlacesTheRingAgainAsOneStepOrPutsItBackWhole)
{
    // MAT of 1A (pieces 0 and 1 from Monday's first hour), picked by its
    // second hour. A new teacher for it is placed; a new room, with P1 now
    // barred from those hours, is refused in the preview: the room reached
    // both pieces and both lose it again.
    const struct
    {
        const char *nombre;
        QLineEdit *TFormInfoSesion::*combo;
        const char *texto;
        bool rechazado;
    } casos[] = {
        {"teacher", &TFormInfoSesion::wwDBLookupComboDlgProfesLib, "P2", false},
        {"room refused", &TFormInfoSesion::wwDBLookupComboDlgAulasLib, "A2", true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        escuelaNueva({}, "1A");
        // The log is emptied by hand for every case, as making the school again does not do it.
        NumPasos = PasoActual = 0;
        ListaDeshacer.assign(MaxPasosDeshacer, PasoDeshacer{-1, 0, -1, -1, -1, -1});
        if (c.rechazado)
            std::memset(Profes[0].Cuad, 'x', 4);
        // The first case expects no conflict, so a preview answered there would place; the second
        // one expects it and refuses.
        responderVista(c.rechazado ? &TFormVerCambios::BNoPoner : &TFormVerCambios::BPoner);
        const std::vector<std::int32_t> antes = celdas();
        // The log before the command, to be compared byte by byte after the refusal.
        const std::vector<PasoDeshacer> log = ListaDeshacer;
        elegirConTeclas(1, 2);
        ASSERT_EQ(SesionActual, 1);
        (info().*c.combo)->setText(QString::fromLatin1(c.texto));
        info().BPoner->click();
        // In both cases MAT ends where it stood: placed again with its new teacher, or put back
        // after the refusal.
        EXPECT_EQ(Sesiones[0].Inicio, 0);
        EXPECT_EQ(Sesiones[1].Inicio, 2);
        if (c.rechazado) {
            EXPECT_EQ(vistas, 1);
            EXPECT_TRUE(celdas() == antes);
            // The reassignment was written to both pieces before the check, so both have to lose
            // it.
            EXPECT_EQ(Sesiones[0].AulaReasignada, Ninguno) << "the other piece's reassignment goes back too";
            EXPECT_EQ(Sesiones[1].AulaReasignada, Ninguno);
            EXPECT_TRUE(std::ranges::equal(ListaDeshacer, log, [](const PasoDeshacer &a, const PasoDeshacer &b) {
                return std::memcmp(&a, &b, sizeof a) == 0;
            }));
        } else {
            EXPECT_EQ(Sesiones[1].ProfReasignado, 1);
            // Taking the ring out and placing it again counts as one step.
            EXPECT_EQ(NumPasos, 1);
            boton("SpeedButtonUndo")->click();
            EXPECT_EQ(Sesiones[0].Inicio, 0) << "Deshacer leaves the ring placed where it was";
            EXPECT_EQ(Sesiones[1].Inicio, 2);
        }
    }
}

TEST_F(InfoSesionTest, TheTextPageTakesAFreshRecordThatPonerPlacesAndFreesWithoutOwners)
{
    irA(*marco, "TabGrupo");
    // With neither a session nor a text shown, opening the text page has to take a free record.
    SesionActual = TextoActual = -1;
    info().PageControl->setCurrentWidget(info().TabTextoLibre);
    const int nuevo = TextoActual;
    ASSERT_GE(nuevo, 0);
    // A record just taken holds a blank in its first line and has no slot yet.
    EXPECT_EQ(linea(nuevo, 0), " ");
    EXPECT_EQ(TextosLibres[std::size_t(nuevo)].Slot, -1) << "not placed until Poner";

    // Poner on Tuesday's slot 8 with the text of Monday's: a second text.
    elegirTextoDe1B();
    // The cell is moved to Tuesday by hand while the text shown is Monday's, which is what makes
    // the command store a second text.
    info().DiaCelda = 1;
    info().BPonerTexto->click();
    EXPECT_EQ(TextosLibres[4].Slot, 8);
    ASSERT_GE(TextoActual, 0);
    ASSERT_NE(TextoActual, 4);
    // Day 1, half-hour 8: slot 12 + 8 = 20. The first text is still on slot 8.
    EXPECT_EQ(TextosLibres[std::size_t(TextoActual)].Slot, 20);
    EXPECT_EQ(TextosLibres[std::size_t(TextoActual)].Grupo, 1);
    EXPECT_EQ(linea(TextoActual, 0), "Recreo");

    // All owners emptied: Poner frees the text.
    elegirTextoDe1B();
    // A text that belongs to nobody has no timetable to be shown in, so its record is given back.
    for (QLineEdit *c : {info().wwDBLookupComboDlgProfesTexto, info().wwDBLookupComboDlgGruposTexto,
                         info().wwDBLookupComboDlgAulasTexto})
        c->clear();
    info().BPonerTexto->click();
    EXPECT_EQ(TextosLibres[4].Slot, -1);
    // Freeing a text is a change of the solution, which has to be saved.
    EXPECT_TRUE(Modificado);
}

TEST_F(InfoSesionTest, CopiarKeepsAnEmptiedLineAndLeavingTheBoxClearsIt)
{
    elegirTextoDe1B();
    caja(0).setEditText({});
    // The box is empty but has not been left yet. Copying takes over the record and keeps the line
    // as it was stored.
    info().BCopiarTexto->click();
    EXPECT_EQ(linea(4, 0), "Recreo");
    EXPECT_EQ(TextoEditado, 4);
    caja(0).setEditText({});
    // Leaving the box is what writes an emptied line, so here the text goes.
    info().DBLookupComboDlgTextoExit(0);
    EXPECT_EQ(linea(4, 0), "");
}

TEST_F(InfoSesionTest, AGroupsTimetableFixesTheTextsTimeFrame)
{
    // The group's frame is set before its text is picked; the box then shows that frame and cannot
    // be changed, as a group has just one.
    Grupos[1].BANDAH = 1;
    elegirTextoDe1B();
    EXPECT_EQ(info().wwDBComboBoxMarcoTexto->currentIndex(), 1);
    EXPECT_FALSE(info().wwDBComboBoxMarcoTexto->isEnabled());
}

TEST_F(InfoSesionTest, AnOwnerThatNamesNoOneOrAPatternIsRefusedAndNothingIsWritten)
{
    // Names that match nobody, and patterns that would match several: a text has one owner of each
    // kind, so a pattern is refused like an unknown name.
    const struct
    {
        QLineEdit *TFormInfoSesion::*caja;
        const char *texto, *mensaje;
    } casos[] = {
        {&TFormInfoSesion::wwDBLookupComboDlgProfesTexto, "ZZ", "Profesor desconocido."},
        {&TFormInfoSesion::wwDBLookupComboDlgProfesTexto, "P*", "Profesor desconocido."},
        {&TFormInfoSesion::wwDBLookupComboDlgGruposTexto, "1*", "Grupo desconocido"},
        {&TFormInfoSesion::wwDBLookupComboDlgAulasTexto, "Z9", "Aula desconocida."},
    };
    elegirTextoDe1B();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        // Another line is changed too. If the owner is refused, this one must not be written
        // either.
        caja(1).setEditText(QStringLiteral("otra"));
        (info().*c.caja)->setText(QString::fromLatin1(c.texto));
        const NucleoGuardado antes = NucleoGuardado::ahora();
        mensajes.answer(IDOK);
        info().BPonerTexto->click();
        ASSERT_FALSE(mensajes.shown().empty());
        EXPECT_EQ(mensajes.shown().back().text, QString::fromLatin1(c.mensaje));
        EXPECT_EQ(mensajes.shown().back().flags & MB_ICONMASK, MB_ICONSTOP);
        EXPECT_TRUE(NucleoGuardado::ahora() == antes);
        (info().*c.caja)->clear();
        // The group's box is filled in again for the next case, whether or not it was the one that
        // was spoiled.
        info().wwDBLookupComboDlgGruposTexto->setText(QStringLiteral("1B"));
    }
}

TEST_F(InfoSesionTest, WithEveryRecordInUseTheLimitIsTold)
{
    irA(*marco, "TabGrupo");
    for (int t = 0; t < MaxTextosLibres; ++t) {
        // A slot and a text in every record, so that no free one can be found.
        TextosLibres[std::size_t(t)].Slot = 100;
        setField(TextosLibres[std::size_t(t)].Lineas[0], "x");
    }
    SesionActual = TextoActual = -1;
    mensajes.answer(IDOK);
    info().PageControl->setCurrentWidget(info().TabTextoLibre);
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("Se ha alcanzado el l\u00EDmite de textos libres disponible (3000)"));
    // With no record to show, no text may become the current one.
    EXPECT_EQ(TextoActual, -1);
}

TEST_F(InfoSesionTest, LinesAreCutToTheirBytesAndTheFifthLeavesTheTimeFrame)
{
    Grupos[1].BANDAH = 1;
    // The first lines hold 25 bytes, so 15 of the 40 are dropped. The fifth holds 24, because its
    // last byte carries the time frame of the text.
    const QString largo(40, u'a');
    const QString quinta(25, u'b');
    const struct
    {
        const char *nombre;
        int caja;
        QString texto;
        bool poner; // by Poner, else by leaving the box
        QByteArray esperado;
    } casos[] = {
        {"long first line", 0, largo, true, QByteArray(25, 'a')},
        {"fifth line by Poner", 4, quinta, true, QByteArray(24, 'b')},
        {"fifth line leaving its box", 4, quinta, false, QByteArray(24, 'b')},
        {"character outside the code page", 2, QStringLiteral("Patio \u6F22"), true, "Patio ?"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        elegirTextoDe1B();
        // Frame 1 is written in the last byte of the fifth line. A text of 25 characters, or its
        // closing zero, would overwrite it.
        TextosLibres[4].Lineas[4][25] = 1;
        caja(c.caja).setEditText(c.texto);
        if (c.poner)
            info().BPonerTexto->click();
        else
            info().DBLookupComboDlgTextoExit(c.caja);
        EXPECT_EQ(linea(4, c.caja), c.esperado);
        // The closing zero follows directly, so nothing of a longer old text remains readable.
        EXPECT_EQ(TextosLibres[4].Lineas[c.caja][c.esperado.size()], '\0');
        // The frame is still there after the line has been written, by either way.
        EXPECT_EQ(MarcoDeTexto(TextosLibres[4]), 1);
    }
}

// Report row commands, entering a window, comments, dropped sessions ---------

namespace {

// A window on the school with the generation launcher, the wizard and the
// session editor faked: each run is recorded with the session it was given.
class FilasInformeTest : public InformesVentanaTest
{
protected:
    void SetUp() override
    {
        InformesVentanaTest::SetUp();
        // Notes the keyword together with the session held at that moment, which is what the real
        // launcher would work on.
        setLanzadorGeneracion([this](const QByteArray &modo) {
            lanzados << QStringLiteral("%1 %2").arg(QString::fromLatin1(modo)).arg(SesionEditada);
        });
        setAsistenteGeneracion([this](TMainForm &, int tag, const LanzadorGeneracion &) { tags.push_back(tag); });
        // The window enables Editar when it is built; the data hold no
        // errors (the check of an earlier window may have found some).
        setEditorSesion(&editor);
        HayErrores = 0;
        // The window is opened after the launcher, the assistant and the editor are in place, as
        // its items are enabled while it is built.
        marco = &abrirMarco();
        marco->FormActivate();
    }
    void TearDown() override
    {
        // The callbacks capture this fixture, so they are removed before the windows are closed
        // and the fixture goes.
        setLanzadorGeneracion({});
        setAsistenteGeneracion({});
        setEditorSesion(nullptr);
        InformesVentanaTest::TearDown();
    }

    QAction *item(QMenu *menu, const char *nombre) const
    {
        // Looked up below the given menu, since the names are alike in several menus and the main
        // window has its own.
        auto *a = menu->findChild<QAction *>(QLatin1String(nombre));
        EXPECT_NE(a, nullptr) << nombre;
        return a;
    }
    QAction *principal(const char *nombre) { return componente<QMenuBar>("MenuDatos")->findChild<QAction *>(QLatin1String(nombre)); }
    // Row fila of a report grid picked as the user clicks it.
    void elegirFila(Informe informe, int fila)
    {
        // Column 1 serves to make the cell current; the commands use the row.
        RejillaInforme *r = marco->RejillaDe(informe);
        r->setCurrentIndex(r->modelo().index(fila, 1));
    }

    TMarcoSoluc *marco = nullptr;
    QStringList lanzados;
    std::vector<int> tags;
    EditorGrabado editor;
};

TEST_F(FilasInformeTest, CommandsWhereNoSessionRowIsOrOfTheWrongKindDoNothing)
{
    struct Caso
    {
        const char *nombre;
        const char *pagina, *subpagina;
        std::function<void()> orden;
    };
    // The reports of free hours have rows for teachers or rooms and not for sessions. The two
    // forwarded commands belong to the other kind of list, and an empty report has no row at all.
    QMenu *otros = marco->PopupMenuOtrosInformes;
    const Caso casos[] = {
        {"Copiar on Prof. disp", "TabOtros", "TabProfDisp", [&] { item(otros, "MCopiar2")->trigger(); }},
        {"Editar on Prof. disp", "TabOtros", "TabProfDisp", [&] { item(otros, "MEditar1")->trigger(); }},
        {"Mover on Prof. disp", "TabOtros", "TabProfDisp", [&] { item(otros, "MMoverGenerar1")->trigger(); }},
        {"Copiar on Aulas disp.", "TabOtros", "TabAulasDisp", [&] { item(otros, "MCopiar2")->trigger(); }},
        {"Editar on Aulas disp.", "TabOtros", "TabAulasDisp", [&] { item(otros, "MEditar1")->trigger(); }},
        {"Mover on Aulas disp.", "TabOtros", "TabAulasDisp", [&] { item(otros, "MMoverGenerar1")->trigger(); }},
        {"Poner forwarded on Colocadas", "TabColocadas", nullptr, [&] { principal("MPonerActual")->trigger(); }},
        {"Mover forwarded on Sin colocar", "TabSinColocar", nullptr, [&] { principal("MMoverActual")->trigger(); }},
        {"Copiar on an empty report", "TabOtros", "TabNoAlter", [&] { item(otros, "MCopiar2")->trigger(); }},
        {"Mover on an empty report", "TabOtros", "TabNoAlter", [&] { item(otros, "MMoverGenerar1")->trigger(); }},
    };
    ASSERT_TRUE(principal("MPonerActual")->isEnabled()) << "the window's entry enables it";
    // The items are enabled, so a command that does nothing here has been refused by the window
    // and not by the menu.
    ASSERT_TRUE(principal("MMoverActual")->isEnabled());
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.subpagina)
            irAOtros(*marco, c.subpagina);
        else
            irA(*marco, c.pagina);
        // Two values that no command would set, so a command that takes a wrong row shows at once.
        SesionEditada = 2;
        TextoEditado = 7;
        c.orden();
        EXPECT_EQ(SesionEditada, 2);
        EXPECT_EQ(TextoEditado, 7);
        EXPECT_TRUE(lanzados.isEmpty()) << lanzados.join(u' ').toStdString();
        EXPECT_TRUE(editor.aperturas.empty());
    }
    // The text is set back to none; the number 7 was a marker and not a text in use.
    TextoEditado = -1;
}

TEST_F(FilasInformeTest, TheRowsSessionIsCopiedEditedPlacedOrMovedByItsKeyword)
{
    irA(*marco, "TabSinColocar");
    item(marco->PopupMenuSinColocar, "MCopiar1")->trigger();
    EXPECT_EQ(SesionEditada, 4);
    EXPECT_EQ(TextoEditado, -1);
    EXPECT_STREQ(CamposSesion.Asig, "LEN") << "the session fields show the copied session";
    EXPECT_STREQ(CamposSesion.Grup, "1A");
    // Emptied, so the launcher can get session 4 from the row alone.
    SesionEditada = -1;
    item(marco->PopupMenuSinColocar, "MPonerGenerar")->trigger();
    principal("MPonerActual")->trigger();

    // EF, the third row of "Colocadas", by the menu, the main window's item
    // and its Copiar button.
    irA(*marco, "TabColocadas");
    elegirFila(Informe::Colocadas, 2);
    item(marco->PopupMenuOtrosInformes, "MMoverGenerar1")->trigger();
    principal("MMoverActual")->trigger();
    // The window's own item and the forwarded one of the main window lead to the same keyword and
    // the same session, two runs each.
    EXPECT_EQ(lanzados, QStringList({QStringLiteral("PonerEditada 4"), QStringLiteral("PonerEditada 4"),
                                     QStringLiteral("MoverEditada 3"), QStringLiteral("MoverEditada 3")}));
    SesionEditada = -1;
    // The copy button of the main window acts on the row as well, since a report page has no cell.
    componente<QToolButton>("SpeedButtonCopiar")->click();
    EXPECT_EQ(SesionEditada, 3);
    EXPECT_STREQ(CamposSesion.Asig, "EF");

    // The wizard's page follows the item's name.
    item(marco->PopupMenuSinColocar, "MAsistentePonerGenerar")->trigger();
    item(marco->PopupMenuOtrosInformes, "MAsistenteMoverGenerar")->trigger();
    item(marco->PopupMenuSol, "MAsistenteMoverGenerar2")->trigger();
    // The page of the assistant: 2 for placing, 3 for moving, whichever menu the item was taken
    // from.
    EXPECT_EQ(tags, (std::vector<int>{2, 3, 3}));
}

// The editor takes the row's session out of the timetable: the report
// still lists it until its page is shown again.
TEST_F(FilasInformeTest, EditarOpensTheEditorOnTheRowAndTheRowKeepsItsValuesUntilShownAgain)
{
    irA(*marco, "TabColocadas");
    ASSERT_EQ(filas(*marco, Informe::Colocadas), 3);
    elegirFila(Informe::Colocadas, 2);
    // An editor that also takes the session out of the timetable, which makes the report in view
    // out of date.
    struct Quita : EditorGrabado
    {
        void Editar(QWidget *padre, std::vector<Entidad> *tabla, int indice, int dia, int hora) override
        {
            EditorGrabado::Editar(padre, tabla, indice, dia, hora);
            QuitarAnillo(SesionEditada);
        }
    } quita;
    setEditorSesion(&quita);
    componente<QToolButton>("SpeedButtonEditar")->click();
    ASSERT_EQ(quita.aperturas.size(), 1u);
    const EditorGrabado::Apertura &a = quita.aperturas[0];
    EXPECT_EQ(a.sesion, 3);
    // A row has no cell, so the editor gets the first teacher and the first hour of the first day.
    EXPECT_EQ(a.tabla, &Profes);
    EXPECT_EQ(a.indice, 0);
    EXPECT_EQ(a.dia, 0);
    EXPECT_EQ(a.hora, 0);
    EXPECT_EQ(SesionEditada, 3);
    EXPECT_STREQ(CamposSesion.Asig, "EF");
    // The list still has its three rows: it is not filled again behind the user's back.
    EXPECT_EQ(filas(*marco, Informe::Colocadas), 3);
    irA(*marco, "TabSinColocar");
    irA(*marco, "TabColocadas");
    // Shown again, the page has read the core and EF is missing from it.
    EXPECT_EQ(filas(*marco, Informe::Colocadas), 2);

    // A double click on a session row opens it too: EF, unplaced by the
    // editor, now heads "Sin colocar".
    irA(*marco, "TabSinColocar");
    RejillaInforme *r = marco->RejillaDe(Informe::NoColocadas);
    // The row's rectangle gives a point inside it for the two clicks.
    const QRect fila = r->visualRect(r->modelo().index(0, 1));
    QTest::mouseClick(r->viewport(), Qt::LeftButton, {}, fila.center());
    QTest::mouseDClick(r->viewport(), Qt::LeftButton, {}, fila.center());
    // One more opening, not two: the first click of the pair picks the row and opens nothing.
    ASSERT_EQ(quita.aperturas.size(), 2u);
    EXPECT_EQ(quita.aperturas[1].sesion, 3);
    // The editor above is local, so the one of the fixture takes its place before it goes.
    setEditorSesion(&editor);
}

// A report left from before a rebuild names sessions the core no longer
// has: nothing reads them (AddressSanitizer watches).
TEST_F(FilasInformeTest, ARowNamingASessionPastTheLastDoesNothing)
{
    irA(*marco, "TabSinColocar");
    ASSERT_EQ(filas(*marco, Informe::NoColocadas), 1);
    const int ultima = UltimaSesion;
    // Now the row's session, 4, lies past the last one, as after a rebuild that made fewer
    // sessions.
    UltimaSesion = 3;
    SesionEditada = 1;
    for (const char *nombre : {"MCopiar1", "MEditar2", "MPonerGenerar"})
        item(marco->PopupMenuSinColocar, nombre)->trigger();
    principal("MPonerActual")->trigger();
    UltimaSesion = ultima;
    // The session held is the one from before: the outdated row was not copied.
    EXPECT_EQ(SesionEditada, 1);
    EXPECT_TRUE(lanzados.isEmpty());
    EXPECT_TRUE(editor.aperturas.empty());
}

TEST_F(FilasInformeTest, GenerationAndEditingItemsNeedBuiltSessionsWithoutErrorsCopyAndWizardNever)
{
    struct Menu
    {
        QMenu *menu;
        // The commands that follow the state of the data, and those that are offered in any state.
        std::vector<const char *> segunDatos, siempre;
    };
    const Menu menus[] = {
        {marco->PopupMenuSinColocar, {"MEditar2", "MPonerGenerar"}, {"MCopiar1", "MAsistentePonerGenerar"}},
        {marco->PopupMenuOtrosInformes, {"MEditar1", "MMoverGenerar1"}, {"MCopiar2", "MAsistenteMoverGenerar"}},
        {marco->PopupMenuSol, {"MMoverGenerar", "MEditar"}, {"MCopiar", "MAsistenteMoverGenerar2"}},
    };
    // Built and without errors, not built, and built with errors: just the first pair lets a
    // session be placed, moved or edited.
    for (const auto &[creadas, errores] : {std::pair{1, 0}, {0, 0}, {1, 1}})
        for (const Menu &m : menus) {
            SesionesCreadas = std::uint8_t(creadas);
            HayErrores = errores;
            emit m.menu->aboutToShow();
            for (const char *nombre : m.segunDatos)
                EXPECT_EQ(item(m.menu, nombre)->isEnabled(), creadas && !errores) << nombre << creadas << errores;
            for (const char *nombre : m.siempre)
                EXPECT_TRUE(item(m.menu, nombre)->isEnabled()) << nombre << creadas << errores;
        }
    HayErrores = 0;
    SesionesCreadas = 1;

    // Without a session editor the editing items stay disabled.
    setEditorSesion(nullptr);
    // A new window, since the items for editing are decided while it is built; those for placing
    // do not depend on the editor.
    TMarcoSoluc &sinEditor = abrirMarco();
    emit sinEditor.PopupMenuSinColocar->aboutToShow();
    EXPECT_FALSE(item(sinEditor.PopupMenuSinColocar, "MEditar2")->isEnabled());
    EXPECT_TRUE(item(sinEditor.PopupMenuSinColocar, "MPonerGenerar")->isEnabled());
    setEditorSesion(&editor);
}

// On a room's cell the session of the frame last clicked moves, whichever
// of the room's layers holds it.
TEST_F(CortarVentanaTest, MoverGenerarOnARoomCellMovesTheSessionOfTheFrameLastClicked)
{
    QStringList lanzados;
    // Records the session as well, because the question is which of the two in the cell is taken.
    setLanzadorGeneracion([&](const QByteArray &modo) {
        lanzados << QStringLiteral("%1 %2").arg(QString::fromLatin1(modo)).arg(SesionEditada);
    });
    escuelaNueva({.bandas = true}, "1A");
    // LEN of 1B (frame 1) first, EF of 1A (frame 0) second, both in A2 on
    // Wednesday's second hour.
    QuitarAnillo(3);
    QuitarAnillo(2);
    // The order of placing decides the layer: LEN of frame 1 goes first and takes layer 0, EF of
    // frame 0 gets layer 1. So the number of the layer is not that of the frame.
    ColocarAnillo(2, 26);
    ColocarAnillo(3, 26);
    ASSERT_EQ(OcupacionAulas[1].celda(0, 26), 2);
    ASSERT_EQ(OcupacionAulas[1].celda(1, 26), 3);
    irA(*marco, "TabAula");
    ASSERT_TRUE(marco->TablaAula.locate(QStringLiteral("ABREV"), {QByteArray("A2")}));
    pulsar(3, 2);
    // Wednesday's second hour, slot 26, is the cell picked in the room's timetable.
    ASSERT_EQ(DiaPulsado, 2);
    ASSERT_EQ(HoraPulsada, 2);
    // The menu enables its items as it opens.
    HayErrores = 0;
    emit marco->PopupMenuSol->aboutToShow();
    // Frame 0 must give EF, session 3, and frame 1 LEN, session 2. Choosing by the layer would
    // give them the other way round.
    for (const auto &[marcoPulsado, esperada] : {std::pair{0, 3}, {1, 2}}) {
        MarcoPulsado = marcoPulsado;
        orden("MMoverGenerar")->trigger();
        // The value of the last launch, or an empty text if there was none.
        EXPECT_EQ(lanzados.value(lanzados.size() - 1), QStringLiteral("MoverEditada %1").arg(esperada))
            << "frame " << marcoPulsado;
    }
    setLanzadorGeneracion({});
}

// Entering ------------------------------------------------------------------

TEST_F(FilasInformeTest, WithDataErrorsTheDataEntryWindowTakesTheFocusAndNothingElseChanges)
{
    TMarcoSoluc &otra = abrirMarco();
    // A second window is the current one, so an entry that was wrongly accepted would change this.
    ASSERT_EQ(MarcoSoluc, &otra);
    ReorganizarAuto = 1;
    // The sessions are out of date and the automatic rebuild is on: without the errors this entry
    // would rebuild.
    SesionesAlDia = 0;
    HayErrores = 1;
    componente("PanelSBSoluc")->hide();
    // The data-entry window of the program's start, hidden until shown.
    MarcoDatos->show();
    // The entry is called on the first window and has to stop at the errors, before it touches the
    // tool bar, the sessions or the current window.
    marco->PageControlEnter();
    EXPECT_EQ(MarcoSoluc, &otra);
    EXPECT_EQ(SesionesAlDia, 0) << "no rebuild";
    EXPECT_FALSE(componente("PanelSBSoluc")->isVisible());
    QWidget *foco = QApplication::focusWidget();
    // The focus may be on the data window itself or on something inside it.
    EXPECT_TRUE(foco && (foco == MarcoDatos || MarcoDatos->isAncestorOf(foco)));
    HayErrores = 0;
    SesionesAlDia = 1;
}

// Entering a window makes it the current one, and the main window's items
// act on it.
TEST_F(FilasInformeTest, EnteringAFloatingWindowMakesItTheOneTheMainWindowsCommandsActOn)
{
    irA(*marco, "TabSinColocar");
    TMarcoSoluc &flotante = abrirMarco();
    ASSERT_TRUE(flotante.isWindow());
    irA(flotante, "TabColocadas");
    // EF, the floating window's third row.
    RejillaInforme *colocadas = flotante.RejillaDe(Informe::Colocadas);
    // The third row, EF, so that the command cannot succeed by taking the first one.
    colocadas->setCurrentIndex(colocadas->modelo().index(2, 1));
    // The docked window was the current one; the focus comes into the
    // floating one.
    MarcoSoluc = marco;
    // With errors the entry would lead to the data window instead.
    HayErrores = 0;
    flotante.PageControlEnter();
    EXPECT_EQ(MarcoSoluc, &flotante);
    // The docked window would place its unplaced row.
    principal("MPonerActual")->trigger();
    principal("MMoverActual")->trigger();
    // One run, for moving. The command for placing reached the floating window, whose page lists
    // placed sessions, and did nothing there.
    EXPECT_EQ(lanzados, QStringList({QStringLiteral("MoverEditada 3")}));
}

TEST_F(FilasInformeTest, TheOtherReportsControlNamesTheReportOfItsPageButLeavesAulasDisp)
{
    // The last pair differs on purpose: entering the list of free rooms leaves the name of the
    // report shown before.
    const std::pair<const char *, const char *> casos[] = {
        {"TabLibres", "libres"},     {"TabFijas", "fijas"},         {"TabMarcadas", "marcadas"},
        {"TabNoPrefer", "nopref"},   {"TabNoProhib", "noprohib"},   {"TabNoAlter", "noalter"},
        {"TabProfDisp", "profdisp"}, {"TabInfHorProf", "infoprof"}, {"TabAulasDisp", "sincolocar"},
    };
    for (const auto &[subpagina, nombre] : casos) {
        irA(*marco, "TabProfe");
        // The unplaced list is shown first, so a name that is left unchanged can be recognised.
        irA(*marco, "TabSinColocar");
        // Chosen while hidden: its showing names nothing.
        marco->PageControlOtros->setCurrentWidget(marco->PageControlOtros->findChild<QWidget *>(QLatin1String(subpagina)));
        ASSERT_EQ(marco->InformeActual(), QStringLiteral("sincolocar"));
        marco->PageControlOtrosEnter();
        // Entering the control is what names the report, not choosing the page.
        EXPECT_EQ(marco->InformeActual(), QLatin1String(nombre)) << subpagina;
    }
}

// A data-entry window that moves the class lines' cursor when it renumbers,
// as the real one walks the table.
class DatosQueRenumeran : public MarcoDatosProvisional
{
public:
    using MarcoDatosProvisional::MarcoDatosProvisional;
    void Renumerar() override
    {
        ++renumeradas;
        // Moves the cursor away, which is what the rebuild has to make good afterwards.
        DataMod->TablaAsig.first();
    }
    // Shared by all the objects of the class, because the window is created by the factory and the
    // test does not hold it.
    static inline int renumeradas = 0;
};

// The program asks a factory for its windows, so this is the way to put in another data window
// without changing the rest.
class FabricaConDatos : public FabricaMarcosSoluc
{
public:
    QWidget *CrearMarcoDatos(QWidget &principal) override { return new DatosQueRenumeran(&principal); }
};

TEST_F(MarcoSolucTest, TheFirstEntryAfterAChangeRebuildsOnceAndTheClassLinesStayOnTheirRow)
{
    FabricaConDatos conDatos;
    setFabricaMarcos(&conDatos);
    // The window made by SetUp goes first, so that the new one is created in its place.
    delete MarcoDatos.data();
    ventana().CrearMarcoDatos(0);
    ASSERT_NE(dynamic_cast<DatosQueRenumeran *>(MarcoDatos.data()), nullptr);
    setComprobacionesPrevias(nullptr);
    // The list of what the rebuild drops closed at once.
    setEjecutorDialogo([](QDialog &) { return int(QDialog::Rejected); });
    mensajes.answer(IDOK);
    dbase::Table &lineas = DataMod->TablaAsig;
    lineas.open();
    // Rows of the test's own, without the data module's row events.
    ++DataMod->CargandoTablas;
    for (int id : {10, 11, 12}) {
        lineas.append();
        lineas.fieldByName("ID").setInt(id);
        lineas.post();
    }
    --DataMod->CargandoTablas;
    // Row 11 is in the middle: coming back to the first row or to the last would both be noticed.
    lineas.first();
    lineas.next();
    ASSERT_EQ(lineas.fieldByName("ID").asInt(), 11);
    ConexFlex = 0;
    HayErrores = 0;
    DatosQueRenumeran::renumeradas = 0;

    for (const bool automatica : {false, true}) {
        SCOPED_TRACE(automatica);
        ReorganizarAuto = automatica;
        // Pending keys and a change are needed for the rebuild; both are set again for each round.
        ClavesPendientes = 1;
        SesionesAlDia = 1;
        TMarcoSoluc &m = abrirMarco();
        // The class lines changed.
        SesionesAlDia = 0;
        Sesiones[4].NALUM = 777;
        // Two entries after one change: the second must not rebuild once more.
        for (int entrada = 0; entrada < 2; ++entrada) {
            HayErrores = 0;
            m.PageControlEnter();
            // The counter goes on over both rounds: 0 with the option off, then 1 from the first
            // automatic entry, and still 1 after the second.
            EXPECT_EQ(DatosQueRenumeran::renumeradas, automatica ? 1 : 0);
            // Built again on the first entry only.
            EXPECT_EQ(Sesiones[4].NALUM == 777, entrada > 0 || !automatica) << entrada;
            Sesiones[4].NALUM = 777;
        }
        // The renumbering went to the first row, so being on 11 again means that the place was
        // kept and restored.
        EXPECT_EQ(lineas.fieldByName("ID").asInt(), 11);
        // The column of flexible connections is hidden by the automatic round, as the school has
        // none; without a rebuild it stays as it was.
        EXPECT_EQ(lineas.fieldByName("NCONFLEX").isVisible(), !automatica);
        ventana().CerrarMarcosSoluc();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    lineas.close();
    setEjecutorDialogo({});
    // The other factory is local to this test, so the one of the fixture is installed again before
    // it goes.
    setFabricaMarcos(&fabrica);
}

// Comments ------------------------------------------------------------------

class ComentariosTest : public FilasInformeTest
{
protected:
    void SetUp() override
    {
        FilasInformeTest::SetUp();
        // The comments are read when their page is shown, so each test starts with the school's
        // own in the two boxes.
        irA(*marco, "TabComent");
    }
    QPlainTextEdit &memoSoluc() const { return *marco->MemoComent; }
    QPlainTextEdit &memoIndiv() const { return *marco->MemoComentIndiv; }
    // The tab left and shown again, as the user goes to another and back.
    void volver()
    {
        // The handler for leaving is called directly, and the change of page follows; the texts
        // are then read again from the core.
        marco->TabComentExit();
        irA(*marco, "TabProfe");
        irA(*marco, "TabComent");
    }
    static QByteArray comentario(int profesor)
    {
        // The comment is read into a shared buffer; it is copied at once, before another read
        // replaces it.
        return LeerComentario(Profes, profesor) ? QByteArray(ComentarioIntercambio) : QByteArray();
    }
};

TEST_F(ComentariosTest, ThePageShowsBothCommentsAndTheOwnersAbbreviation)
{
    EXPECT_EQ(memoSoluc().toPlainText(), QStringLiteral("Primera soluci\u00F3n"));
    EXPECT_EQ(memoIndiv().toPlainText(), QStringLiteral("Tutor de 1A"));
    // The field for applying the comment starts with the owner in view, so by default the comment
    // goes to that one.
    EXPECT_EQ(marco->EdAplicar->text(), QStringLiteral("P1"));

    // Leaving the page by the focus stores them.
    memoSoluc().setFocus();
    memoSoluc().setPlainText(QStringLiteral("Revisar viernes"));
    // The box had the focus, so the change of page takes it away and the text is stored on the
    // way.
    irA(*marco, "TabProfe");
    EXPECT_STREQ(ComentarioSoluc[0], "Revisar viernes");
}

TEST_F(ComentariosTest, AplicarAReachesTheOwnersOfTheKindWhoseAbbreviationMatches)
{
    const char *abrevs[] = {"P1", "P2", "p1", "", "A?", "?X", "ABCDEFGHIJ", "P1"};
    const int n = int(std::size(abrevs));
    // Eight teachers whose abbreviations differ in case, length and characters, with one of them
    // twice.
    for (int i = 0; i < n; ++i) {
        escuela::entidad(Profes, i, abrevs[i]);
    }
    // A free record, which no comment reaches.
    Profes[std::size_t(n)].ID = Ninguno;
    setField(Profes[std::size_t(n)].ABREV, "");
    // The free record lies inside the range in use, so a search over the table meets it.
    NProfes = n + 1;
    struct Caso
    {
        const char *patron; // null: as shown
        std::vector<int> reciben;
    };
    // "*" stands for any text, and upper and lower case differ: "p*" reaches p1 alone. "?" is an
    // ordinary character. The Greek letter is outside the code page and becomes "?", so the
    // pattern "?*" reaches ?X and not the rest. Sixteen letters are cut to ten and match the one
    // of that length.
    const Caso casos[] = {
        {nullptr, {0, 7}},
        {"*", {0, 1, 2, 3, 4, 5, 6, 7}},
        {"", {3}},
        {"p*", {2}},
        {"P*", {0, 1, 7}},
        {"A?", {4}},
        {"\u03A9*", {5}},
        {"ABCDEFGHIJKLMNOP", {6}},
        {"*1", {0, 2, 7}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.patron ? c.patron : "(as shown)");
        // The comments of the case before are cleared, or they would be counted again.
        for (ComentarioEnt &libre : ComentariosEnt) {
            libre = ComentarioEnt{};
            libre.ID = Ninguno;
        }
        irA(*marco, "TabProfe");
        irA(*marco, "TabComent");
        ASSERT_EQ(marco->EdAplicar->text(), QStringLiteral("P1"));
        memoIndiv().setPlainText(QStringLiteral("Nota"));
        if (c.patron)
            marco->EdAplicar->setText(QString::fromUtf8(c.patron));
        marco->TabComentExit();
        std::vector<int> reciben;
        // Goes one further than the teachers in use, so that the free record is looked at as well.
        for (int i = 0; i <= n; ++i)
            if (comentario(i) == "Nota")
                reciben.push_back(i);
        EXPECT_EQ(reciben, c.reciben);
    }
}

TEST_F(ComentariosTest, StoredTextsKeepTheirLimitsAndDoNotGrowPerVisit)
{
    // An emptied comment stores nothing: the old one shows again.
    memoIndiv().clear();
    // An emptied box is not stored as an empty comment, so reading the page again brings back the
    // old text.
    volver();
    EXPECT_EQ(memoIndiv().toPlainText(), QStringLiteral("Tutor de 1A"));

    // A final line break leaves no empty line and the texts stay put.
    setField(ComentarioSoluc[0], "Uno\r\nDos\r\n");
    irA(*marco, "TabProfe");
    irA(*marco, "TabComent");
    EXPECT_EQ(memoSoluc().toPlainText(), QStringLiteral("Uno\nDos"));
    memoIndiv().setPlainText(QStringLiteral("Aula \u03A9\n"));
    // Three visits, since a line break added at each one would show after the first as well as
    // grow.
    for (int visita = 0; visita < 3; ++visita)
        volver();
    // Stored with both characters for a line break, and without the one at the end.
    EXPECT_STREQ(ComentarioSoluc[0], "Uno\r\nDos");
    EXPECT_EQ(comentario(0), QByteArray("Aula ?"));

    // 1190 characters come back as 1189.
    memoSoluc().setPlainText(QString(1190, u'x'));
    volver();
    // The store keeps one character less than the box takes, so the last one is lost at the first
    // visit.
    EXPECT_EQ(std::strlen(ComentarioSoluc[0]), 1189u);
    EXPECT_EQ(memoSoluc().toPlainText().size(), 1189);
}

TEST_F(ComentariosTest, TextPastTheMemosLimitIsLeftOut)
{
    // 5,000 characters pasted: 300 kept, 299 stored.
    memoIndiv().clear();
    // Far more than the box takes; what is pasted is cut there, and not refused as a whole.
    QGuiApplication::clipboard()->setText(QString(5000, u'c'));
    memoIndiv().paste();
    EXPECT_EQ(memoIndiv().toPlainText(), QString(300, u'c'));
    // A key typed at the start of a full memo is refused; the text stays.
    memoIndiv().setFocus();
    memoIndiv().moveCursor(QTextCursor::Start);
    // At the start of a full box an accepted key would push the last character out; it is the key
    // that must give way.
    QTest::keyClick(&memoIndiv(), Qt::Key_Z);
    EXPECT_EQ(memoIndiv().toPlainText(), QString(300, u'c'));
    marco->TabComentExit();
    EXPECT_EQ(comentario(0), QByteArray(299, 'c'));

    // Line breaks count two, as stored.
    memoSoluc().setPlainText(QString(600, u'\n') + QString(600, u'x'));
    // 600 breaks of two and 600 letters would be 1800. The text ends at the limit or one short of
    // it, as half a break cannot be kept.
    EXPECT_LE(marco->MemoComent->largo(), 1190);
    EXPECT_GE(marco->MemoComent->largo(), 1189);
}

// Dropped sessions ----------------------------------------------------------

TEST_F(FilasInformeTest, TheDroppedListsHeaderFollowsTheLanguage)
{
    // Built without a language file, so its titles are the program's own.
    TFormQuitadas porDefecto(nullptr);
    EXPECT_EQ(porDefecto.LabelTitulos->text(), QStringLiteral("Asig.     Grupo     Prof.     Aula     Sesiones     Conex"));
    EXPECT_FALSE(porDefecto.BImprimir->isEnabled()) << "nothing installed prints it";
    idioma("SProf=Profesorado\n");
    // A second window, because the titles are read while it is built; the first one would keep its
    // own.
    TFormQuitadas traducida(nullptr);
    EXPECT_EQ(traducida.LabelTitulos->text(),
              QStringLiteral("Asig.     Grupo     Profesorado     Aula     Sesiones     Conex"));
}

// A rebuild that no longer fits two placed sessions lists them, in session
// order, with or without a solution window open.
TEST_F(FilasInformeTest, ARebuildListsTheSessionsItDroppedInTheirOrder)
{
    setComprobacionesPrevias(nullptr);
    for (const bool conVentana : {true, false}) {
        SCOPED_TRACE(conVentana);
        if (!conVentana) {
            // With no solution window open the list must still find a parent and be shown.
            ventana().CerrarMarcosSoluc();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // The school's sessions as the data build them, ring k on day k % 5
        // at hour k / 5; a week of three days then drops the rings of
        // Thursday and Friday.
        VaciarSolucion(true);
        escuela::crear();
        escuela::aptaParaGenerar();
        NumDias = 5;
        ClavesPendientes = 1;
        // Numbering and building run in this order, as the sessions are made from the numbered
        // lines.
        ASSERT_EQ(Numerar(), 1);
        ASSERT_EQ(Apila(), 1);
        int k = 0;
        // The first piece of a ring points to its last one, so the next ring begins right after
        // that.
        for (int i = 0; i <= UltimaSesion; i = Sesiones[std::size_t(i)].Siguiente + 1, ++k)
            ColocarAnillo(i, IndiceSlot(k % 5, 2 * (k / 5)));
        // Eight rings: 0 to 4 in the first hour of the five days, 5 to 7 in the second hour of the
        // first three.
        ASSERT_EQ(k, 8);
        // Rings 3 and 4 are on Thursday and Friday, which no longer exist, so two sessions have no
        // cell after the rebuild.
        NumDias = 3;
        QStringList lista;
        bool imprimible = true;
        setEjecutorDialogo([&](QDialog &d) {
            auto *q = qobject_cast<TFormQuitadas *>(&d);
            EXPECT_NE(q, nullptr);
            // While the dialog is open the global pointer names it; it is null again after
            // closing.
            EXPECT_EQ(FormQuitadas, q);
            if (q) {
                for (int i = 0; i < q->ListBoxQuitadas->count(); ++i)
                    lista << q->ListBoxQuitadas->item(i)->text();
                imprimible = q->BImprimir->isEnabled();
            }
            return int(QDialog::Rejected);
        });
        mensajes.answer(IDOK);
        ASSERT_EQ(Regenerar(), 1);
        setEjecutorDialogo({});
        QStringList quitadas;
        // The expected list is worked out from the core after the rebuild: the real pieces without
        // a cell, in their order, described by the program's own function.
        for (int i = 0; i <= UltimaSesion; ++i)
            if (PiezaReal(Sesiones[std::size_t(i)]) && Sesiones[std::size_t(i)].Inicio < 0) {
                char linea[TamDescripcionSesion];
                DescribirSesion(Sesiones[std::size_t(i)], linea);
                quitadas << fromCp1252(QByteArrayView(linea));
            }
        EXPECT_EQ(quitadas.size(), 2);
        EXPECT_EQ(lista, quitadas);
        EXPECT_FALSE(imprimible);
        EXPECT_EQ(FormQuitadas, nullptr);
        // The week of three days is a global and would otherwise last into the second round.
        EstructuraPorDefecto();
    }
}

TEST_F(FilasInformeTest, ImprimirHandsTheListToThePrintingInstalled)
{
    std::vector<QWidget *> impresas;
    // Whether there is a printing decides if the button is enabled, and that is settled while the
    // window is built.
    setImpresionQuitadas([&](QWidget &v) { impresas.push_back(&v); });
    TFormQuitadas lista(nullptr);
    setImpresionQuitadas({});
    ASSERT_TRUE(lista.BImprimir->isEnabled());
    // The button is still enabled although the printing has been taken away, so the click must
    // look again and do nothing.
    lista.BImprimir->click();
    EXPECT_TRUE(impresas.empty()) << "uninstalled since";
    setImpresionQuitadas([&](QWidget &v) { impresas.push_back(&v); });
    lista.BImprimir->click();
    setImpresionQuitadas({});
    // Installed once more, the printing gets this very window, and gets it once.
    EXPECT_EQ(impresas, std::vector<QWidget *>{&lista});
}

} // namespace

namespace {

// The layout models as a test found them, back when it ends.
struct ModelosGuardados
{
    // Copies the three arrays as plain memory when it is made; the destructor writes them back,
    // even if the test leaves early through an assertion.
    ModelosGuardados()
    {
        std::memcpy(modelos, ModelosCelda, sizeof modelos);
        std::memcpy(fuentes, FuentesModelos, sizeof fuentes);
        std::memcpy(actual, ModeloActual, sizeof actual);
    }
    ~ModelosGuardados()
    {
        std::memcpy(ModelosCelda, modelos, sizeof modelos);
        std::memcpy(FuentesModelos, fuentes, sizeof fuentes);
        std::memcpy(ModeloActual, actual, sizeof actual);
    }
    // Full copies of all the views and models, because the designer may store more than the one
    // that is open.
    ModeloCelda modelos[NumVistas][ModelosPorVista];
    FuentesModelo fuentes[NumVistas][ModelosPorVista];
    std::int32_t actual[NumVistas];
};

// A left click at punto of w, as the resizer sees it.
void pulsarEn(QWidget *w, QPoint punto)
{
    // Sent directly to the widget, so no child or overlay takes the click, with the buttons held
    // as Qt reports them for a press and for a release.
    for (const QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent evento(tipo, QPointF(punto), w->mapToGlobal(QPointF(punto)), Qt::LeftButton,
                           tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &evento);
    }
}

// The cell-layout command: after OK the grid paints the designed cells,
// after a close without OK it is laid out again from the view's current
// model all the same.
TEST_F(HorarioVentanaTest, TheGridTakesTheDesignersLayoutAfterOkAndItsCurrentModelAfterAClose)
{
    // The first object of the test, so it is the last to go and restores the models after
    // everything else.
    const ModelosGuardados guardados;
    periodos();
    for (int i = 0; i < ModelosPorVista; ++i)
        ModeloCeldaDefecto(1, i, ParteTodo);
    ModeloActual[0] = 0;
    // The third model is made wider than the first, so that the switch can be seen in the width of
    // the columns.
    ModelosCelda[0][2].AnchoCelda = 150;
    TMarcoSoluc &m = abrirMarco();
    m.FormActivate();
    agrandar();
    DrawGrid &grid = *m.DrawGridProf;
    // Three days and two hours, an area that contains lessons of P1 and can be compared as a
    // picture.
    const QRect zona(grid.cellRect(1, 1).topLeft(), grid.cellRect(3, 2).bottomRight());
    const QImage antes = grid.viewport()->grab(zona).toImage();

    // The group's element (slot 2) deleted, the room's placed where it
    // stood, in the first free slot.
    const int anchoAntes = grid.colWidth(1);
    bool visto = false;
    AlAbrirse<TFormConfCelda>(
        [](TFormConfCelda &d) {
            // The position is read before the element is deleted, because the new one is to be put
            // in the same place.
            QLabel *grupo = d.elemento(2);
            const QPoint donde = grupo->pos();
            pulsarEn(grupo, {2, 2});
            d.BBorrar->click();
            d.botonElemento(13)->click();
            pulsarEn(d.PanelCelda, donde);
            d.BOK->click();
        },
        visto);
    m.ConfigurarCelda();
    ASSERT_TRUE(visto);
    // The new element takes slot 1, the first free one, and not slot 2, which has just become
    // free.
    EXPECT_EQ(QByteArrayView(ModelosCelda[0][0].ElementoCelda[1]), QByteArrayView("Au4"));
    EXPECT_EQ(QByteArrayView(ModelosCelda[0][0].ElementoCelda[2]), QByteArrayView("."));
    const QImage despues = grid.viewport()->grab(zona).toImage();
    EXPECT_NE(despues, antes);
    const QString problema = compareWithReference(despues, ZENTOS_REFERENCES, QStringLiteral("celda_disenada.png"));
    EXPECT_TRUE(problema.isEmpty()) << problema.toStdString();

    // The dialog just switches the model and is closed by its end, without OK.
    AlAbrirse<TFormConfCelda>([](TFormConfCelda &d) { d.RBModeloCelda[2]->click(); }, visto);
    m.ConfigurarCelda();
    ASSERT_TRUE(visto);
    EXPECT_EQ(ModeloActual[0], 2);
    // The columns have grown by the difference between the two models' widths, so the parts of a
    // column outside the cell cancel out.
    EXPECT_EQ(grid.colWidth(1) - anchoAntes, 150 - ModelosCelda[0][0].AnchoCelda);
}

} // namespace

// The session editor ----------------------------------------------------------

namespace {

// A row of the working class-line table asig.DBF.
struct LineaTabla
{
    // Texts as the table holds them. The two for connections are empty when the line has none.
    int id;
    const char *asig, *grup, *prof, *aula, *sesi, *ncon, *nconflex;
};

// The school's four class lines, none in a connection.
const std::vector<LineaTabla> LineasEscuela = {{0, "MAT", "1A", "P1", "A1", "2", "", ""},
                                              {1, "LEN", "1B", "P2", "A2", "1", "", ""},
                                              {2, "EF", "1A", "*", "A2", "1", "", ""},
                                              {3, "LEN", "1A", "P3", "A1", "1", "", ""}};

// The information window's tests with the real session editor installed and a table of class
// lines, from which the editor fills its grid.
class EditorSesionTest : public InfoSesionTest
{
protected:
    void SetUp() override
    {
        // The window enables Editar when it is built.
        InstalarEditorSesion();
        InfoSesionTest::SetUp();
        // Written after the window is up, and read again by the editor each time it opens.
        escribirLineas(LineasEscuela);
    }
    void TearDown() override
    {
        setHelpOpener({});
        setEditorSesion(nullptr);
        FicheroIdioma = nullptr;
        ConexFlex = 0;
        InfoSesionTest::TearDown();
    }

    static void escribirLineas(const std::vector<LineaTabla> &lineas)
    {
        dbase::Table t(QStringLiteral("Zentos"), QStringLiteral("asig.DBF"));
        t.open();
        while (!t.isEmpty()) {
            t.first();
            t.remove();
        }
        for (const LineaTabla &l : lineas) {
            t.append();
            // The number shown to the user counts from 1, the ID from 0 as in the core.
            t.fieldByName("N").setInt(l.id + 1);
            t.fieldByName("ID").setInt(l.id);
            for (const auto &[campo, valor] : {std::pair{"ASIG", l.asig}, {"GRUP", l.grup}, {"PROF", l.prof},
                                               {"AULA0", l.aula}, {"SESI", l.sesi}, {"NCON", l.ncon},
                                               {"NCONFLEX", l.nconflex}})
                t.fieldByName(campo).setBytes(valor);
            t.post();
        }
        t.close();
    }

    // The next modal dialog, when it is the editor, runs en and closes
    // with the result en leaves (the close box when none).
    void alAbrirEditor(const std::function<void(TFormEditarSesion1 &)> &en)
    {
        // Counted from 0 for each opening, so the helpers can check that the editor came up
        // exactly once.
        abiertos = 0;
        setEjecutorDialogo([this, en](QDialog &d) {
            auto *e = qobject_cast<TFormEditarSesion1 *>(&d);
            if (!e)
                return int(QDialog::Rejected);
            // The global pointer to the editor must be set while it runs, as the program's own
            // code reaches it by that.
            ++abiertos;
            EXPECT_EQ(FormEditarSesion1, e);
            // The test's steps run while the editor is open, in place of the user. The result they
            // leave is what the caller gets.
            en(*e);
            return e->result();
        });
    }
    // Ctrl+E on cell (col, fila) of 1A's timetable.
    void editarCelda(int col, int fila, const std::function<void(TFormEditarSesion1 &)> &en)
    {
        // The answer is armed before the key, because the editor opens inside the call that sends
        // it.
        alAbrirEditor(en);
        pulsar(col, fila);
        tecla(Qt::Key_E);
        EXPECT_EQ(abiertos, 1);
    }
    // The editor on the stored session, as a report row opens it.
    void editarSesion(int s, const std::function<void(TFormEditarSesion1 &)> &en)
    {
        alAbrirEditor(en);
        // A report row hands over a session and no cell; the editor is given the first group and
        // the first hour, as there is nothing better to tell it.
        SesionEditada = s;
        TextoEditado = -1;
        editorSesion()->Editar(marco, &Grupos, 0, 0, 0);
        EXPECT_EQ(abiertos, 1);
    }

    // The IDs of the class lines the grid shows, and its current one last
    // (-1 past the last row).
    static std::vector<int> lineasVistas()
    {
        dbase::Table &t = DataMod->TablaAsigEditSes;
        std::vector<int> ids;
        if (!t.isActive())
            return ids;
        // The flag is raised while the cursor walks through the table, and the bookmark brings it
        // back, so reading the lines leaves the editor's current one as it was.
        LlenandoEditor = 1;
        // Past the last row there is no field to read, so -1 stands for having no current line.
        const int actual = t.eof() ? -1 : t.fieldByName("ID").asInt();
        const dbase::Table::Bookmark marca = t.bookmark();
        for (t.first(); !t.eof(); t.next())
            ids.push_back(t.fieldByName("ID").asInt());
        if (!marca.isNull())
            t.gotoBookmark(marca);
        LlenandoEditor = 0;
        ids.push_back(actual);
        return ids;
    }
    static QString titulo(TFormEditarSesion1 &e, const char *campo)
    {
        const ModeloInforme &m = e.DBGridAsig->modelo();
        // Tells a column that is hidden from one that is missing, so the expected texts can name
        // the two cases.
        for (int c = 0; c < m.columnCount(); ++c)
            if (m.fieldAt(c).name() == campo)
                return e.DBGridAsig->isColumnHidden(c) ? QStringLiteral("(oculta)")
                                                       : m.headerData(c, Qt::Horizontal).toString();
        return QStringLiteral("(sin columna)");
    }

    int abiertos = 0;
};

TEST_F(EditorSesionTest, AnEmptyCellWithNothingStoredOpensOnTheTextPageWithAnEmptyLineGrid)
{
    // Nothing is held and the cell is empty, so the editor can have no session to show.
    SesionEditada = TextoEditado = -1;
    int tomado = -1;
    editarCelda(5, 3, [&](TFormEditarSesion1 &e) {
        EXPECT_EQ(e.PageControl->currentWidget(), e.TabTextoLibre);
        EXPECT_EQ(e.focusWidget(), e.wwDBLookupComboDlgTexto[0]);
        EXPECT_EQ(e.DBGridAsig->modelo().rowCount(), 0);
        EXPECT_EQ(e.wwDBLookupComboDlgGruposTexto->text(), QStringLiteral("1A"));
        // The record the editor took for the new text, noted while it is open.
        tomado = TextoEditado;
    });
    ASSERT_GE(tomado, 0);
    // A record was taken, but without a slot the text is in no timetable.
    EXPECT_EQ(TextosLibres[std::size_t(tomado)].Slot, -1) << "the close box places nothing";
}

TEST_F(EditorSesionTest, APlacedSessionIsNotReassignedAndCerrarClosesWithResultTwo)
{
    const NucleoGuardado antes = NucleoGuardado::ahora();
    int resultado = 0;
    editarCelda(1, 1, [&](TFormEditarSesion1 &e) {
        EXPECT_EQ(e.labNomAsg->text(), QStringLiteral("MAT"));
        // A placed session would have to be checked again with a new owner, so the three boxes are
        // closed to input.
        for (QLineEdit *c : {e.wwDBLookupComboDlgProfesLib, e.wwDBLookupComboDlgGruposLib,
                             e.wwDBLookupComboDlgAulasLib})
            EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
        // Written in spite of that, to show that the command for closing takes nothing from a
        // disabled box.
        e.wwDBLookupComboDlgProfesLib->setText(QStringLiteral("P2"));
        e.BCerrar->click();
        resultado = e.result();
    });
    // The result 2 tells the caller that nothing was placed.
    EXPECT_EQ(resultado, 2);
    EXPECT_TRUE(NucleoGuardado::ahora() == antes);
}

TEST_F(EditorSesionTest, PickingALineWhoseSessionsReadOneAndAHalfSearchesOneHour)
{
    // LEN of 1B, one session of one hour, shares a connection with LEN of
    // 1A; its sessions are given as 1½.
    std::vector<LineaTabla> lineas = LineasEscuela;
    // One and a half, with the half as one character of the code page.
    lineas[1].sesi = "1\xBD";
    lineas[1].ncon = lineas[3].ncon = "1";
    escribirLineas(lineas);
    SesionEditada = 4;
    editarCelda(5, 3, [&](TFormEditarSesion1 &e) {
        EXPECT_EQ(lineasVistas(), (std::vector<int>{1, 3, 3}));
        EXPECT_EQ(e.labGrup->text(), QStringLiteral("1A"));
        const ModeloInforme &m = e.DBGridAsig->modelo();
        int fila1B = -1;
        // The row is found by its group, as its place depends on the order of the table.
        for (int f = 0; f < m.rowCount(); ++f)
            for (int c = 0; c < m.columnCount(); ++c)
                if (m.fieldAt(c).name() == "GRUP" && m.index(f, c).data().toString().trimmed() == QStringLiteral("1B"))
                    fila1B = f;
        ASSERT_GE(fila1B, 0);
        e.DBGridAsig->setCurrentIndex(m.index(fila1B, 1));
        // The length is read as whole hours, so the search finds the session of one hour; looked
        // for as one and a half it would find none.
        EXPECT_EQ(e.SesionMostrada, 2) << "a session of one hour";
        EXPECT_EQ(e.labGrup->text(), QStringLiteral("1B"));
        EXPECT_EQ(e.labSesion->text(), QStringLiteral("1"));
    });
    EXPECT_TRUE(mensajes.shown().empty());
}

TEST_F(EditorSesionTest, OtraOnTheLinesLastSessionWrapsToItsFirst)
{
    // A second MAT session of 1A, unplaced, last in the table.
    escuela::anillo(5, 1, 0, 2);
    UltimaSesion = 5;
    SesionEditada = 5;
    editarCelda(5, 3, [&](TFormEditarSesion1 &e) {
        EXPECT_EQ(e.SesionMostrada, 5);
        e.BOtraSesion->click();
        // From 5 back to 0: the first piece of the placed ring of two hours, shown with its day
        // and hour.
        EXPECT_EQ(e.SesionMostrada, 0);
        EXPECT_EQ(SesionEditada, 0);
        EXPECT_EQ(e.labdh->text(), QStringLiteral("D\u00EDa: 1, Hora: 1.0"));
    });
}

TEST_F(EditorSesionTest, CerrarGivesAStarSessionItsTeachersAndTheCloseBoxDoesNot)
{
    for (const bool cerrar : {true, false}) {
        SCOPED_TRACE(cerrar ? "Cerrar" : "close box");
        // Both ways of closing start from the same school, since the first one changes the
        // session.
        escuelaNueva({}, "1A");
        escribirLineas(LineasEscuela);
        // EF of 1A, its teacher to be chosen and not chosen yet, unplaced.
        QuitarAnillo(3);
        // The teacher is open and not chosen. Closing by the button makes the choice, P3 at index
        // 2.
        Sesiones[3].ProfElegido = Ninguno;
        SesionEditada = 3;
        editarCelda(5, 3, [&](TFormEditarSesion1 &e) {
            EXPECT_EQ(e.labNomAsg->text(), QStringLiteral("EF"));
            if (cerrar)
                e.BCerrar->click();
            else
                e.reject();
        });
        // The close box must leave the session exactly as it was.
        EXPECT_EQ(Sesiones[3].ProfElegido, cerrar ? 2 : Ninguno);
    }
}

TEST_F(EditorSesionTest, TheGridShowsTheSessionsConnectionWithItsOwnLineCurrent)
{
    std::vector<LineaTabla> conexion = LineasEscuela;
    for (const int i : {0, 1, 3})
        conexion[std::size_t(i)].ncon = "2";
    std::vector<LineaTabla> flexible = conexion;
    // Two of the three also share a flexible connection, which then decides which lines are shown.
    flexible[0].nconflex = flexible[3].nconflex = "5";
    std::vector<LineaTabla> sinLinea1 = conexion;
    sinLinea1.erase(sinLinea1.begin() + 1);
    struct Caso
    {
        const char *nombre;
        std::vector<LineaTabla> lineas;
        int conexFlex, sesion;
        std::vector<int> vistas; // the IDs shown, then the current one
        std::int32_t conexMostrada;
        const char *tituloFlex;
    };
    // The lines shown, with the current one at the end. A flexible connection narrows the list to
    // 0 and 3. A line in no connection is shown alone. A session whose line is missing shows the
    // other rows and has no current one.
    const Caso casos[] = {
        {"three lines of a connection", conexion, 0, 2, {0, 1, 3, 1}, 2, "(sin columna)"},
        {"a flexible connection", flexible, 1, 4, {0, 3, 3}, 5, "Conex\nFlex"},
        {"a line alone", LineasEscuela, 0, 3, {2, 2}, Ninguno, "(sin columna)"},
        // No row matches: the cursor ends past the last.
        {"a line missing from the table", sinLinea1, 0, 2, {0, 2, 3, -1}, Sesiones[2].NCONFLEX, "(sin columna)"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        escribirLineas(c.lineas);
        ConexFlex = c.conexFlex;
        editarSesion(c.sesion, [&](TFormEditarSesion1 &e) {
            EXPECT_EQ(lineasVistas(), c.vistas);
            EXPECT_EQ(ConexMostrada, c.conexMostrada);
            EXPECT_EQ(titulo(e, "NCONFLEX"), QString::fromLatin1(c.tituloFlex));
            // One less than the list, whose last number is the current line and not a row.
            EXPECT_EQ(e.DBGridAsig->modelo().rowCount(), int(c.vistas.size()) - 1);
            EXPECT_TRUE(e.DBGridAsig->isVisibleTo(&e));
        });
    }
}

TEST_F(EditorSesionTest, WithoutFlexibleConnectionsTheirTwoTitlesAreEmpty)
{
    // The editor is opened once with the option off and once with it on; the titles are decided at
    // the opening.
    for (const int flex : {0, 1}) {
        ConexFlex = flex;
        editarSesion(0, [&](TFormEditarSesion1 &e) {
            const ModeloInforme &m = e.DBGridAsig->modelo();
            for (const QByteArray campo : {"NCONFLEX", "NIVELCON"}) {
                // The title as the grid has it, shown or not.
                QString t = QStringLiteral("(sin columna)");
                // The columns are made visible by force, so that their titles can be read even
                // where the option hides them.
                DataMod->TablaAsigEditSes.fieldByName(campo).setVisible(true);
                DataMod->TablaAsigEditSes.refresh();
                for (int c = 0; c < m.columnCount(); ++c)
                    if (m.fieldAt(c).name() == campo)
                        t = m.headerData(c, Qt::Horizontal).toString();
                // Off must give an empty title and on one with text.
                EXPECT_EQ(t.isEmpty(), flex == 0) << campo.constData() << ' ' << t.toStdString();
            }
        });
    }
}

TEST_F(EditorSesionTest, OkPlacesANewTextAtTheClickedCellAndTheRefreshDrawsIt)
{
    SesionEditada = TextoEditado = -1;
    // The picture of the cell while it is empty, to be compared once the text is drawn in it.
    const QImage antes = celda(5, 3);
    int dia = -1, hora = -1;
    editarCelda(5, 3, [&](TFormEditarSesion1 &e) {
        e.wwDBLookupComboDlgTexto[0]->setEditText(QStringLiteral("Guardia"));
        e.BOKTextos->click();
        // Read from the editor, so the place expected is the one it was opened on.
        dia = e.DiaCelda;
        hora = e.HoraCelda;
    });
    const int t = BuscarTextoLibre(dia, hora, Grupos, 0);
    ASSERT_GE(t, 0);
    EXPECT_EQ(t, TextoEditado);
    // Column 5 is day 4 and row 3 half-hour 4, which gives 4 * 12 + 4 = 52.
    EXPECT_EQ(TextosLibres[std::size_t(t)].Slot, dia * NumHoras * 2 + hora);
    EXPECT_EQ(TextosLibres[std::size_t(t)].Grupo, 0);
    // Placed from a group's timetable, the text belongs to the group and to no teacher.
    EXPECT_EQ(TextosLibres[std::size_t(t)].Prof, Ninguno);
    EXPECT_EQ(linea(t, 0), "Guardia");
    EXPECT_TRUE(Modificado);
    // The cell was painted again by the command itself; nothing else here asks for it.
    EXPECT_NE(celda(5, 3), antes);
}

TEST_F(EditorSesionTest, OkOnAFrameOneTextCutsTheFifthLineAndKeepsItsFrame)
{
    // The last byte of the fifth line holds the time frame, set to 1 before the text is opened.
    TextosLibres[4].Lineas[4][25] = 1;
    elegirTextoDe1B();
    editarCelda(1, 5, [&](TFormEditarSesion1 &e) {
        EXPECT_EQ(TextoEditado, 4);
        EXPECT_EQ(e.wwDBLookupComboDlgTexto[0]->currentText(), QStringLiteral("Recreo"));
        // One character too many for the fifth line: 25 typed, 24 kept.
        e.wwDBLookupComboDlgTexto[4]->setEditText(QString(25, u'b'));
        e.BOKTextos->click();
    });
    EXPECT_EQ(linea(4, 4), QByteArray(24, 'b'));
    // The closing zero is at place 24, and the frame after it, at 25, is not touched.
    EXPECT_EQ(TextosLibres[4].Lineas[4][24], '\0');
    EXPECT_EQ(MarcoDeTexto(TextosLibres[4]), 1);
    EXPECT_EQ(TextosLibres[4].Slot, 8);
}

TEST_F(EditorSesionTest, CancelarTheCloseBoxAndARefusedOwnerWriteNothing)
{
    const struct
    {
        const char *nombre;
        QLineEdit *TFormEditarSesion1::*titular; // typed before OK
        const char *texto, *mensaje;
    } casos[] = {
        {"Cancelar", nullptr, nullptr, nullptr},
        {"close box", nullptr, nullptr, nullptr},
        {"a group pattern", &TFormEditarSesion1::wwDBLookupComboDlgGruposTexto, "1*", "Grupo desconocido"},
        {"an unknown teacher", &TFormEditarSesion1::wwDBLookupComboDlgProfesTexto, "ZZ", "Profesor desconocido."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The text is picked again by its keys for each case, so the press that opens the editor
        // cannot count as a double click.
        elegirTextoDe1B();
        const NucleoGuardado antes = NucleoGuardado::ahora();
        const std::size_t mostrados = mensajes.shown().size();
        if (c.mensaje)
            mensajes.answer(IDOK);
        editarCelda(1, 5, [&](TFormEditarSesion1 &e) {
            // A line is changed in every case. None of the four ways out may store it.
            e.wwDBLookupComboDlgTexto[1]->setEditText(QStringLiteral("otra"));
            if (c.titular) {
                (e.*c.titular)->setText(QString::fromLatin1(c.texto));
                // OK with an owner that is refused: the message is shown, and the change of the
                // other line is held back with it.
                e.BOKTextos->click();
            } else if (QByteArray(c.nombre) == "Cancelar") {
                e.BCancelarTextos->click();
            } else {
                e.reject();
            }
        });
        EXPECT_TRUE(NucleoGuardado::ahora() == antes);
        // One message more for the refused owners and none for leaving without OK.
        ASSERT_EQ(mensajes.shown().size(), mostrados + (c.mensaje ? 1 : 0));
        if (c.mensaje) {
            EXPECT_EQ(mensajes.shown().back().text, QString::fromLatin1(c.mensaje));
        }
    }
}

TEST_F(EditorSesionTest, WithEveryTextRecordInUseTheLimitIsTold)
{
    // Every record is given a slot and a text, so the editor finds none to take.
    for (int t = 0; t < MaxTextosLibres; ++t) {
        TextosLibres[std::size_t(t)].Slot = 100;
        setField(TextosLibres[std::size_t(t)].Lineas[0], "x");
    }
    SesionEditada = TextoEditado = TextoActual = -1;
    const NucleoGuardado antes = NucleoGuardado::ahora();
    mensajes.answer(IDOK);
    QStringList vistos;
    // The messages are read while the editor is open, which shows that the limit is told by then
    // and not when it is closed.
    editarCelda(5, 3, [&](TFormEditarSesion1 &) {
        for (const auto &m : mensajes.shown())
            vistos << m.text;
    });
    EXPECT_TRUE(vistos.contains(QStringLiteral("Se ha alcanzado el l\u00EDmite de textos libres disponible (3000)")));
    // With no record taken there is no text held either.
    EXPECT_EQ(TextoEditado, -1);
    EXPECT_TRUE(NucleoGuardado::ahora() == antes);
}

TEST_F(EditorSesionTest, AyudaOpensTheEditorsTopicAndNothingElse)
{
    std::vector<std::pair<QString, int>> abiertas;
    setHelpOpener([&](const QString &archivo, int contexto) { abiertas.emplace_back(archivo, contexto); });
    const NucleoGuardado antes = NucleoGuardado::ahora();
    editarCelda(1, 1, [&](TFormEditarSesion1 &e) {
        e.BAyuda->click();
        // The result is still 0, the value of a dialog that has not been closed.
        EXPECT_EQ(e.result(), 0) << "the editor stays open";
    });
    // One call with the program's help file and the editor's topic, and nothing more.
    EXPECT_EQ(abiertas, (std::vector<std::pair<QString, int>>{{ArchivoAyuda, 1064}}));
    EXPECT_TRUE(NucleoGuardado::ahora() == antes);
}

TEST_F(EditorSesionTest, AClassLineTableMissingOrCutShortIsToldOnceAndTheSessionStillShows)
{
    // The path is taken from the table itself, so it does not depend on how the alias is resolved.
    const QString archivo = dbase::Table(QStringLiteral("Zentos"), QStringLiteral("asig.DBF")).filePath();
    const QString sana = raiz.filePath(QStringLiteral("asig-sana.dbf"));
    // A copy in working order, from which the file is brought back before every case and inside
    // the dialog.
    ASSERT_TRUE(QFile::copy(archivo, sana));
    const std::pair<const char *, std::function<void()>> casos[] = {
        {"removed", [&] { ASSERT_TRUE(QFile::remove(archivo)); }},
        {"cut short", [&] { ASSERT_TRUE(QFile::resize(archivo, 100)); }},
    };
    for (const auto &[nombre, estropear] : casos) {
        SCOPED_TRACE(nombre);
        QFile::remove(archivo);
        ASSERT_TRUE(QFile::copy(sana, archivo));
        const NucleoGuardado antes = NucleoGuardado::ahora();
        const std::size_t mostrados = mensajes.shown().size();
        mensajes.answer(IDOK);
        alAbrirEditor([&](TFormEditarSesion1 &e) {
            // The session comes from the core, so it is shown although the table with its line
            // cannot be read.
            EXPECT_EQ(e.labNomAsg->text(), QStringLiteral("MAT"));
            EXPECT_EQ(e.DBGridAsig->modelo().rowCount(), 0);
            // Asking for another session and closing both come near the missing table again, and
            // must not repeat the message.
            e.BOtraSesion->click();
            e.BCerrar->click();
            // The rest of the program reads the table again.
            QFile::remove(archivo);
            QFile::copy(sana, archivo);
        });
        // Broken once the cell is picked, as the data checks read it too.
        pulsar(1, 1);
        // After the press and before the key: the file is in order while the cell is picked, and
        // broken when the editor opens it.
        estropear();
        tecla(Qt::Key_E);
        EXPECT_EQ(abiertos, 1);
        EXPECT_EQ(mensajes.shown().size(), mostrados + 1);
        EXPECT_TRUE(NucleoGuardado::ahora() == antes);
    }
}

TEST_F(EditorSesionTest, ATypedTeacherIsCutToTenCharactersBeforeItIsLookedUp)
{
    // Ten characters, the full length of an abbreviation.
    setField(Profes[1].ABREV, "PROFESOR02");
    const struct
    {
        QString escrito;
        std::int32_t reasignado;
    } casos[] = {
        {QStringLiteral("PROFESOR02") + QString(20, u'x'), 1},
        {QString(30, u'Z'), Ninguno},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.escrito.toStdString());
        SesionEditada = 4; // LEN of 1A, unplaced
        editarCelda(5, 3, [&](TFormEditarSesion1 &e) {
            ASSERT_TRUE(e.wwDBLookupComboDlgProfesLib->isEnabled());
            // The session has no cell, so the box accepts input.
            e.wwDBLookupComboDlgProfesLib->setText(c.escrito);
            e.BCerrar->click();
        });
        EXPECT_EQ(Sesiones[4].ProfReasignado, c.reasignado);
    }
}

TEST_F(EditorSesionTest, TitlesAndListCaptionsComeFromTheLanguageFile)
{
    QFile archivo(raiz.filePath(QStringLiteral("Prueba.IDI")));
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    // Texts for some of the titles and lists; "~" stands for a line break. The keys that are left
    // out keep the program's own text.
    archivo.write("[Otros]\nSConexion=Enlace\nSFlex=Flexible\nSCon=Co\nSNalum=Alumnos~Totales\n"
                  "SListaProf=Docentes\nSListaGrup=Cursos\nSTexto=Nota\n");
    archivo.close();
    const IniFile idioma(archivo.fileName());
    // The program keeps just the address of this local object, so it is cleared at the end of the
    // test.
    FicheroIdioma = &idioma;
    ConexFlex = 1;
    editarSesion(0, [&](TFormEditarSesion1 &e) {
        EXPECT_EQ(titulo(e, "SESICON"), QStringLiteral("Sesiones\nEnlace"));
        EXPECT_EQ(titulo(e, "NCONFLEX"), QStringLiteral("Conex\nFlexible"));
        // The level's title is put together from two texts of the file, the short one for the
        // connection and the one for flexible.
        EXPECT_EQ(titulo(e, "NIVELCON"), QStringLiteral("Nivel\nCoFlexible"));
        EXPECT_EQ(titulo(e, "NALUM"), QStringLiteral("Alumnos\nTotales"));
        EXPECT_EQ(titulo(e, "ASIG"), QStringLiteral("Asig."));
        EXPECT_EQ(e.ListaProfesLib->titulo(), QStringLiteral("Docentes"));
        // The lists of both pages, for reassigning and for free texts, take their captions from
        // the same key.
        EXPECT_EQ(e.ListaProfesTexto->titulo(), QStringLiteral("Docentes"));
        EXPECT_EQ(e.ListaGruposLib->titulo(), QStringLiteral("Cursos"));
        EXPECT_EQ(e.wwDBLookupComboDlgTexto[4]->lineEdit()->placeholderText(), QStringLiteral("Nota"));
    });
    FicheroIdioma = nullptr;
}

TEST_F(FilasInformeTest, TheEditorOpensOnTheRowsSessionAndTheRowKeepsItsValuesUntilShownAgain)
{
    // The real editor replaces the recording one of the fixture. The buttons are enabled already,
    // as the window was built with an editor present.
    InstalarEditorSesion();
    irA(*marco, "TabSinColocar");
    RejillaInforme *r = marco->RejillaDe(Informe::NoColocadas);
    ASSERT_EQ(filas(*marco, Informe::NoColocadas), 1);
    elegirFila(Informe::NoColocadas, 0);
    int abiertos = 0;
    setEjecutorDialogo([&](QDialog &d) {
        auto *e = qobject_cast<TFormEditarSesion1 *>(&d);
        // Any other dialog is closed without being counted.
        if (!e)
            return int(QDialog::Rejected);
        ++abiertos;
        // Day and hour are 0 because a row has no cell; the session is the row's.
        EXPECT_EQ(e->DiaCelda, 0);
        EXPECT_EQ(e->HoraCelda, 0);
        EXPECT_EQ(e->SesionMostrada, 4);
        EXPECT_EQ(e->labNomAsg->text(), QStringLiteral("LEN"));
        // LEN has no cell, so its teacher can be reassigned here, and closing by the button
        // applies it.
        e->wwDBLookupComboDlgProfesLib->setText(QStringLiteral("P2"));
        e->BCerrar->click();
        return e->result();
    });
    componente<QToolButton>("SpeedButtonEditar")->click();
    setEjecutorDialogo({});
    EXPECT_EQ(abiertos, 1);
    EXPECT_EQ(Sesiones[4].ProfReasignado, 1);
    // Reads the field of the first row from the table behind the grid, so it shows what the report
    // holds and not what the core says.
    const auto reasignado = [r] {
        r->tabla().first();
        return r->tabla().fieldByName("PROFR").asBytes().trimmed();
    };
    EXPECT_EQ(reasignado(), "") << "the row as it was";
    irA(*marco, "TabColocadas");
    irA(*marco, "TabSinColocar");
    // The page was left and shown again, which filled the report anew and brought the reassignment
    // into the row.
    EXPECT_EQ(reasignado(), "P2");
}

} // namespace
