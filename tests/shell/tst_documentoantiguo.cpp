/*
 * Builds documents of the old format in memory for a given version letter, writes them to a
 * temporary folder, reads them with LeerArchivo and checks what arrives in the core's global
 * tables. The expectations branch on the letter, since fields appear or change meaning from one
 * letter to another. Further tests cover packed numbers, text conversion, refused input and saving
 * in the current format. The tables outlive a test, so the fixture reserves them before it and
 * frees and resets them afterwards.
 */
#include "shell/Documento.h"
#include "shell/LectorAntiguo.h"
#include "shell/LectorDocumento.h"
#include "shell/ServiciosDocumento.h"

#include "support/DocumentoAntiguo.h"
#include "support/TablasTrabajo.h"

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

constexpr char Incompatible[] = "Archivo incompatible.";
constexpr char NoCabe[] = "Este archivo no cabe en la memoria.";

// An ASSERT in a void helper ends the helper alone: after a failed write the calling test runs on,
// with the failure recorded.
void escribir(const QString &ruta, const QByteArray &bytes)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A file that cannot be opened reads as an empty array, which leaves it to the caller's comparison
// to fail.
QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

Datos conLetra(char letra)
{
    Datos d;
    d.letra = letra;
    return d;
}

class DocumentoAntiguoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Reading a document fills the global tables, so they must be reserved before a test opens
        // one.
        ASSERT_TRUE(ReservarTablas());
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        LiberarTablas();
        // Reading a document changes these globals (letter 'E' leaves ConexFlex at 1, for one).
        // They go back to their starting values here, or the next test would begin with the
        // settings of this one.
        EstructuraPorDefecto();
        MediasHoras = UsarBandas = 0;
        VistaPrGrAs = ProfIndet = AulaIndet = AulasAlter = ConexFlex = MacrosPref = 0;
        NoNuevosNomasgProfGrupAula = UsarNombresAsig = UsarConcierto = 0;
        EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join('\n').toStdString();
    }

    QString ruta(const QString &nombre) const { return dir.filePath(nombre); }

    // The data of letra, read as the document HORARIO.DAT.
    void abrir(const Datos &datos)
    {
        escribir(ruta("HORARIO.DAT"), antiguo::legado::datos(datos));
        ASSERT_TRUE(LeerArchivo(ruta("HORARIO.DAT")));
    }

    // The order of these members matters: tablas takes its path from dir, so dir must be built
    // first, and being destroyed after tablas it keeps the folder in place until tablas is gone.
    QTemporaryDir dir;
    TablasTrabajo tablas{dir.filePath("Zentos")};
    ScriptedMessages mensajes;
};

// ---------------------------------------------------------------------------
// The data part.

class DatosAntiguos : public DocumentoAntiguoTest, public ::testing::WithParamInterface<Datos>
{
};

TEST_P(DatosAntiguos, EachFieldReachesItsCurrentRecord)
{
    Datos datos = GetParam();
    datos.items[4] = 6; // the header's hours a day differ from the teacher's own
    datos.items[5] = 1;
    const char l = datos.letra;
    // Asks whether the document's letter is otra or a later one; the expectations below count the
    // digits as earlier than the letters.
    const auto desde = [l](char otra) { return antiguo::legado::desde(l, otra); };
    abrir(datos);
    EXPECT_EQ(LetraVersion, l);
    EXPECT_TRUE(HorarioAbierto);
    EXPECT_FALSE(SesionesCreadas); // the solution lies in a file of its own

    const NomAsg &n = NomAsgs[0];
    EXPECT_EQ(n.ID, 0);
    EXPECT_STREQ(n.NOMBRE, "Matematicas");
    EXPECT_STREQ(n.ABREV, "MAT");
    EXPECT_EQ(n.POND, desde('5') ? 3 : 1);
    EXPECT_STREQ(n.ABREV8, desde('C') ? "MATE" : "");
    // Below letter 'D' the colours are not in the document and must come out as defaults:
    // ColorDefecto(0), pattern 4 and font colour 0.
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
    // The cell just after the week must still hold the default, which shows that spreading hours
    // over half-hours did not run past the end.
    EXPECT_EQ(g.Cuad[SlotsSemana()], '.');
    EXPECT_STREQ(g.DatosGrupo.NIVEL, "1");
    EXPECT_STREQ(g.DatosGrupo.CURSO, "1");
    EXPECT_STREQ(g.DatosGrupo.GRUPO, "A");

    const Entidad &p = Profes[0];
    EXPECT_STREQ(p.ABREV, "P1");
    EXPECT_STREQ(p.NOMBRE, "Pepe");
    // For letter '2' both limits come from header items 4 and 5, set to 6 and 1 above; the other
    // letters give the teacher's own 5 and 2.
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
    // The room's second hour carries '2' and fills half-hours 2 and 3, just as the group's
    // forbidden hour does.
    EXPECT_EQ(QByteArray(a.Cuad, 4), "..22");

    const Asig &c = Asigs[0];
    EXPECT_EQ(c.ID, 0);
    EXPECT_STREQ(c.ASIG, "MAT");
    EXPECT_STREQ(c.GRUP, "1A");
    EXPECT_STREQ(c.PROF, "P1");
    EXPECT_STREQ(c.AULA[0], "A1");
    // The texts checked above are also resolved to positions in their tables; the records they
    // name are the first ones, so these links must be 0.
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
    EXPECT_EQ(c.NCONFLEX, desde('E') ? 7 : Ninguno);
    EXPECT_EQ(c.NIVELCON, desde('D') ? 3 : Ninguno);
    EXPECT_EQ(c.Reservado, desde('D') ? 9 : 0);
    EXPECT_STREQ(c.SESICON, "4");
    // Letter '9' numbered the days of a condition.
    EXPECT_STREQ(c.Pref, !desde('9') ? "" : l == '9' ? "AM01" : "1M01");
    EXPECT_EQ(c.Cuad[0], '.');
    EXPECT_EQ(MacrosPref, desde('9') ? 1 : 0);
    EXPECT_EQ(ConexFlex, desde('E') ? 1 : 0);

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
        // The place after the only teacher must hold Ninguno, because 0 would point at teacher 0.
        EXPECT_EQ(r.Prof[1], Ninguno);
    }
    EXPECT_STREQ(ComentarioSoluc[1], desde('4') ? "datos" : "");
    if (desde('D')) {
        EXPECT_EQ(Conexiones[5].COLORFONDO, 0x00FF00);
        EXPECT_EQ(Conexiones[5].ESTILOFOND, 1);
        EXPECT_EQ(Conexiones[5].COLORFUENT, 2);
    }
    // Even where the document gives connection 5 its colours, it brings no grid, so the row count
    // stays at 0.
    EXPECT_EQ(Conexiones[5].Filas, 0);
}

// The expectations depend on the letter alone, so the second '5', with ceroTrasPunto set, must
// read to the same records as the first.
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

// GoogleTest needs a distinct name for each case; without the suffix both '5' cases would be
// called "5".
INSTANTIATE_TEST_SUITE_P(Letras, DatosAntiguos, ::testing::ValuesIn(letrasQueCambian()), [](const auto &caso) {
    return std::string(1, caso.param.letra) + (caso.param.ceroTrasPunto ? "_cero" : "");
});

TEST_F(DocumentoAntiguoTest, TheHeaderPacksTwoCutsIntoOneNumber)
{
    Datos d = conLetra('G');
    d.items[2] = 45; // 3 + 21 x 2
    d.items[3] = 4;
    d.items[11] = 5;
    d.items[12] = 6;
    d.items[13] = 1;
    abrir(d);
    // 45 % 21 is 3 and 45 / 21 is 2, so item 2 fills Cortes[0] and Cortes[4]. Item 3 holds 4,
    // which gives 4 for Cortes[1] and 0 for Cortes[5]. Items 11 and 12 hold one cut each.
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
        std::string_view nombre;
        const char *nivel, *curso, *grupo;
    };
    // Without a name the abbreviation is split from its end: the last character is the group, the
    // one before it the course, the rest the level, so "2ESO" gives 2E, S and O. With two
    // characters the first serves as both level and course, as in "3B". The letter '3' case goes
    // by the abbreviation although a name is present.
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

TEST_F(DocumentoAntiguoTest, DosTextIsConvertedBelowLetterB)
{
    // 'A' and 'B' lie on either side of the limit. Byte A5 is a capital N with tilde in the DOS
    // code page and D1 is the same letter in Windows-1252, so 'A' must convert it and 'B' must
    // keep the byte.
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
    // 0x0205 has 5 in its low byte, the maximum, and 2 in its high byte, the minimum.
    d.horasProf = 0x0205;
    abrir(d);
    EXPECT_EQ(Profes[0].MAXHDIA, 5);
    EXPECT_EQ(Profes[0].MINHDIA, 2);
}

TEST_F(DocumentoAntiguoTest, ConnectionNumbersOutsideTheirRangeReadAsNone)
{
    // The class line's NCON 5, NCONFLEX 7 and NIVELCON 3 of letter 'G'.
    QByteArray doc = antiguo::legado::datos(conLetra('G'));
    // The search starts at the room's name so that it finds the class line and not a similar text
    // in the earlier tables. The literal is split because "\01" would be read as a single octal
    // escape, and the length 7 is given because the text contains zero bytes.
    const qsizetype linea = doc.indexOf(QByteArrayView("MAT\0\0" "1A", 7), doc.indexOf("Aula uno"));
    ASSERT_GT(linea, 0);
    // Offsets 58, 60 and 64 of the line hold NCON, NCONFLEX and NIVELCON as 16-bit little-endian
    // numbers. 1000 and 21 are too high for their fields and 0 is too low for its own, so both
    // ends of a range are tried.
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
    // Each case breaks one header number and leaves the others valid. The packed cut 21 * 21
    // splits into 0 and 21, and 21 is refused there as it is in item 11. A count above what its
    // table holds gets the memory message, while a negative one makes the file incompatible.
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
        Datos d = conLetra('G');
        d.items[c.item] = c.valor;
        escribir(ruta("MALO.DAT"), antiguo::legado::datos(d));
        // The answer is queued first because the refusal shows its message while LeerArchivo is
        // still running.
        mensajes.answer(IDOK);
        EXPECT_FALSE(LeerArchivo(ruta("MALO.DAT"))) << c.nombre;
        ASSERT_FALSE(mensajes.shown().empty());
        EXPECT_EQ(toCp1252(mensajes.shown().back().text), QByteArray(c.mensaje)) << c.nombre;
        EXPECT_EQ(NNomAsgs + NGrupos + NProfes + NAulas + NAsigs + NAsigProfs, 0) << c.nombre;
        EXPECT_EQ(NumDias, 5) << c.nombre;
        EXPECT_EQ(NumHoras, 6) << c.nombre;
        EXPECT_FALSE(HorarioAbierto);
    }

    const QByteArray doc = antiguo::legado::datos(conLetra('G'));
    // The cuts go from a few bytes of the header to one byte short of the whole. The third leaves
    // "Matematicas" without its last letter, and the fourth ends just before the teacher's name,
    // when subjects and groups have already been met.
    for (qsizetype corte : {qsizetype(5), qsizetype(30), doc.indexOf("Matematicas") + 10, doc.indexOf("Pepe"),
                            doc.indexOf("datos"), doc.size() - 1}) {
        escribir(ruta("CORTO.DAT"), doc.left(corte));
        mensajes.answer(IDOK);
        EXPECT_FALSE(LeerArchivo(ruta("CORTO.DAT"))) << corte;
        EXPECT_EQ(NNomAsgs + NGrupos + NAsigs, 0) << corte;
        // Zero counts alone would not show that a record filled before the file ran out was
        // blanked again.
        EXPECT_EQ(Grupos[0].ID, Ninguno) << corte;
    }
}

TEST_F(DocumentoAntiguoTest, ReadAndSavedItReadsBackAsACurrentDocument)
{
    abrir(conLetra('G'));
    // Joins the raw bytes of the records, so the comparison after saving also covers bytes that
    // string checks ignore, such as those after a terminator.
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
    // The saved header starts with the signature and its letter U, then 5 days, 6 hours and the
    // table counts; this document has one record in each table counted.
    EXPECT_EQ(leer(ruta("B.DAT")).left(40), "ZENTOS-VU.00E 5 6 1 1 1 1 1 1 0 0 0 0 0 ");
    ASSERT_TRUE(LeerArchivo(ruta("B.DAT")));
    // The second read meets letter 'U' instead of 'G', so equal bytes mean that both ways of
    // reading end in the same records.
    EXPECT_EQ(LetraVersion, 'U');
    EXPECT_EQ(registros(), leidos);
}

} // namespace
