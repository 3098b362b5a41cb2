/*
 * Checks how the settings are written to and read from their binary files, and the two values kept
 * in Zentowin.ini. The settings are globals, so a typical test fills them, writes them with
 * SalvarConfig, changes the globals or patches the file, and calls LeerConfig to see what comes
 * back. A document's .CFG file has the same layout as the start of the program's ZENTOWIN.CFG, and
 * the offsets below state that layout a second time, apart from the code under test. The Config
 * fixture moves the program's folder to a temporary one and starts each test from the defaults.
 */
#include "shell/Config.h"

#include "core/Ajustes.h"
#include "core/Estructura.h"
#include "core/Programa.h"
#include "core/Tablas.h"
#include "platform/BinaryStream.h"
#include "platform/Cp1252.h"
#include "platform/IniFile.h"
#include "support/QtPrinting.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

namespace {

// Offsets in a settings file.
constexpr qint64 PosModelos = 20;
// A block is a record of 956 bytes followed by 34 fonts of 64 bytes, 3132 bytes in all. Six view
// kinds for each of five models make 30 blocks, which end at 20 + 30 * 3132 = 93980, where the
// backup name begins.
constexpr qint64 TamBloqueModelo = 956 + 34 * 64;
// The next fields follow without gaps: 256 bytes of text lead to 94236, the 8 bytes of a double to
// 94244, and 16 numbers of two bytes to 94276.
constexpr qint64 PosNombreRespaldo = 93980;
constexpr qint64 PosIntervalo = 94236;
constexpr qint64 PosCortos = 94244;
constexpr qint64 PosUltimaCarpeta = 94276;
constexpr qint64 PosTerminoHorario = 94357;
constexpr qint64 PosNombreIdioma = 94441;
// Two frames of 40 rows of 56 bytes take 4480 bytes and end where the period names begin.
constexpr qint64 PosMarcos = 94670;
// Two tables of 7 days by 40 periods, with 21 bytes for each name, take 11760 bytes and end at
// 110910.
constexpr qint64 PosDiasHoras = 99150;
constexpr qint64 PosFuenteGeneral = 110910;
constexpr qint64 PosPesos = 110986;
constexpr qint64 PosSincro = 110996;
constexpr qint64 PosHistoria = 110998;
constexpr qint64 PosIndiceEstilo = 116458;

// The block of model m of view kind vista: the file keeps, for each model,
// the kinds in the order 2, 5, 1, 4, 3, 6.
qint64 posModelo(int vista, int m)
{
    // View kinds count from 1, so entry 0 is a filler. Kind 1 has place 2, so its block for model
    // 2 starts at 20 + 3132 * (2 * 6 + 2) = 43868.
    constexpr int orden[] = {0, 2, 0, 4, 3, 1, 5}; // place of each view kind
    return PosModelos + TamBloqueModelo * (m * NumVistas + orden[vista]);
}

// Expected bytes are built with the lowest byte first, whatever the byte order of the machine that
// runs the test.
QByteArray le16(std::uint16_t v)
{
    QByteArray b(2, '\0');
    littleendian::encode(v, reinterpret_cast<unsigned char *>(b.data()));
    return b;
}

QByteArray le32(std::uint32_t v)
{
    QByteArray b(4, '\0');
    littleendian::encode(v, reinterpret_cast<unsigned char *>(b.data()));
    return b;
}

// bit_cast keeps the bit pattern of the double; an ordinary conversion would turn 2.5 into the
// integer 2.
QByteArray leDouble(double v)
{
    QByteArray b(8, '\0');
    littleendian::encode(std::bit_cast<std::uint64_t>(v), reinterpret_cast<unsigned char *>(b.data()));
    return b;
}

// A missing file reads as empty, so two missing files would compare equal. The tests therefore
// check the result of SalvarConfig before they compare contents.
QByteArray contenido(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void escribir(const QString &ruta, const QByteArray &bytes)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Replaces exactly as many bytes as it is given, so the file keeps its length and all other
// offsets stay valid.
void parchear(const QString &ruta, qint64 pos, const QByteArray &bytes)
{
    QByteArray todo = contenido(ruta);
    todo.replace(pos, bytes.size(), bytes);
    escribir(ruta, todo);
}

// Makes EXPECT_EQ compare characters instead of addresses. The field must have its terminator.
std::string texto(const char *campo)
{
    return campo;
}

// Settings that differ from the defaults wherever the file has a field.
void ajustesDistintos()
{
    // The values must lie within the limits that reading enforces, such as 1 to 7 days, 1 to 20
    // periods and paper up to 42. Otherwise they would come back changed and the round trip would
    // fail.
    NumDias = 6;
    NumHoras = 8;
    Cortes[0] = 3;
    Cortes[5] = 7;
    MaxHorasDia = 6;
    MinHorasDia = 1;
    // The index is the view kind minus 1. The same holds for the first index of ModelosCelda and
    // FuentesModelos, whose second index is the model.
    ModeloActual[4] = 3; // view kind 5
    ModeloActual[5] = 4;
    ModelosCelda[0][2].NumLineas = 4;
    setField(ModelosCelda[0][2].ElementoCelda[5], "HorD");
    ModelosCelda[5][4].MargenSuperior = 12.5f;
    ModelosCelda[1][0].Papel = 40;
    // The colour must not be 0, because a font read with colour 0 is replaced by the default one.
    FuentesModelos[2][1][FuenteListados] = {0x00123456, "Courier New", 11, EstiloCursiva, {}};
    FuentesModelos[3][4][9] = {0xFF00000F, "Verdana", 7, EstiloNegrita | EstiloTachado, {}};
    setField(NombreRespaldo, "COPIA");
    IntervaloRespaldo = 2.5;
    setField(UltimaCarpeta, "/escuela/horarios");
    setField(TerminoHorario, "PLAN");
    setField(TerminoAula, "SALA");
    setField(NombreIdioma, "Catal\xE0");
    setField(NombrePlantilla, "Secundaria");
    setField(NombresDias[2], "MI\xC9RCOLES");
    setField(MarcosHorarios[1][7].TEXTO, "Recreo");
    // Only the length changes and HORA keeps its five characters, which lets a test see how the
    // two are stored.
    MarcosHorarios[0][3].LongHora = 4;
    setField(DiasHoras[1][4][39], "5-20\xBD");
    FuenteGeneral = {0x000000FF, "Times New Roman", 9, EstiloSubrayado, {}};
    ReorganizarAuto = 0;
    AnchoPanelInfo = 321;
    AltoPanelSol = 234;
    PosSplitNomAsgPl = 300;
    PosSplitCursosPl = 600;
    PesosGeneracion[PesoAlter] = 77;
    Sincro = 0;
    setField(ConfigEmail.SMTP, "smtp.escuela.es");
    setField(ConfigEmail.TextoAdmin, "Horarios adjuntos");
    IndiceEstilo = 1;
}

class Config : public testing::Test
{
protected:
    // The defaults do not cover NombrePlantilla, FuenteGeneral and IndiceEstilo, so without the
    // assignments at the end they would carry over from the test before.
    void SetUp() override
    {
        ASSERT_TRUE(carpeta.isValid());
        carpetaAnterior = CarpetaPrograma;
        CarpetaPrograma = carpeta.path();
        LeerConfig(ConfigDefecto, {});
        setField(NombrePlantilla, "");
        FuenteGeneral = FuenteDefecto;
        ConfigEmail = {};
        IndiceEstilo = 0;
    }

    void TearDown() override
    {
        LeerConfig(ConfigDefecto, {});
        CarpetaPrograma = carpetaAnterior;
    }

    QString documento(const char *nombre = "Horario.dat") const
    {
        return carpeta.filePath(QString::fromLatin1(nombre));
    }

    // A document's settings lie beside it under the same name with the extension CFG, so this
    // default belongs with the one of documento.
    QString cfgDocumento(const char *nombre = "Horario.CFG") const
    {
        return carpeta.filePath(QString::fromLatin1(nombre));
    }

    QTemporaryDir carpeta;
    QString carpetaAnterior;
};

TEST_F(Config, FilesHaveTheirFixedLengthAndHead)
{
    ASSERT_TRUE(SalvarConfig(ConfigHorario, documento()));
    ASSERT_TRUE(SalvarConfig(ConfigPrograma, {}));

    const QByteArray horario = contenido(cfgDocumento());
    const QByteArray programa = contenido(carpeta.filePath(QStringLiteral("ZENTOWIN.CFG")));
    EXPECT_EQ(horario.size(), TamConfigHorario);
    EXPECT_EQ(programa.size(), TamConfigPrograma);
    // The length is given because a plain conversion would stop at the first zero. 13 characters
    // and 7 zeros fill the 20 bytes before the first block.
    EXPECT_EQ(horario.left(20), QByteArray("ZENTOS-VU.00E\0\0\0\0\0\0\0", 20));
    EXPECT_EQ(programa.left(TamConfigHorario), horario);
}

// Looks at raw bytes because a round trip cannot show a field that moved: if writing and reading
// moved together it would still pass, yet files already stored would be misread.
TEST_F(Config, FieldsLieAtTheirOffsets)
{
    ajustesDistintos();
    ASSERT_TRUE(SalvarConfig(ConfigPrograma, {}));
    const QByteArray b = contenido(RutaConfigPrograma());

    EXPECT_EQ(b.mid(posModelo(1, 2), 4), le32(4));
    // Element codes start 20 bytes into the record and take five bytes each with their terminator,
    // so the sixth one is at 20 + 25.
    EXPECT_EQ(b.mid(posModelo(1, 2) + 20 + 5 * 5, 5), QByteArray("HorD\0", 5));
    EXPECT_EQ(b.mid(posModelo(2, 0) + 676, 4), le32(40));
    // Fonts follow the record from slot 32 on, then 0..9, then 11..30.
    EXPECT_EQ(b.mid(posModelo(3, 1) + 956 + 3 * 64, 4), le32(0x00123456));
    // Four slots are stored before slot 0, so slot 9 is at position 4 + 9 = 13, counted from 0.
    EXPECT_EQ(b.mid(posModelo(4, 4) + 956 + 13 * 64, 12), le32(0xFF00000F) + QByteArray("Verdana\0", 8));
    // The size comes 56 bytes into the font and the style byte after it. The style is a set of
    // flags, here bold and strike-out, which together give 9.
    EXPECT_EQ(b.mid(posModelo(4, 4) + 956 + 13 * 64 + 56, 5), le32(7) + QByteArray(1, char(9)));
    EXPECT_EQ(b.mid(PosNombreRespaldo, 6), QByteArray("COPIA\0", 6));
    EXPECT_EQ(b.mid(PosIntervalo, 8), leDouble(2.5));
    EXPECT_EQ(b.mid(PosCortos, 4), le16(6) + le16(8));
    EXPECT_EQ(b.mid(PosCortos + 2 * 13, 6), le16(3) + le16(0) + le16(4)); // view kinds 5, 4, 6
    EXPECT_EQ(b.mid(PosUltimaCarpeta, 18), QByteArray("/escuela/horarios\0", 18));
    EXPECT_EQ(b.mid(PosTerminoHorario + 3 * 21, 5), QByteArray("SALA\0", 5));
    EXPECT_EQ(b.mid(PosNombreIdioma, 7), QByteArray("Catal\xE0\0", 7));
    // The 40 rows of the first frame are skipped to reach row 7 of the second. The text begins 4
    // bytes into its row.
    EXPECT_EQ(b.mid(PosMarcos + 56 * (40 + 7) + 4, 7), QByteArray("Recreo\0", 7));
    // A length byte comes before the characters. It says 4, yet all five characters of 01:30 are
    // in the file, so writing does not cut the text at its length. The literal is split because
    // the 0 would otherwise extend the hexadecimal escape.
    EXPECT_EQ(b.mid(PosMarcos + 56 * 3 + 25, 6), QByteArray("\x04" "01:30", 6));
    // Second table, fifth day, last period: (7 + 4) * 40 + 39 = 479 names come before this one.
    EXPECT_EQ(b.mid(PosDiasHoras + 21 * (40 * (7 + 4) + 39), 6), QByteArray("5-20\xBD\0", 6));
    EXPECT_EQ(b.mid(PosFuenteGeneral, 4), le32(0xFF));
    EXPECT_EQ(b.mid(PosFuenteGeneral + 64, 6), le16(0) + le16(321) + le16(234));
    // The weight fills the last two bytes of its table, and the two zeros after it are already
    // Sincro, at 110996.
    EXPECT_EQ(b.mid(PosPesos + 8, 4), le16(77) + QByteArray("\0\0", 2));
    EXPECT_EQ(b.mid(PosHistoria + 260 * 6 + 1600, 17), QByteArray("Horarios adjuntos"));
    EXPECT_EQ(b.mid(PosIndiceEstilo, 2), le16(1));
}

// Written, read over the defaults and written again, a file comes out the
// same, so every field is read into what it was written from.
TEST_F(Config, WriteThenReadGivesTheSameSettings)
{
    for (int modo : {ConfigHorario, ConfigPrograma}) {
        SCOPED_TRACE(modo);
        ajustesDistintos();
        ASSERT_TRUE(SalvarConfig(modo, documento()));
        const QString primero = modo == ConfigPrograma ? RutaConfigPrograma() : cfgDocumento();
        const QByteArray escrito = contenido(primero);

        // Without this reset the globals would still hold the expected values, and a field that is
        // never read would go unnoticed.
        LeerConfig(ConfigDefecto, {});
        FuenteGeneral = FuenteDefecto;
        ConfigEmail = {};
        IndiceEstilo = 0;
        setField(NombrePlantilla, "");
        if (modo == ConfigHorario) { // not taken from a document's file
            setField(UltimaCarpeta, "/escuela/horarios");
            setField(NombreIdioma, "Catal\xE0");
        }
        LeerConfig(modo, documento());

        EXPECT_EQ(NumHoras, 8);
        EXPECT_EQ(ModeloActual[4], 3);
        EXPECT_EQ(IntervaloRespaldo, 2.5);
        // ajustesDistintos does not assign this one; reading sets it along with AltoPanelSol.
        EXPECT_EQ(AltoPanelSolGuardado, 234);
        EXPECT_EQ(texto(FuentesModelos[3][4][9].Nombre), "Verdana");
        // With the first file gone, the comparison below can only succeed on bytes from the second
        // write.
        if (modo == ConfigHorario)
            QFile::remove(primero);
        ASSERT_TRUE(SalvarConfig(modo, documento()));
        EXPECT_EQ(contenido(primero), escrito);
    }
}

// The file holds "Catal\xE0" and the other folder, but reading skips both for a document. NumHoras
// going from 6 back to 8 proves that the file was read at all.
TEST_F(Config, ADocumentsFileLeavesTheProgramsFolderAndLanguage)
{
    ajustesDistintos();
    ASSERT_TRUE(SalvarConfig(ConfigHorario, documento()));
    setField(UltimaCarpeta, "/otra");
    setField(NombreIdioma, "English");
    NumHoras = 6;

    LeerConfig(ConfigHorario, documento());

    EXPECT_EQ(NumHoras, 8);
    EXPECT_EQ(texto(UltimaCarpeta), "/otra");
    EXPECT_EQ(texto(NombreIdioma), "English");
}

// Unlike a missing program file, a missing document file does not bring back the defaults.
TEST_F(Config, AMissingDocumentsFileKeepsTheSettingsInForce)
{
    ajustesDistintos();
    LeerConfig(ConfigHorario, documento("SinAjustes.dat"));
    EXPECT_EQ(NumDias, 6);
    EXPECT_EQ(texto(TerminoHorario), "PLAN");
    EXPECT_EQ(ModelosCelda[0][2].NumLineas, 4);
    EXPECT_EQ(texto(NombreIdioma), "Catal\xE0");
}

TEST_F(Config, AMissingProgramFileGivesTheDefaults)
{
    ajustesDistintos();
    LeerConfig(ConfigPrograma, {});
    EXPECT_EQ(NumDias, 5);
    EXPECT_EQ(NumHoras, 6);
    EXPECT_EQ(Cortes[0], 0);
    EXPECT_EQ(texto(TerminoHorario), "HORARIO");
    EXPECT_EQ(texto(NombresDias[2]), "MIERCOLES");
    EXPECT_EQ(ModelosCelda[0][2].NumLineas, 2);
    EXPECT_EQ(ModeloActual[4], 0);
    EXPECT_EQ(PesosGeneracion[PesoAlter], 50);
    EXPECT_EQ(texto(NombreIdioma), "Castellano");
    EXPECT_EQ(IntervaloRespaldo, 10);
    EXPECT_EQ(texto(MarcosHorarios[1][7].TEXTO), "");
    // Not defaults of the settings: they keep their values.
    EXPECT_EQ(texto(NombrePlantilla), "Secundaria");
    EXPECT_EQ(IndiceEstilo, 1);
    EXPECT_EQ(texto(FuenteGeneral.Nombre), "Times New Roman");
}

// HORA and DURA are compared by their stored length, as they need no terminator. Indices count
// half periods: 19 gives 19 / 2 + 1 = 10, with a half because it is odd, and 39 gives 20 and a
// half.
TEST_F(Config, DefaultTimeFramesAndPeriodNames)
{
    const FilaMarco &primera = MarcosHorarios[0][0];
    EXPECT_EQ(texto(primera.N), "1");
    EXPECT_EQ(QByteArray(primera.HORA, primera.LongHora), QByteArray("00:00"));
    EXPECT_EQ(QByteArray(primera.DURA, primera.LongDura), QByteArray("60"));
    const FilaMarco &media = MarcosHorarios[1][19];
    EXPECT_EQ(texto(media.N), "10\xBD");
    EXPECT_EQ(QByteArray(media.HORA, media.LongHora), QByteArray("09:45"));
    EXPECT_EQ(QByteArray(media.DURA, media.LongDura), QByteArray("30"));
    EXPECT_EQ(texto(DiasHoras[0][0][0]), "1-1");
    EXPECT_EQ(texto(DiasHoras[0][0][1]), "1-1\xBD");
    EXPECT_EQ(texto(DiasHoras[1][6][39]), "7-20\xBD");
}

// An unrecognised head removes the file and sets the defaults in both modes. For a document this
// includes the language, which an ordinary read of its file leaves alone.
TEST_F(Config, AnUnknownHeadDeletesTheFile)
{
    ajustesDistintos();
    ASSERT_TRUE(SalvarConfig(ConfigHorario, documento()));
    ASSERT_TRUE(SalvarConfig(ConfigPrograma, {}));
    parchear(cfgDocumento(), 0, "ZENTOS-VR");
    parchear(RutaConfigPrograma(), 0, "OTRA COSA");

    LeerConfig(ConfigHorario, documento());
    EXPECT_FALSE(QFile::exists(cfgDocumento()));
    EXPECT_EQ(NumHoras, 6);
    EXPECT_EQ(texto(NombreIdioma), "Castellano");
    EXPECT_EQ(ModelosCelda[0][2].NumLineas, 2);

    // The first half left the defaults in the globals, so other values are needed again for the
    // next check to prove anything.
    ajustesDistintos();
    LeerConfig(ConfigPrograma, {});
    EXPECT_FALSE(QFile::exists(RutaConfigPrograma()));
    EXPECT_EQ(NumHoras, 6);
}

// A head other than the one SalvarConfig writes can still be accepted. The file is then read as it
// is and not deleted.
TEST_F(Config, OlderHeadsAreReadWithTheSameLayout)
{
    ajustesDistintos();
    ASSERT_TRUE(SalvarConfig(ConfigHorario, documento()));
    parchear(cfgDocumento(), 0, "ZENTOS-VS.00C");
    NumHoras = 6;
    LeerConfig(ConfigHorario, documento());
    EXPECT_EQ(NumHoras, 8);
    EXPECT_TRUE(QFile::exists(cfgDocumento()));
}

TEST_F(Config, RecentFilesDropTheCurrentOneAndCloseUp)
{
    struct Case
    {
        const char *antes[NumHistoria];
        const char *despues[NumHistoria];
    };
    // One entry is dropped and the later ones move up, so the last appears twice. In the first
    // case "a" goes and the empty third entry stays in the list; in the second the empty entry
    // goes and "a" stays. In the third the repeated "c:\\y.dat" leaves an empty entry where it
    // stood, which moves up with the others.
    const Case cases[] = {
        {{"a", "b", "", "d", "e", "f"}, {"b", "", "d", "e", "f", "f"}},
        {{"a", "", "c", "d", "e", "f"}, {"a", "c", "d", "e", "f", "f"}},
        // Compared exactly: another spelling names another file here.
        {{"c:\\x.dat", "c:\\y.dat", "C:\\Z.DAT", "c:\\w.dat", "c:\\y.dat", "c:\\z.dat"},
         {"c:\\y.dat", "C:\\Z.DAT", "c:\\w.dat", "", "c:\\z.dat", "c:\\z.dat"}},
        {{"", "", "", "/x/a.dat", "/x/A.dat", "/x/b.dat"},
         {"", "", "/x/a.dat", "/x/A.dat", "/x/b.dat", "/x/b.dat"}},
    };
    for (const Case &c : cases) {
        for (int i = 0; i < NumHistoria; ++i)
            setField(Historia[i], c.antes[i]);
        ASSERT_TRUE(SalvarConfig(ConfigPrograma, {}));
        LeerConfig(ConfigPrograma, {});
        for (int i = 0; i < NumHistoria; ++i)
            EXPECT_EQ(texto(Historia[i]), c.despues[i]) << "entry " << i;
    }
}

TEST_F(Config, BackupSettingsAreMadeUsable)
{
    struct Case
    {
        double escrito;
        double leido;
    };
    // The interval is held between 1 and 100000, both included. A NaN needs care of its own, since
    // every ordering comparison with it is false and a plain range check could let it through; it
    // becomes 1.
    const Case cases[] = {{0.5, 1}, {250000, 100000}, {std::numeric_limits<double>::quiet_NaN(), 1},
                          {-3, 1}, {1, 1}, {100000, 100000}, {45.5, 45.5}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.escrito);
        IntervaloRespaldo = c.escrito;
        setField(NombreRespaldo, "");
        ASSERT_TRUE(SalvarConfig(ConfigHorario, documento()));
        LeerConfig(ConfigHorario, documento());
        EXPECT_EQ(IntervaloRespaldo, c.leido);
        EXPECT_EQ(texto(NombreRespaldo), "RESPALDO");
    }
}

// What a damaged or foreign file may hold: texts without their terminator,
// lengths beyond their field, indices outside their tables.
TEST_F(Config, ReadingBoundsTextsAndIndices)
{
    // A text that fills its field loses its last character to the terminator, so 256 letters give
    // 255. HORA and DURA have a length byte instead and may use all ten characters; a greater
    // length becomes 10. The last case patches the sixth history entry but checks the fifth,
    // because reading moves the entries up.
    struct Case
    {
        const char *nombre;
        // Position in the program's file, which is otherwise written from the defaults.
        qint64 pos;
        QByteArray bytes;
        std::function<bool()> comprobar;
    };
    // Counts out of range go to the nearest limit: 9 days become 7 and 0 become 1. The 0xFFFF
    // periods become 20, not 1, so the number is read as unsigned. Choices out of range fall back
    // to a fixed one instead: model 5 becomes model 0, and a paper outside 0 to 42 becomes
    // PapelA4. Of the style byte 0xFF only the four flag bits remain, which gives 15.
    const Case cases[] = {
        {"NombreRespaldo", PosNombreRespaldo, QByteArray(256, 'A'),
         [] { return std::strlen(NombreRespaldo) == 255; }},
        {"a day name", PosTerminoHorario + 4 * 21 + 41 + 41 + 21 * 6, QByteArray(21, 'D'),
         [] { return std::strlen(NombresDias[6]) == 20; }},
        {"a period name", PosDiasHoras, QByteArray(21, 'P'), [] { return std::strlen(DiasHoras[0][0][0]) == 20; }},
        {"UltimaCarpeta", PosUltimaCarpeta, QByteArray(81, 'C'), [] { return std::strlen(UltimaCarpeta) == 80; }},
        {"HORA length", PosMarcos + 25, QByteArray(1, char(200)), [] { return MarcosHorarios[0][0].LongHora == 10; }},
        {"DURA length", PosMarcos + 56 * 79 + 36, QByteArray(1, char(11)),
         [] { return MarcosHorarios[1][39].LongDura == 10; }},
        {"HORA of ten characters", PosMarcos + 25, QByteArray("\x0A" "0123456789", 11),
         [] { return QByteArray(MarcosHorarios[0][0].HORA, MarcosHorarios[0][0].LongHora) == "0123456789"; }},
        {"time frame row number", PosMarcos, QByteArray(4, '9'), [] { return std::strlen(MarcosHorarios[0][0].N) == 3; }},
        {"cell element code", posModelo(2, 1) + 20, QByteArray(5, 'X'),
         [] { return texto(ModelosCelda[1][1].ElementoCelda[0]) == "XXXX"; }},
        {"page element code", posModelo(6, 4) + 70 + 19 * 5, QByteArray(5, 'Y'),
         [] { return texto(ModelosCelda[5][4].ElementoPagina[19]) == "YYYY"; }},
        {"model font name", posModelo(1, 0) + 956 + 4, QByteArray(52, 'F'),
         [] { return std::strlen(FuentesModelos[0][0][FuenteOtrosTextos].Nombre) == 51; }},
        {"general font name and style", PosFuenteGeneral + 4, QByteArray(52, 'G') + le32(9) + QByteArray(1, char(0xFF)),
         [] { return std::strlen(FuenteGeneral.Nombre) == 51 && FuenteGeneral.Estilo == 15; }},
        {"NumDias", PosCortos, le16(9), [] { return NumDias == 7; }},
        {"NumDias 0", PosCortos, le16(0), [] { return NumDias == 1; }},
        {"NumHoras", PosCortos + 2, le16(0xFFFF), [] { return NumHoras == 20; }},
        {"a cut", PosCortos + 4 + 2 * 3, le16(25), [] { return Cortes[3] == 20; }},
        {"ModeloActual", PosCortos + 2 * 14, le16(5), [] { return ModeloActual[3] == 0; }},
        {"lines per cell", posModelo(3, 2), le32(0), [] { return ModelosCelda[2][2].NumLineas == 1; }},
        {"lines per cell above 10", posModelo(3, 2), le32(11), [] { return ModelosCelda[2][2].NumLineas == 10; }},
        {"paper", posModelo(4, 3) + 676, le32(43), [] { return ModelosCelda[3][3].Papel == PapelA4; }},
        {"paper below 0", posModelo(4, 3) + 676, le32(0xFFFFFFFF), [] { return ModelosCelda[3][3].Papel == PapelA4; }},
        {"last paper", posModelo(4, 3) + 676, le32(42), [] { return ModelosCelda[3][3].Papel == 42; }},
        // The window offers style sheets past the styles and checks the index itself.
        {"IndiceEstilo past the styles", PosIndiceEstilo, le16(500), [] { return IndiceEstilo == 500; }},
        {"e-mail text", PosHistoria + 260 * 6, QByteArray(1600, 'M'),
         [] { return std::strlen(ConfigEmail.TextoProfes) == 1599; }},
        {"history entry", PosHistoria + 260 * 5, QByteArray(260, 'h'), [] { return std::strlen(Historia[4]) == 259; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nombre);
        // Each case starts again from the defaults, so that a value damaged in one case is not
        // written into the file of the next.
        LeerConfig(ConfigDefecto, {});
        ASSERT_TRUE(SalvarConfig(ConfigPrograma, {}));
        parchear(RutaConfigPrograma(), c.pos, c.bytes);
        LeerConfig(ConfigPrograma, {});
        EXPECT_TRUE(c.comprobar());
    }
}

TEST_F(Config, AFontStoredWithColourZeroComesBackAsANewFont)
{
    FuentesModelos[0][0][5] = {0x00000001, "Courier New", 14, EstiloNegrita, {}};
    ASSERT_TRUE(SalvarConfig(ConfigHorario, documento()));
    // Position 9 is slot 5, after the four slots stored first. Only the colour changes; the name
    // and size of the font are still in the file and must be ignored.
    parchear(cfgDocumento(), posModelo(1, 0) + 956 + 9 * 64, le32(0)); // slot 5

    LeerConfig(ConfigHorario, documento());

    const FuenteGuardada &f = FuentesModelos[0][0][5];
    EXPECT_EQ(f.Color, FuenteDefecto.Color);
    EXPECT_EQ(texto(f.Nombre), texto(FuenteDefecto.Nombre));
    EXPECT_EQ(f.Tamano, FuenteDefecto.Tamano);
    // If the default colour were 0, a default font written to a file would look like one that was
    // never stored.
    EXPECT_NE(f.Color, 0u);
}

TEST_F(Config, AShortFileLeavesTheFieldsPastItsEndAsTheyWere)
{
    ajustesDistintos();
    ASSERT_TRUE(SalvarConfig(ConfigHorario, documento()));
    // The cut leaves NumDias whole but only one of the two bytes of NumHoras. A field that is not
    // complete keeps the value it had, here 9.
    escribir(cfgDocumento(), contenido(cfgDocumento()).left(PosCortos + 3));
    NumDias = 2;
    NumHoras = 9;

    LeerConfig(ConfigHorario, documento());

    EXPECT_EQ(NumDias, 6);
    EXPECT_EQ(NumHoras, 9);
}

TEST_F(Config, PanelsAreFittedToTheWindow)
{
    struct Case
    {
        std::int32_t ancho;
        std::int32_t alto;
        int anchoVentana;
        int altoVentana;
        std::int32_t anchoEsperado;
        std::int32_t altoEsperado;
    };
    // A size is kept if it is above 0 and below that of the window; 1024 in a window of 1024 is
    // already too wide. Otherwise the width becomes the window's less 500, so 1024 gives 524 and
    // 400 gives 0 rather than -100. The height becomes half the window's, rounded down, so 701
    // gives 350.
    const Case cases[] = {
        {300, 200, 1024, 701, 300, 200},
        {1024, 200, 1024, 701, 524, 200},
        {0, 0, 1024, 701, 524, 350},
        {-5, 701, 1024, 701, 524, 350},
        {600, 200, 400, 701, 0, 200},
    };
    for (const Case &c : cases) {
        AnchoPanelInfo = c.ancho;
        AltoPanelSol = c.alto;
        AltoPanelSolGuardado = 77;
        AjustarPaneles(c.anchoVentana, c.altoVentana);
        EXPECT_EQ(AnchoPanelInfo, c.anchoEsperado);
        EXPECT_EQ(AltoPanelSol, c.altoEsperado);
        // The remembered height follows only when the height had to be replaced; otherwise it
        // keeps the 77 set above.
        EXPECT_EQ(AltoPanelSolGuardado, c.alto == c.altoEsperado ? 77 : c.altoEsperado);
    }
}

TEST_F(Config, ProgramIniKeepsTheLastFolderBesideTheConverterKey)
{
    LeerUltimaCarpeta();
    // With no ini file yet, the program's own folder serves as the last folder.
    EXPECT_EQ(fieldBytes(UltimaCarpeta), toCp1252(CarpetaPrograma));

    ASSERT_TRUE(EscribirTransformado(0));
    setField(UltimaCarpeta, "C:\\Horarios\\2024");
    ASSERT_TRUE(GuardarUltimaCarpeta());
    // Emptied so that the folder read below must come from the file.
    setField(UltimaCarpeta, "");
    // This second write must replace the value 0 in place and leave the [Path] section alone, as
    // the exact file contents at the end confirm.
    ASSERT_TRUE(EscribirTransformado(-1));

    LeerUltimaCarpeta();
    EXPECT_EQ(texto(UltimaCarpeta), "C:\\Horarios\\2024");
    EXPECT_EQ(LeerTransformado(), -1);
    EXPECT_EQ(contenido(carpeta.filePath(QStringLiteral("Zentowin.ini"))),
              QByteArray("[Transformadores]\r\nTransformado=-1\r\n[Path]\r\nPath=C:\\Horarios\\2024\r\n"));
}

} // namespace

// The converter key is read as the profile functions read a number.
TEST_F(Config, TheConverterKeyIsReadByItsLeadingNumber)
{
    const QString ini = carpeta.filePath(QStringLiteral("Zentowin.ini"));
    EXPECT_EQ(LeerTransformado(), 0) << "no file";
    ASSERT_TRUE(writeIniString(ini, "Path", "Path", "C:\\Horarios"));
    EXPECT_EQ(LeerTransformado(), 0) << "no key";
    // Blanks before the number are skipped and reading stops at the first character that does not
    // belong to it, so "1x" gives 1. The sign must touch the digits, so "- 1" gives 0, as does a
    // value that does not start with a number.
    const struct
    {
        QByteArray valor;
        int leido;
    } casos[] = {{"x", 0}, {"", 0}, {"1x", 1}, {"-1 ", -1}, {"  12", 12}, {"- 1", 0}, {"1", 1}};
    for (const auto &caso : casos) {
        QFile archivo(ini);
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        // The line is written as raw bytes, so blanks around the value reach the reader exactly as
        // given.
        archivo.write("[Transformadores]\r\nTransformado=" + caso.valor + "\r\n");
        // Closing flushes the buffered bytes to disk; before that, LeerTransformado might find the
        // file still empty.
        archivo.close();
        EXPECT_EQ(LeerTransformado(), caso.leido) << caso.valor.constData();
    }
}
