/*
 * Checks the filter that decides which rows a print run puts out. LeerSeleccion turns the texts of
 * the dialog into a SeleccionImpresion, and SeImprime is then asked row by row. That object also
 * carries the running count NumHorario, so rows must be offered in table order and the count must
 * start at 0 for each pass. The two kinds of run, one or several per page, follow different rules
 * and keep separate selections.
 */
#include "printing/SeleccionImpresion.h"

#include <gtest/gtest.h>

#include <QString>

#include <string>
#include <vector>

namespace {

struct Ficha
{
    const char *abrev;
    const char *depart;
    bool enHorario = true;
};

// Teachers in the order of their table; PX names no teacher of the timetable.
const std::vector<Ficha> Profesores = {
    {"P1", "DEP"},
    {"P2", "MAT"},
    {"P3", "DEP"},
    {"*P", "DEP"},
    {"P5", "MATEM\xC1TICAS"},
    {"PX", "DEP", false},
    {"P6", "LEN"},
};

// The abbreviations printed in one pass over fichas.
std::string imprimidas(SeleccionImpresion &sel, TipoImpresion tipo, const std::vector<Ficha> &fichas)
{
    // SeImprime is called for refused rows too, since it moves sel.NumHorario, on which the range
    // depends.
    std::string salida;
    for (const Ficha &f : fichas)
        if (SeImprime(sel, tipo, {f.abrev, f.depart, f.enHorario}))
            salida += std::string(f.abrev) + ' ';
    return salida;
}

TEST(SeleccionImpresion, OnePerPageRules)
{
    // Sixty entries of five characters, "Q000," to "Q059,", fill 300 characters, so the one name
    // that matches a teacher, P6, lies wholly beyond them. A list cut at 300 would print nothing.
    const QString lista300 = [] {
        QString l;
        for (int i = 0; i < 60; ++i)
            l += QStringLiteral("Q%1,").arg(i, 3, 10, QLatin1Char('0'));
        return l + QStringLiteral("P6");
    }();
    ASSERT_GT(lista300.size(), 300);
    struct Case
    {
        TextosSeleccion textos;
        bool profesores;
        const char *actual;
        std::string impresas;
    };
    // A range counts the teachers of the timetable from 1: *P takes number 4 though it is not
    // printed, and PX takes none, so 3 to 5 gives P3 and P5 and P6 is number 6. A usable range
    // wins over the list; an empty, negative or non-numeric end drops the range and the list
    // applies. The blank in "P1, P2" belongs to the second entry, which then matches nobody.
    const Case cases[] = {
        {{.Lista = "P1,P2"}, true, "", "P1 P2 "},
        {{.Lista = "P1, P2"}, true, "", "P1 "},
        {{.Lista = "P1,,P5   "}, true, "", "P1 P5 "},
        {{.Lista = "*P,PX"}, true, "", ""},
        {{.Desde = "3", .Hasta = "5", .Lista = "P1"}, true, "", "P3 P5 "},
        {{.Desde = " 3", .Hasta = "+5x"}, true, "", "P3 P5 "},
        {{.Desde = "3", .Hasta = "99999999999999999999"}, true, "", "P3 P5 P6 "},
        {{.Desde = "3", .Hasta = "", .Lista = "P2"}, true, "", "P2 "},
        {{.Desde = "x", .Hasta = "5", .Lista = "P2"}, true, "", "P2 "},
        {{.Desde = "-3", .Hasta = "5", .Lista = "P2"}, true, "", "P2 "},
        {{.Depart = "dep"}, true, "", "P1 P3 "},
        {{.Depart = "matem\u00e1ticas  "}, true, "", "P5 "},
        {{.Depart = "dep"}, false, "", "P1 P2 P3 P5 P6 "},
        {{.SoloActual = true, .Lista = "P2"}, true, "P3", "P3 "},
        {{.SoloActual = true}, true, "*P", ""},
        {{.Lista = lista300}, true, "", "P6 "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "desde '" << c.textos.Desde.toStdString() << "' hasta '"
                                        << c.textos.Hasta.toStdString() << "' lista '"
                                        << c.textos.Lista.left(20).toStdString() << "' depart '"
                                        << c.textos.Depart.toStdString() << "'");
        SeleccionImpresion sel = LeerSeleccion(c.textos, c.profesores);
        // The current owner is no part of the dialog texts, so it is set after LeerSeleccion.
        sel.AbrevActual = c.actual;
        EXPECT_EQ(imprimidas(sel, TipoImpresion::UnoPorPagina, Profesores), c.impresas);
        EXPECT_EQ(sel.NumHorario, 6); // every teacher of the timetable, printed or not
    }
}

TEST(SeleccionImpresion, ListIsFramedWholeAndTheDepartmentKeptForTeachersOnly)
{
    const QString lista = QString(300, QLatin1Char('A')) + QStringLiteral(", B  ");
    const SeleccionImpresion sel = LeerSeleccion({.Lista = lista, .Depart = " dep "}, true);
    // Trailing blanks go and the inner one before B stays. The commas added at both ends make the
    // first and last entries look like those in the middle.
    EXPECT_EQ(sel.ListaAbrev, ',' + QByteArray(300, 'A') + ", B,");
    EXPECT_EQ(sel.FiltroDepart, " dep");
    EXPECT_TRUE(LeerSeleccion({.Depart = "dep"}, false).FiltroDepart.isEmpty());
    EXPECT_TRUE(LeerSeleccion({.Lista = "   "}, true).ListaAbrev.isEmpty());
}

// Several per page: no rule for '*' or the current owner; the range counts
// the rows of each page part, which the report restarts at 0.
TEST(SeleccionImpresion, SeveralPerPageRowFilters)
{
    const std::vector<Ficha> filas = {{"*A", "DEP"}, {"G1", "dep"}, {"G2", "MAT"},
                                      {"G3", "DEP"}, {"G4", "LEN"}, {"G5", "DEP"}};
    struct Case
    {
        TextosSeleccion textos;
        bool profesores;
        std::string porParte;
    };
    // Here *A counts as row 1, so 3 to 5 takes G2, G3 and G4. SoloActual changes nothing although
    // G1 is the current owner, and a department filters only when the selection was read for
    // teachers.
    const Case cases[] = {
        {{.Desde = "3", .Hasta = "5", .Lista = "G1"}, true, "G2 G3 G4 "},
        {{.Lista = "G1,*A"}, false, "*A G1 "},
        {{.SoloActual = true}, false, "*A G1 G2 G3 G4 G5 "},
        {{.Depart = "DEP"}, true, "*A G1 G3 G5 "},
        {{.Depart = "DEP"}, false, "*A G1 G2 G3 G4 G5 "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "lista '" << c.textos.Lista.toStdString() << "' depart '"
                                        << c.textos.Depart.toStdString() << "'");
        SeleccionImpresion sel = LeerSeleccion(c.textos, c.profesores);
        sel.AbrevActual = "G1";
        for (int parte = 0; parte < 2; ++parte) {
            // Without this reset the second part would count on from 6, and the range 3 to 5 would
            // print none of its rows.
            sel.NumHorario = 0;
            EXPECT_EQ(imprimidas(sel, TipoImpresion::VariosPorPagina, filas), c.porParte) << "part " << parte;
            EXPECT_EQ(sel.NumHorario, 6);
        }
    }
}

TEST(SeleccionImpresion, EachKindOfRunKeepsItsOwnSelection)
{
    // SeleccionDe hands out a lasting object for each kind of run; clearing the one for several
    // per page must leave this list alone.
    SeleccionDe(TipoImpresion::UnoPorPagina).ListaAbrev = ",P1,";
    SeleccionDe(TipoImpresion::VariosPorPagina) = {};
    EXPECT_EQ(SeleccionDe(TipoImpresion::UnoPorPagina).ListaAbrev, ",P1,");
}

} // namespace
