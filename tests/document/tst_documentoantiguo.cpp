/*
 * Builds old documents, solutions and free texts in memory with the antiguo::legado builders,
 * passes them to the program's readers and compares the core's global tables with the values put
 * in. A data document has to be open before its solution or texts are read, because their sessions
 * and texts end up as indices into the tables it filled. The fixture reserves those tables before
 * a test and resets them afterwards, so tests don't see each other's state. Further tests feed
 * damaged input and expect emptied tables, or save an old document and read it back in the current
 * layout.
 */
#include "shell/Documento.h"

#include "document/LectorAntiguo.h"
#include "document/LectorDocumento.h"
#include "document/ServiciosDocumento.h"

#include "shell/support/TablasTrabajo.h"

#include "document/support/DocumentoAntiguo.h"

#include "core/Estructura.h"
#include "core/Regenerar.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"
#include "platform/Mensaje.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <string>

namespace {

using antiguo::legado::Datos;
using antiguo::legado::Pieza;
using antiguo::legado::Texto;
using namespace std::string_view_literals;

// Compared byte for byte with the last message shown, once that is converted to CP1252.
// LecturaDocumento::Incompatible and LecturaDocumento::NoCabe are result codes, not these texts.
constexpr char Incompatible[] = "Archivo incompatible.";
constexpr char NoCabe[] = "Este archivo no cabe en la memoria.";

// Opening for writing truncates, so a test can write the same name again in a loop. The file is
// closed on return, before a reader opens it. A failed ASSERT leaves just this helper: the test is
// marked as failed but goes on.
void escribir(const QString &ruta, const QByteArray &bytes)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A file that can't be opened gives the same empty array as an empty file, so the caller's
// comparison has to be with some expected content.
QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Changes nothing but the letter; the other fields keep the defaults of Datos, which are the
// values the tests expect to find.
Datos conLetra(char letra)
{
    Datos d;
    d.letra = letra;
    return d;
}

// Owns the temporary folder, the working tables and the message script that the readers need. The
// core's tables are globals, so TearDown has to undo what a document set in them.
class DocumentoAntiguoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // If this fails, the test body is skipped but TearDown still runs.
        ASSERT_TRUE(ReservarTablas());
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        LiberarTablas();
        EstructuraPorDefecto();
        // These options belong to the whole process; a value left by one document would otherwise
        // still be there for the next test.
        MediasHoras = UsarBandas = 0;
        VistaPrGrAs = ProfIndet = AulaIndet = AulasAlter = ConexFlex = MacrosPref = 0;
        NoNuevosNomasgProfGrupAula = UsarNombresAsig = UsarConcierto = 0;
        EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join('\n').toStdString();
    }

    QString ruta(const QString &nombre) const { return dir.filePath(nombre); }

    // The data of letra, read as the document HORARIO.DAT.
    void abrir(const Datos &datos)
    {
        // The name is fixed, so a second call in the same test replaces the document. Solution
        // files have to be called HORARIO too in order to match it.
        escribir(ruta("HORARIO.DAT"), antiguo::legado::datos(datos));
        ASSERT_TRUE(LeerArchivo(ruta("HORARIO.DAT")));
    }

    // Declared before tablas, whose initialiser asks it for a path. Members are destroyed in
    // reverse order, so the folder also outlives the tables inside it.
    QTemporaryDir dir;
    TablasTrabajo tablas{dir.filePath("Zentos")};
    ScriptedMessages mensajes;
};

// ---------------------------------------------------------------------------
// The data part.

class DatosAntiguos : public DocumentoAntiguoTest, public ::testing::WithParamInterface<Datos>
{
};

// One document per letter, with one record in each table. The lambda desde splits the
// expectations: from the given letter on, the stored value has to arrive; before it, the reader's
// default. With letter '9', for example, POND is the stored 3, as it starts at '5', while ABREV8,
// which starts at 'C', stays empty.
TEST_P(DatosAntiguos, EachFieldReachesItsCurrentRecord)
{
    Datos datos = GetParam();
    datos.items[4] = 6; // the header's hours a day differ from the teacher's own
    datos.items[5] = 1;
    const char l = datos.letra;
    const auto desde = [l](char otra) { return antiguo::legado::desde(l, otra); };
    abrir(datos);
    EXPECT_EQ(LetraVersion, l);
    EXPECT_TRUE(HorarioAbierto);
    EXPECT_FALSE(SesionesCreadas); // the solution lies in a file of its own

    const NomAsg &n = NomAsgs[0];
    EXPECT_EQ(n.ID, 0);
    EXPECT_STREQ(n.NOMBRE, "Matematicas");
    EXPECT_STREQ(n.ABREV, "MAT");
    // Before '5' the weight falls back to 1. The colours and the style below do likewise before
    // 'D': the default colour for index 0, style 4 and font colour 0.
    EXPECT_EQ(n.POND, desde('5') ? 3 : 1);
    EXPECT_STREQ(n.ABREV8, desde('C') ? "MATE" : "");
    EXPECT_EQ(n.COLORFONDO, desde('D') ? 0x123456 : ColorDefecto(0));
    EXPECT_EQ(n.ESTILOFOND, desde('D') ? 2 : 4);
    EXPECT_EQ(n.COLORFUENT, desde('D') ? 0xFF : 0);

    const Entidad &g = Grupos[0];
    EXPECT_EQ(g.ID, 0);
    EXPECT_EQ(g.N, desde('C') ? 70 : 10);
    EXPECT_STREQ(g.ABREV, "1A");
    EXPECT_EQ(g.MAXALUM, 30);
    EXPECT_STREQ(g.DESCRIP, desde('C') ? "Grupo A" : "");
    EXPECT_STREQ(g.Pref, desde('A') ? "L0ab" : "");
    // Monday's second hour forbidden: half-hours 2 and 3, per hour or not.
    EXPECT_EQ(QByteArray(g.Cuad, 6), "..xx..");
    // The first cell after the week has to stay free, which shows that filling the grid stopped at
    // the week's end.
    EXPECT_EQ(g.Cuad[SlotsSemana()], '.');
    EXPECT_STREQ(g.DatosGrupo.NIVEL, "1");
    EXPECT_STREQ(g.DatosGrupo.CURSO, "1");
    EXPECT_STREQ(g.DatosGrupo.GRUPO, "A");

    const Entidad &p = Profes[0];
    EXPECT_STREQ(p.ABREV, "P1");
    EXPECT_STREQ(p.NOMBRE, "Pepe");
    // Letter '2' takes both limits from the header, where items 4 and 5 were set to 6 and 1 above;
    // later letters give the teacher's own 5 and 2. If the two sources held equal numbers, a
    // mix-up would go unnoticed.
    EXPECT_EQ(p.MAXHDIA, l == '2' ? 6 : 5);
    EXPECT_EQ(p.MINHDIA, l == '2' ? 1 : 2);
    EXPECT_STREQ(p.DEPART, desde('C') ? "CIENCIAS" : "-");
    // From letter C on a teacher keeps only its first condition.
    EXPECT_STREQ(p.Pref, desde('C') ? "M.1." : desde('A') ? "M.1.X.2." : "");

    const Entidad &a = Aulas[0];
    EXPECT_STREQ(a.ABREV, "A1");
    EXPECT_STREQ(a.NOMBRE, "Aula uno");
    EXPECT_EQ(a.MAXALUM, 40);
    EXPECT_STREQ(a.EDIFICIO, desde('C') ? "B" : "");
    // A room's mark spreads over both halves of its hour as well: '2' on the second hour fills
    // half-hours 2 and 3.
    EXPECT_EQ(QByteArray(a.Cuad, 4), "..22");

    const Asig &c = Asigs[0];
    EXPECT_EQ(c.ID, 0);
    EXPECT_STREQ(c.ASIG, "MAT");
    EXPECT_STREQ(c.GRUP, "1A");
    EXPECT_STREQ(c.PROF, "P1");
    EXPECT_STREQ(c.AULA[0], "A1");
    // The line stores texts, and the reader turns them into indices. All four are 0 because each
    // table holds a single record; a failed lookup would differ from that.
    EXPECT_EQ(c.NomAsg, 0);
    EXPECT_EQ(c.Grupo, 0);
    EXPECT_EQ(c.Prof, 0);
    EXPECT_EQ(c.Aula, 0);
    EXPECT_EQ(c.NomAsgActiv, Ninguno);
    EXPECT_STREQ(c.NHORAS, "4");
    EXPECT_STREQ(c.SESI, "22");
    EXPECT_EQ(c.NALUM, 25);
    EXPECT_EQ(c.TIPO, 'G');
    EXPECT_EQ(c.NCON, 5);
    // Numbers that the letter doesn't store yet have to read as Ninguno. A 0 here would look like
    // a real value.
    EXPECT_EQ(c.NCONFLEX, desde('E') ? 7 : Ninguno);
    EXPECT_EQ(c.NIVELCON, desde('D') ? 3 : Ninguno);
    EXPECT_EQ(c.Reservado, desde('D') ? 9 : 0);
    EXPECT_STREQ(c.SESICON, "4");
    // Letter '9' numbered the days of a condition.
    EXPECT_STREQ(c.Pref, !desde('9') ? "" : l == '9' ? "AM01" : "1M01");
    EXPECT_EQ(c.Cuad[0], '.');
    EXPECT_EQ(MacrosPref, desde('9') ? 1 : 0);
    EXPECT_EQ(ConexFlex, desde('E') ? 1 : 0);

    // Before 'A' there are no records of this kind, so their count has to be 0 and the fields
    // aren't looked at.
    EXPECT_EQ(NAsigProfs, desde('A') ? 1 : 0);
    if (desde('A')) {
        const AsigProf &r = AsigProfs[0];
        EXPECT_EQ(r.NomAsg, 0);
        EXPECT_STREQ(r.ASIG, "MAT");
        EXPECT_STREQ(r.NIVEL, "ESO");
        EXPECT_STREQ(r.CURSO, "1");
        EXPECT_EQ(r.Prof[0], 0);
        EXPECT_STREQ(r.PR[0], "P1");
        EXPECT_EQ(r.NGR[0], 2);
        EXPECT_EQ(r.GruposDados[0], 7);
        // The unused places after the first teacher have to be marked Ninguno, because 0 would
        // point to the first teacher.
        EXPECT_EQ(r.Prof[1], Ninguno);
    }
    // Place 1 holds the comment of the data; place 0 is filled from the solution file.
    EXPECT_STREQ(ComentarioSoluc[1], desde('4') ? "datos" : "");
    if (desde('D')) {
        EXPECT_EQ(Conexiones[5].COLORFONDO, 0x00FF00);
        EXPECT_EQ(Conexiones[5].ESTILOFOND, 1);
        EXPECT_EQ(Conexiones[5].COLORFUENT, 2);
    }
    EXPECT_EQ(Conexiones[5].Filas, 0);
}

// Letter '5' appears twice, the second time with ceroTrasPunto set, so that both forms of that
// letter are read against the same expectations.
std::vector<Datos> letrasQueCambian()
{
    std::vector<Datos> casos;
    for (char l : {'2', '3', '4', '5', '9', 'A', 'B', 'C', 'D', 'E', 'G'})
        casos.push_back(conLetra(l));
    Datos ceroTrasPunto = conLetra('5');
    ceroTrasPunto.ceroTrasPunto = true;
    casos.push_back(ceroTrasPunto);
    return casos;
}

// The names have to be unique within the suite, hence the suffix: the two cases of letter '5'
// become "5" and "5_cero".
INSTANTIATE_TEST_SUITE_P(Letras, DatosAntiguos, ::testing::ValuesIn(letrasQueCambian()), [](const auto &caso) {
    return std::string(1, caso.param.letra) + (caso.param.ceroTrasPunto ? "_cero" : "");
});

// A cut runs from 0 to 20, so two of them fit in one number in base 21. Here 45 % 21 = 3 goes to
// Cortes[0] and 45 / 21 = 2 to Cortes[4]. Item 3 is just 4, which gives 4 for Cortes[1] and 0 for
// Cortes[5].
TEST_F(DocumentoAntiguoTest, TheHeaderPacksTwoCutsIntoOneNumber)
{
    Datos d = conLetra('G');
    d.items[2] = 45; // 3 + 21 x 2
    d.items[3] = 4;
    d.items[11] = 5;
    d.items[12] = 6;
    d.items[13] = 1;
    abrir(d);
    EXPECT_EQ(Cortes[0], 3);
    EXPECT_EQ(Cortes[4], 2);
    EXPECT_EQ(Cortes[1], 4);
    EXPECT_EQ(Cortes[5], 0);
    EXPECT_EQ(Cortes[2], 5);
    EXPECT_EQ(Cortes[3], 6);
    EXPECT_EQ(MediasHoras, 1);
}

TEST_F(DocumentoAntiguoTest, GroupCodesComeFromTheOldNameOrTheAbbreviation)
{
    struct Caso
    {
        char letra;
        const char *abrev;
        // A string_view keeps the zero bytes between the fields, where a plain pointer would end
        // after "M". The literal below is split before the 2 because "\02" would be read as one
        // octal escape.
        std::string_view nombre;
        const char *nivel, *curso, *grupo;
    };
    // Without a usable name, the abbreviation is split from its end: the last character is the
    // group, the one before it the course, and the rest the level, so "2ESO" gives "2E", "S" and
    // "O". With two characters nothing is left for the level, and the first serves as both: "1A"
    // gives "1", "1" and "A".
    const Caso casos[] = {
        {'G', "1A", "", "1", "1", "A"},
        {'G', "2ESO", "", "2E", "S", "O"},
        {'G', "3B", "", "3", "3", "B"},
        {'G', "BAC", "", "B", "A", "C"},
        // The old name area: TURNO, NIVEL, CURSO, GRUPO as they lie today.
        {'G', "1A", "M\0BACH\0\0" "2\0\0\0" "C"sv, "BACH", "2", "C"},
        // Letter '9': the level from the 7th character, the course all but
        // the last, the group the last; each cut to its field.
        {'9', "1A", "1234567890ABCDEFGHIJ", "7890A", "123", "J"},
        {'3', "4C", "ignored", "4", "4", "C"},
    };
    for (const Caso &c : casos) {
        Datos d = conLetra(c.letra);
        d.abrevGrupo = c.abrev;
        d.nombreGrupo = c.nombre;
        abrir(d);
        const CamposGrupo &g = Grupos[0].DatosGrupo;
        EXPECT_STREQ(g.NIVEL, c.nivel) << c.letra << ' ' << c.abrev;
        EXPECT_STREQ(g.CURSO, c.curso) << c.letra << ' ' << c.abrev;
        EXPECT_STREQ(g.GRUPO, c.grupo) << c.letra << ' ' << c.abrev;
    }
}

// Byte A5 is Ñ in the DOS code page and D1 is Ñ in CP1252. Letter 'A' therefore has to turn A5
// into D1, while 'B' is already in the Windows code page and has to keep its bytes.
TEST_F(DocumentoAntiguoTest, DosTextIsConvertedBelowLetterB)
{
    for (char letra : {'A', 'B'}) {
        Datos d = conLetra(letra);
        d.abrevGrupo = "\xA5";
        d.abrevAula = "A\xA5";
        abrir(d);
        const char *esperado = letra == 'A' ? "\xD1" : "\xA5";
        EXPECT_EQ(QByteArray(Grupos[0].ABREV), QByteArray(esperado)) << letra;
        EXPECT_EQ(QByteArray(Asigs[0].GRUP), QByteArray(esperado)) << letra;
        EXPECT_EQ(QByteArray(Aulas[0].ABREV), QByteArray("A") + esperado) << letra;
        // The lookups were made on the stored bytes, before the conversion.
        EXPECT_EQ(Asigs[0].Grupo, 0) << letra;
    }
}

TEST_F(DocumentoAntiguoTest, TheLimitsOfATeacherShareOneNumber)
{
    Datos d = conLetra('G');
    // The high byte is the minimum and the low byte the maximum: 0x0205 gives 2 and 5.
    d.horasProf = 0x0205;
    abrir(d);
    EXPECT_EQ(Profes[0].MAXHDIA, 5);
    EXPECT_EQ(Profes[0].MINHDIA, 2);
}

TEST_F(DocumentoAntiguoTest, ConnectionNumbersOutsideTheirRangeReadAsNone)
{
    // The class line's NCON 5, NCONFLEX 7 and NIVELCON 3 of letter 'G'.
    QByteArray doc = antiguo::legado::datos(conLetra('G'));
    // The search starts at the room's name because "MAT" also occurs earlier, in the subject's
    // record. The length 7 is needed to include the two zeros, and the literal is split so that
    // "\01" isn't taken as one octal escape.
    const qsizetype linea = doc.indexOf(QByteArrayView("MAT\0\0" "1A", 7), doc.indexOf("Aula uno"));
    // A failed search gives -1, and the writes below would then hit bytes of other records.
    ASSERT_GT(linea, 0);
    // Overwrites three 16-bit little-endian numbers in place, counted from the start of the line,
    // so the rest of the document stays valid. The values 1000, 0 and 21 are all refused as
    // connection numbers, yet the document itself still has to be accepted.
    qToLittleEndian<std::int16_t>(1000, doc.data() + linea + 58);
    qToLittleEndian<std::int16_t>(0, doc.data() + linea + 60);
    qToLittleEndian<std::int16_t>(21, doc.data() + linea + 64);
    escribir(ruta("HORARIO.DAT"), doc);
    ASSERT_TRUE(LeerArchivo(ruta("HORARIO.DAT")));
    EXPECT_EQ(Asigs[0].NCON, Ninguno);
    EXPECT_EQ(Asigs[0].NCONFLEX, Ninguno);
    EXPECT_EQ(Asigs[0].NIVELCON, Ninguno);
}

// A refused document leaves the core empty and the week as it was.
TEST_F(DocumentoAntiguoTest, BrokenHeadersAndShortFilesAreRefused)
{
    struct Caso
    {
        const char *nombre;
        int item;
        int valor;
        const char *mensaje;
    };
    // Mostly the first value beyond a limit, such as 8 days, 21 hours or 1001 groups. The packed
    // cut 21 * 21 = 441 has the second cut 21, one more than the largest. A value that makes no
    // sense is reported as Incompatible, a count larger than its table as NoCabe.
    const Caso casos[] = {
        {"sin dias", 0, 0, Incompatible},
        {"ocho dias", 0, 8, Incompatible},
        {"sin horas", 1, 0, Incompatible},
        {"21 horas", 1, 21, Incompatible},
        {"corte empaquetado", 2, 21 * 21, Incompatible},
        {"corte negativo", 3, -1, Incompatible},
        {"tercer corte", 11, 21, Incompatible},
        {"medias horas 2", 13, 2, Incompatible},
        {"cuenta negativa", 7, -1, Incompatible},
        {"demasiados grupos", 7, 1001, NoCabe},
        {"demasiadas lineas", 10, 10001, NoCabe},
        {"demasiados repartos", 14, 1001, NoCabe},
    };
    for (const Caso &c : casos) {
        // Starts from a valid document and spoils one item, so the refusal can come from nothing
        // else.
        Datos d = conLetra('G');
        d.items[c.item] = c.valor;
        escribir(ruta("MALO.DAT"), antiguo::legado::datos(d));
        // Queued before the read because the message box is answered while LeerArchivo is still
        // running.
        mensajes.answer(IDOK);
        EXPECT_FALSE(LeerArchivo(ruta("MALO.DAT"))) << c.nombre;
        ASSERT_FALSE(mensajes.shown().empty());
        EXPECT_EQ(toCp1252(mensajes.shown().back().text), QByteArray(c.mensaje)) << c.nombre;
        EXPECT_EQ(NNomAsgs + NGrupos + NProfes + NAulas + NAsigs + NAsigProfs, 0) << c.nombre;
        // The week keeps its 5 days and 6 hours even in the cases whose header names other
        // numbers, so a refused header must not leave its values behind.
        EXPECT_EQ(NumDias, 5) << c.nombre;
        EXPECT_EQ(NumHoras, 6) << c.nombre;
        EXPECT_FALSE(HorarioAbierto);
    }

    const QByteArray doc = antiguo::legado::datos(conLetra('G'));
    // The cuts fall in the first bytes, a little further on, inside the subject's name, right
    // before the teacher's name, before the data comment, and one byte short of the end.
    for (qsizetype corte : {qsizetype(5), qsizetype(30), doc.indexOf("Matematicas") + 10, doc.indexOf("Pepe"),
                            doc.indexOf("datos"), doc.size() - 1}) {
        escribir(ruta("CORTO.DAT"), doc.left(corte));
        mensajes.answer(IDOK);
        EXPECT_FALSE(LeerArchivo(ruta("CORTO.DAT"))) << corte;
        EXPECT_EQ(NNomAsgs + NGrupos + NAsigs, 0) << corte;
        // Checks the record as well as the counts: groups read before the cut have to be emptied
        // again.
        EXPECT_EQ(Grupos[0].ID, Ninguno) << corte;
    }
}

TEST_F(DocumentoAntiguoTest, ReadAndSavedItReadsBackAsACurrentDocument)
{
    abrir(conLetra('G'));
    // Joins the raw bytes of the records, so a difference behind the end of a string or in padding
    // counts too. It reads the globals at the moment of the call, which is why the first copy has
    // to be taken before the save and the second read.
    const auto registros = [] {
        QByteArray r;
        const auto anadir = [&r](const auto &registro) {
            r.append(reinterpret_cast<const char *>(&registro), sizeof registro);
        };
        anadir(NomAsgs[0]);
        anadir(Grupos[0]);
        anadir(Profes[0]);
        anadir(Aulas[0]);
        anadir(Asigs[0]);
        anadir(AsigProfs[0].Prof);
        anadir(AsigProfs[0].PR);
        anadir(AsigProfs[0].NGR);
        anadir(Conexiones[5].COLORFONDO);
        anadir(ComentarioSoluc[1]);
        return r;
    };
    const QByteArray leidos = registros();
    ASSERT_TRUE(SalvarArchivo(ruta("B.DAT")));
    // The 40 characters are 14 of signature and 13 one-digit numbers with a space after each,
    // beginning with the 5 days and 6 hours.
    EXPECT_EQ(leer(ruta("B.DAT")).left(40), "ZENTOS-VU.00E 5 6 1 1 1 1 1 1 0 0 0 0 0 ");
    ASSERT_TRUE(LeerArchivo(ruta("B.DAT")));
    // Shows that the second read went through the current layout and not the old one again.
    EXPECT_EQ(LetraVersion, 'U');
    EXPECT_EQ(registros(), leidos);
}

// ---------------------------------------------------------------------------
// The solution file and the free-text file.

class SolucionAntigua : public DocumentoAntiguoTest, public ::testing::WithParamInterface<char>
{
};

// The data are read with letter 'G' in each case and just the solution's letter varies, so
// differences come from the layout of the pieces alone.
TEST_P(SolucionAntigua, EachPieceBecomesASessionInTheGrids)
{
    const char l = GetParam();
    const auto desde = [l](char otra) { return antiguo::legado::desde(l, otra); };
    abrir(conLetra('G'));
    Pieza p;
    p.flags = FlagFijada | 4; // the search's own mark is never taken
    // Both forms mean the same session: 3 hours and 2 hours double to start 6 and length 4, which
    // is what later letters store directly.
    p.inicio = !desde('9') ? 3 : 6; // below '9' in whole hours
    p.longitud = !desde('9') ? 2 : 4;
    p.profElegido = "P1";
    p.aulaElegida = "A1";
    p.grupoReasignado = "1A";
    p.marca = 'F';
    p.banda = 1;
    ASSERT_EQ(LeerSolucionAntigua(antiguo::legado::solucion(l, {p})), LecturaDocumento::Leido);
    EXPECT_TRUE(SesionesCreadas);
    EXPECT_EQ(UltimaSesion, 0);

    const Sesion &s = Sesiones[0];
    EXPECT_EQ(s.Asig, 0);
    EXPECT_EQ(s.NomAsg, 0);
    EXPECT_EQ(s.Grupo, 0);
    EXPECT_EQ(s.Prof, 0);
    EXPECT_EQ(s.Aula, 0);
    // Before 'A' the chosen teacher isn't taken from the piece, and Prof2 has to follow whatever
    // ProfElegido holds.
    EXPECT_EQ(s.ProfElegido, desde('A') ? 0 : Ninguno);
    EXPECT_EQ(s.Prof2, s.ProfElegido);
    EXPECT_EQ(s.AulaElegida, 0);
    EXPECT_EQ(s.Aula2, 0);
    // The reassigned group and the level come with letter 'D' and again from 'O' on; 'A' and 'B'
    // have to give Ninguno.
    const bool nueve = l == 'D' || desde('O');
    EXPECT_EQ(s.GrupoReasignado, nueve ? 0 : Ninguno);
    EXPECT_EQ(s.ProfReasignado, Ninguno);
    // Pieces are linked in rings, and a piece on its own points to itself.
    EXPECT_EQ(s.Siguiente, 0);
    EXPECT_EQ(s.Flags, FlagFijada);
    EXPECT_EQ(s.Inicio, 6);
    EXPECT_EQ(s.Duracion, 4);
    EXPECT_EQ(s.NALUM, 25);
    EXPECT_EQ(s.TIPO, 'G');
    // 'D' marks a flexible connection with an 'F'.
    EXPECT_EQ(s.NCON, l == 'D' ? Ninguno : 5);
    EXPECT_EQ(s.NCONFLEX, l == 'D' ? 5 : Ninguno);
    EXPECT_EQ(s.NIVELCON, nueve ? 3 : Ninguno);
    EXPECT_EQ(s.Serie, Ninguno);
    // Before 'P' a piece has no place within a band: row and column are 255 and the band is 0.
    EXPECT_EQ(s.Fila, desde('P') ? 1 : 255);
    EXPECT_EQ(s.Columna, desde('P') ? 2 : 255);
    EXPECT_EQ(s.Banda, desde('P') ? 1 : 0);
    EXPECT_STREQ(ComentarioSoluc[0], "solucion");

    // A cell holds the index of its session, or -1 when free. Start 6 and length 4 fill cells 6 to
    // 9, so 10 has to be free. Groups and teachers are looked up in the session's band, the room
    // in row 0 even when the band is 1.
    EXPECT_EQ(OcupacionGrupos[0].celda(s.Banda, 6), 0);
    EXPECT_EQ(OcupacionGrupos[0].celda(s.Banda, 9), 0);
    EXPECT_EQ(OcupacionGrupos[0].celda(s.Banda, 10), -1);
    EXPECT_EQ(OcupacionProfes[0].celda(s.Banda, 7), 0);
    EXPECT_EQ(OcupacionAulas[0].celda(0, 8), 0);
}

INSTANTIATE_TEST_SUITE_P(Letras, SolucionAntigua, ::testing::Values('4', '9', 'A', 'B', 'D', 'O', 'T'),
                         [](const auto &caso) { return std::string(1, caso.param); });

TEST_F(DocumentoAntiguoTest, OldPiecesCountWholeHoursAndMayBeUnplaced)
{
    abrir(conLetra('4'));
    Pieza sinColocar;
    // 255 marks a piece without a place and has to become -1; doubled like a real hour, it would
    // give 510.
    sinColocar.inicio = 255;
    Pieza colocada;
    colocada.inicio = 5;
    // Its own index, so that the two pieces form two separate rings.
    colocada.siguiente = 1;
    ASSERT_EQ(LeerSolucionAntigua(antiguo::legado::solucion('4', {sinColocar, colocada})), LecturaDocumento::Leido);
    EXPECT_EQ(Sesiones[0].Inicio, -1);
    EXPECT_EQ(Sesiones[1].Inicio, 10);
    EXPECT_EQ(Sesiones[1].Duracion, 4);
    // Class lines below 'B' take their connection from the class line.
    EXPECT_EQ(Sesiones[1].NCON, 5);
}

TEST_F(DocumentoAntiguoTest, ALongPieceWritesNothingPastTheWeek)
{
    // The piece starts in the last half-hour of the week, so one cell is all it may fill. The
    // cells up to MaxSlots belong to the same row and would show any overrun, and the cell before
    // the start has to stay free.
    abrir(conLetra('G'));
    Pieza larga;
    larga.inicio = std::int16_t(SlotsSemana() - 1);
    larga.longitud = 255; // a doubled old length reaches 510
    ASSERT_EQ(LeerSolucionAntigua(antiguo::legado::solucion('9', {larga})), LecturaDocumento::Leido);
    EXPECT_EQ(Sesiones[0].Inicio, SlotsSemana() - 1);
    EXPECT_EQ(OcupacionGrupos[0].celda(0, SlotsSemana() - 1), 0);
    for (int x = SlotsSemana(); x < MaxSlots; ++x)
        ASSERT_EQ(OcupacionGrupos[0].celda(0, x), -1) << x;
    EXPECT_EQ(OcupacionGrupos[0].celda(0, SlotsSemana() - 2), -1);
}

TEST_F(DocumentoAntiguoTest, BrokenSolutionFilesAreRefusedAndLeaveNoSolution)
{
    abrir(conLetra('G'));
    // The number after the signature is the index of the last piece, so a file with one piece says
    // 0. The first 16 characters are the signature and that number, which lets mid(16) attach the
    // same pieces to another count.
    const QByteArray bueno = antiguo::legado::solucion('T', {Pieza{.inicio = 6}});
    Pieza pasada;
    pasada.siguiente = 1; // past the last piece
    Pieza otra;
    // As a last index, MaxSesiones would need one place more than the table has.
    const QByteArray max = QByteArray("ZENTOS-VT.10S ") + QByteArray::number(MaxSesiones) + ' ' + bueno.mid(16);
    struct Caso
    {
        const char *nombre;
        QByteArray datos;
        LecturaDocumento resultado;
    };
    // In the open ring both pieces point to piece 0, so piece 1 is never reached again from
    // itself. In "enlace fuera" the one piece points to index 1, which doesn't exist.
    const Caso casos[] = {
        {"letra 3", antiguo::legado::solucion('3', {Pieza{.inicio = 3}}), LecturaDocumento::Incompatible},
        {"sin firma", "HORARIO " + bueno.mid(14), LecturaDocumento::Incompatible},
        {"tantas como la tabla", max, LecturaDocumento::NoCabe},
        {"menos dos", QByteArray("ZENTOS-VT.10S -2 ") + bueno.mid(16), LecturaDocumento::Incompatible},
        {"enlace fuera", antiguo::legado::solucion('T', {pasada}), LecturaDocumento::Incompatible},
        {"anillo abierto", antiguo::legado::solucion('T', {otra, otra}), LecturaDocumento::Incompatible},
        {"cortado", bueno.left(bueno.size() - 1201), LecturaDocumento::Incompatible},
        {"sin comentario", bueno.left(bueno.size() - 1), LecturaDocumento::Incompatible},
    };
    ASSERT_TRUE(bueno.startsWith("ZENTOS-VT.10S 0 "));
    for (const Caso &c : casos) {
        // A good solution is read first each time, so the checks below prove that the refused one
        // cleared it. UltimaSesion is 0 with one session as well as with none; Asig and the grid
        // tell the two apart.
        ASSERT_EQ(LeerSolucionAntigua(bueno), LecturaDocumento::Leido);
        EXPECT_EQ(LeerSolucionAntigua(c.datos), c.resultado) << c.nombre;
        EXPECT_EQ(UltimaSesion, 0) << c.nombre;
        EXPECT_EQ(Sesiones[0].Asig, Ninguno) << c.nombre;
        EXPECT_EQ(OcupacionGrupos[0].celda(0, 6), -1) << c.nombre;
        EXPECT_STREQ(Asigs[0].ASIG, "MAT") << c.nombre; // the data stay
    }
}

TEST_F(DocumentoAntiguoTest, FreeTextsOfEachOldLayout)
{
    for (char l : {'4', 'A', 'B'}) {
        abrir(conLetra('G'));
        VaciarSolucion(true);
        // Four records: a default one, one outside the week, one stored as free, and one for a
        // room. The unusable ones keep their places, so the count is 4 and the room's text stays
        // at index 3.
        LeerTextosAntiguos(antiguo::legado::textos(
            l, {Texto{}, Texto{.slot = 200, .grup = "1A"}, Texto{.slot = 255, .aula = "A1"},
                Texto{.slot = 3, .prof = "", .aula = "A1", .linea = "\xA5"}}));
        EXPECT_EQ(NTextosLibres, 4) << l;
        const TextoLibre &t = TextosLibres[0];
        EXPECT_EQ(t.Slot, 9) << l;
        EXPECT_EQ(t.Prof, 0) << l;
        EXPECT_EQ(t.Grupo, Ninguno) << l;
        EXPECT_EQ(t.Aula, Ninguno) << l;
        EXPECT_STREQ(t.Lineas[0], "Recreo") << l;
        // Outside the week, or stored as free: a free record.
        EXPECT_EQ(TextosLibres[1].Slot, -1) << l;
        EXPECT_EQ(TextosLibres[2].Slot, -1) << l;
        EXPECT_EQ(TextosLibres[3].Slot, 3) << l;
        EXPECT_EQ(TextosLibres[3].Aula, 0) << l;
        EXPECT_EQ(QByteArray(TextosLibres[3].Lineas[0]), QByteArray(l == 'B' ? "\xA5" : "\xD1")) << l;
    }
}

// ---------------------------------------------------------------------------
// Choosing the solution file of a document.

TEST_F(DocumentoAntiguoTest, TheSolutionFileMustCarryTheDocumentsNameAndAnR)
{
    abrir(conLetra('G'));
    const QByteArray solucion = antiguo::legado::solucion('G', {Pieza{.inicio = 6}});
    // All the files exist with valid content, so the two refusals below can come from the name
    // alone. The accepted file is in lower case although the document is HORARIO.DAT.
    escribir(ruta("OTRO.R01"), solucion);
    escribir(ruta("HORARIO.S01"), solucion);
    escribir(ruta("horario.r01"), solucion);
    escribir(ruta("HORARIO.T01"), antiguo::legado::textos('G', {Texto{}}));

    struct Caso
    {
        const char *archivo;
        const char *mensaje;
    };
    const Caso casos[] = {
        {"OTRO.R01", "El nombre del fichero 'soluci\xF3n', debe ser el mismo que el del fichero 'datos'."},
        {"HORARIO.S01", "La primera letra de la extensi\xF3n debe ser 'R'"},
    };
    for (const Caso &c : casos) {
        mensajes.answer(IDOK);
        EXPECT_FALSE(AbrirSolucionAntigua(ruta(c.archivo))) << c.archivo;
        EXPECT_EQ(toCp1252(mensajes.shown().back().text), QByteArray(c.mensaje));
        EXPECT_EQ(mensajes.shown().back().flags, MB_OK | MB_ICONSTOP);
        EXPECT_FALSE(SesionesCreadas); // nothing was read
    }

    const QString elegida = ruta("horario.r01");
    ASSERT_TRUE(AbrirSolucionAntigua(elegida));
    EXPECT_EQ(RutaSolucion, elegida);
    EXPECT_EQ(Sesiones[0].Inicio, 6);
    // The text comes from HORARIO.T01, found from the chosen "horario.r01" despite the different
    // case, and it has to reach the working table as well.
    EXPECT_EQ(TextosLibres[0].Slot, 9);
    EXPECT_EQ(TablasTrabajo::columna(tablas.datos.TablaTextosCelda, "TEXTO"), std::vector<QByteArray>{"Recreo"});
}

// A session of 4 half-hours is split into two pieces of 2: the one at 10 gives 10 and 12, the one
// at 26 gives 26 and 28. Both ncon are 0 to keep connections out of the result.
TEST_F(DocumentoAntiguoTest, AnOldSessionRegeneratesIntoPiecesOfOneUnit)
{
    Datos d = conLetra('D');
    d.ncon = 0;
    abrir(d);
    // Class line "4" hours in sessions "22": two sessions of two hours; the
    // old file kept each as one piece.
    Pieza primera{.inicio = 10, .longitud = 4, .ncon = 0};
    Pieza segunda{.siguiente = 1, .inicio = 26, .longitud = 4, .ncon = 0};
    ASSERT_EQ(LeerSolucionAntigua(antiguo::legado::solucion('D', {primera, segunda})), LecturaDocumento::Leido);
    ASSERT_EQ(Regenerar(), 1);
    EXPECT_EQ(LetraVersion, 'K');
    std::vector<int> inicios;
    for (int p = 0; p <= UltimaSesion; ++p) {
        const Sesion &s = Sesiones[std::size_t(p)];
        EXPECT_EQ(s.Unidades, 2);
        EXPECT_EQ(s.Duracion, 2);
        inicios.push_back(s.Inicio);
    }
    // Sorted because the order of the pieces in the table isn't part of what is checked.
    std::ranges::sort(inicios);
    EXPECT_EQ(inicios, (std::vector<int>{10, 12, 26, 28}));
    // Both half-hours of a piece have to hold the same index.
    EXPECT_EQ(OcupacionGrupos[0].celda(0, 12), OcupacionGrupos[0].celda(0, 13));
}

// Saved right after its solution was read, an old document opens again with
// its timetable.
TEST_F(DocumentoAntiguoTest, AnOldSolutionIsSavedInPiecesThatOpenAgain)
{
    Datos d = conLetra('D');
    d.ncon = 0;
    abrir(d);
    const Pieza primera{.inicio = 10, .longitud = 4, .ncon = 0};
    const Pieza segunda{.siguiente = 1, .inicio = 26, .longitud = 4, .ncon = 0};
    escribir(ruta("HORARIO.R00"), antiguo::legado::solucion('D', {primera, segunda}));
    ASSERT_TRUE(AbrirSolucionAntigua(ruta("HORARIO.R00")));
    // Regenerar isn't called by the test; the split into pieces has to be there all the same once
    // the saved file is read.
    ASSERT_TRUE(SalvarArchivo(ruta("NUEVO.DAT")));
    ASSERT_TRUE(LeerArchivo(ruta("NUEVO.DAT")));
    // Any index will do, as the piece's position in the table isn't fixed; -1 would mean that the
    // hour was lost.
    EXPECT_GE(OcupacionGrupos[0].celda(0, 10), 0);
    std::vector<int> inicios;
    for (int p = 0; p <= UltimaSesion; ++p)
        inicios.push_back(Sesiones[std::size_t(p)].Inicio);
    std::ranges::sort(inicios);
    EXPECT_EQ(inicios, (std::vector<int>{10, 12, 26, 28}));
}

} // namespace
