/*
 * Exercises the data-entry window as a user meets it: pages and tabs, the checks that list
 * findings, the commands those findings switch off, and the copying between the core arrays and
 * the dBASE tables. Most tests set global options first, since they decide which pages are in use,
 * then create the frame, act through tabs, focus or navigation, and compare tables, core and
 * findings. Core and tables are separate copies of the same data, so a test that changes a line by
 * hand changes both. Tests that loop over cases close the window and run its deferred deletions
 * before the next one.
 */
#include "VentanaDatosPrueba.h"

#include <QLabel>
#include <QRegularExpression>
#include <QStatusBar>
#include <QToolButton>

#include <set>

namespace {

TEST_F(VentanaDatosTest, SobreUnNucleoVacioEmpiezaEnLosNombresDeAsignaturasSinHallazgos)
{
    MarcoPrueba &m = crear();
    TDataMod &d = datos();
    for (dbase::Table *t : {&d.TablaNomAsg, &d.TablaProf, &d.TablaGrup, &d.TablaAula, &d.TablaAsig,
                            &d.TablaAsigProf, &d.TablaConcierto}) {
        ASSERT_TRUE(t->isActive()) << t->tableName().toStdString();
        EXPECT_EQ(t->recordCount(), 0) << t->tableName().toStdString();
    }
    EXPECT_EQ(m.PaginaEnVista(), PaginaMarco::TabNomAsg);
    EXPECT_EQ(m.PageControl->currentWidget()->objectName(), QStringLiteral("TabNomAsg"));
    EXPECT_EQ(m.TablaActual, &d.TablaNomAsg);
    EXPECT_EQ(m.GridActual, m.DBGridNomAsg);
    // The subjects page is not one of the entity pages, so there is no entity table while it is in
    // view.
    EXPECT_EQ(m.TablaEntidad, nullptr);
    EXPECT_TRUE(errores().empty());
    EXPECT_EQ(HayErrores, 0);
    EXPECT_EQ(ComprobarActivo, 1);
    EXPECT_EQ(m.parentWidget()->objectName(), QStringLiteral("PanelDat"));
}

TEST_F(VentanaDatosTest, TrasImportarLosProfesoresSinDepartamentoQuedanEnElDepartamentoGuion)
{
    struct Caso
    {
        const char *nombre;
        std::vector<const char *> departamentos; // of the teachers
        std::vector<const char *> lista;         // TablaDepart's rows before
        std::vector<const char *> enProfes;      // DEPART of the teachers after
        std::vector<const char *> despues;       // TablaDepart's rows after, by DEP
    };
    for (const Caso &c : {
             // A blank department becomes a dash, but " x" keeps its leading space. The list is
             // sorted by bytes, so the space comes before the dash. A dash already listed is not
             // added twice, and it is listed even without teachers.
             Caso{"Vacios", {"", "   ", " x"}, {}, {"-", "-", " x"}, {" x", "-"}},
             Caso{"GuionYaEnLaLista", {"", "MAT"}, {"-"}, {"-", "MAT"}, {"-", "MAT"}},
             Caso{"SinProfesores", {}, {}, {}, {"-"}},
         }) {
        SCOPED_TRACE(c.nombre);
        TDataMod &d = datos();
        for (dbase::Table *t : {&d.TablaProf, &d.TablaDepart}) {
            // The table is closed while it is emptied and opened again for the new rows, as an
            // earlier case may have left some behind.
            t->close();
            d.VaciarTabla(*t);
            t->open();
        }
        NProfes = 0;
        for (const char *dep : c.departamentos) {
            Entidad &p = Profes[std::size_t(NProfes)];
            p.ID = NProfes;
            setField(p.ABREV, QByteArray("P") + QByteArray::number(NProfes));
            setField(p.DEPART, QByteArrayView(dep));
            // The same teacher goes into the core and into the table, so the two agree when the
            // window is created.
            fila(d.TablaProf, {{"ID", QByteArray::number(NProfes)}, {"N", QByteArray::number(NProfes + 1)},
                               {"ABREV", QByteArray(p.ABREV)}, {"DEPART", dep}});
            ++NProfes;
        }
        for (const char *dep : c.lista)
            fila(d.TablaDepart, {{"DEP", dep}});
        d.TablaProf.close();
        d.TablaDepart.close();

        crear(1);
        for (int i = 0; i < int(c.enProfes.size()); ++i)
            EXPECT_EQ(QByteArray(Profes[std::size_t(i)].DEPART), QByteArray(c.enProfes[std::size_t(i)])) << i;
        d.TablaDepart.open();
        // The index on DEP makes the loop below visit the rows in department order, which is the
        // order of the expected list.
        d.TablaDepart.setIndexName(QStringLiteral("DEP"));
        std::vector<QByteArray> esperadas(c.despues.begin(), c.despues.end());
        std::vector<QByteArray> lista;
        for (d.TablaDepart.first(); !d.TablaDepart.eof(); d.TablaDepart.next()) {
            QByteArray dep = d.TablaDepart.fieldByName("DEP").asBytes();
            // Only the padding at the end is cut; a leading space is part of the value under test.
            while (dep.endsWith(' '))
                dep.chop(1);
            lista.push_back(dep);
        }
        EXPECT_EQ(lista, esperadas);
        EXPECT_EQ(ComprobarActivo, 1);
        ventana().CerrarVentanas();
        // Objects handed to deleteLater are destroyed here and not at some later event, so the
        // next case does not meet remains of this window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(VentanaDatosTest, CadaPestanaSeDibujaConElColorYElTituloDeSuPagina)
{
    struct Caso
    {
        int vistaPrGrAs, profIndet;
        bool guiaMuestraAsigProf; // the data-entry guide showed the tab
        int visible;
        const char *titulo;
        QColor color;
    };
    // The same position stands for different pages according to the options. Position 5 is
    // Asignaturas or Pr/Gr/As depending on vistaPrGrAs, and position 6 is Conex. unless profIndet
    // is set or the guide has shown the tab of teachers' subjects.
    for (const Caso &c : {Caso{0, 1, false, 5, "Asignaturas", QColor(255, 255, 200)},
                          Caso{0, 1, false, 6, "Asig. de prof.", QColor(255, 200, 255)},
                          Caso{0, 0, false, 6, "Conex.", QColor(200, 230, 255)},
                          Caso{1, 0, false, 5, "Pr/Gr/As", QColor(230, 255, 200)},
                          Caso{0, 0, true, 6, "Asig. de prof.", QColor(255, 200, 255)},
                          // Past the visible tabs: the last page, never beyond.
                          Caso{0, 0, true, 11, "Coment.", QColor(200, 200, 255)}}) {
        SCOPED_TRACE(std::to_string(c.vistaPrGrAs) + std::to_string(c.profIndet) + ' ' + c.titulo);
        // Set before the frame is created, so that it starts with the tabs of this case.
        VistaPrGrAs = c.vistaPrGrAs;
        ProfIndet = c.profIndet;
        MarcoPrueba &m = crear();
        ventana().resize(1400, ventana().height()); // every tab in view
        if (c.guiaMuestraAsigProf)
            m.MostrarPaginaAsigProf();
        QCoreApplication::processEvents();
        // Takes a position among the visible tabs, while the tab bar below is asked by page
        // number; a.pagina links the two.
        const AspectoPestana a = m.Pestana(c.visible);
        EXPECT_EQ(a.titulo, fromCp1252(c.titulo));
        EXPECT_EQ(a.color, c.color);

        // As drawn: the tab's patch in its page's colour.
        QTabBar *barra = m.PageControl->tabBar();
        const QImage imagen = barra->grab().toImage();
        const QRect r = barra->tabRect(int(a.pagina));
        // The point lies a few pixels inside the tab's upper left corner, within the coloured
        // patch and clear of the title.
        EXPECT_EQ(QColor(imagen.pixel(r.left() + 6, r.top() + 7)), c.color);
        ventana().CerrarVentanas();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Scrolls a bar too narrow for its tabs to the right end and notes which tabs were wholly in view
// on the way. Each visible page has to turn up at some step, and no hidden one may.
TEST_F(VentanaDatosTest, EnUnPanelEstrechoLasFlechasDeLaBarraAlcanzanCadaPestanaVisible)
{
    struct Caso
    {
        int vistaPrGrAs, profIndet, usarConcierto;
    };
    for (const Caso &c : {Caso{0, 0, 0}, Caso{1, 1, 0}, Caso{0, 0, 1}}) {
        SCOPED_TRACE(std::to_string(c.vistaPrGrAs) + std::to_string(c.profIndet) + std::to_string(c.usarConcierto));
        VistaPrGrAs = c.vistaPrGrAs;
        ProfIndet = c.profIndet;
        UsarConcierto = c.usarConcierto;
        MarcoPrueba &m = crear();
        ventana().resize(700, ventana().height());
        QCoreApplication::processEvents();
        QTabBar *barra = m.PageControl->tabBar();
        QToolButton *derecha = nullptr;
        // Starts at the full width and is lowered to the leftmost arrow button, since a tab
        // beneath the arrows does not count as seen.
        int finVista = barra->width(); // where the arrows start, the view of the tabs ends
        for (QToolButton *b : barra->findChildren<QToolButton *>()) {
            if (b->arrowType() == Qt::RightArrow)
                derecha = b;
            finVista = std::min(finVista, b->x());
        }
        ASSERT_NE(derecha, nullptr);
        ASSERT_TRUE(derecha->isVisible()) << barra->width();
        std::set<int> vistas;
        // The number of pages bounds the clicks, so an arrow that never becomes disabled cannot
        // hang the test.
        for (int clics = 0; clics <= m.PageControl->count(); ++clics) {
            for (int i = 0; i < m.PageControl->count(); ++i) {
                const QRect r = barra->tabRect(i);
                // Both edges must be inside the view; a tab cut off on either side waits for
                // another step.
                if (m.PageControl->PestanaVisible(PaginaMarco(i)) && r.left() >= 0 && r.right() < finVista)
                    vistas.insert(i);
            }
            if (!derecha->isEnabled())
                break;
            QTest::mouseClick(derecha, Qt::LeftButton);
        }
        for (int i = 0; i < m.PageControl->count(); ++i)
            EXPECT_EQ(vistas.contains(i), m.PageControl->PestanaVisible(PaginaMarco(i))) << TituloPagina(PaginaMarco(i));
        ventana().CerrarVentanas();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The log shows the difference: a click on a tab runs Changing, Show and Change, while navigation
// runs Show alone. Navigation therefore does not commit the page being left, and the findings
// already listed survive.
TEST_F(VentanaDatosTest, UnClicEnUnaPestanaConfirmaMuestraYCambiaYLaNavegacionSoloMuestra)
{
    // Makes the page of teachers' subjects available, which the navigation below needs.
    ProfIndet = 1;
    MarcoPrueba &m = crear();
    clicPestana(PaginaMarco::TabAsig);
    EXPECT_EQ(registro, "Changing Show:TabAsig Change ");
    EXPECT_EQ(m.PaginaEnVista(), PaginaMarco::TabAsig);
    EXPECT_EQ(m.TablaActual, &datos().TablaAsig);

    AnotarError("EN ASIGNATURAS DE PROFESOR", "ASIGPROF", -1, -1);
    const std::vector<std::string> antes = errores();
    registro.clear();
    navegar("ASIGPROF", 0, 0);
    EXPECT_EQ(registro, "Show:TabAsigProf ");
    EXPECT_EQ(m.PageControl->currentWidget()->objectName(), QStringLiteral("TabAsigProf"));
    std::vector<std::string> despues = antes;
    // The earlier entries stay in place and the navigation's own finding is the one addition.
    despues.push_back("ASIGPROF:0");
    EXPECT_EQ(errores(), despues);
}

// With no sessions and no errors, only the assistant and placing everything make sense. Once
// errors are noted, all ten commands must be off, even though sessions exist.
TEST_F(VentanaDatosTest, LasOrdenesDeGeneracionSiguenALasSesionesYALosErrores)
{
    const char *const generacion[] = {"MAsistenteGenerar", "MPonerTodas",    "MMover",
                                      "MPonerNoColocadas", "MPonerEditada",  "MMoverNoCondic",
                                      "MMoverMarcadas",    "MMoverEditada",  "MReorganizarSistema",
                                      "MPonerActual"};
    MarcoPrueba &m = crear();
    ventana().activateWindow();
    // Focus events arrive only in an active window, and the commands are brought up to date when
    // the focus enters the pages.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana()));
    ventana().setFocus();
    m.DBGridNomAsg->setFocus();
    QCoreApplication::processEvents();
    for (const char *nombre : generacion) {
        const bool esperada = std::strcmp(nombre, "MAsistenteGenerar") == 0 || std::strcmp(nombre, "MPonerTodas") == 0;
        EXPECT_EQ(orden(nombre)->isEnabled(), esperada) << nombre;
    }

    // The focus leaves the pages and comes back with findings listed.
    SesionesCreadas = 1;
    // The empty list is disabled and a disabled widget cannot take the focus, so it is enabled by
    // hand first.
    m.gridErrores->setEnabled(true);
    m.gridErrores->setFocus();
    QCoreApplication::processEvents();
    // Changed while the focus is outside the pages, so the commands can only learn of it when the
    // focus returns.
    HayErrores = 1;
    m.DBGridNomAsg->setFocus();
    QCoreApplication::processEvents();
    for (const char *nombre : generacion)
        EXPECT_FALSE(orden(nombre)->isEnabled()) << nombre;
}

TEST_F(VentanaDatosTest, LaGeneracionVuelveEnCuantoLosHallazgosSeCorrigenYMientrasTantoSeDicePorQue)
{
    MarcoPrueba &m = crear();
    // A line of a group nobody typed.
    Asig &a = escuelaDeUnaLinea("9Z");
    m.NomAsgATabla();
    m.ProfesATabla();
    m.GruposATabla();
    m.AulasATabla();
    ventana().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana()));
    clicPestana(PaginaMarco::TabAsig);
    m.DBGridAsig->setFocus();
    QCoreApplication::processEvents();
    QLabel *estado = ventana().findChild<QStatusBar *>(QStringLiteral("StatusLine"))->findChildren<QLabel *>().value(0);
    ASSERT_NE(estado, nullptr);
    // Reads both commands at once, so that one comparison shows whether generation is open or
    // closed.
    const auto generacion = [this] {
        return std::pair{orden("MAsistenteGenerar")->isEnabled(), orden("MPonerTodas")->isEnabled()};
    };
    // The unknown group is already in the data, but nothing has checked it yet, so generation is
    // still offered.
    ASSERT_EQ(generacion(), std::pair(true, true));
    ASSERT_EQ(estado->text(), QString());

    // The check before a generation finds the unknown group.
    ASSERT_NE(m.ComprobarTodo(), 0);
    EXPECT_EQ(generacion(), std::pair(false, false));
    EXPECT_EQ(estado->text(), QStringLiteral("No se puede generar: hay errores"));
    // A hint passing over the status line leaves the reason behind it.
    ventana().setStatusText("Imprimir");
    ventana().setStatusText({});
    EXPECT_EQ(estado->text(), QStringLiteral("No se puede generar: hay errores"));

    // The line mended, on its page and in the core; leaving the page checks it.
    poner(a.GRUP, "1A");
    cambiarFila({{"GRUP", "1A"}});
    // Changing the tab runs the check of the page left behind, which clears the finding and
    // switches generation back on.
    clicPestana(PaginaMarco::TabNomAsg);
    ASSERT_EQ(m.PaginaEnVista(), PaginaMarco::TabNomAsg);
    EXPECT_TRUE(hallazgos().empty());
    EXPECT_EQ(generacion(), std::pair(true, true));
    EXPECT_EQ(estado->text(), QString());
}

// A check that cannot read its data must count as failed. Otherwise the lack of findings would
// look like a clean document and generation would stay open.
TEST_F(VentanaDatosTest, UnaTablaDeLineasDaniadaDuranteLaComprobacionSeAvisaYNoDejaGenerar)
{
    MarcoPrueba &m = crear();
    escuelaDeUnaLinea("1A");
    m.NomAsgATabla();
    m.ProfesATabla();
    m.GruposATabla();
    m.AulasATabla();
    ASSERT_TRUE(orden("MPonerTodas")->isEnabled());

    // The class-line table spoiled on disk while it was closed: the check
    // cannot read it.
    dbase::Table &lineas = datos().TablaAsig;
    const QString ruta = lineas.filePath();
    // Closed first, so the file can be overwritten and the check has to open it again.
    lineas.close();
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Truncated and replaced by plain text, so the file no longer begins with a table header.
    f.write("no es una tabla");
    f.close();

    mensajes.answer(IDOK);
    EXPECT_NE(m.ComprobarTodo(), 0);
    ASSERT_EQ(mensajes.shown().size(), 1u);
    // The flags also carry the buttons, so the icon bits are masked out before the comparison.
    EXPECT_EQ(mensajes.shown()[0].flags & MB_ICONMASK, MB_ICONSTOP);
    EXPECT_FALSE(orden("MPonerTodas")->isEnabled());
    EXPECT_FALSE(orden("MAsistenteGenerar")->isEnabled());
}

TEST_F(VentanaDatosTest, ImprimirQuedaEncendidoAlCambiarDePagina)
{
    MarcoPrueba &m = crear();
    ventana().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana()));
    m.DBGridNomAsg->setFocus();
    // The window starts on the subjects page, so the order of this list makes each click a real
    // change of page.
    for (PaginaMarco pagina : {PaginaMarco::TabProfes, PaginaMarco::TabComent, PaginaMarco::TabNomAsg}) {
        clicPestana(pagina);
        ASSERT_EQ(m.PaginaEnVista(), pagina);
        for (const char *nombre : {"MImprimir0", "MImprimir"})
            EXPECT_TRUE(ventana().findChild<QAction *>(QLatin1String(nombre))->isEnabled()) << nombre;
        EXPECT_TRUE(ventana().findChild<QWidget *>(QStringLiteral("SpeedButton9"))->isEnabled());
    }
}

TEST_F(VentanaDatosTest, LosCamposDeProfesoresGruposYAulasMuestranUnNombreEnteroEnUnaPantallaPequena)
{
    MarcoPrueba &m = crear();
    ventana().resize(1024, 700);
    // The literal is split after the accented letter, because a hexadecimal escape would take the
    // following a as one more digit.
    const QString nombre = fromCp1252("Ana Garc\xED" "a L\xF3pez");
    for (auto [pagina, panel] : {std::pair{PaginaMarco::TabProfes, m.Panel1}, std::pair{PaginaMarco::TabGrupos, m.Panel2},
                                 std::pair{PaginaMarco::TabAulas, m.Panel3}}) {
        clicPestana(pagina);
        QCoreApplication::processEvents();
        ASSERT_TRUE(panel->isVisible());
        // The fields are found by the pattern of their object names, so a field added later with
        // such a name is measured too.
        for (QWidget *campo : panel->findChildren<QWidget *>(QRegularExpression(QStringLiteral("^ww.*(Edit|Combo|Lookup)")))) {
            const QString nombreCampo = campo->objectName();
            // The eight extra pixels leave room for the frame around the text.
            EXPECT_GE(campo->width(), campo->fontMetrics().horizontalAdvance(nombre) + 8) << nombreCampo.toStdString();
            // The right edge is converted to panel coordinates, as a field may sit inside another
            // container.
            EXPECT_LE(campo->mapTo(panel, QPoint(campo->width(), 0)).x(), panel->width()) << nombreCampo.toStdString();
        }
    }
}

// Moving the focus to a solution frame commits the comments page if that frame is the first one,
// but not if it is the second, floating one. The current entities are dropped in both cases.
TEST_F(VentanaDatosTest, PerderElFocoConfirmaLaPaginaSalvoConUnaSolucionFlotante)
{
    for (bool flotante : {true, false}) {
        SCOPED_TRACE(flotante);
        MarcoPrueba &m = crear();
        ventana().CrearMarcoSoluc();
        if (flotante)
            ventana().CrearMarcoSoluc();
        ventana().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana()));
        m.MostrarPagina(PaginaMarco::TabComent);
        m.MemoComent->setFocus();
        QCoreApplication::processEvents();
        // Starts empty, so any text found later must have been written by the loss of focus.
        ComentarioSoluc[1][0] = '\0';
        m.MemoComent->setPlainText(QStringLiteral("Horario provisional"));

        QWidget *fuera = flotante ? ListaMarcoSoluc[1].data() : ListaMarcoSoluc[0].data();
        fuera->activateWindow();
        // Waits for the window that holds the frame, since the frame itself need not be a window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(fuera->window()));
        fuera->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), fuera);
        EXPECT_EQ(QByteArray(ComentarioSoluc[1]), flotante ? QByteArray() : QByteArray("Horario provisional"));
        EXPECT_EQ(m.EntidadesActuales, nullptr);
        ventana().CerrarVentanas();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(VentanaDatosTest, LaListaDeErroresVaciaSeDesactivaHastaElProximoHallazgo)
{
    MarcoPrueba &m = crear();
    ventana().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana()));
    m.DBGridNomAsg->setFocus();
    // Giving the list the focus while it is empty is what turns it off.
    m.gridErrores->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(m.gridErrores->isEnabled());
    // A row of -1 marks a heading, which leads to no record, so it does not switch the list on.
    AnotarError("EN NOMBRES DE ASIGNATURAS", "NOMASG", -1, -1);
    EXPECT_FALSE(m.gridErrores->isEnabled()) << "a heading is no finding";
    AnotarError("Abreviatura repetida", "NOMASG", 0, 0);
    EXPECT_TRUE(m.gridErrores->isEnabled());
}

TEST_F(VentanaDatosTest, ElDepartamentoDeUnProfesorNuevoEntraEnLaListaAlEscribirLaFila)
{
    MarcoPrueba &m = crear();
    TDataMod &d = datos();
    m.MostrarPagina(PaginaMarco::TabProfes);
    auto *lookup = m.findChild<QComboBox *>(QStringLiteral("wwDBLookupDepartProf"));
    ASSERT_NE(lookup, nullptr);
    // Two teachers share a department and one has only blanks. The list must end up with CIENCIAS
    // once and a dash for the blanks.
    for (const char *dep : {"CIENCIAS", "  ", "CIENCIAS"}) {
        fila(d.TablaProf, {{"ABREV", "P"}});
        d.TablaProf.last();
        // Typed over what the row shows.
        lookup->lineEdit()->selectAll();
        // Typed key by key into the field of the combo, so the edit reaches the table the way a
        // user's would.
        QTest::keyClicks(lookup->lineEdit(), QString::fromLatin1(dep));
        d.TablaProf.post();
    }
    d.TablaDepart.setIndexName(QStringLiteral("DEP"));
    EXPECT_EQ(columna(d.TablaDepart, "DEP"), (std::vector<QByteArray>{"-", "CIENCIAS"}));
    // Without an index the rows come in the order they were added, which matches the three values
    // typed.
    d.TablaProf.setIndexName({});
    EXPECT_EQ(columna(d.TablaProf, "DEPART"), (std::vector<QByteArray>{"CIENCIAS", "-", "CIENCIAS"}));
}

// Leaving either page must post the line being edited below it and renumber the lines by subject.
// Only the teachers page also writes the connections back to their table.
TEST_F(VentanaDatosTest, DejarLaPaginaDeProfesoresGuardaLaLineaYRenumeraEnSuOrden)
{
    struct Caso
    {
        PaginaMarco pagina;
        bool conexiones;
    };
    for (const Caso &c : {Caso{PaginaMarco::TabProfes, true}, Caso{PaginaMarco::TabAulas, false}}) {
        SCOPED_TRACE(NombrePagina(c.pagina));
        NProfes = NAulas = 0;
        // The first record of each table is set up by hand, as the lines below refer to both ANA
        // and A1.
        for (auto [tabla, cuenta, abrev] : {std::tuple{&Profes, &NProfes, "ANA"}, std::tuple{&Aulas, &NAulas, "A1"}}) {
            Entidad &e = (*tabla)[0];
            e.ID = 0;
            setField(e.ABREV, abrev);
            *cuenta = 1;
        }
        MarcoPrueba &m = crear();
        m.ProfesATabla();
        m.AulasATabla();
        TDataMod &d = datos();
        int id = 0;
        // The values inside braces are evaluated from left to right, so the first row gets ID 0
        // and, with id already raised, N 10. The subjects are added out of alphabetical order, so
        // the renumbering is visible.
        for (const char *asig : {"MUS", "LEN", "ING", "MAT", "FIS"})
            fila(d.TablaAsig, {{"ID", QByteArray::number(id++)}, {"N", QByteArray::number(10 * id)},
                               {"ASIG", asig}, {"PROF", "ANA"}, {"AULA0", "A1"}, {"NHORAS", "2"}});
        clicPestana(c.pagina);
        // The rows were added through another table object, so this one has to read them again
        // before it moves.
        d.TablaAsigEstruct.refresh();
        d.TablaAsigEstruct.first();
        d.TablaAsigEstruct.edit();
        // Left unposted on purpose: leaving the page must write it.
        d.TablaAsigEstruct.fieldByName("NHORAS").setBytes("3");
        registro.clear();

        clicPestana(PaginaMarco::TabNomAsg);
        EXPECT_EQ(registro.find("ConexATabla") != std::string::npos, c.conexiones) << registro;
        d.TablaAsig.setIndexName(QStringLiteral("N"));
        // Read by number, the subjects come out in alphabetical order, so FIS went from 50 to 1
        // and MUS from 10 to 5.
        EXPECT_EQ(columna(d.TablaAsig, "ASIG"), (std::vector<QByteArray>{"FIS", "ING", "LEN", "MAT", "MUS"}));
        EXPECT_EQ(columna(d.TablaAsig, "N"), (std::vector<QByteArray>{"1", "2", "3", "4", "5"}));
        d.TablaAsig.setIndexName(QStringLiteral("ASIG"));
        // The page showed its lines by subject: the first one, FIS, was edited.
        EXPECT_EQ(columna(d.TablaAsig, "NHORAS"), (std::vector<QByteArray>{"3", "2", "2", "2", "2"}))
            << "the edited line is posted";
        d.TablaAsig.close();
        d.VaciarTabla(d.TablaAsig);
        ventana().CerrarVentanas();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The edited line reached the core; the next page starts from none.
        VaciarTablas();
    }
}

TEST_F(VentanaDatosTest, ElComentarioGuardaSus1189PrimerosCaracteres)
{
    // The last character that fits is at index 1188 and the first one lost at 1189. Different
    // letters there would show a cut that is off by one.
    QString texto(1200, u'a');
    texto[3] = QChar(0x0142); // no cp1252 letter
    texto[4] = QChar(0x20AC); // the euro sign is one
    texto[1188] = u'z';
    texto[1189] = u'y';
    QByteArray esperado(1189, 'a');
    // A character without a cp1252 code becomes a question mark and still takes one place, so the
    // rest does not shift; the euro sign is the single byte 0x80.
    esperado[3] = '?';
    esperado[4] = '\x80';
    esperado[1188] = 'z';

    // Every page committed, and the comments page left by its tab.
    for (bool porPestana : {false, true}) {
        SCOPED_TRACE(porPestana);
        MarcoPrueba &m = crear();
        // Filled with q to the last byte, so any part of the buffer left unwritten would show.
        std::memset(ComentarioSoluc[1], 'q', TamComentarioSoluc);
        // The page shows the document's comment; the text typed over it is kept.
        if (porPestana)
            m.MostrarPagina(PaginaMarco::TabComent);
        m.MemoComent->setPlainText(texto);
        if (porPestana) {
            clicPestana(PaginaMarco::TabNomAsg);
        } else {
            m.TodoAMemoria();
        }
        // The length is bounded by the buffer, because the text may lack a terminator if the write
        // failed.
        EXPECT_EQ(QByteArray(ComentarioSoluc[1], int(qstrnlen(ComentarioSoluc[1], TamComentarioSoluc))), esperado);
        // The rest must be zeros too, with nothing of the previous comment behind the text.
        EXPECT_TRUE(std::all_of(ComentarioSoluc[1] + 1189, ComentarioSoluc[1] + TamComentarioSoluc,
                                [](char ch) { return ch == '\0'; }));
        ventana().CerrarVentanas();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(VentanaDatosTest, LosTiposDeConciertoNoCuentanEnLaComprobacionCompleta)
{
    UsarConcierto = 1;
    MarcoPrueba &m = crear();
    for (int i = 0; i < 2; ++i) {
        // Two records share the code C1, which is a finding on their own page but must not stop a
        // generation.
        Conciertos[std::size_t(i)].ID = i;
        setField(Conciertos[std::size_t(i)].CODCONC, "C1");
    }
    NConciertos = 2;
    EXPECT_EQ(m.ComprobarTodo(), 0);
    // The full check marks the document as changed even when it finds nothing.
    EXPECT_EQ(ArchivoModificado, 1);

    // Their own page does check them.
    m.MostrarPagina(PaginaMarco::TabConcierto);
    clicPestana(PaginaMarco::TabNomAsg);
    EXPECT_NE(std::ranges::count_if(errores(), [](const std::string &e) { return e.starts_with("CONCIERTO:"); }), 0);
}

TEST_F(VentanaDatosTest, RenumerarSigueElOrdenMostradoYSoloLasFilasVisibles)
{
    MarcoPrueba &m = crear();
    TDataMod &d = datos();
    std::vector<QByteArray> asignaturas;
    for (int i = 0; i < 40; ++i)
        asignaturas.push_back("A" + QByteArray::number(100 + i));
    // A fixed seed gives the same shuffle on each run, so a failure can be repeated.
    std::mt19937 azar(7);
    std::shuffle(asignaturas.begin(), asignaturas.end(), azar);
    for (int i = 0; i < 40; ++i)
        fila(d.TablaAsig, {{"ID", QByteArray::number(i)}, {"N", QByteArray::number(500 - i)},
                           {"ASIG", asignaturas[std::size_t(i)]}, {"GRUP", i % 8 == 0 ? "1A" : "2B"}});
    // Renumbering works on the current table, which is set directly here instead of through a
    // page.
    m.TablaActual = &d.TablaAsig;
    d.TablaAsig.setIndexName(QStringLiteral("ASIG"));
    m.Renumerar();
    // The order shown has become the order by number, with the first row current.
    EXPECT_EQ(d.TablaAsig.indexName(), QStringLiteral("N"));
    EXPECT_EQ(d.TablaAsig.position(), 0);
    std::vector<QByteArray> ordenadas = asignaturas;
    std::ranges::sort(ordenadas);
    EXPECT_EQ(columna(d.TablaAsig, "ASIG"), ordenadas);

    // Five of the forty shown: they are numbered, the others keep theirs.
    std::map<QByteArray, int> antes;
    for (d.TablaAsig.first(); !d.TablaAsig.eof(); d.TablaAsig.next())
        antes[d.TablaAsig.fieldByName("ASIG").asBytes().trimmed()] = d.TablaAsig.fieldByName("N").asInt();
    // Rows 0, 8, 16, 24 and 32 were given group 1A, so five of the forty remain.
    d.TablaAsig.setFilter(QStringLiteral("GRUP='1A'"));
    d.TablaAsig.setFiltered(true);
    d.TablaAsig.setIndexName(QStringLiteral("ASIG"));
    // Taken before the renumbering, because this order decides the new numbers.
    const std::vector<QByteArray> visibles = columna(d.TablaAsig, "ASIG");
    ASSERT_EQ(visibles.size(), 5u);
    m.Renumerar();
    d.TablaAsig.setFiltered(false);
    for (d.TablaAsig.first(); !d.TablaAsig.eof(); d.TablaAsig.next()) {
        const QByteArray asig = d.TablaAsig.fieldByName("ASIG").asBytes().trimmed();
        const auto visible = std::ranges::find(visibles, asig);
        // A visible row gets its place in the list, starting from 1; a hidden one keeps its old
        // number. Numbers can therefore repeat between the two sets.
        const int esperado = visible != visibles.end() ? int(visible - visibles.begin()) + 1 : antes[asig];
        EXPECT_EQ(d.TablaAsig.fieldByName("N").asInt(), esperado) << asig.toStdString();
    }
}

TEST_F(VentanaDatosTest, UnHallazgoLlevaASuPaginaYFila)
{
    MarcoPrueba &m = crear();
    TDataMod &d = datos();
    for (const char *abrev : {"MAT", "LEN", "ING"})
        fila(d.TablaNomAsg, {{"ABREV", abrev}});
    // In order of N the groups are 10, 20, 30, 40, 50 and 60, so three rows past the first is 40,
    // which happens to be the first record added.
    const int numeros[] = {40, 10, 60, 20, 50, 30};
    for (int i = 0; i < 6; ++i)
        fila(d.TablaGrup, {{"ID", QByteArray::number(i)}, {"N", QByteArray::number(numeros[i])},
                           {"ABREV", "G" + QByteArray::number(numeros[i])}});
    d.TablaNomAsg.setIndexName({});
    // Moves away from the first row, so that arriving there is the work of the navigation.
    d.TablaNomAsg.last();

    // A heading row moves -1 rows from the first: it stays there.
    navegar("NOMASG", -1, -1);
    EXPECT_EQ(m.PaginaEnVista(), PaginaMarco::TabNomAsg);
    EXPECT_EQ(d.TablaNomAsg.position(), 0);

    navegar("GRUPOS", 3, -1);
    EXPECT_EQ(m.PaginaEnVista(), PaginaMarco::TabGrupos);
    EXPECT_EQ(m.TablaEntidad, &d.TablaGrup);
    EXPECT_EQ(d.TablaGrup.fieldByName("N").asInt(), 40);
}

TEST_F(VentanaDatosTest, UnHallazgoDeMarcosHorariosAbreLosParametrosYSoloQuedaSuComprobacion)
{
    crear();
    AnotarError("EN NOMBRES DE ASIGNATURAS", "NOMASG", -1, -1);
    AnotarError("Abreviatura repetida", "NOMASG", 0, 0);
    std::string dialogos;
    QTimer reloj;
    // The dialogue is modal and holds the navigation until it is closed, so a timer running in its
    // event loop has to answer it.
    QObject::connect(&reloj, &QTimer::timeout, [&dialogos] {
        if (auto *dialogo = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            dialogos += dialogo->objectName().toStdString() + ' ';
            // Each name adds 12 characters with its space. After the first dialogue the length is
            // 12, under 20, and it is asked for again; after the second it is 24 and it is
            // cancelled.
            dialogo->done(dialogos.size() < 20 ? ParametrosOtraVez : ParametrosCancelados);
        }
    });
    reloj.start(0);
    navegar("MARCOSHORARIOS", -1, -1);
    reloj.stop();
    EXPECT_EQ(dialogos, "FormParaGen FormParaGen ");
    // The heading of the time-frame check alone.
    EXPECT_EQ(errores(), std::vector<std::string>{":-1"});
}

TEST_F(VentanaDatosTest, ReorganizarSistemaSoloReconstruyeLasSesionesSinHallazgos)
{
    MarcoPrueba &m = crear();
    Asig &a = escuelaDeUnaLinea("1A");
    // The page is what the command carries into the core.
    ClavesPendientes = 1;
    mensajes.answer(IDNO); // the checks before a session building
    ASSERT_EQ(Numerar(), 1);
    ASSERT_EQ(Apila(), 1);
    SesionesCreadas = 1;
    // The value is the index of the last session, so 1 means two sessions.
    ASSERT_EQ(UltimaSesion, 1);
    // Places session 0 at the start, so that a rebuild can be seen to keep it.
    ColocarAnillo(0, 0);
    // The pages hold what the core holds, as after opening the document.
    m.NomAsgATabla();
    m.ProfesATabla();
    m.GruposATabla();
    m.AulasATabla();

    // Three sessions of one hour would replace the two, but the unknown group must stop the
    // rebuild before it touches any.
    poner(a.NHORAS, "3");
    poner(a.SESI, "111");
    poner(a.GRUP, "9Z"); // no such group
    cambiarFila({{"NHORAS", "3"}, {"SESI", "111"}, {"GRUP", "9Z"}});
    ClavesPendientes = 1;
    m.MostrarPagina(PaginaMarco::TabAsig);
    // The command is switched on by hand, so the test reaches its own check and not just the
    // disabled menu entry.
    orden("MReorganizarSistema")->setEnabled(true);
    orden("MReorganizarSistema")->trigger();
    EXPECT_EQ(hallazgos(), std::vector<std::string>{"ASIG:0"});
    EXPECT_EQ(UltimaSesion, 1) << "no session rebuilt";
    EXPECT_EQ(Sesiones[0].Inicio, 0);
    EXPECT_FALSE(orden("MReorganizarSistema")->isEnabled()) << "off while the findings stand";
    orden("MReorganizarSistema")->setEnabled(true);

    poner(a.GRUP, "1A");
    cambiarFila({{"GRUP", "1A"}});
    ClavesPendientes = 1;
    m.MostrarPagina(PaginaMarco::TabAsig);
    // One more session unplaced than before: told, and listed.
    mensajes.answer(IDOK);
    mensajes.answer(IDOK);
    // With the group mended the same command goes through: the session count rises and the placed
    // session keeps its start.
    orden("MReorganizarSistema")->trigger();
    EXPECT_TRUE(hallazgos().empty());
    EXPECT_EQ(UltimaSesion, 2) << "three one-hour sessions";
    EXPECT_EQ(Sesiones[0].Inicio, 0) << "the placed one kept";
    EXPECT_EQ(m.PaginaEnVista(), PaginaMarco::TabNomAsg);
}

TEST_F(VentanaDatosTest, ElCatalogoDeAsignaturasSeAbreDondeEste)
{
    // The catalogue of a user: lower-case folder, no index file.
    const QString ztemp = nativePath(QStringLiteral("C:\\")) + QStringLiteral("/ztemp");
    ASSERT_TRUE(QDir().mkpath(ztemp));
    {
        // The inner block ends the life of the database object, so the catalogue's file is
        // released before the window opens it.
        dbase::Database base(QStringLiteral("PruebaCatalogo"), ztemp);
        base.createTable(QStringLiteral("matib.DBF"), {{dbase::FieldDef::text("ABREV", 10), dbase::FieldDef::text("NIVEL", 5),
                                                        dbase::FieldDef::text("CURSO", 3)}});
        dbase::Table t(base.name(), QStringLiteral("matib.DBF"));
        t.open();
        // Stored out of order, so the sorted reading below shows that an index was made for a
        // folder that had none.
        for (const char *abrev : {"MAT", "BIO", "LEN"}) {
            t.append();
            t.fieldByName("ABREV").setBytes(abrev);
            t.post();
        }
        t.close();
    }
    ASSERT_FALSE(QFile::exists(ztemp + QStringLiteral("/matib.zix")));
    {
        MarcoPrueba &m = crear();
        ASSERT_NE(m.TablaCatalogo, nullptr);
        EXPECT_EQ(columna(*m.TablaCatalogo, "ABREV"), (std::vector<QByteArray>{"BIO", "LEN", "MAT"}));
        ventana().CerrarVentanas();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A damaged one: the table layer's message, and no catalogue.
    QFile archivo(ztemp + QStringLiteral("/matib.DBF"));
    ASSERT_TRUE(archivo.open(QIODevice::ReadWrite));
    // A dBASE header takes 32 bytes and then 32 for each field, so 40 bytes cut it off inside the
    // first field.
    archivo.resize(40);
    archivo.close();
    mensajes.answer(IDOK);
    MarcoPrueba &m = crear();
    EXPECT_EQ(m.TablaCatalogo, nullptr);
    EXPECT_EQ(mensajes.shown().size(), 1u);
    // The window still opens on its first page; a bad catalogue costs only the catalogue.
    EXPECT_EQ(m.PaginaEnVista(), PaginaMarco::TabNomAsg);
}

} // namespace
