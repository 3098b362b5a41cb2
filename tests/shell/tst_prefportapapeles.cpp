/*
 * Checks copying, cutting and pasting of preferences, a weekly pattern together with its
 * conditions, between teachers, groups, rooms and class lines. Entering a grid or condition edit
 * picks the owner, copy or cut fills the clipboard held in the state, and paste writes it to the
 * owner entered last. Paste-into instead writes to teachers named by abbreviation. The first tests
 * call the state functions directly; the later ones go through the window's buttons and the
 * teachers' list dialog, which needs a table on disk.
 */
#include "shell/DialogoLista.h"
#include "shell/FormPref.h"

#include "support/DialogoModal.h"
#include "support/EscuelaPref.h"

#include "core/Textos.h"

#include "database/Catalogo.h"
#include "database/DataMod.h"

#include "platform/Cp1252.h"
#include "platform/dbase/Table.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <memory>

namespace {

// The class line l joins G1, P1 and A1, so showing its one row fills the grids of all four owners.
// Teacher and room get different patterns and conditions, which lets a test tell whose data
// arrived; the group gets none.
class PrefPortapapeles : public EscuelaPref
{
protected:
    void SetUp() override
    {
        EscuelaPref::SetUp();
        t = prof("P1");
        g = grupo("G1");
        a = aula("A1");
        l = linea({.asig = "MAT", .grup = "G1", .prof = "P1", .aula = "A1"});
        Entidad &p = Profes[std::size_t(t)];
        conCondiciones(Profes, t, "x(0,1),2p(4,6)");
        p.Cuad[14] = p.Cuad[15] = 'z';
        Entidad &r = Aulas[std::size_t(a)];
        conCondiciones(Aulas, a, "Vo(1,2)");
        r.Cuad[0] = r.Cuad[1] = '3';
        // Comes last because the state keeps its own copy of cells and texts; owners changed after
        // this would not appear in it.
        mostrar(PaginaPref::Asig, l);
    }

    int t = 0, g = 0, a = 0, l = 0;
};

TEST_F(PrefPortapapeles, CopyFromATeacherAndPasteIntoAGroup)
{
    EXPECT_FALSE(estado.Botones.Pegar);
    EntrarRejilla(estado, PrefProf);
    CopiarPref(estado);
    EXPECT_TRUE(estado.Botones.Pegar);
    EXPECT_TRUE(estado.Botones.PegarEn);
    EntrarRejilla(estado, PrefGrup);
    PegarPref(estado);
    EXPECT_EQ(cuad(Grupos[std::size_t(g)].Cuad), cuad(Profes[std::size_t(t)].Cuad));
    EXPECT_EQ(condiciones(Grupos[std::size_t(g)].Pref), condiciones(Profes[std::size_t(t)].Pref));
    EXPECT_EQ(TextoEdicionPref(estado.Texto[PrefGrup]), "x(0,1),2p(4,6)");
    // The group's grid shows the pasted pattern under the pasted conditions.
    EXPECT_EQ(estado.Celdas[PrefGrup][0], 'x');
    // Slot 0 shows x from the condition x(0,1), while slot 14 is covered by no condition and so
    // shows the pattern's z.
    EXPECT_EQ(estado.Celdas[PrefGrup][14], 'z');
    EXPECT_EQ(ArchivoModificado, 1);
}

TEST_F(PrefPortapapeles, CutOnARoomClearsItAndKeepsWhatItHad)
{
    // Taken before the cut, which blanks the room's own pattern; the clipboard is compared with
    // this copy afterwards.
    const std::string cuadAntes = cuad(Aulas[std::size_t(a)].Cuad);
    EntrarRejilla(estado, PrefAula);
    CortarPref(estado);
    EXPECT_EQ(cuad(Aulas[std::size_t(a)].Cuad), cuadCon({}));
    EXPECT_EQ(condiciones(Aulas[std::size_t(a)].Pref), condiciones(""));
    EXPECT_EQ(cuad(estado.CuadPortapapeles), cuadAntes);
    // The clipboard holds conditions as readable text, not in the coded form that the owner
    // stores.
    EXPECT_EQ(fieldText(estado.TextoPortapapeles), "Vo(1,2)");
    EXPECT_EQ(estado.Texto[PrefAula][0], '\0');
    EXPECT_EQ(estado.Celdas[PrefAula][0], '.');
    EXPECT_TRUE(estado.Botones.Pegar);
}

TEST_F(PrefPortapapeles, PasteIntoAClassLineCoversTheWholeWeek)
{
    // The marker fills the whole array, including the slots past the week's end, so it shows
    // exactly how far the paste reaches.
    std::fill(std::begin(Asigs[std::size_t(l)].Cuad), std::end(Asigs[std::size_t(l)].Cuad), '#');
    EntrarRejilla(estado, PrefAula);
    CopiarPref(estado);
    EntrarRejilla(estado, PrefAsig);
    PegarPref(estado);
    // Only the first SlotsSemana() slots should come from the room; the remaining TamCuad -
    // SlotsSemana() must still hold the marker.
    const std::string semana = cuad(Aulas[std::size_t(a)].Cuad).substr(0, std::size_t(SlotsSemana()));
    EXPECT_EQ(cuad(Asigs[std::size_t(l)].Cuad), semana + std::string(std::size_t(TamCuad - SlotsSemana()), '#'));
    // A room's condition goes to a class line as it is.
    EXPECT_EQ(condiciones(Asigs[std::size_t(l)].Pref), condiciones("Eo24"));
}

TEST_F(PrefPortapapeles, AClassLinesAlternationReachesTeachersOnlyThroughPasteInto)
{
    EntrarCondiciones(estado, PrefAsig);
    // Leaving the edit is what stores the typed text in the class line, so it has to happen before
    // the copy.
    SalirCondiciones(estado, QStringLiteral("Alt,Lx(1,2)"));
    EntrarRejilla(estado, PrefAsig);
    CopiarPref(estado);
    EXPECT_FALSE(estado.Botones.PegarEn);
    // The class line's own pattern, not the merged one its grid shows.
    EXPECT_EQ(cuad(estado.CuadPortapapeles), cuad(Asigs[std::size_t(l)].Cuad));

    const int otro = prof("P2");
    // Called directly, the function pastes even though the button's flag is off after a copy from
    // a class line. P2 receives the alternation as T@@@ followed by Ax24, which is Monday, x, and
    // the hours 1 and 2 doubled.
    PegarEnPref(estado, PrefProf, {"P2"});
    EXPECT_EQ(condiciones(Profes[std::size_t(otro)].Pref), condiciones("T@@@Ax24"));

    EntrarRejilla(estado, PrefProf);
    // An ordinary paste into a teacher drops the alternation: from the same clipboard P1 gets just
    // Ax24.
    PegarPref(estado);
    EXPECT_EQ(condiciones(Profes[std::size_t(t)].Pref), condiciones("Ax24"));
}

TEST_F(PrefPortapapeles, PasteIntoPassesOverOwnersNotFoundOutright)
{
    prof("P2");
    // A copy by value, not a reference, so that a wrong paste could not change the expected values
    // too.
    const Entidad antes = Profes[std::size_t(t)];
    EntrarRejilla(estado, PrefAula);
    CopiarPref(estado);
    // An unknown name, a wildcard and an empty text. P* would reach P1 if names were matched as
    // patterns, but only an exact abbreviation counts, so nothing changes and the file stays
    // unmodified.
    PegarEnPref(estado, PrefProf, {"ZZ", "P*", ""});
    EXPECT_EQ(cuad(Profes[std::size_t(t)].Cuad), cuad(antes.Cuad));
    EXPECT_EQ(condiciones(Profes[std::size_t(t)].Pref), condiciones(antes.Pref));
    EXPECT_EQ(ArchivoModificado, 0);
}

TEST_F(PrefPortapapeles, PasteButtonsFollowTheClipboardAndTheGridEntered)
{
    TFormPref form(nullptr);
    ASSERT_TRUE(ActualizarPref(form.estado(), PaginaPref::Asig, l));
    form.MostrarFila();
    // P stands for paste enabled and E for paste-into enabled, so "P-" means the clipboard can
    // only go to the current owner.
    const auto botones = [&] {
        return std::string(form.BPegar->isEnabled() ? "P" : "-") + (form.BPegarEn->isEnabled() ? "E" : "-");
    };
    // The steps run on one form and each starts from what the previous one left. Paste stays on
    // after the first copy. Paste-into turns on when a teacher's grid is entered, even with a
    // class line's data in the clipboard, and goes off again at the class line's grid. Entering
    // the room's condition edit does not alter it, but copying from the room turns it on.
    const struct
    {
        const char *paso;
        std::function<void()> hacer;
        const char *botones;
    } pasos[] = {
        {"a teacher's grid before any copy", [&] { form.gridPrefEnter(PrefProf); }, "--"},
        {"copy from the class line", [&] { form.gridPrefEnter(PrefAsig); form.BCopiarClick(); }, "P-"},
        {"the teacher's grid", [&] { form.gridPrefEnter(PrefProf); }, "PE"},
        {"the class line's grid", [&] { form.gridPrefEnter(PrefAsig); }, "P-"},
        {"the room's condition edit leaves paste-into", [&] { form.EditPrefEnter(PrefAula); }, "P-"},
        {"copy from the room", [&] { form.BCopiarClick(); }, "PE"},
        {"another row", [&] { ActualizarPref(form.estado(), PaginaPref::Prof, t); form.MostrarFila(); }, "PE"},
    };
    for (const auto &paso : pasos) {
        SCOPED_TRACE(paso.paso);
        paso.hacer();
        EXPECT_EQ(botones(), paso.botones);
    }
}

// The teachers' list of the working tables, in a program folder of its own.
class PrefPegarEn : public PrefPortapapeles
{
protected:
    void SetUp() override
    {
        PrefPortapapeles::SetUp();
        datos = std::make_unique<TDataMod>(dir.path());
        // The global pointer only borrows the module; datos owns it, and TearDown clears the
        // pointer before destroying the module so that it does not dangle.
        DataMod = datos.get();
        dbase::Table &tabla = datos->TablaProfList;
        datos->Database.createTable(tabla.tableName(), ArchivoDeTrabajo(tabla.tableName())->definicion);
        tabla.open();
        // The rows go in out of order so that the list has to sort them. P1 already exists from
        // the base fixture, hence the lookup that avoids adding a teacher twice.
        for (const char *abrev : {"P4", "P2", "P3", "P1"}) {
            if (BuscarEntidad(Profes, abrev, -1) == Ninguno)
                prof(abrev);
            tabla.append();
            tabla.fieldByName("ABREV").setBytes(abrev);
            tabla.fieldByName("NOMBRE").setBytes(QByteArray("Nombre ") + abrev);
            tabla.post();
        }
        tabla.close();
    }
    void TearDown() override
    {
        DataMod = nullptr;
        datos.reset();
        PrefPortapapeles::TearDown();
    }

    // Declared before datos, so it is destroyed after it and the folder outlives the module that
    // works in it.
    QTemporaryDir dir;
    std::unique_ptr<TDataMod> datos;
};

TEST_F(PrefPegarEn, TheTeachersChosenInTheListGetTheClipboard)
{
    TFormPref form(nullptr);
    ASSERT_TRUE(ActualizarPref(form.estado(), PaginaPref::Asig, l));
    form.MostrarFila();
    form.gridPrefEnter(PrefAula);
    form.BCopiarClick();
    form.gridPrefEnter(PrefProf);
    // Built with an explicit length, because the cells are compared as a block of TamCuad
    // characters and not as a terminated string.
    const std::string celdasProf(form.estado().Celdas[PrefProf], TamCuad);

    std::vector<QByteArray> elegidas;
    bool visto = false;
    AlAbrirse<DialogoLista>(
        [&](DialogoLista &lista) {
            EXPECT_EQ(lista.objectName(), "wwLookupDialogProfes");
            EXPECT_EQ(lista.windowTitle(), "Lista de profesores");
            QStringList titulos;
            for (int c = 0; c < lista.Rejilla->model()->columnCount(); ++c) {
                // Turns a position on screen into the model's column, so the titles are gathered
                // in the order the user sees, leaving out hidden columns.
                const int columna = lista.Rejilla->horizontalHeader()->logicalIndex(c);
                if (!lista.Rejilla->isColumnHidden(columna))
                    titulos << lista.Rejilla->model()->headerData(columna, Qt::Horizontal).toString();
            }
            EXPECT_EQ(titulos, QStringList({"Abrev", "Nombre", "Departamento"}));
            // Sorted by abbreviation: P1 P2 P3 P4.
            QAbstractItemModel *m = lista.Rejilla->model();
            // Select without clearing adds each row to the selection. Rows 2, 0 and 3 are P3, P1
            // and P4, and the expected result keeps that order of choosing, not the order of the
            // list.
            for (int fila : {2, 0, 3})
                lista.Rejilla->selectionModel()->select(m->index(fila, 0),
                                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
            elegidas = lista.Elegidas("ABREV");
            lista.BOK->click();
        },
        visto);
    form.BPegarEnClick();
    EXPECT_TRUE(visto);
    EXPECT_EQ(elegidas, (std::vector<QByteArray>{"P3", "P1", "P4"}));
    for (const char *abrev : {"P3", "P1", "P4"}) {
        SCOPED_TRACE(abrev);
        const Entidad &e = Profes[std::size_t(BuscarEntidad(Profes, abrev, -1))];
        EXPECT_EQ(cuad(e.Cuad), cuad(Aulas[std::size_t(a)].Cuad));
        EXPECT_EQ(condiciones(e.Pref), condiciones(Aulas[std::size_t(a)].Pref));
    }
    // P2, in row 1, was not selected and must stay without conditions.
    EXPECT_EQ(condiciones(Profes[std::size_t(BuscarEntidad(Profes, "P2", -1))].Pref), condiciones(""));
    // The grids keep what they showed until the row is shown again.
    EXPECT_EQ(std::string(form.estado().Celdas[PrefProf], TamCuad), celdasProf);
    // Loading the row again refreshes the cells: slot 0 now shows the 3 from the room's pattern.
    ASSERT_TRUE(ActualizarPref(form.estado(), PaginaPref::Asig, l));
    form.MostrarFila();
    EXPECT_EQ(form.estado().Celdas[PrefProf][0], '3');
    // The list table's fields get their own display back.
    datos->TablaProfList.open();
    EXPECT_TRUE(datos->TablaProfList.fieldByName("N").isVisible());
    datos->TablaProfList.close();
}

TEST_F(PrefPegarEn, AListClosedOtherwiseChangesNothing)
{
    TFormPref form(nullptr);
    ASSERT_TRUE(ActualizarPref(form.estado(), PaginaPref::Asig, l));
    form.MostrarFila();
    form.gridPrefEnter(PrefAula);
    form.BCopiarClick();
    form.gridPrefEnter(PrefProf);
    const Entidad antes = Profes[std::size_t(t)];
    bool visto = false;
    AlAbrirse<DialogoLista>(
        [](DialogoLista &lista) {
            // Row 0 is P1, the very teacher compared below, so Cancel has a real choice to
            // discard.
            lista.Rejilla->selectRow(0);
            lista.BCancelar->click();
        },
        visto);
    form.BPegarEnClick();
    EXPECT_TRUE(visto);
    EXPECT_EQ(cuad(Profes[std::size_t(t)].Cuad), cuad(antes.Cuad));
    EXPECT_EQ(condiciones(Profes[std::size_t(t)].Pref), condiciones(antes.Pref));
}

} // namespace
