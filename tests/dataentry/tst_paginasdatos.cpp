/*
 * Drives the data-entry window's pages for subject names, teachers, groups and rooms, and checks
 * that what is typed there reaches the core's global arrays. A test fills those arrays with the
 * builders below, opens the window, which copies them into tables, then edits a table, a grid cell
 * or a panel control and reads the arrays back. The order matters: a record built after the window
 * has opened is not in its tables. Arrays and counters are shared global state, so a builder's
 * index depends on what was added before it.
 */
#include "VentanaDatosPrueba.h"

#include "core/AsignaClav.h"

#include "platform/dbase/TableModel.h"

#include <QCheckBox>

#include <functional>
#include <memory>

namespace {

// A subject name, teacher, group or room in the core, as a document holds it.
NomAsg &nombre(int id, const char *abrev)
{
    NomAsg &n = NomAsgs[std::size_t(id)];
    n.ID = id;
    setField(n.ABREV, QByteArrayView(abrev));
    n.POND = 1;
    // The count is one past the highest id given, so filling 1 and then 0 still leaves it at 2.
    NNomAsgs = std::max(NNomAsgs, id + 1);
    return n;
}

// Appends at the current count and moves it on, so the order of the calls fixes each record's
// index. The table must already have room, since nothing here makes it grow.
Entidad &entidad(std::vector<Entidad> &tabla, int &cuenta, const char *abrev)
{
    Entidad &e = tabla[std::size_t(cuenta)];
    e.ID = cuenta++;
    // The count has already moved on here: the first record gets ID 0 and N 10, the second ID 1
    // and N 20.
    e.N = 10 * cuenta;
    setField(e.ABREV, QByteArrayView(abrev));
    std::memset(e.Cuad, '.', sizeof e.Cuad);
    return e;
}

// Takes texts and indices separately and does not compare them, which lets a test build a line
// whose text disagrees with the record its index points to.
Asig &linea(const char *asig, int nomAsg, const char *prof, int profesor)
{
    Asig &a = Asigs[std::size_t(NAsigs)];
    a.ID = NAsigs++;
    setField(a.ASIG, QByteArrayView(asig));
    setField(a.PROF, QByteArrayView(prof));
    a.NomAsg = nomAsg;
    a.Prof = profesor;
    a.Grupo = a.Aula = a.NomAsgActiv = Ninguno;
    return a;
}

class PaginasDatosTest : public VentanaDatosTest
{
protected:
    // The window over the core as it stands, its pages filled from it.
    MarcoPrueba &abrirDocumento()
    {
        MarcoPrueba &m = crear();
        m.NomAsgATabla();
        m.ProfesATabla();
        m.GruposATabla();
        m.AulasATabla();
        TDataMod &d = datos();
        for (int i = 0; i < NAsigs; ++i) {
            const Asig &a = Asigs[std::size_t(i)];
            fila(d.TablaAsig, {{"ID", QByteArray::number(i)}, {"N", QByteArray::number(i + 1)},
                               {"ASIG", QByteArray(a.ASIG)}, {"PROF", QByteArray(a.PROF)}});
        }
        return m;
    }
};

TEST_F(PaginasDatosTest, SinNombresDeAsignaturaLaPaginaEmpiezaConUno)
{
    MarcoPrueba &m = crear();
    // Another page is shown first so that the click on the tab is a change of page, whatever page
    // the window opens on.
    m.MostrarPagina(PaginaMarco::TabProfes);
    clicPestana(PaginaMarco::TabNomAsg);
    ASSERT_EQ(NNomAsgs, 1);
    const NomAsg &n = NomAsgs[0];
    EXPECT_EQ(n.ID, 0);
    EXPECT_EQ(n.POND, 1);
    // The default colour is the one for 1, although the new record's index is 0.
    EXPECT_EQ(n.COLORFONDO, ColorDefecto(1));
    EXPECT_EQ(n.ESTILOFOND, 4);
    EXPECT_EQ(n.COLORFUENT, 0);
    EXPECT_EQ(datos().TablaNomAsg.recordCount(), 1);
    EXPECT_EQ(m.TablaActual, &datos().TablaNomAsg);
}

TEST_F(PaginasDatosTest, ElPesoDeUnNombreUsadoLlegaAlNucleoYSuAbreviaturaALasLineas)
{
    nombre(0, "MAT");
    nombre(1, "LEN");
    entidad(Profes, NProfes, "ANA");
    for (int i = 0; i < 3; ++i)
        linea("VIEJA", 0, "ANA", 0);
    // Index 2 is past the two names built above, so this line belongs to neither and must keep its
    // text in both cases.
    linea("OTRA", 2, "ANA", 0);
    abrirDocumento();
    // The lines keep the index of a subject name whose text they lost.
    ClavesPendientes = 0;
    for (int i = 0; i < 3; ++i)
        Asigs[std::size_t(i)].NomAsg = 0;
    dbase::Table &t = datos().TablaNomAsg;
    struct Caso
    {
        const char *abrev;
        std::vector<QByteArray> lineas;
    };
    // The order of the cases counts. LEN is used by no line, so its edit leaves the old texts
    // alone; MAT then rewrites the three lines with index 0. Run the other way round, the texts
    // would already read MAT when LEN is checked.
    for (const Caso &c : {Caso{"LEN", {"VIEJA", "VIEJA", "VIEJA", "OTRA"}}, Caso{"MAT", {"MAT", "MAT", "MAT", "OTRA"}}}) {
        SCOPED_TRACE(c.abrev);
        ASSERT_TRUE(t.locate(QStringLiteral("ABREV"), {dbase::KeyValue(c.abrev)}));
        const int id = t.fieldByName("ID").asInt();
        t.edit();
        t.fieldByName("POND").setInt(4);
        // In the core while the row is still being edited.
        EXPECT_EQ(NomAsgs[std::size_t(id)].POND, 4);
        t.post();
        std::vector<QByteArray> lineas;
        for (int i = 0; i < NAsigs; ++i)
            lineas.emplace_back(Asigs[std::size_t(i)].ASIG);
        EXPECT_EQ(lineas, c.lineas);
    }
}

TEST_F(PaginasDatosTest, UnaActividadEnUsoNoSeDesmarca)
{
    nombre(0, "MAT");
    nombre(1, "TUT").ACTIV = 1;
    entidad(Profes, NProfes, "ANA");
    // This index is what puts TUT in use; without it nothing would hold the activity mark.
    linea("MAT", 0, "ANA", 0).NomAsgActiv = 1;
    abrirDocumento();
    dbase::Table &t = datos().TablaNomAsg;
    ASSERT_TRUE(t.locate(QStringLiteral("ABREV"), {dbase::KeyValue("TUT")}));
    // The answer is prepared before the edit because the notice comes up while the edit is being
    // carried through.
    mensajes.answer(IDOK);
    t.edit();
    t.fieldByName("ACTIV").setInt(0);
    t.post();
    EXPECT_EQ(t.fieldByName("ACTIV").asInt(), 1);
    EXPECT_EQ(NomAsgs[1].ACTIV, 1);
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("Actividad usada, no se puede desactivar"));
}

TEST_F(PaginasDatosTest, RenombrarLlegaATodoLoQueApuntaAlRegistro)
{
    nombre(0, "MAT");
    nombre(1, "TUT").ACTIV = 1;
    entidad(Profes, NProfes, "ANA");
    entidad(Profes, NProfes, "JPG");
    linea("MAT", 0, "JPG", 1).NomAsgActiv = 1;
    setField(Asigs[0].ACTIV, "TUT");
    linea("MAT", 0, "ANA", 0);
    AsigProf &r = AsigProfs[0];
    r.ID = 0;
    r.NomAsg = 0;
    std::fill(std::begin(r.Prof), std::end(r.Prof), Ninguno);
    // Teacher 1 sits in slot 3 here and in slot 9 below, so a rename that looked at the first slot
    // alone would miss both.
    r.Prof[3] = 1;
    setField(r.PR[3], "JPG");
    NAsigProfs = 1;
    AsigDepart &dep = AsigDeparts[0];
    dep = AsigDepartVacia();
    dep.ID = 0;
    dep.NomAsg = 1;
    setField(dep.ASIG, "TUT");
    dep.Prof[9] = 1;
    setField(dep.PR[9], "JPG");
    NAsigDeparts = 1;
    MarcoPrueba &m = abrirDocumento();
    TDataMod &d = datos();

    clicPestana(PaginaMarco::TabProfes);
    ASSERT_TRUE(d.TablaProf.locate(QStringLiteral("ABREV"), {dbase::KeyValue("JPG")}));
    d.TablaProf.edit();
    d.TablaProf.fieldByName("ABREV").setBytes("JPR");
    d.TablaProf.post();
    EXPECT_EQ(QByteArray(Profes[1].ABREV), "JPR");
    EXPECT_EQ(QByteArray(Asigs[0].PROF), "JPR");
    EXPECT_EQ(QByteArray(Asigs[1].PROF), "ANA");
    EXPECT_EQ(QByteArray(AsigProfs[0].PR[3]), "JPR");
    EXPECT_EQ(QByteArray(AsigDeparts[0].PR[9]), "JPR");

    m.MostrarPagina(PaginaMarco::TabNomAsg);
    dbase::Table &t = d.TablaNomAsg;
    ASSERT_TRUE(t.locate(QStringLiteral("ABREV"), {dbase::KeyValue("TUT")}));
    t.edit();
    t.fieldByName("ABREV").setBytes("TUTO");
    t.post();
    EXPECT_EQ(QByteArray(Asigs[0].ACTIV), "TUTO");
    EXPECT_EQ(QByteArray(AsigDeparts[0].ASIG), "TUTO");
    // Resolved again by their texts, the links hold.
    ClavesPendientes = 1;
    // TUT and JPG no longer name any record, so a text left behind would find nothing; indices
    // still at 1 show that the new texts were written.
    AsignaClav();
    EXPECT_EQ(Asigs[0].NomAsgActiv, 1);
    EXPECT_EQ(Asigs[0].Prof, 1);
}

TEST_F(PaginasDatosTest, OtroProfesorMuestraSusLineasYMueveLaSolucion)
{
    entidad(Profes, NProfes, "ANA");
    entidad(Profes, NProfes, "LUIS");
    linea("MAT", Ninguno, "ANA", 0);
    for (const char *asig : {"MUS", "LEN", "ING"})
        linea(asig, Ninguno, "LUIS", 1);
    // The rounds differ in how often CrearMarcoSoluc is called. After one call, moving to LUIS
    // logs SituarEn; after two it does not.
    for (bool flotante : {false, true}) {
        SCOPED_TRACE(flotante);
        abrirDocumento();
        ventana().findChild<QCheckBox *>(QStringLiteral("CBSincro"))->setChecked(true);
        ventana().CrearMarcoSoluc();
        if (flotante)
            ventana().CrearMarcoSoluc();
        TDataMod &d = datos();
        clicPestana(PaginaMarco::TabProfes);
        d.TablaProf.setIndexName(QStringLiteral("ABREV"));
        d.TablaProf.first();
        // Emptied just before the move, so the log holds what next() causes and nothing from
        // opening the window.
        registro.clear();
        d.TablaProf.next();
        EXPECT_EQ(d.TablaProf.fieldByName("ABREV").asBytes().trimmed(), "LUIS");
        EXPECT_EQ(columna(d.TablaAsigEstruct, "ASIG"), (std::vector<QByteArray>{"MUS", "LEN", "ING"}));
        EXPECT_EQ(columna(d.TablaAsigEstruct, "N"), (std::vector<QByteArray>{"1", "2", "3"}));
        EXPECT_EQ(registro.find("SituarEn:TablaProf=LUIS") != std::string::npos, !flotante) << registro;
        ventana().CerrarVentanas();
        // Objects given to deleteLater go when their event is delivered; sending it here removes
        // the old window before the next round builds another.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        d.TablaAsig.open();
        d.TablaAsig.close();
        // abrirDocumento adds the line rows again in each round, so the table is emptied to keep
        // them from doubling.
        d.VaciarTabla(d.TablaAsig);
    }
}

} // namespace

namespace {

TEST_F(PaginasDatosTest, LoEscritoEnElPanelLlegaAlNucleoMientrasSeEscribe)
{
    entidad(Profes, NProfes, "ANA");
    entidad(Aulas, NAulas, "A1");
    MarcoPrueba &m = abrirDocumento();
    struct Caso
    {
        PaginaMarco pagina;
        const char *edit;
        const char *texto;
        // A function, not a value, because the field has to be read after the typing.
        std::function<QByteArray()> enNucleo;
    };
    for (const Caso &c : {Caso{PaginaMarco::TabProfes, "wwDBEditNomProf", "Ana Ruiz", [] { return QByteArray(Profes[0].NOMBRE); }},
                          Caso{PaginaMarco::TabAulas, "wwDBEditAbrevAula", "LAB", [] { return QByteArray(Aulas[0].ABREV); }}}) {
        SCOPED_TRACE(c.edit);
        clicPestana(c.pagina);
        auto *edit = m.findChild<QLineEdit *>(QLatin1String(c.edit));
        ASSERT_NE(edit, nullptr);
        // With the old text selected the typing replaces it: A1 becomes LAB, not A1LAB.
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(c.texto));
        EXPECT_EQ(c.enNucleo(), c.texto);
        // Focus leaves after the check, so the value seen in the core arrived with the keystrokes
        // and not on leaving the field.
        edit->clearFocus();
    }
}

} // namespace

namespace {

TEST_F(PaginasDatosTest, EnLaRejillaDeNombresSeMarcaLaActividadYSeEligeNivelYCurso)
{
    nombre(0, "MAT");
    entidad(Grupos, NGrupos, "1A");
    setField(Grupos[0].DatosGrupo.NIVEL, "ESO");
    setField(Grupos[0].DatosGrupo.CURSO, "2");
    MarcoPrueba &m = abrirDocumento();
    m.MostrarPagina(PaginaMarco::TabProfes);
    clicPestana(PaginaMarco::TabNomAsg);
    QTableView *grid = m.DBGridNomAsg;
    auto *modelo = dynamic_cast<dbase::TableModel *>(grid->model());
    ASSERT_NE(modelo, nullptr);
    const auto columna = [modelo](const char *nombre) {
        for (int c = 0; c < modelo->columnCount(); ++c)
            if (modelo->fieldAt(c).name() == nombre)
                return c;
        // An unknown field gives -1, and index() then returns an invalid index.
        return -1;
    };

    // A click on the ACTIV cell ticks it.
    const QModelIndex activ = modelo->index(0, columna("ACTIV"));
    grid->scrollTo(activ);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(activ).center());
    EXPECT_EQ(NomAsgs[0].ACTIV, 1);

    // The level picker offers the groups' levels and courses; (ESO, 2) fills both.
    const QModelIndex nivel = modelo->index(0, columna("DENIVEL"));
    QAbstractItemDelegate *delegado = grid->itemDelegate();
    std::unique_ptr<QWidget> editor(delegado->createEditor(grid->viewport(), {}, nivel));
    auto *lista = qobject_cast<QComboBox *>(editor.get());
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->objectName(), QStringLiteral("wwDBLookupComboDlgNivCurNiv"));
    // An entry is the level, two spaces and the course. The entry "ESO  " has no course, and
    // choosing it below empties DECURSO again.
    const int eso2 = lista->findText(QStringLiteral("ESO  2"));
    ASSERT_GE(eso2, 0);
    lista->setCurrentIndex(eso2);
    delegado->setModelData(lista, modelo, nivel);
    EXPECT_EQ(QByteArray(NomAsgs[0].DENIVEL), "ESO");
    EXPECT_EQ(QByteArray(NomAsgs[0].DECURSO), "2");
    lista->setCurrentIndex(lista->findText(QStringLiteral("ESO  ")));
    delegado->setModelData(lista, modelo, nivel);
    EXPECT_EQ(QByteArray(NomAsgs[0].DECURSO), "");
}

} // namespace

namespace {

TEST_F(PaginasDatosTest, ElMarcoDeUnGrupoSeEligeSoloConDosMarcos)
{
    entidad(Grupos, NGrupos, "1A");
    for (int bandas : {0, 1}) {
        SCOPED_TRACE(bandas);
        // Set before the window is built, so each round opens with its own value.
        UsarBandas = bandas;
        MarcoPrueba &m = abrirDocumento();
        clicPestana(PaginaMarco::TabGrupos);
        auto *lista = m.findChild<QComboBox *>(QStringLiteral("wwDBComboBandah"));
        ASSERT_NE(lista, nullptr);
        // isHidden tells whether the list itself was hidden, even if the window around it is not
        // on screen.
        EXPECT_EQ(!lista->isHidden(), bandas == 1);
        if (bandas) {
            // The signal is emitted by hand because choosing an entry from code does not emit it.
            lista->textActivated(QStringLiteral("1"));
            EXPECT_EQ(Grupos[0].BANDAH, 1);
        }
        ventana().CerrarVentanas();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        datos().TablaAsig.close();
    }
    // A global that outlives the test, so it goes back to 0 for the tests that follow.
    UsarBandas = 0;
}

} // namespace
