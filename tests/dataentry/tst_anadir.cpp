// Adding teachers, rooms and groups in bulk from the panels of the data pages.

#include "MarcoDatosPrueba.h"

#include "dataentry/AnadirEntidades.h"
#include "dataentry/AnadirGrupo.h"

#include "shell/TextosIdioma.h"

#include "database/Comprobar.h"

#include "core/Ajustes.h"
#include "core/Patrones.h"

#include "platform/EjecutorDialogo.h"
#include "platform/dbase/Table.h"
#include "platform/dbase/TableModel.h"

#include "../support/PlantillaCursos.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleOptionViewItem>
#include <QTableWidget>

#include <cstring>
#include <functional>

namespace {

// Exercises the bulk-adding dialogs for rooms, teachers and groups through the buttons of the data
// window. A test usually writes its school straight into the core arrays, calls crear() to build
// the window over them, then hands conDialogo the steps to take inside the dialog. The dialogs
// work on temporary tables, so what is typed is looked up there while the dialog is open and in
// the core arrays once the button's handler has returned. The core has to be filled before crear()
// wherever the pages must show it. Expected messages are queued before the step that raises them.
template <std::size_t N>
void poner(char (&campo)[N], QByteArrayView texto)
{
    setField(campo, texto);
}

// The size is in bytes, so a whole table is compared by passing the record size times the number
// of records. Padding and the text after a terminator count too, which makes this stricter than
// comparing fields.
bool mismos(const void *a, const void *b, std::size_t n)
{
    return std::memcmp(a, b, n) == 0;
}

class AnadirTest : public MarcoDatosTest
{
protected:
    // The record index doubles as ID, while N goes up in tens: records 0, 1 and 2 get 10, 20 and
    // 30. An empty nombre falls back to the abbreviation, so a record without a name needs NOMBRE
    // cleared after the call. The caller keeps cuenta below the size of the table.
    static int entidad(std::vector<Entidad> &tabla, int &cuenta, const QByteArray &abrev, const QByteArray &nombre = {})
    {
        Entidad &e = tabla[std::size_t(cuenta)];
        e.ID = cuenta;
        e.N = 10 * (cuenta + 1);
        poner(e.ABREV, abrev);
        poner(e.NOMBRE, nombre.isEmpty() ? abrev : nombre);
        std::fill(std::begin(e.Cuad), std::end(e.Cuad), '.');
        return cuenta++;
    }
    // Returns the index from before the increment, which is also the ID. Tests count on these
    // indices to know which record the next new name will take.
    static int materia(const char *abrev)
    {
        NomAsg &m = NomAsgs[std::size_t(NNomAsgs)];
        m.ID = NNomAsgs;
        poner(m.ABREV, abrev);
        poner(m.NOMBRE, abrev);
        return NNomAsgs++;
    }
    // The record is reset to the empty one first, so a field not set here has its empty value. The
    // session digits add up to the hours, 1+1+1 = 3. The reference points into Asigs itself, so a
    // caller can go on filling the same line.
    static Asig &linea(const char *asig, const char *grup)
    {
        Asig &a = Asigs[std::size_t(NAsigs)];
        a = AsigVacia();
        a.ID = NAsigs++;
        poner(a.ASIG, asig);
        poner(a.GRUP, grup);
        poner(a.NHORAS, "3");
        poner(a.SESI, "111");
        return a;
    }

    // The dialog the button opens, worked by en, which answers its result.
    template <class D>
    void conDialogo(void (TMarcoDatos::*boton)(), const std::function<int(D &)> &en)
    {
        // Stays false both when the button opens no dialog and when it opens one of another type,
        // so either case fails the check at the end. A dialog of the wrong type is answered with
        // Rejected, which lets the button's handler return.
        bool visto = false;
        const EjecutorDialogo previo = setEjecutorDialogo([&](QDialog &dialogo) {
            auto *d = dynamic_cast<D *>(&dialogo);
            visto = d != nullptr;
            return d ? en(*d) : int(QDialog::Rejected);
        });
        (marco().*boton)();
        // The executor holds references to locals of this call, so the previous one goes back
        // before they end.
        setEjecutorDialogo(previo);
        EXPECT_TRUE(visto);
    }
    // When OK is refused the dialog does not finish and result() is still the Rejected it began
    // with, so the returned value tells a refusal from an accepted OK.
    static int pulsarOK(FormAnadirEntidades &d)
    {
        d.BOK->click();
        return d.result();
    }
    // Leaving abrev out gives a null string and keeps the prefix the dialog worked out by itself.
    // An empty string that is not null would overwrite that prefix with nothing.
    static void bloque(FormAnadirEntidades &d, int cuantas, const QString &abrev = {})
    {
        d.EdNumProf->setValue(cuantas);
        if (!abrev.isNull())
            d.EdAbrevEmpieza->setText(abrev);
        d.BAnadirBloqueClick();
    }
    // A row typed into the editing copy.
    static void teclear(dbase::Table &copia, const QByteArray &abrev, const QByteArray &nombre)
    {
        copia.append();
        copia.fieldByName("ABREV").setBytes(abrev);
        copia.fieldByName("NOMBRE").setBytes(nombre);
        copia.post();
    }
    // Walks the whole table instead of stopping at its counter and skips free records by their ID,
    // since a record is free by its ID whatever text it holds. The comparison is exact, so an
    // abbreviation the field cut short must be looked up in its cut form.
    static const Entidad *buscar(const std::vector<Entidad> &tabla, const QByteArray &abrev)
    {
        for (const Entidad &e : tabla)
            if (e.ID != Ninguno && QByteArray(e.ABREV) == abrev)
                return &e;
        return nullptr;
    }
    // Counts the records in use, not the table's counter, so free records in between do not
    // distort the result.
    static int cuantas(const std::vector<Entidad> &tabla)
    {
        return int(std::count_if(tabla.begin(), tabla.end(), [](const Entidad &e) { return e.ID != Ninguno; }));
    }
    QString programa() { return datos().Database.folder(); }
};

// --- rooms and teachers

struct CasoBloque
{
    const char *nombre;
    std::vector<const char *> presentes;
    // Put into the editing copy before the block is asked for, so the block has to number around
    // them.
    std::vector<const char *> tecleadas;
    const char *prefijo;
    int cuantas;
    // Listed in the order of the records they must take, typed rows before those of the block,
    // because the check counts the record index up from the rooms already present.
    std::vector<std::pair<const char *, const char *>> nuevas; // ABREV, NOMBRE
};

// In the first case Au01, Au02 and Au04 hold records 0 to 2. A block of three skips the numbers in
// use and gives Au03, Au05 and Au06, which take records 3, 4 and 5 with N 40, 50 and 60.
TEST_F(AnadirTest, ABlockOfRoomsFillsTheGapsFirstAndEveryNewRoomTakesAFreeRecord)
{
    std::vector<const char *> noventaYNueve;
    // Owns the bytes that noventaYNueve points to, so it must stay unchanged while the cases are
    // in use. Being static it outlives the test body, and the clear() keeps a repeated run from
    // adding the names a second time.
    static std::vector<QByteArray> textos;
    textos.clear();
    // The numbers are padded to two digits, Aula01 to Aula99, which uses up every two-digit number
    // and leaves 100 as the next one free.
    for (int n = 1; n <= 99; ++n)
        textos.push_back(QByteArray("Aula") + QByteArray::number(n).rightJustified(2, '0'));
    for (const QByteArray &t : textos)
        noventaYNueve.push_back(t.constData());
    const CasoBloque casos[] = {
        {"gaps", {"Au01", "Au02", "Au04"}, {}, "Au", 3, {{"Au03", "Aula 3"}, {"Au05", "Aula 5"}, {"Au06", "Aula 6"}}},
        {"none of the prefix", {"B1"}, {}, "Au", 5,
         {{"Au01", "Aula 1"}, {"Au02", "Aula 2"}, {"Au03", "Aula 3"}, {"Au04", "Aula 4"}, {"Au05", "Aula 5"}}},
        {"typed in the copy", {}, {"Au01"}, "Au", 2, {{"Au01", "Typed"}, {"Au02", "Aula 2"}, {"Au03", "Aula 3"}}},
        {"past two digits", noventaYNueve, {}, "Aula", 2, {{"Aula100", "Aula 100"}, {"Aula101", "Aula 101"}}},
        // Every number gives the abbreviation the field keeps: the block ends after the first.
        {"prefix as wide as the field", {}, {}, "Aulamayor1", 2, {{"Aulamayor1", "Aula 1"}}},
    };
    for (const CasoBloque &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        VaciarTablas();
        for (const char *a : caso.presentes)
            entidad(Aulas, NAulas, a);
        crear();
        // Copied after the window is built, so only what the dialog changes can show up as a
        // difference.
        const std::vector<Entidad> antes = Aulas;
        conDialogo<TFormAnadirAulas>(&TMarcoDatos::BAnadirAulasClick, [&](TFormAnadirAulas &d) {
            for (const char *t : caso.tecleadas)
                teclear(datos().TablaAulaTemp, t, "Typed");
            d.EdEdificio->setText(QStringLiteral("B"));
            d.EdMaxAlumAula->setValue(25);
            bloque(d, caso.cuantas, QString::fromLatin1(caso.prefijo));
            return pulsarOK(d);
        });
        EXPECT_EQ(cuantas(Aulas), int(caso.presentes.size() + caso.nuevas.size()));
        for (int i = 0; i < int(caso.presentes.size()); ++i)
            EXPECT_TRUE(mismos(&Aulas[std::size_t(i)], &antes[std::size_t(i)], sizeof(Entidad))) << i;
        // The first free record comes right after the rooms present, since VaciarTablas() emptied
        // the table and entidad() filled it from 0 without gaps.
        int n = int(caso.presentes.size());
        for (const auto &[abrev, nombre] : caso.nuevas) {
            SCOPED_TRACE(abrev);
            const Entidad *e = buscar(Aulas, abrev);
            ASSERT_TRUE(e);
            // The lowest free records in the order of the copy, numbered after the rows there were.
            EXPECT_EQ(e->ID, n);
            EXPECT_EQ(e->N, 10 * (n + 1));
            ++n;
            EXPECT_STREQ(e->NOMBRE, nombre);
            // The building and the capacity belong to the block's own fields, so a row typed by
            // hand keeps zero and an empty text even though it is stored by the same OK.
            const bool tecleada = QByteArray(nombre) == "Typed";
            EXPECT_EQ(e->MAXALUM, tecleada ? 0 : 25);
            EXPECT_EQ(e->EDIFICIO[0], tecleada ? '\0' : 'B');
            EXPECT_EQ(std::string(e->Cuad, 40), std::string(40, '.'));
        }
        EXPECT_EQ(ArchivoModificado, 1);
        // Delivering the deferred deletions here destroys the closed window at once, so the next
        // case empties the tables and builds its own window with the old one gone.
        principal().CerrarVentanas();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Twelve teachers hold records 0 to 11 with N up to 120, so the two new ones must get records 12
// and 13 with N 130 and 140.
TEST_F(AnadirTest, ADepartmentNamesTheBlockAndNewTeachersAreNumberedAfterTheRowsThereAre)
{
    for (int i = 0; i < 12; ++i)
        entidad(Profes, NProfes, "P" + QByteArray::number(i));
    crear();
    conDialogo<TFormAnadirProfes>(&TMarcoDatos::BAnadirProfesClick, [&](TFormAnadirProfes &d) {
        d.wwDBLookupDepartProf->setEditText(QStringLiteral("Matem\u00E1ticas"));
        EXPECT_EQ(d.EdAbrevEmpieza->text(), QStringLiteral("Ma"));
        EXPECT_EQ(d.EdNombreEmpieza->text(), QStringLiteral("Profesor Matem\u00E1ticas"));
        // No prefix is passed, so the block uses the "Ma" derived from the department and gives
        // Ma01 and Ma02.
        bloque(d, 2);
        // The grid's department cell offers the departments there are.
        auto *modelo = qobject_cast<dbase::TableModel *>(d.Grid->model());
        int columna = 0;
        while (modelo->fieldAt(columna).name() != "DEPART")
            ++columna;
        const QModelIndex celda = modelo->index(0, columna);
        // The editor is asked of the delegate directly, without opening the cell. It has the
        // viewport as parent, but deleting it through the pointer first takes it off that parent,
        // so it is destroyed only once.
        std::unique_ptr<QWidget> editor(
            d.Grid->itemDelegate()->createEditor(d.Grid->viewport(), QStyleOptionViewItem(), celda));
        auto *lista = qobject_cast<QComboBox *>(editor.get());
        EXPECT_TRUE(lista && lista->isEditable() && lista->findText(QStringLiteral("Matem\u00E1ticas")) >= 0);
        return pulsarOK(d);
    });
    const Entidad *primero = buscar(Profes, "Ma01");
    const Entidad *segundo = buscar(Profes, "Ma02");
    ASSERT_TRUE(primero && segundo);
    EXPECT_EQ(primero->N, 130);
    EXPECT_EQ(segundo->N, 140);
    EXPECT_EQ(primero->ID, 12);
    EXPECT_EQ(segundo->ID, 13);
    EXPECT_STREQ(primero->NOMBRE, "Profesor Matem\xE1ticas 1");
    EXPECT_STREQ(primero->DEPART, "Matem\xE1ticas");
    EXPECT_EQ(primero->MAXHDIA, MaxHorasDia);
    EXPECT_EQ(primero->MINHDIA, MinHorasDia);
    dbase::Table &depart = datos().TablaDepart;
    // The department typed in the dialog must also have become a row of the departments table, not
    // just a text in the new teachers.
    EXPECT_TRUE(depart.locate(QStringLiteral("DEP"), {dbase::KeyValue("Matem\xE1ticas")}));
}

// Two teachers and five typed rows end as five records. LUIS changes the name in record 1, the two
// BEA rows share one record that keeps the later name, the eleven-letter abbreviation is cut to
// ten, and the last row is stored as "Z?".
TEST_F(AnadirTest, TypedRowsAreMatchedByTheirAbbreviationAsTheFieldKeepsIt)
{
    entidad(Profes, NProfes, "ANA", "Ana");
    entidad(Profes, NProfes, "LUIS", "Luis");
    crear();
    conDialogo<TFormAnadirProfes>(&TMarcoDatos::BAnadirProfesClick, [&](TFormAnadirProfes &d) {
        dbase::Table &copia = datos().TablaProfTemp;
        teclear(copia, "LUIS", "Luis Gil");
        teclear(copia, "BEA", "Bea 1");
        teclear(copia, "BEA", "Bea 2");
        teclear(copia, "ABCDEFGHIJK", "Largo");
        copia.append();
        // This letter has no place in Windows-1252, so the conversion puts a question mark for it,
        // and that is the abbreviation to look up afterwards.
        copia.fieldByName("ABREV").setBytes(toCp1252(QStringLiteral("Z\u0141")));
        copia.fieldByName("NOMBRE").setBytes("Sin letra");
        copia.post();
        return pulsarOK(d);
    });
    EXPECT_EQ(cuantas(Profes), 5);
    ASSERT_TRUE(buscar(Profes, "LUIS"));
    EXPECT_STREQ(buscar(Profes, "LUIS")->NOMBRE, "Luis Gil");
    EXPECT_EQ(buscar(Profes, "LUIS")->ID, 1);
    ASSERT_TRUE(buscar(Profes, "BEA"));
    EXPECT_STREQ(buscar(Profes, "BEA")->NOMBRE, "Bea 2");
    ASSERT_TRUE(buscar(Profes, "ABCDEFGHIJ"));
    EXPECT_TRUE(buscar(Profes, "Z?"));
}

TEST_F(AnadirTest, ANamelessOnlyRowGoesOnOpeningAndCancelWritesNothingButStillCommits)
{
    entidad(Aulas, NAulas, "10", "");
    // entidad() copies the abbreviation into an empty name, so the name is blanked here by hand,
    // before the window loads the record.
    poner(Aulas[0].NOMBRE, "");
    crear();
    // Cleared after the window is built, so the 1 found at the end can only come from the dialog.
    ArchivoModificado = 0;
    conDialogo<TFormAnadirAulas>(&TMarcoDatos::BAnadirAulasClick, [&](TFormAnadirAulas &d) {
        EXPECT_EQ(datos().TablaAulaTemp.recordCount(), 0);
        bloque(d, 3);
        d.BCancelar->click();
        return d.result();
    });
    // Cancel drops the three rows of the block but does not bring back the nameless room removed
    // on opening, so both the page and the core end up empty.
    EXPECT_EQ(datos().TablaAula.recordCount(), 0);
    EXPECT_EQ(cuantas(Aulas), 0);
    EXPECT_EQ(ArchivoModificado, 1);
    EXPECT_EQ(marco().DatosCambiados, 1);
}

// With all but two records taken, a block of three is one short, which is the 1 in the message.
// The refusal is for the batch as a whole: neither the two rows that would fit nor the changed
// name of an existing teacher may reach the core.
TEST_F(AnadirTest, OKThatFindsTooFewRecordsStoresNoneAndKeepsTheDialogOpen)
{
    ProfIndet = 0;
    for (int i = 0; i < MaxProfes - 2; ++i)
        entidad(Profes, NProfes, "P" + QByteArray::number(i));
    crear();
    const std::vector<Entidad> antes = Profes;
    mensajes.answer(IDOK);
    conDialogo<TFormAnadirProfes>(&TMarcoDatos::BAnadirProfesClick, [&](TFormAnadirProfes &d) {
        dbase::Table &copia = datos().TablaProfTemp;
        // A changed existing row is not written either.
        copia.first();
        copia.edit();
        copia.fieldByName("NOMBRE").setBytes("Cambiado");
        copia.post();
        bloque(d, 3, QStringLiteral("Nu"));
        const int filas = copia.recordCount();
        const int resultado = pulsarOK(d);
        EXPECT_EQ(resultado, int(QDialog::Rejected));
        // The copy still has every row after the refusal, so the user can remove some and press OK
        // again.
        EXPECT_EQ(copia.recordCount(), filas);
        return resultado;
    });
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("No hay registros libres para 1 filas. No se ha a\u00F1adido ninguna."));
    EXPECT_EQ(mensajes.shown()[0].caption, fromCp1252(TituloAtencion));
    EXPECT_EQ(datos().TablaProf.recordCount(), MaxProfes - 2);
    EXPECT_TRUE(mismos(Profes.data(), antes.data(), sizeof(Entidad) * antes.size()));
}

TEST_F(AnadirTest, ABlockBelowOneAddsNothing)
{
    crear();
    conDialogo<TFormAnadirAulas>(&TMarcoDatos::BAnadirAulasClick, [&](TFormAnadirAulas &d) {
        bloque(d, 0);
        EXPECT_EQ(datos().TablaAulaTemp.recordCount(), 0);
        // An emptied number box is the other way to ask for no rows, so it is tried apart from an
        // explicit 0.
        d.EdNumProf->clear();
        d.BAnadirBloqueClick();
        EXPECT_EQ(datos().TablaAulaTemp.recordCount(), 0);
        return pulsarOK(d);
    });
    EXPECT_EQ(cuantas(Aulas), 0);
}

TEST_F(AnadirTest, WithNoNewNamesAllowedTheThreeButtonsAreDisabled)
{
    NoNuevosNomasgProfGrupAula = 1;
    crear();
    // The buttons are looked at after the texts are applied once more, so their disabled state has
    // to hold through that call.
    marco().AplicarIdioma();
    for (const char *nombre : {"BAnadirProfes", "BAnadirAulas", "BAnadirGrupo"}) {
        auto *boton = marco().findChild<QPushButton *>(QLatin1String(nombre));
        ASSERT_TRUE(boton) << nombre;
        EXPECT_FALSE(boton->isEnabled()) << nombre;
    }
    // TearDown() does not reset this option, so the test puts it back itself.
    NoNuevosNomasgProfGrupAula = 0;
}

// --- groups

class AnadirGrupoTest : public AnadirTest
{
protected:
    void plantilla()
    {
        // Lines marked C are offered as the group's own subjects and those marked O as optional
        // ones. EF and TEC have no entry in the list of names, so a group that includes EF gets
        // its line but no new subject name. The files go into the program's folder and must be
        // there before the dialog opens.
        EscribirPlantilla(programa(), QStringLiteral("general"), {{"ESO", "1"}, {"ESO", "2"}},
                          {{"ESO1", "MAT", "C", "4", "1111"},
                           {"ESO1", "LEN", "C", "4", "22"},
                           {"ESO1", "EF", "C", "2", "11"},
                           {"ESO1", "FRA", "O", "2", "11"},
                           {"ESO1", "MUS", "O", "2", "2"},
                           {"ESO2", "TEC", "C", "3", "111"}},
                          {{"MAT", "MATEM", "Matematicas", 2},
                           {"LEN", "LENGUA", "Lengua", 1},
                           {"FRA", "FRANCES", "Frances", 1},
                           {"MUS", "MUSICA", "Musica", 1}});
    }
    // The grid has a fixed number of rows, so the blank ones are skipped and only the subjects
    // listed are returned, in grid order.
    static QStringList optativas(TFormAnadirGrupo &d)
    {
        QStringList lista;
        for (int f = 0; f < TFormAnadirGrupo::FilasOptativas; ++f)
            if (!d.SGOptativas->item(f, 0)->text().isEmpty())
                lista << d.SGOptativas->item(f, 0)->text();
        return lista;
    }
    // Leaves the table past its last row, so a test that needs a certain row current must move
    // there after calling this. A row without a subject appears as an empty string.
    QStringList delGrupo()
    {
        QStringList lista;
        dbase::Table &t = datos().TablaAsigTemp;
        for (t.first(); !t.eof(); t.next())
            lista << fromCp1252(t.fieldByName("ASIG").asBytes());
        return lista;
    }
    // Matches by the group's text and not by the resolved index, so it finds lines whether or not
    // they are tied to a group yet. The pointers lead into Asigs and show later changes.
    static std::vector<const Asig *> lineasDe(const char *grup)
    {
        std::vector<const Asig *> v;
        for (int i = 0; i < MaxAsigs; ++i)
            if (Asigs[std::size_t(i)].ID != Ninguno && QByteArray(Asigs[std::size_t(i)].GRUP) == grup)
                v.push_back(&Asigs[std::size_t(i)]);
        return v;
    }
    // The dialog is left through its exit button every time. Creating or deleting a group is done
    // by en while the dialog is still open, so leaving is not what triggers it.
    void grupoDialogo(const std::function<void(TFormAnadirGrupo &)> &en)
    {
        conDialogo<TFormAnadirGrupo>(&TMarcoDatos::BAnadirGrupoClick, [&](TFormAnadirGrupo &d) {
            en(d);
            d.BSalir->click();
            return d.result();
        });
    }
};

TEST_F(AnadirGrupoTest, ACourseAndALetterNameTheGroupAndCreatingItWritesItsLinesAndMissingNames)
{
    plantilla();
    // Takes record 0 with N 10, which is why the new group is expected with N 20.
    entidad(Grupos, NGrupos, "B2", "");
    materia("LEN");
    materia("ZZ");
    crear();
    grupoDialogo([&](TFormAnadirGrupo &d) {
        d.wwDBLookupComboNivCur->setCurrentText(QStringLiteral("ESO1"));
        d.EdGrupo->setText(QStringLiteral("A"));
        EXPECT_EQ(d.EdAbrev->text(), QStringLiteral("E1A"));
        EXPECT_EQ(delGrupo(), (QStringList{"MAT", "LEN", "EF"}));
        EXPECT_EQ(optativas(d), (QStringList{"FRA", "MUS"}));
        // The second row is MUS. Moving it over makes four lines for the group: the three common
        // subjects and this optional one.
        d.SGOptativas->selectRow(1);
        d.SBDerClick();
        EXPECT_EQ(optativas(d), QStringList{"FRA"});
        d.BCrearGrupoClick();
    });
    const Entidad *grupo = buscar(Grupos, "E1A");
    ASSERT_TRUE(grupo);
    EXPECT_EQ(grupo->N, 20);
    EXPECT_STREQ(grupo->DatosGrupo.NIVEL, "ESO");
    EXPECT_STREQ(grupo->DatosGrupo.CURSO, "1");
    EXPECT_STREQ(grupo->DatosGrupo.GRUPO, "A");
    const std::vector<const Asig *> lineas = lineasDe("E1A");
    ASSERT_EQ(lineas.size(), 4u);
    QStringList asignaturas;
    for (const Asig *a : lineas) {
        asignaturas << QString::fromLatin1(a->ASIG);
        // The commit after the dialog ties each line to the new group at once.
        EXPECT_EQ(a->Grupo, grupo->ID);
    }
    // Sorted because only the set of subjects matters here, not which record each line took.
    asignaturas.sort();
    EXPECT_EQ(asignaturas, (QStringList{"EF", "LEN", "MAT", "MUS"}));
    // Names only for what the document lacks and the template has, all renumbered by abbreviation.
    QStringList nombres;
    for (int i = 0; i < MaxNomAsgs; ++i)
        if (NomAsgs[std::size_t(i)].ID != Ninguno)
            nombres << QString::fromLatin1(NomAsgs[std::size_t(i)].ABREV) + u':'
                           + QString::number(NumFilaNomAsg[std::size_t(i)]);
    nombres.sort();
    // LEN and ZZ were there before, while MAT and MUS come from the template. EF has a line but no
    // name in the template, so it is missing here.
    EXPECT_EQ(nombres, (QStringList{"LEN:1", "MAT:2", "MUS:3", "ZZ:4"}));
    // LEN and ZZ hold records 0 and 1, so MAT, the first name added, gets record 2, and its
    // default colour is taken from that same index.
    EXPECT_EQ(NomAsgs[2].ID, 2);
    EXPECT_STREQ(NomAsgs[2].NOMBRE, "Matematicas");
    EXPECT_EQ(NomAsgs[2].POND, 2);
    EXPECT_EQ(NomAsgs[2].COLORFONDO, ColorDefecto(2));
    EXPECT_EQ(NomAsgs[2].ESTILOFOND, 4);
}

TEST_F(AnadirGrupoTest, RecreatingAnExistingGroupKeepsTheLinesStillListedInPlace)
{
    plantilla();
    AulasAlter = UsarConcierto = 1;
    const int g = entidad(Grupos, NGrupos, "E1A", "");
    poner(Grupos[std::size_t(g)].DatosGrupo.NIVEL, "ESO");
    poner(Grupos[std::size_t(g)].DatosGrupo.CURSO, "1");
    for (const char *m : {"MAT", "LEN", "FRA", "MUS"})
        materia(m);
    for (const char *m : {"MAT", "LEN", "FRA"}) {
        Asig &a = linea(m, "E1A");
        // These fields are not part of a template line, so they show whether a kept line was left
        // alone or written anew from the template.
        poner(a.AULA[2], "LAB");
        poner(a.ACTIV, "MUS");
        poner(a.CCONCIERTO, "C1");
        // Copies exactly the 13 characters, without a terminator.
        std::memcpy(a.Pref, "0p010301x0204", 13);
        std::fill_n(a.Cuad, 20, 'x');
    }
    crear();
    // The records as the pages carry them into the core.
    marco().TodoAMemoria();
    const std::vector<Asig> antes(Asigs.begin(), Asigs.begin() + 3);
    grupoDialogo([&](TFormAnadirGrupo &d) {
        d.EdAbrev->setText(QStringLiteral("E1A"));
        EXPECT_EQ(delGrupo(), (QStringList{"FRA", "LEN", "MAT"}));
        // EF is a common subject of the course, but this group has no line for it, so it is
        // offered among the optional ones. FRA is optional in the template and is not offered,
        // since the group already has it.
        EXPECT_EQ(optativas(d), (QStringList{"EF", "MUS"}));
        // The rows come as FRA, LEN and MAT, so one step from the first makes LEN the current row
        // and the one moved out. It joins the end of the other list, which leaves MUS in row 1 for
        // the next move.
        datos().TablaAsigTemp.first();
        datos().TablaAsigTemp.next();
        d.SBIzqClick();
        d.SGOptativas->selectRow(1);
        d.SBDerClick();
        EXPECT_EQ(delGrupo(), (QStringList{"FRA", "MAT", "MUS"}));
        d.BCrearGrupoClick();
        // Created twice, the group still has one line a subject.
        d.BCrearGrupoClick();
    });
    // MAT and FRA must match byte for byte in records 0 and 2, which shows that creating the group
    // again neither rewrites nor moves the lines it keeps.
    EXPECT_TRUE(mismos(&Asigs[0], &antes[0], sizeof(Asig)));
    EXPECT_TRUE(mismos(&Asigs[2], &antes[2], sizeof(Asig)));
    const std::vector<const Asig *> lineas = lineasDe("E1A");
    ASSERT_EQ(lineas.size(), 3u);
    // The line moved in takes the record the line moved out left, with nothing of it.
    const Asig &nueva = Asigs[1];
    EXPECT_STREQ(nueva.ASIG, "MUS");
    EXPECT_STREQ(nueva.SESI, "2");
    EXPECT_STREQ(nueva.AULA[2], "");
    EXPECT_STREQ(nueva.CCONCIERTO, "");
    EXPECT_EQ(nueva.Pref[0], '\0');
    EXPECT_EQ(nueva.Cuad[0], '.');
    EXPECT_EQ(NAsigs, 3);
    EXPECT_EQ(cuantas(Grupos), 1);
    AulasAlter = UsarConcierto = 0;
}

TEST_F(AnadirGrupoTest, AGroupWithMoreLinesThanFreeRecordsIsNotCreated)
{
    plantilla();
    crear();
    // Set directly in the core after the window is built, so the lines page stays empty while only
    // two records are free. The course brings three common subjects, one more than fit.
    for (int i = 0; i < MaxAsigs - 2; ++i)
        Asigs[std::size_t(i)].ID = i;
    mensajes.answer(IDOK);
    grupoDialogo([&](TFormAnadirGrupo &d) {
        d.wwDBLookupComboNivCur->setCurrentText(QStringLiteral("ESO1"));
        d.EdGrupo->setText(QStringLiteral("A"));
        d.BCrearGrupoClick();
        // The group itself must not be added either, although there is room for it.
        EXPECT_EQ(d.TablaGrup2->recordCount(), 0);
    });
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("No hay registros libres para 1 filas. No se ha a\u00F1adido ninguna."));
    EXPECT_EQ(datos().TablaAsig.recordCount(), 0);
    EXPECT_EQ(cuantas(Grupos), 0);
}

TEST_F(AnadirGrupoTest, DeletingAGroupInTheDialogDeletesItsLinesAtOnce)
{
    plantilla();
    entidad(Grupos, NGrupos, "E1A", "");
    entidad(Grupos, NGrupos, "E1B", "");
    materia("MAT");
    linea("MAT", "E1A");
    linea("MAT", "E1B");
    crear();
    grupoDialogo([&](TFormAnadirGrupo &d) {
        d.TablaGrup2->first();
        d.BorrarGrupo();
        // Checked while the dialog is still open: the line has left the page and its core record
        // is free before the final commit.
        EXPECT_EQ(datos().TablaAsig.recordCount(), 1);
        EXPECT_EQ(Asigs[0].ID, Ninguno);
    });
    EXPECT_FALSE(buscar(Grupos, "E1A"));
    EXPECT_TRUE(buscar(Grupos, "E1B"));
    EXPECT_EQ(lineasDe("E1B").size(), 1u);
}

TEST_F(AnadirGrupoTest, TheBlankDefaultGroupGoesOnOpening)
{
    plantilla();
    entidad(Grupos, NGrupos, "10", "");
    crear();
    // The count is taken before anything is pressed, so the removal belongs to opening the dialog.
    // The check after it shows that the core loses the group too.
    grupoDialogo([&](TFormAnadirGrupo &d) { EXPECT_EQ(d.TablaGrup2->recordCount(), 0); });
    EXPECT_EQ(cuantas(Grupos), 0);
}

TEST_F(AnadirGrupoTest, MovingAllBackEndsOverRowsWithoutASubjectAndAFullListTakesNoMore)
{
    plantilla();
    crear();
    grupoDialogo([&](TFormAnadirGrupo &d) {
        d.wwDBLookupComboNivCur->setCurrentText(QStringLiteral("ESO1"));
        d.EdGrupo->setText(QStringLiteral("A"));
        dbase::Table &lista = datos().TablaAsigTemp;
        // A row with no subject has nothing to move, so moving all back must step over it and
        // still finish. It is the only row left in the group's list.
        lista.append();
        lista.post();
        d.SIzqTodoClick();
        EXPECT_EQ(delGrupo(), QStringList{""});
        // The subjects moved back go after the optional ones already listed, in the order they had
        // in the group.
        EXPECT_EQ(optativas(d), (QStringList{"FRA", "MUS", "MAT", "LEN", "EF"}));
        // Fill the list to its last row: a subject moved back then stays with the group.
        for (int f = 0; f < TFormAnadirGrupo::FilasOptativas; ++f)
            d.SGOptativas->item(f, 0)->setText(QStringLiteral("X"));
        lista.append();
        lista.fieldByName("ASIG").setBytes("MAT");
        lista.post();
        d.SIzqTodoClick();
        // With no blank row left in the grid the subject has nowhere to go, and it must stay in
        // the group's list instead of being lost.
        EXPECT_EQ(delGrupo().count(QStringLiteral("MAT")), 1);
    });
}

struct CasoPlantillaMala
{
    const char *nombre;
    // Receives the folder of the template and damages what is in it.
    std::function<void(const QString &)> estropear;
    // The file the last message has to name, or null when no template is left at all. It also
    // decides how many messages are expected, two with a name and one without.
    const char *archivo;
};

TEST_F(AnadirGrupoTest, ATemplateThatCannotBeReadOrIsMissingCreatesNothing)
{
    const CasoPlantillaMala casos[] = {
        {"truncated", [](const QString &c) {
             QFile f(c + QStringLiteral("/AsigCurPl.DBF"));
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             // A dBASE header takes 32 bytes and 32 more for each field, so a cut at 40 ends
             // inside the description of the first field.
             f.resize(40);
         }, "AsigCurPl"},
        {"no levels", [](const QString &c) { QFile::remove(c + QStringLiteral("/NivCurPl.dbf")); }, "NivCurPl"},
        {"no folder", [](const QString &c) { QDir(c + QStringLiteral("/..")).removeRecursively(); }, nullptr},
    };
    for (const CasoPlantillaMala &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        VaciarTablas();
        crear();
        // Done after the window is built, so the damage is met when the dialog opens. The loop
        // does not undo it between cases, and the last one deletes the whole plantillas folder,
        // one level above the path given.
        caso.estropear(programa() + QStringLiteral("/plantillas/general"));
        const std::vector<Entidad> grupos = Grupos;
        for (int i = caso.archivo ? 2 : 1; i > 0; --i)
            mensajes.answer(IDOK);
        // The list of messages grows over all the cases, so each one counts from where the last
        // ended.
        const std::size_t vistos = mensajes.shown().size();
        grupoDialogo([&](TFormAnadirGrupo &d) {
            d.EdAbrev->setText(QStringLiteral("X1"));
            d.BCrearGrupoClick();
        });
        ASSERT_GE(mensajes.shown().size(), vistos + 1);
        const ShownMessage &aviso = mensajes.shown().back();
        if (caso.archivo) {
            EXPECT_EQ(mensajes.shown().size(), vistos + 2);
            // Letter case is ignored because the message may write the file's name differently
            // from the table here.
            EXPECT_TRUE(aviso.text.contains(QLatin1String(caso.archivo), Qt::CaseInsensitive)) << aviso.text.toStdString();
            EXPECT_EQ(aviso.caption, QString::fromLatin1(TituloAplicacion));
        } else {
            EXPECT_EQ(mensajes.shown().size(), vistos + 1);
            EXPECT_EQ(aviso.text, QStringLiteral("No hay ninguna plantilla en la carpeta Plantillas."));
            EXPECT_EQ(aviso.caption, fromCp1252(TituloAtencion));
        }
        EXPECT_EQ(datos().TablaGrup.recordCount(), 0);
        EXPECT_EQ(datos().TablaAsig.recordCount(), 0);
        EXPECT_TRUE(mismos(Grupos.data(), grupos.data(), sizeof(Entidad) * grupos.size()));
        principal().CerrarVentanas();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
