/*
 * Checks the wizard that builds schedule conditions, first as plain values, then as a dialog, then
 * launched from the preferences window. Choices of day, type and hours become one item per chosen
 * day, appended to a sample text that is rewritten in its normal form. In the window tests a row
 * is loaded and shown, and a teacher's grid or condition edit may be entered to make that teacher
 * the active owner. The wizard then starts from the owner's conditions, and only its OK button
 * writes the sample back.
 */
#include "shell/FormPref.h"
#include "shell/FormPrefAsist.h"

#include "support/DialogoModal.h"
#include "support/EscuelaPref.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

namespace {

class PrefAsistente : public EscuelaPref
{
protected:
    // Leaves teacher P1 with the single condition x(0,1), which the later tests expect to find in
    // the sample, keep on Cancel or lose on OK.
    void SetUp() override
    {
        EscuelaPref::SetUp();
        t = prof("P1");
        conCondiciones(Profes, t, "x(0,1)");
    }

    // Runs the wizard from the window; en runs on it once it is up.
    static void conAsistente(TFormPref &form, const std::function<void(TFormPrefAsist &)> &en)
    {
        // The callback is registered before the click because the wizard is handled inside
        // BAsistenteClick. The flag matters: if no wizard opened, the checks inside en would be
        // skipped and the test would pass without them.
        bool visto = false;
        AlAbrirse<TFormPrefAsist>(en, visto);
        form.BAsistenteClick();
        EXPECT_TRUE(visto);
    }

    int t = 0;
};

// Each case changes fresh initial values, adds once and compares the whole sample. Day 0 gives L
// and day 2 gives X, so two marked days yield two items with the same hours. A count of 2 becomes
// the prefix in 2p(0,6), while 9 exceeds the week and the prefix disappears.
TEST_F(PrefAsistente, AddingAnItemAppendsItAndGivesTheNormalForm)
{
    struct Caso
    {
        const char *nombre;
        std::function<void(ValoresAsistente &)> elegir;
        const char *muestra;
    };
    const Caso casos[] = {
        {"defaults on an empty sample", [](ValoresAsistente &) {}, "x(0,6)"},
        {"Monday and Wednesday",
         [](ValoresAsistente &v) {
             MarcarDia(v, 0, true);
             MarcarDia(v, 2, true);
             v.Tipo = 'o';
             v.Desde = "2";
             v.Hasta = "3";
         },
         "Lo(2,3),Xo(2,3)"},
        {"a number of days",
         [](ValoresAsistente &v) {
             MarcarNumeroDias(v, true);
             v.NumDias = "2";
             v.Tipo = 'p';
         },
         "2p(0,6)"},
        {"more days than the week has: every day",
         [](ValoresAsistente &v) {
             MarcarNumeroDias(v, true);
             v.NumDias = "9";
             v.Tipo = 'p';
         },
         "p(0,6)"},
        {"after a closing bracket a comma", [](ValoresAsistente &v) { v.Muestra = "Lz(1,2)"; }, "Lz(1,2),x(0,6)"},
        {"no comma after other text: the item is Monday's", [](ValoresAsistente &v) { v.Muestra = "L"; }, "Lx(0,6)"},
        {"no day chosen: only the normal form",
         [](ValoresAsistente &v) {
             // With all days unmarked nothing is appended, yet the sample is still normalised:
             // lx(1,2) comes back as Lx(1,2).
             MarcarTodosDias(v, false);
             v.Muestra = "lx(1,2)";
         },
         "Lx(1,2)"},
        {"what cannot be read goes",
         [](ValoresAsistente &v) {
             MarcarTodosDias(v, false);
             v.Muestra = "Lq(1,2)";
         },
         ""},
        {"half hours as typed",
         [](ValoresAsistente &v) {
             // The half sign takes more than one byte in UTF-8, so both this value and the
             // expected text go through fromUtf8.
             v.Desde = QString::fromUtf8("1½");
             v.Hasta = "2";
         },
         "x(1½,2)"},
        {"a fourth condition stays on the line", [](ValoresAsistente &v) { v.Muestra = "Lx(0,1),Mx(0,1),Xx(0,1)"; },
         "Lx(0,1),Mx(0,1),Xx(0,1),x(0,6)"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        ValoresAsistente v = ValoresIniciales();
        caso.elegir(v);
        AnadirCondicion(v);
        EXPECT_EQ(v.Muestra, QString::fromUtf8(caso.muestra));
    }
}

TEST_F(PrefAsistente, TheDialogStartsFromItsDefaultsWithTheDaysOfTheWeek)
{
    for (int dias : {5, 7, 3}) {
        SCOPED_TRACE(dias);
        // Must be set before the dialog is constructed, since the day boxes are already hidden or
        // not when the constructor returns. With 5, Saturday and Sunday are hidden; with 3,
        // Thursday onwards.
        NumDias = dias;
        TFormPrefAsist asistente(nullptr);
        EXPECT_TRUE(asistente.RBProhib->isChecked());
        EXPECT_EQ(asistente.EdDesde->text(), "0");
        EXPECT_EQ(asistente.EdHasta->text(), "6");
        EXPECT_TRUE(asistente.CBTodosDias->isChecked());
        EXPECT_EQ(asistente.EdNumDias->text(), "6");
        EXPECT_FALSE(asistente.EdNumDias->isEnabled());
        const QCheckBox *semana[] = {asistente.CBLunes,   asistente.CBMartes, asistente.CBMierc,  asistente.CBJueves,
                                     asistente.CBViernes, asistente.CBSabado, asistente.CBDomingo};
        // The dialog is not shown here, so isVisible would be false for every box; isHidden tells
        // the explicitly hidden ones apart.
        for (int d = 0; d < MaxDias; ++d)
            EXPECT_EQ(semana[d]->isHidden(), d >= dias) << semana[d]->objectName().toStdString();
        asistente.BAnadir->click();
        EXPECT_EQ(asistente.EdMuestra->text(), "x(0,6)");
    }
}

TEST_F(PrefAsistente, TheDayChoicesExcludeEachOther)
{
    TFormPrefAsist asistente(nullptr);
    // One character per state: all days, Monday, Friday, number of days, and last whether the
    // number can be edited. The string "---Ne" means only the count is ticked and its field is
    // enabled.
    const auto casillas = [&] {
        return std::string(asistente.CBTodosDias->isChecked() ? "T" : "-")
               + (asistente.CBLunes->isChecked() ? "L" : "-") + (asistente.CBViernes->isChecked() ? "V" : "-")
               + (asistente.CBNumDias->isChecked() ? "N" : "-") + (asistente.EdNumDias->isEnabled() ? "e" : "-");
    };
    // The steps build on each other, so their order matters. Single days add up (L, then L and V),
    // but ticking the count or all days clears them. Clicking a ticked box again leaves no choice
    // at all, which is allowed.
    const struct
    {
        QCheckBox *caja;
        const char *despues;
    } pasos[] = {
        {asistente.CBLunes, "-L---"},   {asistente.CBViernes, "-LV--"}, {asistente.CBNumDias, "---Ne"},
        {asistente.CBLunes, "-L---"},   {asistente.CBTodosDias, "T----"}, {asistente.CBTodosDias, "-----"},
        {asistente.CBNumDias, "---Ne"}, {asistente.CBNumDias, "-----"}, {asistente.CBViernes, "--V--"},
        {asistente.CBViernes, "-----"},
    };
    for (const auto &paso : pasos) {
        SCOPED_TRACE(paso.caja->objectName().toStdString());
        paso.caja->click();
        EXPECT_EQ(casillas(), paso.despues);
    }
}

TEST_F(PrefAsistente, OkStoresTheSampleForTheActiveOwner)
{
    TFormPref form(nullptr);
    ASSERT_TRUE(ActualizarPref(form.estado(), PaginaPref::Prof, t));
    form.MostrarFila();
    // Entering the grid makes the teacher the active owner; without it the wizard would start
    // empty and OK would store nothing.
    form.gridPrefEnter(PrefProf);
    conAsistente(form, [](TFormPrefAsist &a) {
        EXPECT_EQ(a.EdMuestra->text(), "x(0,1)");
        a.RBPonObli->click();
        a.CBMartes->click();
        a.BAnadir->click();
        a.BOK->click();
    });
    // Stored conditions take four characters: day, type, start and end. Here @ is every day and B
    // is Tuesday, and each hour is kept as the character '0' plus twice its value, so 6 becomes
    // '0' + 12, which is '<'.
    EXPECT_EQ(condiciones(Profes[std::size_t(t)].Pref), condiciones("@x02Bo0<"));
    EXPECT_EQ(form.EditPrefProf->toPlainText(), "x(0,1),Mo(0,6)");
    EXPECT_EQ(ArchivoModificado, 1);
}

TEST_F(PrefAsistente, BorrarThenOkEmptiesTheConditionsAndCancelLeavesThem)
{
    // Cancel has to come first: both passes share the same teacher, and the accepted pass empties
    // the conditions that the cancelled one expects to find.
    for (bool aceptar : {false, true}) {
        SCOPED_TRACE(aceptar);
        TFormPref form(nullptr);
        ASSERT_TRUE(ActualizarPref(form.estado(), PaginaPref::Prof, t));
        form.MostrarFila();
        form.EditPrefEnter(PrefProf);
        conAsistente(form, [aceptar](TFormPrefAsist &a) {
            a.BBorrar->click();
            EXPECT_TRUE(a.EdMuestra->text().isEmpty());
            (aceptar ? a.BOK : a.BCancelar)->click();
        });
        EXPECT_EQ(condiciones(Profes[std::size_t(t)].Pref), condiciones(aceptar ? "" : "@x02"));
    }
}

TEST_F(PrefAsistente, WithNoActiveOwnerTheSampleStartsEmptyAndNothingIsStored)
{
    TFormPref form(nullptr);
    ASSERT_TRUE(ActualizarPref(form.estado(), PaginaPref::Prof, t));
    form.MostrarFila();
    // No grid or edit was entered, so the sample is empty although the row shown belongs to a
    // teacher with a condition. Adding an item first makes sure OK has something it could have
    // stored.
    conAsistente(form, [](TFormPrefAsist &a) {
        EXPECT_TRUE(a.EdMuestra->text().isEmpty());
        a.BAnadir->click();
        a.BOK->click();
    });
    EXPECT_EQ(condiciones(Profes[std::size_t(t)].Pref), condiciones("@x02"));
    EXPECT_EQ(ArchivoModificado, 0);
}

} // namespace
