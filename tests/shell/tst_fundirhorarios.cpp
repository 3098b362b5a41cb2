/*
 * Checks the merging of two saved schools into one timetable, where the second school's day starts
 * at a chosen hour of the first's. The tests write small schools to files with documento, merge
 * them with FundirHorarios and read the outcome from the core's global tables; refused pairs must
 * leave those tables empty. The last tests drive the wizard that picks the files, proposes and
 * checks the start hours and runs the same merge. The core holds one school at a time, so a school
 * has to be on disk before the next one is built.
 */
#include "shell/Config.h"
#include "shell/Documento.h"
#include "shell/FormAsistenteFundirHorarios.h"
#include "shell/FundirHorarios.h"

#include "document/EscritorDocumento.h"

#include "support/TablasTrabajo.h"

#include "document/support/EscuelaDocumento.h"

#include "core/Nucleo.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"
#include "platform/DialogoArchivo.h"
#include "platform/Mensaje.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

namespace {

constexpr char Incompatible[] = "Archivo incompatible.";
constexpr char NoCabe[] = "Este archivo no cabe en la memoria.";

// Every group, teacher and room of the school in hand, and the class lines'
// texts naming them, take a suffix: a second school sharing only subjects.
void renombrar(const char *sufijo)
{
    // Empty fields and "*" are left alone, since a suffix would turn them into names that no table
    // holds.
    const auto anadir = [sufijo](auto &campo) {
        const QByteArray t = fieldBytes(campo);
        if (!t.isEmpty() && t != "*")
            setField(campo, t + sufijo);
    };
    for (auto *tabla : {&Grupos, &Profes, &Aulas})
        for (Entidad &e : *tabla)
            if (e.ID != Ninguno)
                anadir(e.ABREV);
    // These texts have to change along with the tables above, or the lines would name records that
    // no longer exist under that name.
    for (int i = 0; i < NAsigs; ++i) {
        anadir(Asigs[std::size_t(i)].GRUP);
        anadir(Asigs[std::size_t(i)].PROF);
        anadir(Asigs[std::size_t(i)].AULA[0]);
    }
    for (int i = 0; i < NAsigProfs; ++i)
        for (auto &pr : AsigProfs[std::size_t(i)].PR)
            anadir(pr);
}

std::vector<int> nconDeLineas()
{
    std::vector<int> n;
    for (int i = 0; i < NAsigs; ++i)
        n.push_back(Asigs[std::size_t(i)].NCON);
    return n;
}

// Sets the rows of connection n's header in a document without grids.
void conFilas(QByteArray &doc, int n, std::int32_t filas)
{
    const QList<QByteArray> t = doc.left(400).split(' ');
    // The header is a signature and 30 numbers, each ended by a space, so the data begins after
    // the 31st space.
    qsizetype pos = 0;
    for (int k = 0; k < 31; ++k)
        pos = doc.indexOf(' ', pos) + 1;
    const auto item = [&t](int k) { return t[k].toLongLong(); };
    // Skips the tables that lie before the connection headers: count times record size, with the
    // counts taken from the header text. Items 4, 5 and 6 share one size because groups, teachers
    // and rooms are the same record type. A change in the size of a stored record has to be
    // repeated here.
    pos += item(3) * 136 + (item(4) + item(5) + item(6)) * 628 + item(7) * 532 + item(8) * 204 + item(27) * 564
        + item(28) * 68;
    // A connection header takes 32 bytes, with the rows at offset 24; the number after them is set
    // to 2 so that the grid is not empty.
    qToLittleEndian(filas, doc.data() + pos + 32 * n + 24);
    qToLittleEndian(std::int32_t(2), doc.data() + pos + 32 * n + 28);
}

class FundirHorariosTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override
    {
        LiberarNucleo();
        EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join('\n').toStdString();
    }

    QString ruta(const QString &nombre) const { return dir.filePath(nombre); }

    // Writes the school that preparar builds on the small test school
    // (escuela::crear), with horas periods a day.
    QString documento(const QString &nombre, const std::function<void()> &preparar = {}, int horas = 6)
    {
        // EXPECT is used throughout because ASSERT cannot stand in a function that returns a
        // value. The core is reset first so that nothing from an earlier school gets into this
        // one.
        EXPECT_TRUE(ReiniciarNucleo());
        // The day length has to be set before the school is built, as its slots are counted in
        // half-hours of that day.
        NumHoras = horas;
        escuela::crear();
        // Runs on the finished school, so it can change or replace what escuela::crear made, and
        // before the file is written.
        if (preparar)
            preparar();
        QFile f(ruta(nombre));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_TRUE(EscribirDocumento(f));
        f.close();
        // Emptying the core again makes sure that a later merge takes its data from the files and
        // not from what was left in memory.
        EXPECT_TRUE(ReiniciarNucleo());
        return ruta(nombre);
    }

    void esperarRechazo(const QString &r1, const QString &r2, const QByteArray &texto)
    {
        // Messages pile up over the cases of a test, so the check is for exactly one more than
        // before.
        const std::size_t antes = mensajes.shown().size();
        mensajes.answer(IDOK);
        EXPECT_FALSE(FundirHorarios(r1, 1, r2, 7));
        ASSERT_EQ(mensajes.shown().size(), antes + 1);
        EXPECT_EQ(toCp1252(mensajes.shown().back().text), texto);
        EXPECT_EQ(mensajes.shown().back().flags, MB_OK | MB_ICONSTOP);
        // The core must look as it does after a reset: no records, no open timetable and the 6
        // hours that ReiniciarNucleo leaves.
        EXPECT_EQ(NNomAsgs + NGrupos + NProfes + NAulas + NAsigs + NAsigProfs + NTextosLibres, 0);
        EXPECT_EQ(Grupos[0].ID, Ninguno);
        EXPECT_FALSE(HorarioAbierto);
        EXPECT_EQ(NumHoras, 6);
    }

    QTemporaryDir dir;
    TablasTrabajo tablas{dir.filePath("Zentos")};
    ScriptedMessages mensajes;
};

TEST(DiaDeFusion, FirstAndLastHourOfTheMergedDay)
{
    struct Caso
    {
        int inicio1, horas1, inicio2, horas2, primera, ultima;
    };
    // The merged day runs from the earlier start to the later end and is numbered from 1. With
    // starts 3 and 1 and lengths 4 and 2, the schools fill hours 3 to 6 and 1 to 2, so the day is
    // 1 to 6. A second start of 0 leaves the first school's day alone. The last case gives 11 + 12
    // - 1 = 22: the limit of 20 hours is not applied here.
    const Caso casos[] = {
        {1, 6, 7, 6, 1, 12}, // one after the other
        {3, 4, 1, 2, 1, 6},  // the second earlier and shorter
        {1, 6, 3, 2, 1, 6},  // the second inside the first
        {1, 6, 0, 5, 1, 6},  // no second start yet
        {1, 12, 11, 12, 1, 22},
    };
    for (const Caso &c : casos) {
        const DiaFundido dia = DiaDeFusion(c.inicio1, c.horas1, c.inicio2, c.horas2);
        EXPECT_EQ(dia.primera, c.primera) << c.inicio1 << ' ' << c.inicio2;
        EXPECT_EQ(dia.ultima, c.ultima) << c.inicio1 << ' ' << c.inicio2;
    }
}

TEST_F(FundirHorariosTest, SecondSchoolAfterTheFirstMovesItsHoursCutsPatternsAndPieces)
{
    const QString r1 = documento("UNO.DAT", [] { setField(Profes[0].Pref, "Ax24"); });
    const QString r2 = documento("DOS.DAT", [] {
        renombrar("x");
        Cortes[0] = 2;
        Cortes[1] = 4;
        setField(Profes[0].Pref, "Ax24");
        TextosLibres[4].Slot = 14;
    });
    // Start 7 puts the second school right after the first one's 6 hours, so its slots move by 6
    // hours, which is 12 half-hours, and the day grows to 12 hours.
    ASSERT_TRUE(FundirHorarios(r1, 1, r2, 7));

    EXPECT_EQ(NumHoras, 12);
    EXPECT_EQ(NumDias, 5);
    // The first school's cut stays at 3, and the second's cuts 2 and 4 move by 6 hours to 8 and
    // 10.
    EXPECT_EQ(std::vector<int>(Cortes, Cortes + NumCortes), (std::vector<int>{3, 8, 10, 0, 0, 0}));
    EXPECT_EQ(NGrupos, 4);
    EXPECT_EQ(NProfes, 6);
    EXPECT_EQ(NAulas, 4);
    EXPECT_EQ(NNomAsgs, 3); // the subjects are shared
    EXPECT_EQ(NAsigs, 8);
    EXPECT_EQ(UltimaSesion, 9);
    EXPECT_EQ(NTextosLibres, 2);
    EXPECT_TRUE(HorarioAbierto);
    EXPECT_TRUE(ArchivoModificado);

    // The piece at slot 14 of each file: day 1, third half hour.
    EXPECT_EQ(Sesiones[2].Inicio, 26);
    // Days now have 24 half-hours instead of 12, so slot 14, which is day 1 and half-hour 2,
    // becomes 24 + 2 = 26 in the first school and 26 + 12 = 38 in the second.
    EXPECT_EQ(Sesiones[7].Inicio, 38);
    EXPECT_EQ(Sesiones[7].Prof, 4);
    EXPECT_EQ(Sesiones[7].Asig, 5);
    EXPECT_EQ(OcupacionProfes[4].celda(0, 38), 7);
    EXPECT_EQ(OcupacionProfes[1].celda(0, 26), 2);
    EXPECT_EQ(TextosLibres[1].Slot, 38);
    EXPECT_EQ(TextosLibres[1].Grupo, 3);

    EXPECT_EQ(Profes[1].Cuad[6], 'x');
    // The same mark sits at half-hour 6 for the first school's teacher and at 6 + 12 = 18 for the
    // second's, on day 0 only.
    EXPECT_EQ(Profes[4].Cuad[6], '.');
    EXPECT_EQ(Profes[4].Cuad[18], 'x');
    EXPECT_EQ(Profes[4].Cuad[24 + 18], '.');
    EXPECT_EQ(fieldBytes(Profes[0].Pref), QByteArray("Ax24"));
    // Positions in a condition are single characters counted up from '0', so moving them by 12
    // turns '2' into '>' and '4' into '@'.
    EXPECT_EQ(fieldBytes(Profes[3].Pref), QByteArray("Ax>@"));

    // Both use connection 1: the second's takes the next free number.
    EXPECT_EQ(nconDeLineas(), (std::vector<int>{Ninguno, Ninguno, Ninguno, 1, Ninguno, Ninguno, Ninguno, 2}));
    EXPECT_EQ(fieldBytes(ComentarioSoluc[1]), QByteArray("Datos de pruebaDatos de prueba"));

    const auto deps = TablasTrabajo::columna(tablas.datos.TablaDepart, "DEP");
    EXPECT_NE(std::ranges::find(deps, QByteArray("CIENCIAS")), deps.end());
    EXPECT_NE(std::ranges::find(deps, QByteArray("-")), deps.end());
    const auto textos = TablasTrabajo::columna(tablas.datos.TablaTextosCelda, "TEXTO");
    // Comparing as a set ignores the order, and the size check after it shows that a text present
    // in both files was stored once.
    EXPECT_EQ(std::set<QByteArray>(textos.begin(), textos.end()), (std::set<QByteArray>{"Recreo", "Patio"}));
    EXPECT_EQ(textos.size(), 2u);
}

TEST_F(FundirHorariosTest, SharedAbbreviationsKeepOneRecordAndRepeatedLinesGoOnlyWhenHoursOverlap)
{
    struct Caso
    {
        int inicio2;
        bool repetidaEnPrimero;
        int lineas;
    };
    // Neither school is renamed, so groups, teachers and rooms match by abbreviation. With start 7
    // the days do not touch and the lines add up, 4 + 4 or 5 + 4. With start 4 the second school
    // covers hours 4 to 9, which overlaps hours 1 to 6, and repeats are dropped.
    const Caso casos[] = {
        {7, false, 8}, // apart: every line stays
        {7, true, 9},
        {4, false, 4}, // overlapping: the second school's lines are all repeats
        {4, true, 4},  // and so is the first school's own repeat
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.inicio2 * 10 + c.repetidaEnPrimero);
        const QString r1 = documento("UNO.DAT", [&c] {
            if (!c.repetidaEnPrimero)
                return;
            Asigs[4] = Asigs[0];
            Asigs[4].ID = 4;
            NAsigs = 5;
        });
        const QString r2 = documento("DOS.DAT");
        ASSERT_TRUE(FundirHorarios(r1, 1, r2, c.inicio2));
        EXPECT_EQ(NProfes, 3);
        EXPECT_EQ(NGrupos, 2);
        EXPECT_EQ(NAulas, 2);
        EXPECT_EQ(NAsigs, c.lineas);
        EXPECT_EQ(NAsigProfs, c.inicio2 == 7 ? 2 : 1);
        // The second school's placed piece of line 1 (teacher P2).
        const Sesion &s = Sesiones[7];
        EXPECT_EQ(s.Prof, 1);
        if (c.inicio2 == 7) {
            EXPECT_EQ(s.Asig, c.lineas - 3);
            EXPECT_EQ(s.Inicio, 24 + 2 + 12);
            EXPECT_EQ(OcupacionProfes[1].celda(0, 38), 7);
        } else {
            // Its line was dropped as a repeat: the piece is left unplaced
            // rather than holding cells no line owns.
            EXPECT_EQ(s.Asig, Ninguno);
            EXPECT_EQ(s.Inicio, -1);
            EXPECT_EQ(Sesiones[2].Inicio, 18 + 2); // the first school's, on day 1 of 9 hours
        }
    }
}

TEST_F(FundirHorariosTest, CollidingConnectionsOfTheSecondTakeTheLowestFreeNumbers)
{
    struct Caso
    {
        std::vector<int> primero, segundo, esperados;
    };
    // A number of the second school that the first does not use is kept, and one that collides
    // takes the lowest number free in both. In the second case 3 collides and 1 is kept by the
    // second school itself, so 3 becomes 2. In the last case both lines with 1 move together to 3,
    // and 2 moves to 4.
    const Caso casos[] = {
        {{3}, {3}, {3, 1}},
        {{3}, {3, 1}, {3, 1, 2}},
        {{2}, {3, 1, 3}, {2, 3, 1, 3}}, // kept numbers are taken too
        {{1, 2}, {1, 2, 1}, {1, 2, 3, 4, 3}},
    };
    const auto lineas = [](const std::vector<int> &numeros) {
        // The numbers are captured by value because the returned function outlives the call that
        // made it.
        return [numeros] {
            for (std::size_t k = 0; k < numeros.size(); ++k) {
                Asig &a = Asigs[k];
                a = Asigs[0];
                a.ID = int(k);
                // A teacher of its own for each line keeps the copies from being identical.
                setField(a.PROF, QByteArray("P") + QByteArray::number(qsizetype(k) + 1));
                a.NCON = std::int16_t(numeros[k]);
                setField(a.SESICON, "1");
            }
            NAsigs = int(numeros.size());
            UltimaSesion = 1;
        };
    };
    for (const Caso &c : casos) {
        const QString r1 = documento("UNO.DAT", lineas(c.primero));
        const QString r2 = documento("DOS.DAT", [&] {
            lineas(c.segundo)();
            // Must come after the lines are built, so that the teacher names set there get the
            // suffix too.
            renombrar("x");
        });
        ASSERT_TRUE(FundirHorarios(r1, 1, r2, 7));
        EXPECT_EQ(nconDeLineas(), c.esperados);
    }
}

TEST_F(FundirHorariosTest, ConnectionsOfTheSecondMoveWithTheirHeadersAndGrids)
{
    const auto flexible = [](int numero) {
        return [numero] {
            ConexFlex = 1;
            for (int i : {0, 1}) {
                Asigs[std::size_t(i)].NCONFLEX = std::int16_t(numero);
                Asigs[std::size_t(i)].NIVELCON = 1;
            }
            Conexiones[std::size_t(numero)].Tipo = 1;
        };
    };
    const QString r1 = documento("UNO.DAT", flexible(3));
    const QString r2 = documento("DOS.DAT", [&] {
        flexible(3)();
        renombrar("x");
    });
    ASSERT_TRUE(FundirHorarios(r1, 1, r2, 7));
    // The first school holds 3 (flexible) and 1 (its ordinary connection).
    EXPECT_EQ(Asigs[0].NCONFLEX, 3);
    EXPECT_EQ(Asigs[3].NCON, 1);
    // Both numbers of the second school, 3 and 1, are taken, and so are 3 and 1 in the first: the
    // free ones are 2, for the flexible connection, and 4, for the ordinary one.
    EXPECT_EQ(Asigs[4].NCONFLEX, 2);
    EXPECT_EQ(Asigs[5].NCONFLEX, 2);
    EXPECT_EQ(Asigs[7].NCON, 4);
    EXPECT_EQ(Conexiones[3].Tipo, 1);
    EXPECT_EQ(Conexiones[2].Tipo, 1);
    // Collects the class lines found in the grid of connection n, passing over missing cells and
    // cells without a valid line.
    const auto lineasDeRejilla = [](int n) {
        std::set<int> lineas;
        for (int fila = 0; fila < Conexiones[std::size_t(n)].Filas; ++fila)
            for (int col = 0; col < Conexiones[std::size_t(n)].Columnas; ++col)
                if (const CeldaConex *c = ObtenerCeldaConex(n, fila, col); c && IndiceValido(c->Asig))
                    lineas.insert(c->Asig);
        return lineas;
    };
    EXPECT_EQ(lineasDeRejilla(1), std::set<int>{3});
    // The grid has moved from number 1 to 4, and its cells must follow their line from 3 to 3 + 4
    // = 7.
    EXPECT_EQ(lineasDeRejilla(4), std::set<int>{7});
}

TEST_F(FundirHorariosTest, HoursPushedPastTheTwentiethAreLost)
{
    const QString r1 = documento("UNO.DAT", {}, 12);
    const QString r2 = documento("DOS.DAT", [] {
        renombrar("x");
        // From hour 10 of this school's day on, all lies past hour 20.
        std::memset(Profes[0].Cuad, 'p', 24);
        // Four conditions of four characters. The shift is 10 hours, or 20 half-hours, so '0' and
        // '2' become 'D' and 'F'. The second condition starts at 'D', position 20, which would
        // move to 40, past the last position 39; it is dropped together with its partner "Ai02",
        // although that one alone would fit.
        setField(Profes[0].Pref, "Ax02AIDFAi02Ap24");
        QuitarAnillo(2);
        // Places piece 2 at half-hour 20 of day 0, which moves to 40 and so falls outside the day.
        ColocarAnillo(2, 20);
    }, 12);
    ASSERT_TRUE(FundirHorarios(r1, 1, r2, 11));
    // Start 11 with 12 hours would end at hour 22; the day stops at 20, which makes 40 half-hours.
    EXPECT_EQ(NumHoras, 20);
    const Entidad &p = Profes[3];
    EXPECT_EQ(QByteArray(p.Cuad + 20, 20), QByteArray(20, 'p'));
    EXPECT_EQ(p.Cuad[40], '.'); // day 1 starts with the first school's hours
    // The window pair that started past the day went whole.
    EXPECT_EQ(fieldBytes(p.Pref), QByteArray("AxDFApFH"));
    EXPECT_EQ(Sesiones[7].Inicio, -1);
    // Piece 0 of the second school moves from half-hour 0 to 20 and stays placed, so the loss
    // touches only what lies past the end.
    EXPECT_EQ(Sesiones[5].Inicio, 20);
}

TEST_F(FundirHorariosTest, RefusedDocumentsLeaveTheCoreEmpty)
{
    const QString bueno = documento("BUENO.DAT");
    const auto variante = [&](const QString &nombre, const std::function<void()> &preparar) {
        return documento(nombre, preparar);
    };
    // Makes a damaged copy of the good document by changing its bytes, for faults that the writer
    // itself would not produce.
    const auto bytes = [&](const QString &nombre, const std::function<void(QByteArray &)> &cambiar) {
        QFile f(bueno);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray datos = f.readAll();
        cambiar(datos);
        QFile g(ruta(nombre));
        EXPECT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(datos);
        return ruta(nombre);
    };
    const auto muchasPiezas = [] {
        // Each added piece is a ring of one, so a single file is well formed; it is the two files'
        // 10501 pieces each that do not fit together.
        for (int p = 5; p <= 10500; ++p) {
            Sesiones[std::size_t(p)] = SesionVacia();
            Sesiones[std::size_t(p)].Siguiente = p;
        }
        UltimaSesion = 10500;
    };
    // The prefixes differ between the files, so no code is shared and the 60 types of each add up
    // to 120.
    const auto conciertos = [](const char *prefijo) {
        return [prefijo] {
            for (int i = 0; i < 60; ++i) {
                Conciertos[std::size_t(i)].ID = i;
                setField(Conciertos[std::size_t(i)].CODCONC, prefijo + QByteArray::number(i));
            }
            NConciertos = 60;
        };
    };
    struct Caso
    {
        const char *nombre;
        QString primero, segundo;
        QByteArray mensaje;
    };
    const QString falta = ruta("FALTA.DAT");
    const Caso casos[] = {
        {"missing", bueno, falta, "Imposible abrir archivo. (" + toCp1252(falta) + ")"},
        {"older letter", bytes("S.DAT", [](QByteArray &d) { d[8] = 'S'; }), bueno, Incompatible},
        {"truncated", bueno, bytes("CORTO.DAT", [](QByteArray &d) { d.chop(3000); }), Incompatible},
        {"broken ring", variante("ANILLO.DAT", [] { Sesiones[0].Siguiente = 0; }), bueno, Incompatible},
        {"first without pieces", variante("VACIO.DAT", [] {
             // Leaves one empty piece that follows itself, so the file is refused for having
             // nothing placed and not for a broken ring.
             Sesiones[0] = SesionVacia();
             Sesiones[0].Siguiente = 0;
             UltimaSesion = 0;
         }), bueno, Incompatible},
        {"grid of 150 rows", bueno, bytes("REJILLA.DAT", [](QByteArray &d) { conFilas(d, 1, 150); }), NoCabe},
        {"too many concert types", variante("CONC1.DAT", conciertos("A")), variante("CONC2.DAT", conciertos("B")),
         NoCabe},
        {"too many pieces", variante("MUCHAS1.DAT", muchasPiezas), variante("MUCHAS2.DAT", muchasPiezas), NoCabe},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        esperarRechazo(c.primero, c.segundo, c.mensaje);
    }
}

TEST_F(FundirHorariosTest, HoursOfADocumentForThePage)
{
    const QString bueno = documento("BUENO.DAT", {}, 9);
    EXPECT_EQ(HorasDeHorario(bueno), 9);
    QFile f(bueno);
    // ReadWrite keeps the contents, so only the version letter at byte 8 changes.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(8);
    f.write("H");
    f.close();
    mensajes.answer(IDOK);
    // A refused document counts as 0 hours, which the caller can tell from a real day; the single
    // message shown belongs to this call, as the first one was silent.
    EXPECT_EQ(HorasDeHorario(bueno), 0);
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(toCp1252(mensajes.shown().back().text), QByteArray(Incompatible));
}

} // namespace

namespace {

class AsistenteFundirTest : public FundirHorariosTest
{
protected:
    ScriptedFileDialogs dialogos;
};

TEST_F(AsistenteFundirTest, FilesAreChosenThroughTheOpenDialogIntoTheirOwnLabels)
{
    setField(UltimaCarpeta, "/datos/horarios");
    TFormAsistenteFundirHorarios asistente(nullptr);
    EXPECT_EQ(asistente.pagina(), 1);
    EXPECT_TRUE(asistente.LHorario11->text().isEmpty());
    // The answers are used in the order of the clicks: the second school's button gets the file,
    // and the first school's gets the cancel, which must leave its label empty.
    dialogos.choose(QStringLiteral("/datos/horarios/TARDE.DAT"));
    asistente.BHorario2->click();
    dialogos.cancel();
    asistente.BHorario1->click();
    EXPECT_TRUE(asistente.LHorario11->text().isEmpty());
    EXPECT_EQ(asistente.LHorario12->text(), QStringLiteral("/datos/horarios/TARDE.DAT"));
    ASSERT_EQ(dialogos.shown().size(), 2u);
    EXPECT_EQ(dialogos.shown()[0].folder, QStringLiteral("/datos/horarios"));
    EXPECT_EQ(dialogos.shown()[0].filter, QStringLiteral("Archivos Zentos (*.dat)|*.dat"));
    EXPECT_EQ(dialogos.shown()[0].kind, FileDialogRequest::Open);
}

TEST_F(AsistenteFundirTest, StartHoursAreCheckedAndTheDayFollowsThem)
{
    const QString r1 = documento("UNO.DAT");
    const QString r2 = documento("DOS.DAT", {}, 4);
    TFormAsistenteFundirHorarios asistente(nullptr);
    asistente.LHorario11->setText(r1);
    asistente.LHorario12->setText(r2);
    asistente.BSiguiente->click();
    ASSERT_EQ(asistente.pagina(), 2);
    EXPECT_EQ(asistente.LHorario22->text(), QStringLiteral("DOS.DAT"));
    EXPECT_EQ(asistente.LnHoras2->text(), QStringLiteral("4"));
    // The proposed start is the hour after the first school's 6, and the day then ends at 7 + 4 -
    // 1 = 10.
    EXPECT_EQ(asistente.EdCom2->text(), QStringLiteral("7"));
    EXPECT_EQ(asistente.LFinHor->text(), QStringLiteral("10"));

    struct Caso
    {
        const char *escrito, *queda, *primera, *ultima;
    };
    // The cases build on one another: 0 and -2 are rejected and the field returns to the 3
    // accepted before them. Start 12 leaves a gap after hour 6 and ends the day at 12 + 4 - 1 =
    // 15.
    const Caso casos[] = {{"3", "3", "1", "6"}, {"0", "3", "1", "6"}, {"-2", "3", "1", "6"}, {"12", "12", "1", "15"}};
    for (const Caso &c : casos) {
        asistente.EdCom2->setText(QLatin1String(c.escrito));
        asistente.EdComChange();
        EXPECT_EQ(asistente.EdCom2->text(), QLatin1String(c.queda)) << c.escrito;
        EXPECT_EQ(asistente.LComHor->text(), QLatin1String(c.primera)) << c.escrito;
        EXPECT_EQ(asistente.LFinHor->text(), QLatin1String(c.ultima)) << c.escrito;
    }

    // Merges with the last accepted start, 12. The days do not overlap, so the repeated lines stay
    // and 4 + 4 make 8.
    asistente.BSiguiente->click();
    EXPECT_EQ(asistente.Tag, 1);
    EXPECT_EQ(asistente.property("Tag").toInt(), 1);
    EXPECT_EQ(NumHoras, 15);
    EXPECT_EQ(NAsigs, 8);
}

TEST_F(AsistenteFundirTest, AFileThatCannotBeMergedClosesTheWizard)
{
    const QString r1 = documento("UNO.DAT");
    TFormAsistenteFundirHorarios asistente(nullptr);
    // Without showing the wizard first, the check that it is no longer visible would pass even if
    // it had not closed.
    asistente.show();
    asistente.LHorario11->setText(r1);
    asistente.LHorario12->setText(ruta("FALTA.DAT"));
    mensajes.answer(IDOK);
    asistente.BSiguiente->click();
    EXPECT_FALSE(asistente.isVisible());
    // Tag stays 0 when nothing was merged; a finished merge sets it to 1.
    EXPECT_EQ(asistente.Tag, 0);
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(toCp1252(mensajes.shown().back().text),
              "Imposible abrir archivo. (" + toCp1252(ruta("FALTA.DAT")) + ")");
}

} // namespace
