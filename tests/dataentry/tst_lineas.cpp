/*
 * Checks how the timetable's lines travel between three places: the records in Asigs, the lines
 * table and the grid that shows it. The first tests call the free functions for sessions, keys and
 * masks; the rest open the window through the fixtures. A cell written through the model is posted
 * to the table and from there committed to its record, AsigATabla rebuilds the table from the
 * records, and AsigsAMemoria reads it back. Records therefore have to exist before the window is
 * created, and the flags in TDataMod decide whether a post is passed on. Derived fixtures add
 * flexible connections, filters and pickers.
 */
#include "LineaPrueba.h"
#include "MarcoDatosPrueba.h"

#include "dataentry/FiltroLineas.h"
#include "dataentry/Lineas.h"
#include "shell/SelectorDatos.h"

#include "shell/Documento.h"

#include "core/AsignaClav.h"
#include "core/Conexiones.h"
#include "core/Patrones.h"

#include "database/Comprobar.h"

#include "platform/dbase/TableModel.h"

#include "../support/DialogoModal.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>

#include <cstddef>
#include <cstring>

namespace {

const QChar medio(0xBD);

TEST(SesionesPorDefecto, SingleHoursUpToFourteenPairsUpToTwentyEightNothingBeyond)
{
    // Each answer fits in 14 characters. 14 hours are 14 ones, but 14½ would need a fifteenth, so
    // it becomes seven twos and the half mark; 15 is seven twos and a one. 28 is fourteen twos,
    // and 28½ has no room left for the mark and gives an empty text.
    const std::pair<QString, QString> casos[] = {
        {QStringLiteral("3"), QStringLiteral("111")},
        {QStringLiteral("2") + medio, QStringLiteral("11") + medio},
        {QStringLiteral("14"), QString(14, u'1')},
        {QStringLiteral("14") + medio, QString(7, u'2') + medio},
        {QStringLiteral("15"), QString(7, u'2') + u'1'},
        {QStringLiteral("15") + medio, QString(7, u'2') + u'1' + medio},
        {QStringLiteral("16"), QString(8, u'2')},
        {QStringLiteral("28"), QString(14, u'2')},
        {QStringLiteral("28") + medio, QString()},
    };
    for (const auto &[horas, sesiones] : casos)
        EXPECT_EQ(SesionesPorDefecto(horas), sesiones) << horas.toStdString();
}

TEST(TeclaLinea, NumbersAndSessionsTakeTheirOwnKeysAndTheHalfMark)
{
    struct Caso
    {
        const char *campo;
        QChar tecla;
        std::optional<QChar> paso;
    };
    // A missing value means the key is refused. The double quote stands for the half mark in
    // NHORAS and SESI, is refused in NCON and is an ordinary character in ASIG; parentheses pass
    // in SESICON but not in SESI.
    const Caso casos[] = {
        {"NHORAS", u'"', medio},   {"NHORAS", u'a', std::nullopt}, {"NHORAS", u' ', std::nullopt},
        {"NHORAS", u'7', u'7'},    {"NHORAS", u'.', std::nullopt}, {"SESI", u'.', u'.'},
        {"SESI", u'(', std::nullopt}, {"SESI", u'"', medio},      {"SESICON", u'(', u'('},
        {"SESICON", u')', u')'},   {"NCON", u'"', std::nullopt},   {"NALUM", u'x', std::nullopt},
        {"NCONFLEX", u'4', u'4'},  {"ASIG", u'"', u'"'},           {"GRUP", u' ', u' '},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TeclaLinea(c.campo, c.tecla), c.paso) << c.campo << ' ' << int(c.tecla.unicode());
    for (const char *campo : {"NHORAS", "SESI", "SESICON", "NCON", "NALUM", "ASIG"})
        EXPECT_EQ(TeclaLinea(campo, u'\b'), QChar(u'\b')) << campo;
}

TEST(VaciarLinea, LeavesTheRecordAsAnEmptyOneButForItsPatternAndConditions)
{
    Asig a;
    // Filled with a byte unlike an empty record's, so that any part VaciarLinea forgets shows in
    // the memcmp, padding included. Pref and Cuad are copied into the expected record because they
    // must survive.
    std::memset(&a, 0x5A, sizeof a);
    Asig esperada = AsigVacia();
    std::memcpy(esperada.Pref, a.Pref, sizeof a.Pref);
    std::memcpy(esperada.Cuad, a.Cuad, sizeof a.Cuad);
    VaciarLinea(a);
    EXPECT_EQ(std::memcmp(&a, &esperada, sizeof a), 0);
}

TEST(MascaraLinea, EmptiedCellsPassAndOthersMustFit)
{
    struct Caso
    {
        const char *campo;
        bool tablaAsig;
        QString texto;
        bool cabe;
    };
    // The flag tells the lines table from the other one: NCONFLEX refuses 12x with it and lets it
    // pass without it. A connection of four digits is too long, and an empty text passes.
    const Caso casos[] = {
        {"NCON", true, QStringLiteral("7"), true},          {"NCON", true, QStringLiteral("1000"), false},
        {"NALUM", false, QString(), true},                  {"NHORAS", true, QStringLiteral("2") + medio, true},
        {"NHORAS", true, QStringLiteral("2a"), false},      {"SESI", true, QStringLiteral("2.1") + medio, true},
        {"SESI", true, QStringLiteral("(2)"), false},       {"SESICON", false, QStringLiteral("(2).1"), true},
        {"NCONFLEX", true, QStringLiteral("12x"), false},   {"NCONFLEX", false, QStringLiteral("12x"), true},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(CabeEnMascara(c.campo, c.tablaAsig, c.texto), c.cabe) << c.campo << ' ' << c.texto.toStdString();
}

template <std::size_t N>
void poner(char (&campo)[N], QByteArrayView texto)
{
    setField(campo, texto);
}

class LineasTest : public MarcoDatosTest
{
protected:
    // Appends at the count and returns the old count, which is the index and the ID. N is
    // separate, and it is what the table's PROFN, GRUPN and AULAN columns show: P1 at index 0 with
    // N 4 shows 4.
    static int entidad(std::vector<Entidad> &tabla, int &cuenta, const char *abrev, int n)
    {
        Entidad &e = tabla[std::size_t(cuenta)];
        e.ID = cuenta;
        e.N = n;
        poner(e.ABREV, abrev);
        return cuenta++;
    }
    static int materia(const char *abrev, const char *nombre)
    {
        NomAsg &m = NomAsgs[std::size_t(NNomAsgs)];
        m.ID = NNomAsgs;
        poner(m.ABREV, abrev);
        poner(m.NOMBRE, nombre);
        return NNomAsgs++;
    }
    // A line made this way has 3 hours and sessions 111, which is why expected records below carry
    // them.
    static Asig &linea(const char *asig, const char *grup, const char *prof) { return LineaPrueba(asig, grup, prof); }

    TDataMod &d() { return datos(); }
    dbase::Table &asig() { return datos().TablaAsig; }

    // The lines page on view, its grid's model.
    dbase::TableModel &paginaLineas()
    {
        marco().MostrarPagina(PaginaMarco::TabAsig);
        return *qobject_cast<dbase::TableModel *>(marco().DBGridAsig->model());
    }

    static int columna(const dbase::TableModel &m, const char *campo)
    {
        for (int c = 0; c < m.columnCount(); ++c)
            if (m.fieldAt(c).name() == campo)
                return c;
        // An unknown field is reported and column 0 returned, so the caller can go on; checks
        // after that failure mean little.
        ADD_FAILURE() << campo;
        return 0;
    }

    // Types valor into the cell of campo on row fila, as the grid's editor posts it.
    void escribir(int fila, const char *campo, const QString &valor)
    {
        dbase::TableModel &m = *qobject_cast<dbase::TableModel *>(marco().DBGridAsig->model());
        // Setting the cell posts the row, so the commit to the record has run by the time this
        // returns. A failed assertion leaves this helper, not the test.
        ASSERT_TRUE(m.setData(m.index(fila, columna(m, campo)), valor)) << campo;
    }

    QByteArray celda(int fila, const char *campo)
    {
        // The row number counts in the table's present order and filter, so the same number can
        // mean another line after either changes.
        return asig().atPosition(fila, [&] { return asig().fieldByName(campo).asBytes(); });
    }
};

bool mismoRegistro(const Asig &a, const Asig &b)
{
    // Compares padding as well as fields, so an expected record should be started from AsigVacia
    // or copied from another record.
    return std::memcmp(&a, &b, sizeof(Asig)) == 0;
}

// Rooms are typed into AULA1 and AULA3 with AULA0 empty. After each commit they move to the front:
// A1 goes to place 0, then A2 to place 1, and the column AULA3 is empty again.
TEST_F(LineasTest, ARowEditedOnThePageReachesItsRecordWithTheRoomsPackedToTheFront)
{
    entidad(Grupos, NGrupos, "1A", 3);
    entidad(Profes, NProfes, "P1", 4);
    entidad(Aulas, NAulas, "A1", 7);
    entidad(Aulas, NAulas, "A2", 8);
    materia("MAT", "Matem\xE1ticas");
    linea("MAT", "1A", "P1");
    crear();
    dbase::TableModel &m = paginaLineas();
    ASSERT_EQ(m.rowCount(), 1);
    escribir(0, "AULA1", QStringLiteral("A1"));
    escribir(0, "AULA3", QStringLiteral("A2"));
    escribir(0, "NCON", QStringLiteral("7"));
    escribir(0, "NALUM", QStringLiteral("25"));

    Asig esperada = AsigVacia();
    std::memset(esperada.Cuad, 0, sizeof esperada.Cuad);
    std::fill_n(esperada.Cuad, sizeof esperada.Cuad, '.');
    esperada.ID = 0;
    poner(esperada.ASIG, "MAT");
    esperada.NomAsg = 0;
    poner(esperada.GRUP, "1A");
    esperada.Grupo = 0;
    poner(esperada.PROF, "P1");
    esperada.Prof = 0;
    poner(esperada.AULA[0], "A1");
    poner(esperada.AULA[1], "A2");
    // Two rooms are named, so no single index can be given and the line's room counts as still to
    // be chosen.
    esperada.Aula = Indeterminado;
    poner(esperada.NHORAS, "3");
    poner(esperada.SESI, "111");
    esperada.NALUM = 25;
    esperada.NCON = 7;
    EXPECT_TRUE(mismoRegistro(Asigs[0], esperada));
    EXPECT_EQ(celda(0, "AULA0"), "A1");
    EXPECT_EQ(celda(0, "AULA1"), "A2");
    EXPECT_EQ(celda(0, "AULA3"), "");
    EXPECT_EQ(celda(0, "NCON"), "007") << "the number in three digits once committed";
    EXPECT_EQ(celda(0, "AULAN"), QByteArray::number(Indeterminado));
    // The teacher's N, not the index 0 that the record keeps in Prof.
    EXPECT_EQ(celda(0, "PROFN"), "4");
    EXPECT_EQ(celda(0, "GRUPN"), "3");
    EXPECT_EQ(ArchivoModificado, 1);
}

// The cases share one line and build on each other: "a second room" needs the A1 left by "known
// room", and taking it off brings back that room's 7. Reordering them changes the results.
TEST_F(LineasTest, SentinelsAndNumbersShowAsTheRebuildWritesThem)
{
    entidad(Profes, NProfes, "P1", 4);
    entidad(Aulas, NAulas, "A1", 7);
    materia("MAT", "Matem\xE1ticas");
    struct Caso
    {
        const char *nombre;
        const char *campo;
        const char *valor;
        const char *campoVisto;
        QByteArray visto;
    };
    const Caso casos[] = {
        {"connection", "NCON", "5", "NCON", "005"},
        {"pupils", "NALUM", "25", "NALUM", "25"},
        {"connection level", "NIVELCON", "7", "NIVELCON", "7"},
        {"room with a wildcard", "AULA0", "A*", "AULAN", QByteArray::number(Indeterminado)},
        {"unknown room", "AULA0", "ZZ", "AULAN", QByteArray::number(Ninguno)},
        {"known room", "AULA0", "A1", "AULAN", "7"},
        {"teacher to choose", "PROF", "*", "PROFN", QByteArray::number(Indeterminado)},
        {"known teacher", "PROF", "P1", "PROFN", "4"},
        {"connection level out of range", "NIVELCON", "21", "NIVELCON", ""},
        {"no pupils", "NALUM", "0", "NALUM", ""},
        {"connection 0", "NCON", "0", "NCON", ""},
        {"flexible connection", "NCONFLEX", "12", "NCONFLEX", "012"},
        {"a second room", "AULA1", "ZZ", "AULAN", QByteArray::number(Indeterminado)},
        {"the second room taken off", "AULA1", "", "AULAN", "7"},
    };
    linea("MAT", "", "");
    crear();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        paginaLineas();
        escribir(0, c.campo, QString::fromLatin1(c.valor));
        // The rebuild makes the value seen come from the record and not from what was typed.
        marco().AsigATabla();
        EXPECT_EQ(celda(0, c.campoVisto), c.visto);
    }
    EXPECT_EQ(Asigs[0].NIVELCON, Ninguno);
    EXPECT_EQ(Asigs[0].NCON, Ninguno);
    EXPECT_EQ(Asigs[0].NCONFLEX, 12);
}

TEST_F(LineasTest, TheLinesTableKeepsItsOrderWhenItIsBuiltAgain)
{
    entidad(Grupos, NGrupos, "1A", 3);
    entidad(Profes, NProfes, "P1", 4);
    for (const char *abrev : {"MAT", "FIS", "QUI", "BIO"}) {
        materia(abrev, abrev);
        linea(abrev, "1A", "P1");
    }
    crear();
    struct Caso
    {
        const char *indice;
        QList<QByteArray> asignaturas;
    };
    // One order is alphabetical and the other is the order in which the lines were made. The
    // rebuild has to keep the chosen index and leave the cursor on the first row of that order.
    const Caso casos[] = {
        {"ASIG", {"BIO", "FIS", "MAT", "QUI"}},
        {"N", {"MAT", "FIS", "QUI", "BIO"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.indice);
        asig().setIndexName(QLatin1String(c.indice));
        marco().AsigATabla();
        EXPECT_EQ(asig().indexName(), QLatin1String(c.indice));
        EXPECT_EQ(asig().fieldByName("ASIG").asBytes(), c.asignaturas.front()) << "the current row";
        QList<QByteArray> vistas;
        for (asig().first(); !asig().eof(); asig().next())
            vistas << asig().fieldByName("ASIG").asBytes();
        EXPECT_EQ(vistas, c.asignaturas);
    }
}

// setBytes goes past the grid's masks. Blanks and tabs around a number, a sign and leading zeros
// are accepted; a blank or letter inside makes it 0. For NCON, 0 becomes Ninguno, and so does 1e2,
// which is not taken as 100. NIVELCON keeps 20 but not 21 or -1.
TEST_F(LineasTest, NumbersWrittenIntoTheTableByAnotherHandReadAsQtReadsThem)
{
    struct Caso
    {
        const char *campo;
        const char *valor;
        std::int16_t Asig::*miembro;
        int leido;
    };
    const Caso casos[] = {
        {"NALUM", "25", &Asig::NALUM, 25},         {"NALUM", " 25", &Asig::NALUM, 25},
        {"NALUM", "\t9", &Asig::NALUM, 9},         {"NALUM", "+7", &Asig::NALUM, 7},
        {"NALUM", "-3", &Asig::NALUM, -3},         {"NALUM", "0012", &Asig::NALUM, 12},
        {"NALUM", "1 2", &Asig::NALUM, 0},         {"NALUM", "x", &Asig::NALUM, 0},
        {"NCON", "007", &Asig::NCON, 7},           {"NCON", "+12", &Asig::NCON, 12},
        {"NCON", " 5", &Asig::NCON, 5},            {"NCON", "0", &Asig::NCON, Ninguno},
        {"NCON", "1e2", &Asig::NCON, Ninguno},     {"NCONFLEX", "999", &Asig::NCONFLEX, 999},
        {"NIVELCON", "20", &Asig::NIVELCON, 20},   {"NIVELCON", "21", &Asig::NIVELCON, Ninguno},
        {"NIVELCON", "-1", &Asig::NIVELCON, Ninguno}, {"NIVELCON", "09", &Asig::NIVELCON, 9},
        {"NALUM", "12x", &Asig::NALUM, 0},         {"NCON", "5\t", &Asig::NCON, 5},
        {"NALUM", "   ", &Asig::NALUM, 0},         {"NCONFLEX", " 4 ", &Asig::NCONFLEX, 4},
    };
    materia("MAT", "Matem\xE1ticas");
    linea("MAT", "", "");
    crear();
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " \"" + c.valor + '"');
        asig().first();
        asig().edit();
        asig().fieldByName(c.campo).setBytes(c.valor);
        asig().post();
        marco().AsigsAMemoria();
        EXPECT_EQ(Asigs[0].*c.miembro, c.leido);
    }
}

// Texts written into the table by another hand reach the record's fields as
// their stored bytes: blanks and NULs after them dropped, those before or
// within them kept, a text longer than the field cut, zeros after it.
TEST_F(LineasTest, TextsWrittenIntoTheTableByAnotherHandReachTheRecordCutAndZeroFilled)
{
    struct Caso
    {
        const char *campo;
        QByteArray valor;
        std::size_t desde, tamano;
        QByteArray leido;
    };
    // Lengths are given where a text contains NULs, since a plain literal would stop at the first.
    // The split in "11\0" "2" keeps the 2 out of the octal escape. Blanks before P stay, those
    // after 1A go, and twenty letters are cut to the ten of CCONCIERTO.
    const Caso casos[] = {
        {"ASIG", QByteArray("MAT\0\0", 5), offsetof(Asig, ASIG), sizeof(Asig::ASIG), "MAT"},
        {"GRUP", "1A   ", offsetof(Asig, GRUP), sizeof(Asig::GRUP), "1A"},
        {"PROF", "  P", offsetof(Asig, PROF), sizeof(Asig::PROF), "  P"},
        {"AULA0", "ABCDEFGHIJ", offsetof(Asig, AULA), sizeof(Asig::AULA[0]), "ABCDEFGHIJ"},
        {"ACTIV", "          ", offsetof(Asig, ACTIV), sizeof(Asig::ACTIV), ""},
        {"NHORAS", "12\xBD", offsetof(Asig, NHORAS), sizeof(Asig::NHORAS), "12\xBD"},
        {"SESI", QByteArray("11\0" "2", 4), offsetof(Asig, SESI), sizeof(Asig::SESI), QByteArray("11\0" "2", 4)},
        {"SESICON", QByteArray(28, '1'), offsetof(Asig, SESICON), sizeof(Asig::SESICON), QByteArray(28, '1')},
        {"CCONCIERTO", "ABCDEFGHIJKLMNOPQRST", offsetof(Asig, CCONCIERTO), sizeof(Asig::CCONCIERTO), "ABCDEFGHIJ"},
    };
    materia("MAT", "Matem\xE1ticas");
    linea("MAT", "", "");
    crear();
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " \"" + c.valor.toStdString() + '"');
        asig().first();
        asig().edit();
        asig().fieldByName(c.campo).setBytes(c.valor);
        asig().post();
        marco().AsigsAMemoria();
        QByteArray esperado = c.leido;
        esperado.append(qsizetype(c.tamano) - esperado.size(), '\0');
        EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(&Asigs[0]) + c.desde, qsizetype(c.tamano)), esperado);
    }
}

// The rows the table is built with, laid out at once, hold what each field's
// own writer leaves: as when every row is written again while edited, over
// fields full of other bytes.
TEST_F(LineasTest, ALinesRowLaidOutAtOnceHoldsWhatEachFieldsWriterLeaves)
{
    NumDias = 5;
    NumHoras = 6;
    entidad(Grupos, NGrupos, "1A", 3);
    entidad(Profes, NProfes, "P1", 4);
    entidad(Aulas, NAulas, "A1", 7);
    materia("MAT", "Matem\xE1ticas");
    Asig &llena = LineaPrueba("MAT", "1A", "P1", "2\xBD", "11\xBD");
    poner(llena.AULA[0], "A1");
    poner(llena.AULA[1], "A*");
    poner(llena.ACTIV, "MAT");
    poner(llena.SESICON, "(11)");
    llena.NALUM = 25;
    llena.TIPO = 'P';
    llena.NCON = 7;
    llena.NCONFLEX = 12;
    llena.NIVELCON = 3;
    llena.EDIFICIO = 'B';
    llena.MARCA = 1;
    poner(llena.CCONCIERTO, "ABCDEFGHIJ");
    // An array and not a literal, because TextoAPref takes its text as writable characters.
    char pref[] = "Lx(1,3)";
    TextoAPref(llena.Pref, pref);
    for (int i = 0; i < 60; i += 7)
        llena.Cuad[i] = 'x';
    // An unknown subject, no group and a teacher still to be chosen, so the second row tests the
    // columns for unresolved values.
    linea("OTRA", "", "*");
    crear();
    marco().AsigATabla();
    const auto filas = [this] {
        QList<QList<QByteArray>> valores;
        for (asig().first(); !asig().eof(); asig().next()) {
            QList<QByteArray> fila;
            for (int i = 0; i < asig().fieldCount(); ++i)
                fila << asig().field(i).asBytes();
            valores << fila;
        }
        return valores;
    };
    const QList<QList<QByteArray>> deUnaVez = filas();
    ASSERT_EQ(deUnaVez.size(), 2);
    const CamposLinea campos(asig());
    for (asig().first(); !asig().eof(); asig().next()) {
        asig().edit();
        // Both are read before the columns are overwritten, because id is what leads from this row
        // to its record.
        const int n = campos.n.asInt();
        const int id = campos.id.asInt();
        for (int i = 0; i < asig().fieldCount(); ++i)
            if (dbase::Field &f = asig().field(i); f.type() == dbase::FieldType::Character)
                f.setBytes(QByteArray(f.size(), 'Z'));
        // Each writer must clear the rest of its own field: every character column is full of Z by
        // now, so a tail left alone would differ from the row laid out at once.
        LineaAFila(Asigs[std::size_t(id)], n, campos);
        asig().post();
    }
    EXPECT_EQ(filas(), deUnaVez);
}

TEST_F(LineasTest, ALinesConditionsAndPatternSurviveCommitsAndTheDocument)
{
    NumDias = 5;
    NumHoras = 6;
    materia("MAT", "Matem\xE1ticas");
    Asig &a = linea("MAT", "", "");
    char texto[] = "Lx(1,3)";
    TextoAPref(a.Pref, texto);
    for (int i = 0; i < 60; i += 3)
        a.Cuad[i] = 'x';
    const Asig antes = a;
    crear();
    EXPECT_EQ(celda(0, "CUAD1").size(), 60) << "the week's slots only";
    EXPECT_EQ(celda(0, "CUAD2"), "");
    // Ten edits of the same line, each followed by a full commit, would show a pattern that wears
    // away little by little. The last writes 10 + 9 = 19, the NALUM expected at the end.
    for (int i = 0; i < 10; ++i) {
        paginaLineas();
        escribir(0, "NALUM", QString::number(10 + i));
        marco().TodoAMemoria();
    }
    EXPECT_TRUE(std::equal(std::begin(antes.Pref), std::end(antes.Pref), Asigs[0].Pref));
    EXPECT_TRUE(std::equal(std::begin(antes.Cuad), std::end(antes.Cuad), Asigs[0].Cuad));
    const QString ruta = carpeta + QStringLiteral("/lineas.dat");
    ASSERT_TRUE(SalvarArchivo(ruta));
    // The window is closed and the tables emptied before reading, so what is compared afterwards
    // can come only from the file.
    principal().CerrarVentanas();
    VaciarTablas();
    ASSERT_TRUE(LeerArchivo(ruta));
    EXPECT_TRUE(std::equal(std::begin(antes.Pref), std::end(antes.Pref), Asigs[0].Pref));
    EXPECT_TRUE(std::equal(std::begin(antes.Cuad), std::end(antes.Cuad), Asigs[0].Cuad));
    EXPECT_EQ(Asigs[0].NALUM, 19);
}

TEST_F(LineasTest, AnEmptyLinesTableChangesNothingInTheCore)
{
    materia("MAT", "Matem\xE1ticas");
    crear();
    // Added after the window, so the record exists while the table has no rows. Reading that empty
    // table back must not erase the line or lower NAsigs.
    linea("MAT", "", "");
    const Asig antes = Asigs[0];
    marco().AsigsAMemoria();
    EXPECT_TRUE(mismoRegistro(Asigs[0], antes));
    EXPECT_EQ(NAsigs, 1);
}

// With no lines the page opens a row for insertion, which shows a dot as its subject. Moving to
// another cell turns the dot into a dash but does not post the row.
TEST_F(LineasTest, AnEmptyPageOpensANewRowThatTakesADashOnceTheCellMoves)
{
    crear();
    dbase::TableModel &m = paginaLineas();
    ASSERT_EQ(asig().state(), dbase::Table::State::Insert);
    ASSERT_EQ(m.rowCount(), 1);
    EXPECT_EQ(m.data(m.index(0, columna(m, "ASIG"))).toString(), QStringLiteral("."));
    QTableView *grid = marco().DBGridAsig;
    grid->setCurrentIndex(m.index(0, columna(m, "GRUP")));
    EXPECT_EQ(m.data(m.index(0, columna(m, "ASIG"))).toString(), QStringLiteral("-"));
    EXPECT_EQ(asig().state(), dbase::Table::State::Insert) << "the new row stays open";
}

TEST_F(LineasTest, ThePagesOpenOnTheirFirstColumnsThoughTheCursorStandsOnTheBuilding)
{
    materia("MAT", "Matem\xE1ticas");
    entidad(Profes, NProfes, "ANA", 1);
    entidad(Grupos, NGrupos, "1A", 1);
    linea("MAT", "1A", "ANA");
    linea("MAT", "1A", "ANA");
    AulasAlter = 1; // every room column shown
    crear();
    // A small screen: the building column lies beyond the right edge.
    principal().resize(800, 600);
    struct Caso
    {
        PaginaMarco pagina;
        QTableView *grid;
    };
    for (const Caso &c : {Caso{PaginaMarco::TabAsig, marco().DBGridAsig}, Caso{PaginaMarco::TabProfes, marco().DBGridAsigProf}}) {
        SCOPED_TRACE(int(c.pagina));
        QTabBar *pestanas = marco().PageControl->tabBar();
        // A real click on the tab, followed by the pending events, so that focus and scrolling
        // happen as they do for a user.
        QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(int(c.pagina)).center());
        QCoreApplication::processEvents();
        ASSERT_EQ(marco().PaginaEnVista(), c.pagina);
        const auto &m = *qobject_cast<dbase::TableModel *>(c.grid->model());
        // The cursor starts on the building column, far to the right, and a view normally scrolls
        // to its current cell. The page must still show its first columns whole.
        ASSERT_EQ(m.fieldAt(c.grid->currentIndex().column()).name(), "EDIFICIO");
        const int ancho = c.grid->viewport()->width();
        for (const char *campo : {"ASIG", "GRUP", "PROF"}) {
            const int col = columna(m, campo);
            EXPECT_GE(c.grid->columnViewportPosition(col), 0) << campo;
            EXPECT_LE(c.grid->columnViewportPosition(col) + c.grid->columnWidth(col), ancho) << campo;
        }
        // Placed by the page, not scrolled to.
        EXPECT_GT(c.grid->columnViewportPosition(columna(m, "EDIFICIO")), ancho);
    }
}

TEST_F(LineasTest, MovingTheCellFillsEmptySessionsFromTheHoursButNeverReplacesThem)
{
    materia("MAT", "Matem\xE1ticas");
    linea("MAT", "", "");
    Asig &llena = linea("MAT", "", "");
    poner(llena.SESI, "21");
    crear();
    dbase::TableModel &m = paginaLineas();
    escribir(0, "SESI", QString());
    escribir(0, "NHORAS", QStringLiteral("5"));
    QTableView *grid = marco().DBGridAsig;
    // Sessions are filled when the current cell moves, so the cursor goes to the other line and
    // back.
    grid->setCurrentIndex(m.index(1, columna(m, "GRUP")));
    grid->setCurrentIndex(m.index(0, columna(m, "GRUP")));
    EXPECT_EQ(celda(0, "SESI"), "11111");
    EXPECT_EQ(fieldBytes(Asigs[0].SESI), "11111");
    grid->setCurrentIndex(m.index(1, columna(m, "NHORAS")));
    EXPECT_EQ(celda(1, "SESI"), "21");
}

TEST_F(LineasTest, KeysInTheGridEditorPassThroughTheColumnsFilter)
{
    materia("MAT", "Matem\xE1ticas");
    linea("MAT", "", "");
    crear();
    dbase::TableModel &m = paginaLineas();
    QTableView *grid = marco().DBGridAsig;
    // Types the keys and then a Backspace, so the result lacks the last accepted character: for
    // NHORAS the a and the blank are refused, 2½3 is left, and the Backspace takes the 3. That
    // also proves the editing key gets through the filter.
    const auto teclear = [&](const char *campo, const QString &teclas) {
        const QModelIndex i = m.index(0, columna(m, campo));
        grid->setCurrentIndex(i);
        grid->edit(i);
        auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(i));
        EXPECT_NE(editor, nullptr);
        if (!editor)
            return QString();
        editor->clear();
        for (QChar c : teclas)
            QTest::keyClick(editor, c.toLatin1());
        QTest::keyClick(editor, Qt::Key_Backspace);
        const QString texto = editor->text();
        QTest::keyClick(editor, Qt::Key_Escape);
        // Escape drops the edit, and delivering the deferred deletion makes sure that the next
        // call gets an editor of its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return texto;
    };
    EXPECT_EQ(teclear("NHORAS", QStringLiteral("2\"a 3")), QStringLiteral("2") + medio);
    EXPECT_EQ(teclear("SESI", QStringLiteral("1.1\"x")), QStringLiteral("1.1"));
    EXPECT_EQ(teclear("GRUP", QStringLiteral("1 A")), QStringLiteral("1 "));
}

// Two flexible connections, each of two levels of two lines, their level-2
// rows arranged by hand.
class ConexionesFlexiblesTest : public LineasTest
{
protected:
    void SetUp() override
    {
        LineasTest::SetUp();
        materia("MAT", "Matem\xE1ticas");
        int p = 0;
        for (int conex : {5, 9})
            for (int nivel : {1, 1, 2, 2}) {
                char abrev[16];
                std::snprintf(abrev, sizeof abrev, "P%d", ++p);
                entidad(Profes, NProfes, abrev, p);
                Asig &a = linea("MAT", "", abrev);
                poner(a.SESI, "1");
                poner(a.NHORAS, "1");
                poner(a.SESICON, "1");
                a.NCONFLEX = std::int16_t(conex);
                a.NIVELCON = std::int16_t(nivel);
            }
        // The keys are marked as pending before AsignaClav is called to lay out the cells that the
        // tests rearrange.
        ClavesPendientes = 1;
        ASSERT_EQ(AsignaClav(), 1);
    }

    static QString fila(int conex)
    {
        // Reads the two places of the second level, whose index is 1, as line ids: connection 5
        // freshly laid out gives "2 3 ". A missing cell is left out.
        QString s;
        for (int k = 0; k < 2; ++k)
            if (const CeldaConex *c = ObtenerCeldaConex(conex, 1, k))
                s += QString::number(c->Asig) + u' ';
        return s;
    }
    static void invertir(int conex) { std::swap(*ObtenerCeldaConex(conex, 1, 0), *ObtenerCeldaConex(conex, 1, 1)); }
};

// Both connections are swapped by hand, then one line of connection 5 is edited. Its cells must
// return to 2 3, while connection 9 keeps the swapped order; the AsignaClav in between shows that
// a run without changes disturbs neither.
TEST_F(ConexionesFlexiblesTest, EditingALineLaysOutItsOwnConnectionAgainAndKeepsTheOthers)
{
    const QString fresca5 = fila(5), fresca9 = fila(9);
    ASSERT_EQ(fresca5, QStringLiteral("2 3 "));
    invertir(5);
    invertir(9);
    const QString mano5 = fila(5), mano9 = fila(9);
    crear();
    dbase::Table &conex = d().TablaConex;
    for (const char *n : {"005", "009"}) {
        conex.append();
        conex.fieldByName("ABREV").setBytes(n);
        conex.post();
    }
    // Leaves the connections table on 009, so the connection in view there is not that of the line
    // edited.
    ASSERT_TRUE(conex.locate(QStringLiteral("ABREV"), {dbase::KeyValue(QByteArray("009"))}));
    ClavesPendientes = 1;
    AsignaClav();
    ASSERT_EQ(fila(5), mano5) << "the arrangements by hand hold while nothing changes";
    ASSERT_EQ(fila(9), mano9);

    paginaLineas();
    escribir(0, "NALUM", QStringLiteral("20"));
    EXPECT_EQ(fila(5), fresca5) << "the edited line's connection is laid out afresh";
    EXPECT_EQ(fila(9), mano9) << "the connection on view elsewhere keeps its arrangement";
    EXPECT_EQ(celda(0, "NOMASIG"), "Matem\xE1ticas");
}

// --- the line filter

class FiltroTest : public LineasTest
{
protected:
    void SetUp() override
    {
        LineasTest::SetUp();
        materia("MAT", "Matem\xE1ticas");
        materia("D'ART", "Arte");
        for (const char *g : {"1A", "1B"})
            entidad(Grupos, NGrupos, g, NGrupos + 1);
        for (const char *p : {"P1", "P2", "P3"})
            entidad(Profes, NProfes, p, NProfes + 1);
        linea("MAT", "1A", "P1");
        linea("MAT", "1B", "P2");
        linea("D'ART", "1A", "P1");
        Asig &flex = linea("MAT", "1B", "P3");
        flex.NCONFLEX = 7;
        flex.NIVELCON = 1;
        poner(flex.SESICON, "111");
        // Marks connection 7 as flexible, and that decides which column a number is looked up in:
        // 7 searches NCONFLEX and 3 searches NCON.
        Conexiones[7].Tipo = 1;
        crear();
        paginaLineas();
        // Findings in the lines would keep the combos out of play.
        ComprobarAsig();
        ASSERT_EQ(ErroresAsig, 0);
    }

    std::vector<QByteArray> asignaturas()
    {
        // recordCount and celda both follow the filter, so the list holds just the lines in view.
        std::vector<QByteArray> v;
        for (int f = 0; f < asig().recordCount(); ++f)
            v.push_back(celda(f, "ASIG") + '/' + celda(f, "GRUP"));
        return v;
    }

    // Sets all five combos each time, so an empty argument clears what an earlier call left. Group
    // comes before teacher here, the reverse of FiltrosAsig.
    void combos(const QString &a, const QString &g, const QString &p, const QString &au, const QString &c)
    {
        TMarcoDatos &m = marco();
        const std::pair<QComboBox *, QString> textos[] = {
            {m.CBAsigFiltro, a}, {m.CBGrupFiltro, g}, {m.CBProfFiltro, p}, {m.CBAulaFiltro, au}, {m.CBConexFiltro, c}};
        for (const auto &[combo, texto] : textos)
            combo->setEditText(texto);
    }
};

TEST_F(FiltroTest, TheCombosBuildTheirExpression)
{
    struct Caso
    {
        FiltrosAsig filtros;
        QString expresion;
    };
    // The members stand for subject, teacher, group, room and connection. A quote is doubled
    // inside the value, and a connection is padded to three digits as the table stores it, so 7
    // and 007 are the same. Blanks, the x and 1000 add no condition.
    const Caso casos[] = {
        {{QStringLiteral("MAT"), {}, QStringLiteral("1A"), {}, {}}, QStringLiteral("ASIG='MAT' AND GRUP='1A'")},
        {{{}, QStringLiteral("P1"), {}, {}, {}}, QStringLiteral("PROF='P1'")},
        {{QStringLiteral("D'ART"), {}, {}, {}, {}}, QStringLiteral("ASIG='D''ART'")},
        {{{}, {}, {}, {}, QStringLiteral("7")}, QStringLiteral("NCONFLEX='007'")},
        {{{}, {}, {}, {}, QStringLiteral("007")}, QStringLiteral("NCONFLEX='007'")},
        {{{}, {}, {}, {}, QStringLiteral("3")}, QStringLiteral("NCON='003'")},
        {{{}, {}, {}, QStringLiteral("A1"), QStringLiteral("x")}, QStringLiteral("AULA0='A1'")},
        {{{}, {}, {}, {}, QStringLiteral("1000")}, QString()},
        {{QStringLiteral("  "), {}, {}, {}, {}}, QString()},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ExpresionFiltroCombos(c.filtros), c.expresion) << c.expresion.toStdString();
}

TEST_F(FiltroTest, TheCombosFilterTheLinesAndAQuoteOrAShortNumberStillFinds)
{
    combos(QStringLiteral("MAT"), QStringLiteral("1A"), {}, {}, {});
    EXPECT_EQ(asignaturas(), (std::vector<QByteArray>{"MAT/1A"}));
    EXPECT_FALSE(marco().OrdenHabilitada(OrdenEdicion::Filtro));
    combos(QStringLiteral("D'ART"), {}, {}, {}, {});
    EXPECT_EQ(asignaturas(), (std::vector<QByteArray>{"D'ART/1A"}));
    // Two lines read MAT/1B, but just the one made flexible carries connection 7, so a single row
    // must be left.
    for (const char *conex : {"7", "007"}) {
        combos({}, {}, {}, {}, QString::fromLatin1(conex));
        EXPECT_EQ(asignaturas(), (std::vector<QByteArray>{"MAT/1B"})) << conex;
    }
    EXPECT_EQ(marco().Filtros().conex, QStringLiteral("007"));
    combos({}, {}, {}, {}, {});
    EXPECT_EQ(asignaturas().size(), 4u);
    EXPECT_FALSE(asig().filtered());
}

// The combos first leave three MAT lines. The dialog's criterion then shows both lines of P1,
// D'ART included, which proves that the combos' filter was dropped and not combined with it.
TEST_F(FiltroTest, DialogCriteriaDropTheCombosFilterAndHideThem)
{
    combos(QStringLiteral("MAT"), {}, {}, {}, {});
    ASSERT_EQ(asignaturas().size(), 3u);
    bool visto = false;
    AlAbrirse<DialogoFiltroLineas>(
        [](DialogoFiltroLineas &dialogo) {
            EXPECT_EQ(dialogo.windowTitle(), QStringLiteral("Filtrar asignaturas"));
            // Lower case on purpose: the criterion must still find P1.
            dialogo.poner("PROF", QStringLiteral("p1"));
            dialogo.accept();
        },
        visto);
    mensajes.answer(IDOK);
    marco().FiltrarAsig();
    EXPECT_TRUE(visto);
    ASSERT_FALSE(mensajes.shown().empty());
    EXPECT_EQ(mensajes.shown().back().text, QStringLiteral("Filtro activado"));
    EXPECT_EQ(mensajes.shown().back().caption, QStringLiteral("Atenci\u00F3n"));
    EXPECT_EQ(asignaturas(), (std::vector<QByteArray>{"MAT/1A", "D'ART/1A"}));
    // isVisibleTo tells whether the panel would show if the window did, so the check does not
    // depend on the window being on screen.
    EXPECT_FALSE(marco().Panel6->isVisibleTo(&marco()));
    EXPECT_TRUE(marco().DBGridAsigIButton->isEnabled());
    // The dialog's criteria do not go through the table's filter text, which must be empty by now.
    EXPECT_TRUE(asig().filter().isEmpty());

    AlAbrirse<DialogoFiltroLineas>(
        [](DialogoFiltroLineas &dialogo) {
            dialogo.poner("PROF", QString());
            dialogo.accept();
        },
        visto);
    mensajes.answer(IDOK);
    // The window's own Filter item, enabled while the combos do not filter.
    QAction *filtro = marco().PopupMenu1->findChild<QAction *>(QStringLiteral("MFiltro"));
    marco().HabilitarOrden(OrdenEdicion::Filtro, true);
    filtro->trigger();
    EXPECT_TRUE(visto);
    EXPECT_EQ(mensajes.shown().back().text, QStringLiteral("Filtro desactivado"));
    EXPECT_EQ(asignaturas().size(), 4u);
    EXPECT_TRUE(marco().Panel6->isVisibleTo(&marco()));
    EXPECT_FALSE(marco().DBGridAsigIButton->isEnabled());
}

TEST_F(FiltroTest, FindingsInTheLinesShowThemAllAndEmptyTheCombos)
{
    combos(QStringLiteral("MAT"), {}, {}, {}, {});
    ASSERT_EQ(asignaturas().size(), 3u);
    // Called directly, as no line here has findings. It must undo the combos' filter and hide
    // their panel.
    marco().MostrarTodasLasLineas();
    EXPECT_EQ(asignaturas().size(), 4u);
    EXPECT_TRUE(marco().CBAsigFiltro->currentText().isEmpty());
    EXPECT_FALSE(marco().Panel6->isVisibleTo(&marco()));
}

// --- the pickers

class SelectoresTest : public LineasTest
{
protected:
    void SetUp() override
    {
        LineasTest::SetUp();
        entidad(Grupos, NGrupos, "1A", 1);
        poner(Grupos[0].DatosGrupo.NIVEL, "ESO");
        poner(Grupos[0].DatosGrupo.CURSO, "1");
    }

    // Subject names with their level and course, written as the subject page keeps them.
    void nombres(std::initializer_list<std::tuple<const char *, const char *, const char *, bool>> lista)
    {
        dbase::Table &t = d().TablaNomAsg;
        if (!t.isActive())
            t.open();
        // The flag is up while rows are appended so that the posts are not taken for edits of the
        // user; it must come down again or later edits would not reach the records.
        d().CargandoTablas = 1;
        int n = 0;
        for (const auto &[abrev, nivel, curso, activ] : lista) {
            t.append();
            t.fieldByName("N").setInt(++n);
            t.fieldByName("ABREV").setBytes(abrev);
            t.fieldByName("DENIVEL").setBytes(nivel);
            t.fieldByName("DECURSO").setBytes(curso);
            t.fieldByName("ACTIV").setBytes(activ ? "1" : "0");
            t.post();
        }
        d().CargandoTablas = 0;
    }

    void grupoEnTabla()
    {
        dbase::Table &g = d().TablaGrup;
        if (!g.isActive())
            g.open();
        d().CargandoTablas = 1;
        g.append();
        g.fieldByName("N").setInt(1);
        g.fieldByName("ID").setInt(0);
        g.fieldByName("ABREV").setBytes("1A");
        g.fieldByName("NIVEL").setBytes("ESO");
        g.fieldByName("CURSO").setBytes("1");
        g.post();
        d().CargandoTablas = 0;
    }

    static std::vector<QByteArray> lista(dbase::Table &t)
    {
        std::vector<QByteArray> v;
        const bool abierta = t.isActive();
        if (!abierta)
            t.open();
        // Follows the list's present index and filter, and leaves the table open and at its end.
        for (t.first(); !t.eof(); t.next())
            v.push_back(t.fieldByName("ABREV").asBytes());
        return v;
    }
};

TEST_F(SelectoresTest, TheLevelButtonNarrowsToTheGroupsLevelThenItsCourseAndBack)
{
    linea("MAT", "1A", "");
    crear();
    nombres({{"MAT", "ESO", "1", false}, {"LEN", "ESO", "", false}, {"FIS", "ESO", "2", false},
             {"HIS", "BAC", "1", false}, {"TUT", "", "", true}});
    grupoEnTabla();
    paginaLineas();
    TMarcoDatos &m = marco();
    SelectorDatos &s = *m.Selector("ASIG");
    m.wwDBLookupComboDlgNomAsgEnter();
    EXPECT_EQ(s.boton1, QStringLiteral("Todo"));
    EXPECT_EQ(s.boton2, QStringLiteral("Niv<-->NivCur"));
    dbase::Table &l = s.lista();
    EXPECT_EQ(&l, &d().TablaNomAsgList);
    EXPECT_EQ(lista(l).size(), 5u);
    // The line's group 1A is ESO 1. LEN names no course and so fits any of its level; FIS is of
    // course 2, HIS of another level, and TUT has no level.
    const std::vector<QByteArray> primero{"LEN", "MAT"}, segundo{"MAT"};
    // Each click on the second button switches between two filters: the level with its course or
    // none, then level and course exactly, then the first again. The first button lifts both and
    // sets Tag back to 0.
    m.wwDBLookupComboDlgNomAsgUserButton2Click(l);
    EXPECT_EQ(lista(l), primero) << "the level with its course or none";
    m.wwDBLookupComboDlgNomAsgUserButton2Click(l);
    EXPECT_EQ(lista(l), segundo) << "the level and course exactly";
    m.wwDBLookupComboDlgNomAsgUserButton2Click(l);
    EXPECT_EQ(lista(l), primero);
    m.wwDBLookupComboDlgNomAsgUserButton1Click(l);
    EXPECT_EQ(lista(l).size(), 5u);
    EXPECT_EQ(s.Tag, 0);

    m.wwDBLookupComboDlgNomActivEnter();
    EXPECT_EQ(lista(m.Selector("ACTIV")->lista()), (std::vector<QByteArray>{"TUT"}));

    for (PaginaMarco pagina : {PaginaMarco::TabAsigProf, PaginaMarco::TabConex}) {
        m.MostrarPagina(pagina);
        m.wwDBLookupComboDlgNomAsgEnter();
        EXPECT_TRUE(s.boton1.isEmpty() && s.boton2.isEmpty()) << NombrePagina(pagina);
    }
}

// The catalogue has to be on disk before the window is created, which is when TablaCatalogo is
// set. With it the subject picker offers the catalogue's names for the group's level and course,
// BIO1 and MAT1, and no longer the document's own MAT.
TEST_F(SelectoresTest, WithTheCatalogueTheListIsItsSubjectsOfTheGroupsLevelAndCourse)
{
    const QString ztemp = QDir(raiz.path()).filePath(QStringLiteral("unidades/C/ZTEMP"));
    QDir().mkpath(ztemp);
    {
        // Database and table live in this block, so they are closed before the window opens the
        // same file.
        dbase::Database base(QStringLiteral("CatalogoPrueba"), ztemp);
        base.createTable(QStringLiteral("matib"),
                         {{dbase::FieldDef::text("ABREV", 10), dbase::FieldDef::text("NIVEL", 5),
                           dbase::FieldDef::text("CURSO", 3), dbase::FieldDef::text("NOMBRE", 40)},
                          {}});
        dbase::Table t(base.name(), QStringLiteral("matib"));
        t.open();
        for (const auto &[a, n, c] : {std::tuple{"MAT1", "ESO", "1"}, std::tuple{"MAT2", "ESO", "2"},
                                      std::tuple{"BIO1", "ESO", "1"}, std::tuple{"HIS1", "BAC", "1"}}) {
            t.append();
            t.fieldByName("ABREV").setBytes(a);
            t.fieldByName("NIVEL").setBytes(n);
            t.fieldByName("CURSO").setBytes(c);
            t.post();
        }
    }
    materia("MAT", "Matem\xE1ticas");
    linea("MAT", "1A", "");
    linea("MAT", "9Z", "");
    crear();
    ASSERT_NE(marco().TablaCatalogo, nullptr);
    grupoEnTabla();
    nombres({{"TUT", "", "", true}, {"MAT", "ESO", "1", false}});
    dbase::TableModel &modelo = paginaLineas();
    TMarcoDatos &m = marco();
    m.DBGridAsig->setCurrentIndex(modelo.index(0, columna(modelo, "ASIG")));
    m.wwDBLookupComboDlgNomAsgEnter();
    SelectorDatos &s = *m.Selector("ASIG");
    EXPECT_EQ(&s.lista(), m.TablaCatalogo.get());
    EXPECT_EQ(lista(s.lista()), (std::vector<QByteArray>{"BIO1", "MAT1"}));

    // Group 9Z does not exist, so there is no level to look up; the picker goes back to the names
    // table and offers its one activity.
    m.DBGridAsig->setCurrentIndex(modelo.index(1, columna(modelo, "ASIG")));
    m.wwDBLookupComboDlgNomAsgEnter();
    EXPECT_EQ(&s.lista(), &d().TablaNomAsgList) << "a group that names none: only activities";
    EXPECT_EQ(lista(s.lista()), (std::vector<QByteArray>{"TUT"}));
}

// Goes the user's way: open the cell's editor, drop down the picker, search and accept. The
// abbreviation must reach the cell, and the record must get both the text and the group's index 0.
TEST_F(SelectoresTest, ThePickerDialogWritesTheChosenAbbreviationIntoTheCell)
{
    materia("MAT", "Matem\xE1ticas");
    linea("MAT", "", "");
    crear();
    grupoEnTabla();
    dbase::TableModel &modelo = paginaLineas();
    QTableView *grid = marco().DBGridAsig;
    const QModelIndex i = modelo.index(0, columna(modelo, "GRUP"));
    grid->setCurrentIndex(i);
    grid->edit(i);
    auto *editor = grid->findChild<QLineEdit *>(QStringLiteral("wwDBLookupComboDlgGrupos"));
    ASSERT_NE(editor, nullptr);
    bool visto = false;
    // Has to be set up before the action is triggered, since the dialog is modal and the trigger
    // does not return until it closes.
    AlAbrirse<DialogoSelector>(
        [](DialogoSelector &dialogo) {
            EXPECT_EQ(dialogo.windowTitle(), QStringLiteral("Lista de grupos")) << "the language's caption";
            EXPECT_FALSE(dialogo.UserButton1->isVisible());
            dialogo.Busqueda->setText(QStringLiteral("1"));
            dialogo.buscar(QStringLiteral("1"));
            dialogo.accept();
        },
        visto);
    editor->findChild<QAction *>(QStringLiteral("Desplegar"))->trigger();
    EXPECT_TRUE(visto);
    EXPECT_EQ(celda(0, "GRUP"), "1A");
    EXPECT_EQ(fieldBytes(Asigs[0].GRUP), "1A");
    EXPECT_EQ(Asigs[0].Grupo, 0);
}

} // namespace

namespace {

TEST_F(LineasTest, TheMarkIsACheckBoxThatTheSpaceBarSwitches)
{
    materia("MAT", "Matem\xE1ticas");
    linea("MAT", "", "");
    crear();
    dbase::TableModel &m = paginaLineas();
    QTableView *grid = marco().DBGridAsig;
    const QModelIndex marca = m.index(0, columna(m, "MARCA"));
    grid->setCurrentIndex(marca);
    // The space bar switches the box without opening an editor: T in the table and 1 in the
    // record, then back to 0.
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(celda(0, "MARCA"), "T");
    EXPECT_EQ(Asigs[0].MARCA, 1);
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(Asigs[0].MARCA, 0);
}

} // namespace

namespace {

// The table accepts the 30 under either flag, but the record must keep its 0. The final edit, with
// both flags down, shows that the very same step does reach the record otherwise.
TEST_F(LineasTest, NoEditReachesTheCoreWhileACheckRunsOrATableFills)
{
    materia("MAT", "Matem\xE1ticas");
    linea("MAT", "", "");
    crear();
    paginaLineas();
    for (int TDataMod::*bandera : {&TDataMod::Comprobando, &TDataMod::CargandoTablas}) {
        d().*bandera = 1;
        escribir(0, "NALUM", QStringLiteral("30"));
        d().*bandera = 0;
        EXPECT_EQ(Asigs[0].NALUM, 0);
    }
    escribir(0, "NALUM", QStringLiteral("31"));
    EXPECT_EQ(Asigs[0].NALUM, 31);
}

} // namespace

namespace {

// Entering the grid puts the cursor on the building column. Closing a cell editor also gives the
// grid the focus, and that must not count as entering, or the cursor would jump away from the cell
// just edited.
TEST_F(LineasTest, TheCellEditorGivingBackTheFocusLeavesTheCursorWhereItWas)
{
    materia("MAT", "Matem\xE1ticas");
    linea("MAT", "", "");
    crear();
    // Focus events need an active window, so the test waits for it before it relies on them.
    principal().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal()));
    dbase::TableModel &m = paginaLineas();
    QTableView *grid = marco().DBGridAsig;
    grid->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(m.fieldAt(grid->currentIndex().column()).name(), "EDIFICIO") << "entering the grid";
    const QModelIndex grupo = m.index(0, columna(m, "GRUP"));
    grid->setCurrentIndex(grupo);
    grid->edit(grupo);
    QWidget *editor = grid->indexWidget(grupo);
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClicks(editor, QStringLiteral("1A"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->currentIndex(), grupo);
    EXPECT_EQ(celda(0, "GRUP"), "1A");
}

} // namespace

namespace {

// A row of a page's table edited as its grid or detail fields write it.
void editar(dbase::Table &t, const char *abrev, const char *campo, const QByteArray &valor)
{
    // Without a matching row the assertion leaves this helper before anything is edited.
    ASSERT_TRUE(t.locate(QStringLiteral("ABREV"), {dbase::KeyValue(QByteArray(abrev))})) << abrev;
    t.edit();
    t.fieldByName(campo).setBytes(valor);
    t.post();
}

TEST_F(LineasTest, RenamesReachTheLinesTableAndAUsedNamesWeightRebuildsIt)
{
    const int tut = materia("TUT", "Tutor\xED" "a");
    NomAsgs[std::size_t(tut)].ACTIV = 1;
    materia("MAT", "Matem\xE1ticas");
    materia("FIS", "F\xEDsica");
    entidad(Profes, NProfes, "JPG", 1);
    Asig &a = linea("MAT", "", "JPG");
    poner(a.ACTIV, "TUT");
    // Resolved, as a document's lines are once read.
    a.NomAsg = 1;
    // Subject and activity are found by index as well as by text, so a rename can be traced to
    // this line: MAT is 1, TUT is 0.
    a.NomAsgActiv = tut;
    a.Prof = 0;
    crear();
    TDataMod &datos = d();
    marco().MostrarPagina(PaginaMarco::TabProfes);
    editar(datos.TablaProf, "JPG", "ABREV", "JPR");
    marco().MostrarPagina(PaginaMarco::TabNomAsg);
    editar(datos.TablaNomAsg, "TUT", "ABREV", "TUTO");
    EXPECT_EQ(celda(0, "PROF"), "JPR");
    EXPECT_EQ(celda(0, "ACTIV"), "TUTO");

    // A mark the rebuild from the core would wipe out.
    const auto marcar = [&] {
        // With the flag up, the post is not carried to the record, so the mark exists in the table
        // alone. If NOMASIG later shows the subject's name, the row was written again from the
        // record.
        datos.CargandoTablas = 1;
        asig().first();
        asig().edit();
        asig().fieldByName("NOMASIG").setBytes("marca");
        asig().post();
        datos.CargandoTablas = 0;
    };
    marcar();
    editar(datos.TablaNomAsg, "FIS", "POND", "3");
    EXPECT_EQ(celda(0, "NOMASIG"), "marca") << "an unused name leaves the lines alone";
    editar(datos.TablaNomAsg, "MAT", "POND", "3");
    EXPECT_EQ(celda(0, "NOMASIG"), "Matem\xE1ticas") << "a used name's lines are written again";
}

} // namespace
