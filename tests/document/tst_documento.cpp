/*
 * Google Test suite that saves, reads and damages timetable documents and compares the results
 * byte by byte and field by field. The tests share the global core tables, which the fixture
 * resets before a test and frees after it. Most start from a school built by escuela::crear(),
 * write it with SalvarArchivo, patch the bytes at offsets worked out from the text header, and
 * hand them to LeerArchivo. The reader normalises what it loads, so byte comparisons use files
 * written after a read. Message boxes are scripted: the answer has to be queued before the call
 * that shows the box.
 */
#include "shell/Documento.h"

#include "document/EscritorDocumento.h"
#include "document/LectorDocumento.h"
#include "document/ServiciosDocumento.h"

#include "shell/support/TablasTrabajo.h"
#include "support/FileSizeLimit.h"
#include "support/UsuarioCorriente.h"

#include "document/support/DocumentoAntiguo.h"
#include "document/support/EscuelaDocumento.h"

#include "database/Error.h"

#include "core/Estructura.h"
#include "core/Nucleo.h"
#include "core/Tablas.h"

#include "platform/BinaryStream.h"
#include "platform/Cp1252.h"
#include "platform/Mensaje.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>


namespace {

// The two refusal texts the damage cases tell apart: this one for values that make no sense, the
// next for counts and grid sizes above what the core can hold.
constexpr char Incompatible[] = "Archivo incompatible.";
constexpr char NoCabe[] = "Este archivo no cabe en la memoria.";

// Stands in for the shell and counts the calls it receives. Google Test builds a new fixture for
// each test, so the counters start at zero each time.
class ServiciosGrabados : public ServiciosDocumentoNulos
{
public:
    void ActualizarHistoria() override { ++historias; }
    void PonerTitulo() override { ++titulos; }

    int historias = 0;
    int titulos = 0;
};

// A file that is missing or cannot be opened gives an empty array, the same as an empty file, so a
// test that cares about the difference checks QFile::exists as well.
QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because the ASSERT macros need it. A failed assertion leaves this helper only; the
// calling test goes on.
void escribir(const QString &ruta, const QByteArray &bytes)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The header's text and where the records after it start.
QList<QByteArray> items(const QByteArray &doc)
{
    // The header is 31 items of text separated by blanks. 400 bytes are ample for the short
    // numbers a saved document holds, but not for a header padded with long runs of blanks.
    return doc.left(400).split(' ').mid(0, 31);
}

// Steps over 31 blanks, because the last item is followed by one too; the result is the offset of
// the first binary byte. For the empty document that is 13 + 1 for the signature plus 30 * 2 for
// one-digit items, 74. The document must have all 31 blanks: a failed indexOf gives -1, and the
// search would start again at 0.
qsizetype finCabecera(const QByteArray &doc)
{
    qsizetype pos = 0;
    for (int k = 0; k < 31; ++k)
        pos = doc.indexOf(' ', pos) + 1;
    return pos;
}

// Replaces one header item and leaves the binary part as it was. The new text may be longer or
// shorter than the old one, so offsets taken before the change no longer hold for the result.
QByteArray conItem(const QByteArray &doc, int item, QByteArrayView valor)
{
    QList<QByteArray> texto = items(doc);
    texto[item] = valor.toByteArray();
    return texto.join(' ') + ' ' + doc.mid(finCabecera(doc));
}

// Offsets of the sections of a current document without connection grids.
struct Secciones
{
    qsizetype asigs, conex, sesiones, textos, comentarios;
};

// Adds up the record sizes in the order the sections are written, with the counts taken from the
// header. Item 9 is the index of the last session, not a count, hence the + 1; at -1 the section
// has no records. For the empty document: 74 + 32000 + 1200 + 104 + 1200 = 34578, which is the
// whole file. A stored connection grid would shift everything after the connection headers, and
// this sum does not allow for one.
Secciones secciones(const QByteArray &doc)
{
    const QList<QByteArray> t = items(doc);
    const auto n = [&](int item) { return t[item].toLongLong(); };
    Secciones s{};
    const qsizetype entidades = finCabecera(doc) + n(3) * 136;
    s.asigs = entidades + (n(4) + n(5) + n(6)) * 628;
    s.conex = s.asigs + n(7) * 532 + n(8) * 204 + n(27) * 564 + n(28) * 68;
    s.sesiones = s.conex + 1000 * 32 + 1200;
    s.textos = s.sesiones + (n(9) + 1) * 104 + 1200;
    s.comentarios = s.textos + n(10) * 148;
    return s;
}

// Overwrites sizeof(T) bytes in a copy, so the caller's document is unchanged and its offsets stay
// valid for the result. T has to be named in the call to get the width of the stored field; a
// plain literal would write four bytes over a one-byte or two-byte field. The position is not
// checked against the size.
template <class T>
QByteArray conValor(QByteArray doc, qsizetype pos, T valor)
{
    qToLittleEndian(valor, doc.data() + pos);
    return doc;
}

// Gives a test an empty core, a temporary folder with working tables, counting services and
// scripted messages. RutaArchivo is set to HORARIO.DAT in that folder, which makes this path the
// open document's own.
class DocumentoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ReiniciarNucleo());
        ASSERT_TRUE(dir.isValid());
        setServiciosDocumento(&servicios);
        RutaArchivo = ruta("HORARIO.DAT");
    }
    void TearDown() override
    {
        // The services object is a member of the fixture, so the global pointer to it is withdrawn
        // before the fixture goes away.
        setServiciosDocumento(nullptr);
        LiberarNucleo();
        EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join('\n').toStdString();
    }

    QString ruta(const QString &nombre) const { return dir.filePath(nombre); }

    std::vector<QByteArray> departamentos() { return TablasTrabajo::columna(tablas.datos.TablaDepart, "DEP"); }
    std::vector<QByteArray> textosCelda() { return TablasTrabajo::columna(tablas.datos.TablaTextosCelda, "TEXTO"); }

    // Saves the school in hand and returns the file's bytes.
    QByteArray salvar(const QString &nombre)
    {
        EXPECT_TRUE(SalvarArchivo(ruta(nombre)));
        return leer(ruta(nombre));
    }

    // Writes the bytes to a file, expects LeerArchivo to refuse it with the given text, and then
    // checks that the core is back at its empty state: no records, no placements, 5 days of 6
    // hours and no open timetable. The last message shown is the one compared, since a test may
    // call this many times and the earlier messages stay in the list.
    void esperarRechazo(const QByteArray &doc, const char *texto)
    {
        escribir(ruta("MALO.DAT"), doc);
        mensajes.answer(IDOK);
        EXPECT_FALSE(LeerArchivo(ruta("MALO.DAT")));
        ASSERT_FALSE(mensajes.shown().empty());
        EXPECT_EQ(toCp1252(mensajes.shown().back().text), QByteArray(texto));
        EXPECT_EQ(NNomAsgs + NGrupos + NProfes + NAulas + NAsigs + NAsigProfs + NTextosLibres, 0);
        EXPECT_EQ(UltimaSesion, 0);
        EXPECT_EQ(Grupos[0].ID, Ninguno);
        EXPECT_EQ(OcupacionGrupos[0].celda(0, 0), -1);
        EXPECT_EQ(NumDias, 5);
        EXPECT_EQ(NumHoras, 6);
        EXPECT_FALSE(HorarioAbierto);
    }

    // Declared before the tables, whose folder name is built from it. Members are destroyed in
    // reverse order, so the folder is removed last.
    QTemporaryDir dir;
    TablasTrabajo tablas{dir.filePath("Zentos")};
    ServiciosGrabados servicios;
    ScriptedMessages mensajes;
};

TEST_F(DocumentoTest, EmptyCoreWritesHeaderHeadersCommentsAndOnePiece)
{
    const QByteArray doc = salvar("VACIO.DAT");
    // 74 bytes of header, 1000 connection headers of 32, two blocks of 1200 and one session of
    // 104. Item 9 is 0 even in an empty core, and as the index of the last session that means one
    // record.
    EXPECT_EQ(doc.size(), 34578);
    EXPECT_EQ(doc.left(74), QByteArray("ZENTOS-VU.00E 5 6 0 0 0 0 0 0 0 0 0 0 0 0 0 0 5 2 0 0 0 0 0 0 0 0 0 0 0 0 "));
    EXPECT_EQ(finCabecera(doc), 74);
}

TEST_F(DocumentoTest, SavingClearsBothFlagsAndWritesTheSettingsBeside)
{
    escuela::crear();
    Modificado = ArchivoModificado = 1;
    salvar("HORARIO.DAT");
    EXPECT_FALSE(Modificado);
    EXPECT_FALSE(ArchivoModificado);
    EXPECT_EQ(servicios.historias, 1);
    EXPECT_TRUE(QFile::exists(ruta("HORARIO.CFG")));
}

// The end of a generation run saves the document under its own name into
// the current folder: only when that folder is the document's own is the
// copy the document's save.
TEST_F(DocumentoTest, ACopyUnderTheDocumentsNameElsewhereLeavesItMarkedChanged)
{
    escuela::crear();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("TRABAJO")));
    // RutaArchivo names HORARIO.DAT directly in the temporary folder. The first case shares just
    // the file name with it, the second the whole path.
    struct Caso
    {
        const char *carpeta;
        bool guardado;
    };
    for (const Caso &c : {Caso{"TRABAJO", false}, {"", true}}) {
        SCOPED_TRACE(c.carpeta);
        const QString copia = QDir(ruta(QString::fromLatin1(c.carpeta))).filePath(QStringLiteral("HORARIO.DAT"));
        // Set again for each case, so that neither depends on what the save before it did to the
        // flags.
        Modificado = ArchivoModificado = 1;
        ASSERT_TRUE(SalvarArchivo(copia));
        EXPECT_TRUE(QFile::exists(copia));
        EXPECT_EQ(!Modificado && !ArchivoModificado, c.guardado);
    }
}

// Where each piece starts and every cell of the groups, teachers and rooms.
struct Colocaciones
{
    std::vector<std::int32_t> inicios;
    std::vector<std::int32_t> celdas;
    bool operator==(const Colocaciones &) const = default;
};

// Takes a snapshot of the placements in a fixed order, so two snapshots are equal only if the
// pieces, the number of layers and the cells agree. With UltimaSesion at -1 the list of starts is
// empty.
Colocaciones colocaciones()
{
    Colocaciones c;
    for (int p = 0; p <= UltimaSesion; ++p)
        c.inicios.push_back(Sesiones[std::size_t(p)].Inicio);
    const std::pair<const std::vector<Ocupacion> *, int> tablas[] = {
        {&OcupacionGrupos, NGrupos}, {&OcupacionProfes, NProfes}, {&OcupacionAulas, NAulas}};
    for (const auto &[tabla, n] : tablas)
        for (int i = 0; i < n; ++i)
            for (int capa = 0; capa < (*tabla)[std::size_t(i)].capas(); ++capa)
                for (int slot = 0; slot < MaxSlots; ++slot)
                    c.celdas.push_back((*tabla)[std::size_t(i)].celda(capa, slot));
    return c;
}

struct CasoIda
{
    const char *nombre;
    escuela::Variante variante;
};

class IdaYVuelta : public DocumentoTest, public ::testing::WithParamInterface<CasoIda>
{
};

// The reader normalises, so only the second write must equal the first
// write of what was read back.
TEST_P(IdaYVuelta, ReadWriteReadWriteGivesTheSameBytes)
{
    escuela::crear(GetParam().variante);
    const Colocaciones colocadas = colocaciones();
    salvar("A.DAT");
    // Set on purpose: opening another document has to clear the result of the earlier check.
    HayErrores = 1; // the data check of the document before
    ASSERT_TRUE(LeerArchivo(ruta("A.DAT")));
    EXPECT_FALSE(HayErrores);
    // Every piece where it was, every cell of every layer as it was.
    EXPECT_EQ(colocaciones(), colocadas);
    const QByteArray b = salvar("B.DAT");
    ASSERT_TRUE(LeerArchivo(ruta("B.DAT")));
    const QByteArray c = salvar("C.DAT");
    EXPECT_EQ(b, c);

    EXPECT_TRUE(HorarioAbierto);
    EXPECT_TRUE(SesionesCreadas);
    EXPECT_TRUE(ClavesPendientes);
    EXPECT_FALSE(Modificado || ArchivoModificado || SesionesAlDia);
    EXPECT_STREQ(ComentarioSoluc[0], "Primera soluci\xF3n");
    EXPECT_STREQ(ComentarioSoluc[1], "Datos de prueba");
    EXPECT_STREQ(ComentariosEnt[1].Texto, "Tutor de 1A");
    EXPECT_STREQ(TextosLibres[0].Lineas[2], "Patio");
    EXPECT_EQ(NTextosLibres, 1);
    // Without a solution there are no sessions, so the checks on pieces and occupancy below would
    // have nothing to look at.
    if (GetParam().variante.sinSolucion) {
        EXPECT_EQ(UltimaSesion, -1);
        return;
    }
    // The occupancy is rebuilt from the stored pieces.
    const int paso = GetParam().variante.mediasHoras ? 1 : 2;
    EXPECT_EQ(Sesiones[1].Inicio, paso);
    EXPECT_EQ(OcupacionGrupos[0].celda(0, 0), 0);
    EXPECT_EQ(OcupacionProfes[0].celda(0, paso), 1);
    EXPECT_EQ(OcupacionAulas[0].celda(0, 0), 0);
    // With bands, piece 2 occupies layer 1 of its group instead of layer 0. A cell holds the index
    // of the piece in it, and -1 when it is empty.
    const int banda = GetParam().variante.bandas ? 1 : 0;
    EXPECT_EQ(OcupacionGrupos[1].celda(banda, 14), 2);
    EXPECT_EQ(OcupacionProfes[2].celda(0, 26), 3);
    EXPECT_EQ(Sesiones[2].Flags, FlagFijada | FlagMarcada);
    EXPECT_EQ(Sesiones[4].Inicio, -1);
    // Counted once for the one placed piece of the teacher to be chosen,
    // however often the document is opened.
    EXPECT_EQ(AsigProfs[0].GruposDados[0], 1);
    // Read twice, each once, in the order of their index.
    EXPECT_EQ(departamentos(), (std::vector<QByteArray>{"-", "CIENCIAS"}));
    EXPECT_EQ(textosCelda(), (std::vector<QByteArray>{"Patio", "Recreo"}));
    EXPECT_STREQ(Profes[1].DEPART, "-");
}

// One plain school and three that differ from it in a single setting, so a failure points to that
// setting.
INSTANTIATE_TEST_SUITE_P(Escuelas, IdaYVuelta,
                         ::testing::Values(CasoIda{"Horas", {}}, CasoIda{"Bandas", {.bandas = true}},
                                           CasoIda{"MediasHoras", {.mediasHoras = true}},
                                           CasoIda{"SinSolucion", {.sinSolucion = true}}),
                         [](const auto &caso) { return std::string(caso.param.nombre); });

TEST_F(DocumentoTest, ConnectionGridsAreCutToTheirLastUsedColumn)
{
    const int ancho = ColumnasRejillaConex();
    // Connections 3 and 4 get real grids of the full width, 3 with one used cell and 4 with none.
    // In memory the rows lie ancho cells apart.
    for (int n : {3, 4}) {
        Conexiones[std::size_t(n)].Filas = 2;
        Conexiones[std::size_t(n)].Columnas = ancho;
        RejillasConex[std::size_t(n)].resize(std::size_t(3 * ancho + 1));
        for (CeldaConex &c : RejillasConex[std::size_t(n)])
            VaciarCeldaConex(c);
    }
    // Index 0 is a valid line, so this one cell counts as used and decides how many columns of the
    // grid are written.
    RejillasConex[3][std::size_t(ancho + 4)].Asig = 0; // row 1, column 4
    Conexiones[7].Filas = 2;                           // a header whose grid is missing
    Conexiones[7].Columnas = ancho;

    const QByteArray doc = salvar("REJILLA.DAT");
    // The core has no entities or lines here, so the connection headers start right after the text
    // header.
    const qsizetype conex = finCabecera(doc);
    const auto filasColumnas = [&](int n) {
        return std::pair(qFromLittleEndian<std::int32_t>(doc.constData() + conex + 32 * n + 24),
                         qFromLittleEndian<std::int32_t>(doc.constData() + conex + 32 * n + 28));
    };
    // Column 4 is the last one used, which gives 5 columns. An unused grid keeps one column, and a
    // header without a grid is written as 0 by 0.
    EXPECT_EQ(filasColumnas(3), std::pair(2, 5));
    EXPECT_EQ(filasColumnas(4), std::pair(2, 1));
    EXPECT_EQ(filasColumnas(7), std::pair(0, 0));
    // A grid of r rows and c columns is stored as (r + 1) * (c + 1) cells of 24 bytes: 3 * 6 * 24
    // = 432 for connection 3 and 3 * 2 * 24 = 144 for connection 4, on top of the empty document.
    EXPECT_EQ(doc.size(), 34578 + 3 * 6 * 24 + 3 * 2 * 24);
    // The cut applies to the file. The grid in memory keeps its full width, so work can go on
    // after a save.
    EXPECT_EQ(Conexiones[3].Columnas, ancho);
    // Row 1 of connection 3 starts after row 0's six cells.
    EXPECT_EQ(qFromLittleEndian<std::int32_t>(doc.constData() + conex + 32000 + (6 + 4) * 24), 0);
}

TEST_F(DocumentoTest, OnlyFreeTextsInUseAndTheStoredFlagBitsAreWritten)
{
    escuela::crear();
    // Giving entry 0 a slot puts it in use beside the school's own text, which lies in a later
    // entry. Entries in use are written one after the other, so that text becomes the second
    // record, 148 bytes further on.
    TextosLibres[0].Slot = 3;
    setField(TextosLibres[0].Lineas[0], "Primero");
    Sesiones[2].Flags = FlagFijada | FlagMarcada | FlagMovida;
    const QByteArray doc = salvar("TEXTOS.DAT");
    EXPECT_EQ(items(doc)[10], "2");
    const Secciones s = secciones(doc);
    EXPECT_EQ(doc.mid(s.textos + 16, 7), "Primero");
    EXPECT_EQ(doc.mid(s.textos + 148 + 16, 6), "Recreo");
    // Byte 56 of a session record holds the flags. The fixed and marked bits give 3; the moved bit
    // is dropped from the file and, as the next check shows, from the core too.
    EXPECT_EQ(std::uint8_t(doc[s.sesiones + 2 * 104 + 56]), 3);
    EXPECT_EQ(Sesiones[2].Flags & FlagMovida, 0);
}

TEST_F(DocumentoTest, AnonimoIsSavedOnlyWhenTheUserAgrees)
{
    // The name is recognised in any mix of upper and lower case. A "no" makes the save return
    // false without creating the file.
    mensajes.answer(IDNO);
    EXPECT_FALSE(SalvarArchivo(ruta("AnOnImO.dAt")));
    EXPECT_FALSE(QFile::exists(ruta("AnOnImO.dAt")));
    mensajes.answer(IDYES);
    EXPECT_TRUE(SalvarArchivo(ruta("anonimo.dat")));
    EXPECT_TRUE(QFile::exists(ruta("anonimo.dat")));
}

TEST_F(DocumentoTest, SaveIntoAMissingFolderReportsFailureAndKeepsTheFlags)
{
    Modificado = ArchivoModificado = 1;
    mensajes.answer(IDOK);
    EXPECT_FALSE(SalvarArchivo(ruta("NOHAY/HORARIO.DAT")));
    // The message has two lines: a general one, then the full path, a colon and the cause.
    const QStringList lineas = mensajes.shown().back().text.split(u'\n');
    ASSERT_EQ(lineas.size(), 2);
    EXPECT_EQ(lineas[0], QStringLiteral("Imposible abrir archivo."));
    EXPECT_TRUE(lineas[1].startsWith(ruta("NOHAY/HORARIO.DAT") + QStringLiteral(": "))) << lineas[1].toStdString();
    EXPECT_TRUE(Modificado && ArchivoModificado);
}

TEST_F(DocumentoTest, SaveIntoAReadOnlyFolderLeavesTheOldFile)
{
    // Saved while the core is still empty and before the school is built, so the old bytes differ
    // from those of the save that has to fail.
    const QByteArray viejo = salvar("HORARIO.DAT");
    escuela::crear();
    Modificado = ArchivoModificado = 1;
    using P = QFileDevice::Permission;
    // Read and enter, but not write. No file can be created, renamed or removed in such a folder,
    // although the old document itself could still be opened for writing.
    const QFileDevice::Permissions soloLectura =
        P::ReadOwner | P::ExeOwner | P::ReadGroup | P::ExeGroup | P::ReadOther | P::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(dir.path(), soloLectura));
    mensajes.answer(IDOK);
    {
        // Folder permissions do not hold back root, so the save has to run with ordinary rights
        // for the failure to happen. The block ends before the permissions are restored.
        const ComoUsuarioCorriente usuario;
        EXPECT_FALSE(SalvarArchivo(ruta("HORARIO.DAT")));
    }
    // Write permission comes back so that the temporary folder can be removed when the fixture is
    // destroyed.
    QFile::setPermissions(dir.path(), soloLectura | P::WriteOwner);
    EXPECT_EQ(leer(ruta("HORARIO.DAT")), viejo);
    EXPECT_TRUE(Modificado && ArchivoModificado);
}

// A disk that fills up half-way: the file-size limit makes the writes fail
// after the temporary files were created, in the document itself (in its
// first write or, for a document larger than the writer's buffer, after a
// first large write reached the file) or, once the document is written, in
// its settings file (110998 bytes). Either way the old pair stays, the
// document stays changed and the message names the file that failed.
struct LlenadoDisco
{
    const char *nombre;
    int sesionesDeMas; // unplaced one-piece sessions added to the school
    // Works out the file-size limit in bytes from the size of the document about to be saved, so
    // the cases still hit the intended file if the school grows.
    qint64 (*limite)(qint64 tamDocumento);
    const char *fallido;
};

class DiscoLleno : public DocumentoTest, public ::testing::WithParamInterface<LlenadoDisco>
{
};

TEST_P(DiscoLleno, LeavesTheOldDocumentAndSettingsAndSaysWhichFileFailed)
{
    const LlenadoDisco &caso = GetParam();
    const QByteArray viejo = salvar("HORARIO.DAT");
    const QByteArray viejaConfig = leer(ruta("HORARIO.CFG"));
    escuela::crear();
    // UltimaSesion is part of the index, so it is raised after the loop; raising it inside would
    // leave gaps between the new sessions. 15000 more sessions add 15000 * 104 = 1560000 bytes to
    // the document.
    for (int k = 0; k < caso.sesionesDeMas; ++k)
        escuela::anillo(UltimaSesion + 1 + k, 1, 3, 2);
    UltimaSesion += caso.sesionesDeMas;
    // Writes the document to memory first to learn its exact size, from which the case derives its
    // limit.
    QBuffer medida;
    medida.open(QIODevice::WriteOnly);
    ASSERT_TRUE(EscribirDocumento(medida));
    const qint64 limite = caso.limite(medida.size());
    const bool enDocumento = QByteArrayView(caso.fallido) == "HORARIO.DAT";
    // Guards the test itself: if the file that is meant to fail were smaller than the limit, the
    // save would succeed and prove nothing. The settings file saved earlier serves as the measure
    // for the new one.
    ASSERT_LT(limite, enDocumento ? medida.size() : viejaConfig.size()) << "the file meant to fail fits";
    Modificado = ArchivoModificado = 1;
    mensajes.answer(IDOK);
    bool salvado = true;
    {
        // The limit holds for this block alone. The reads and checks that follow run without it.
        const FileSizeLimit lleno(limite);
        salvado = SalvarArchivo(ruta("HORARIO.DAT"));
    }

    EXPECT_FALSE(salvado);
    EXPECT_EQ(leer(ruta("HORARIO.DAT")), viejo);
    EXPECT_EQ(leer(ruta("HORARIO.CFG")), viejaConfig);
    EXPECT_TRUE(Modificado && ArchivoModificado);
    // Besides the old pair nothing may be left in the folder, so the temporary files of the failed
    // save must have been removed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"HORARIO.CFG", "HORARIO.DAT"}));
    ASSERT_FALSE(mensajes.shown().empty());
    const QStringList lineas = mensajes.shown().back().text.split(u'\n');
    ASSERT_EQ(lineas.size(), 2);
    EXPECT_EQ(lineas[0], QStringLiteral("Imposible abrir archivo."));
    const QString causa = ruta(QLatin1String(caso.fallido)) + QStringLiteral(": ");
    // The line must be longer than the path and colon, which shows that a cause was added after
    // them.
    EXPECT_TRUE(lineas[1].startsWith(causa) && lineas[1].size() > causa.size()) << lineas[1].toStdString();
}

// 20000 bytes run out inside the document, whose connection headers alone take 32000. The second
// limit lets one full buffer through before writing fails. The third leaves 1000 bytes more than
// the document needs, so the larger settings file is the one that fails.
INSTANTIATE_TEST_SUITE_P(
    Archivos, DiscoLleno,
    ::testing::Values(LlenadoDisco{"InTheDocument", 0, [](qint64) { return qint64(20000); }, "HORARIO.DAT"},
                      LlenadoDisco{"InTheDocumentAfterTheFirstLargeWrite", 15000,
                                   [](qint64) { return LargeStreamBuffer + 100000; }, "HORARIO.DAT"},
                      LlenadoDisco{"InTheSettings", 0, [](qint64 tam) { return tam + 1000; }, "HORARIO.CFG"}),
    [](const auto &caso) { return std::string(caso.param.nombre); });

// The same school in the layout of each version that changed one.
class VersionAntigua : public DocumentoTest, public ::testing::WithParamInterface<char>
{
};

TEST_P(VersionAntigua, ReadsEverySectionIntoTheCurrentRecords)
{
    const char letra = GetParam();
    // Tells whether the document's version letter is at or above l, comparing character codes. For
    // 'K', desde('K') is true and desde('L') false; 'u' has a higher code than any capital and
    // passes for all of them.
    const auto desde = [letra](char l) { return static_cast<unsigned char>(letra) >= static_cast<unsigned char>(l); };
    escribir(ruta("VIEJO.DAT"), antiguo::documento(letra));
    ASSERT_TRUE(LeerArchivo(ruta("VIEJO.DAT")));
    // The letter is kept as it was read, even a lower-case one.
    EXPECT_EQ(LetraVersion, letra);

    EXPECT_STREQ(NomAsgs[0].NOMBRE, "Matematicas");
    EXPECT_STREQ(NomAsgs[0].ABREV, "MAT");
    EXPECT_EQ(NomAsgs[0].COLORFONDO, 0x123456);
    // Documents below 'K' open with this field at 0. In the same way the checks below expect
    // department lines from 'L' on and a concert from 'T' on.
    EXPECT_EQ(NomAsgs[0].ACTIV, desde('K') ? 1 : 0);
    EXPECT_STREQ(Grupos[0].ABREV, "1A");
    EXPECT_STREQ(Grupos[0].DESCRIP, "Grupo A");
    EXPECT_EQ(Grupos[0].MAXALUM, 30);
    EXPECT_EQ(QByteArray(Grupos[0].Cuad, 3), "x..");
    EXPECT_STREQ(Profes[0].DEPART, "-");
    EXPECT_EQ(departamentos(), std::vector<QByteArray>{"-"});
    EXPECT_STREQ(Aulas[0].ABREV, "A1");

    const Asig &a = Asigs[0];
    EXPECT_STREQ(a.ASIG, "MAT");
    EXPECT_STREQ(a.GRUP, "1A");
    EXPECT_STREQ(a.PROF, "P1");
    EXPECT_STREQ(a.AULA[0], "A1");
    EXPECT_STREQ(a.NHORAS, "4");
    EXPECT_STREQ(a.SESI, "22");
    EXPECT_EQ(a.NALUM, 25);
    EXPECT_EQ(a.NCON, 5);
    EXPECT_EQ(a.NCONFLEX, Ninguno);
    EXPECT_EQ(a.Aula, 0);
    EXPECT_EQ(a.Cuad[0], '.');

    EXPECT_STREQ(AsigProfs[0].PR[0], "P1");
    EXPECT_STREQ(AsigProfs[0].NIVEL, "ESO");
    EXPECT_EQ(AsigProfs[0].NGR[0], 2);
    EXPECT_EQ(AsigProfs[0].GruposDados[0], 0); // work counters start again
    EXPECT_EQ(NAsigProfs, 1);
    EXPECT_EQ(NAsigDeparts, desde('L') ? 1 : 0);
    if (desde('L')) {
        EXPECT_STREQ(AsigDeparts[0].DEPART, "CIENCIAS");
        EXPECT_STREQ(AsigDeparts[0].GR[0], "1A");
    }
    EXPECT_EQ(NConciertos, desde('T') ? 1 : 0);
    EXPECT_EQ(UsarConcierto, 0);
    EXPECT_EQ(AulasAlter, 1);

    EXPECT_STREQ(ComentarioSoluc[1], "datos");
    EXPECT_STREQ(ComentarioSoluc[0], "solucion");
    EXPECT_EQ(Sesiones[0].Inicio, 2);
    EXPECT_EQ(Sesiones[0].Flags, FlagFijada);
    EXPECT_EQ(Sesiones[0].Banda, 0);
    // Piece 0 starts at slot 2 and lasts an hour, so it fills slots 2 and 3. The group is checked
    // at the first and the teacher at the second.
    EXPECT_EQ(OcupacionGrupos[0].celda(0, 2), 0);
    EXPECT_EQ(OcupacionProfes[0].celda(0, 3), 0);
    EXPECT_EQ(OcupacionAulas[0].celda(0, 2), 0);
    EXPECT_EQ(TextosLibres[0].Slot, 9);
    EXPECT_EQ(TextosLibres[0].Prof, 0);
    EXPECT_STREQ(TextosLibres[0].Lineas[0], "Hola");
    EXPECT_EQ(ComentariosEnt[0].Tipo, 'G');
    EXPECT_STREQ(ComentariosEnt[0].Texto, "Comentario");
}

// 'V' and a lower-case letter count as above 'U': the current layout.
INSTANTIATE_TEST_SUITE_P(Letras, VersionAntigua,
                         ::testing::Values('H', 'I', 'K', 'L', 'M', 'O', 'P', 'R', 'S', 'T', 'U', 'V', 'u'),
                         [](const auto &caso) {
                             // Gives "uminuscula" for 'u', so its test name differs from that of
                             // 'U' by more than the case of a letter.
                             return std::string(1, caso.param) + (caso.param >= 'a' ? "minuscula" : "");
                         });

TEST_F(DocumentoTest, AnOldDocumentIsReadAgainInTheCurrentLayout)
{
    escribir(ruta("VIEJO.DAT"), antiguo::documento('M'));
    ASSERT_TRUE(LeerArchivo(ruta("VIEJO.DAT")));
    const QByteArray b = salvar("B.DAT");
    // Saving writes the current letter 'U', whatever letter was read. After the 5 days and 6 hours
    // come six counts of 1; the 0 is the index of the single session and the last 1 the number of
    // free texts.
    EXPECT_TRUE(b.startsWith("ZENTOS-VU.00E 5 6 1 1 1 1 1 1 0 1 "));
    ASSERT_TRUE(LeerArchivo(ruta("B.DAT")));
    EXPECT_EQ(salvar("C.DAT"), b);
}

struct Danio
{
    const char *nombre;
    // Takes the good document and returns a damaged copy. A plain function pointer, so the lambdas
    // in the table cannot capture anything.
    QByteArray (*aplicar)(const QByteArray &);
    const char *mensaje;
};

class DocumentoDaniado : public DocumentoTest, public ::testing::WithParamInterface<Danio>
{
};

TEST_P(DocumentoDaniado, IsRefusedAndLeavesTheCoreEmpty)
{
    escuela::crear();
    const QByteArray doc = salvar("BUENO.DAT");
    // The core is emptied and the good document read back first. This shows that the document
    // opens before the damage, and it leaves the core full, so the zeros checked afterwards prove
    // that the refusal cleared it.
    EstructuraPorDefecto();
    ReconstruirBloques();
    ASSERT_TRUE(LeerArchivo(ruta("BUENO.DAT")));
    esperarRechazo(GetParam().aplicar(doc), GetParam().mensaje);
}

// Offset of a field inside the 104-byte record of session p. Among the fields used below, 52 is
// the link to the next piece of the ring, 56 the flags, 60 the start slot and 64 the length.
qsizetype sesion(const QByteArray &doc, int p, int campo)
{
    return secciones(doc).sesiones + 104 * p + campo;
}

// Most cases change a single value and leave the rest of the document valid. Counts such as 10001
// lines or 1001 groups are numbers the core has no room for and give NoCabe. A number that does
// not fit in 32 bits, a negative count or a word is not a count at all and gives Incompatible.
const Danio danios[] = {
    {"Firma", [](const QByteArray &d) { return QByteArray("XENTOS-VU") + d.mid(9); }, Incompatible},
    {"FirmaLarga", [](const QByteArray &d) { return QByteArray(100, 'Z') + d; }, Incompatible},
    {"LetraAnteriorADos", [](const QByteArray &d) { return conItem(d, 0, "ZENTOS-V1.00E"); }, Incompatible},
    {"SinDias", [](const QByteArray &d) { return conItem(d, 1, "0"); }, Incompatible},
    {"OchoDias", [](const QByteArray &d) { return conItem(d, 1, "8"); }, Incompatible},
    {"VeintiunaHoras", [](const QByteArray &d) { return conItem(d, 2, "21"); }, Incompatible},
    {"CorteNegativo", [](const QByteArray &d) { return conItem(d, 11, "-1"); }, Incompatible},
    {"CorteGrande", [](const QByteArray &d) { return conItem(d, 16, "21"); }, Incompatible},
    {"NumeroEnorme", [](const QByteArray &d) { return conItem(d, 3, "99999999999"); }, Incompatible},
    {"NoEsNumero", [](const QByteArray &d) { return conItem(d, 4, "dos"); }, Incompatible},
    {"CuentaNegativa", [](const QByteArray &d) { return conItem(d, 3, "-1"); }, Incompatible},
    {"DemasiadasAsigs", [](const QByteArray &d) { return conItem(d, 7, "10001"); }, NoCabe},
    {"DemasiadosGrupos", [](const QByteArray &d) { return conItem(d, 4, "1001"); }, NoCabe},
    {"DemasiadosRepartos", [](const QByteArray &d) { return conItem(d, 8, "1001"); }, NoCabe},
    {"UltimaSesionMenosDos", [](const QByteArray &d) { return conItem(d, 9, "-2"); }, Incompatible},
    {"DemasiadasSesiones", [](const QByteArray &d) { return conItem(d, 9, "20000"); }, NoCabe},
    {"DemasiadosTextos", [](const QByteArray &d) { return conItem(d, 10, "3001"); }, NoCabe},
    {"DemasiadosDepartamentos", [](const QByteArray &d) { return conItem(d, 27, "1001"); }, NoCabe},
    {"DemasiadosConciertos", [](const QByteArray &d) { return conItem(d, 28, "101"); }, NoCabe},
    {"BitsDeOpciones", [](const QByteArray &d) { return conItem(d, 26, "32"); }, Incompatible},
    {"IdDeGrupo", [](const QByteArray &d) { return conValor<std::int32_t>(d, finCabecera(d) + 3 * 136, 1000); },
     Incompatible},
    {"BandaDeGrupo",
     [](const QByteArray &d) { return conValor<std::int32_t>(d, finCabecera(d) + 3 * 136 + 516, 2); },
     Incompatible},
    {"IndiceDeLinea", [](const QByteArray &d) { return conValor<std::int32_t>(d, secciones(d).asigs + 108, 5000); },
     Incompatible},
    {"FilasDeRejilla",
     [](const QByteArray &d) {
         // Bytes 24 and 28 of a connection header hold the rows and columns. Both are set so that
         // the header announces a grid; here the 101 rows are what makes it too large.
         const QByteArray x = conValor<std::int32_t>(d, secciones(d).conex + 32 * 9 + 24, 101);
         return conValor<std::int32_t>(x, secciones(d).conex + 32 * 9 + 28, 1);
     },
     NoCabe},
    {"ColumnasDeRejilla",
     [](const QByteArray &d) {
         // The counterpart of the case above: one row is fine, 31 columns are too many.
         const QByteArray x = conValor<std::int32_t>(d, secciones(d).conex + 32 * 9 + 24, 1);
         return conValor<std::int32_t>(x, secciones(d).conex + 32 * 9 + 28, 31);
     },
     NoCabe},
    {"RejillaQueNoEsta",
     [](const QByteArray &d) {
         // 100 by 30 is a size the reader accepts, but no cells were written for it. They would
         // take 101 * 31 * 24 = 75144 bytes, so the refusal is Incompatible rather than NoCabe.
         const QByteArray x = conValor<std::int32_t>(d, secciones(d).conex + 32 * 999 + 24, 100);
         return conValor<std::int32_t>(x, secciones(d).conex + 32 * 999 + 28, 30);
     },
     Incompatible},
    {"EnlaceFuera", [](const QByteArray &d) { return conValor<std::int32_t>(d, sesion(d, 2, 52), 5); }, Incompatible},
    {"EnlaceNegativo", [](const QByteArray &d) { return conValor<std::int32_t>(d, sesion(d, 2, 52), -1); },
     Incompatible},
    {"AnilloAbierto", [](const QByteArray &d) { return conValor<std::int32_t>(d, sesion(d, 2, 52), 3); },
     Incompatible},
    {"BandaDePieza", [](const QByteArray &d) { return conValor<std::int8_t>(d, sesion(d, 2, 100), 2); },
     Incompatible},
    {"PiezaLarga", [](const QByteArray &d) { return conValor<std::int8_t>(d, sesion(d, 2, 64), 3); }, Incompatible},
    // Pieces 0 and 1 are line 0's ring, piece 2 line 1's: one ring of both.
    {"AnillosDeDosLineas",
     [](const QByteArray &d) {
         // Piece 1 now leads to 2 and piece 2 back to 0, giving 0, 1, 2, 0. The ring closes
         // properly, so the mix of lines is the one thing wrong with it. Both offsets come from
         // the untouched document, which is fine because patching does not change its length.
         return conValor<std::int32_t>(conValor<std::int32_t>(d, sesion(d, 1, 52), 2), sesion(d, 2, 52), 0);
     },
     Incompatible},
    {"PiezaDeOtraLinea", [](const QByteArray &d) { return conValor<std::int32_t>(d, sesion(d, 1, 0), 1); },
     Incompatible},
    {"PiezaNegativa", [](const QByteArray &d) { return conValor<std::int16_t>(d, sesion(d, 2, 76), -3); },
     Incompatible},
    {"PiezaTrasSuSesion", [](const QByteArray &d) { return conValor<std::int16_t>(d, sesion(d, 0, 76), 2); },
     Incompatible},
    {"DesplazamientoEnorme", [](const QByteArray &d) { return conValor<std::int16_t>(d, sesion(d, 0, 74), 30000); },
     Incompatible},
    {"DesplazamientoNegativo", [](const QByteArray &d) { return conValor<std::int16_t>(d, sesion(d, 0, 74), -1); },
     Incompatible},
    {"PiezaSinDuracion", [](const QByteArray &d) { return conValor<std::int8_t>(d, sesion(d, 2, 64), 0); },
     Incompatible},
    {"GrupoDePieza", [](const QByteArray &d) { return conValor<std::int32_t>(d, sesion(d, 2, 8), 1000); },
     Incompatible},
    {"AulaElegida", [](const QByteArray &d) { return conValor<std::int32_t>(d, sesion(d, 2, 28), -5); },
     Incompatible},
    {"HuecoDeTexto", [](const QByteArray &d) { return conValor<std::int16_t>(d, secciones(d).textos, 280); },
     Incompatible},
    {"ProfesorDeTexto", [](const QByteArray &d) { return conValor<std::int32_t>(d, secciones(d).textos + 4, 1000); },
     Incompatible},
};

INSTANTIATE_TEST_SUITE_P(Danios, DocumentoDaniado, ::testing::ValuesIn(danios),
                         [](const auto &caso) { return std::string(caso.param.nombre); });

// Cut anywhere before its entity comments, a document is refused; the
// comments themselves may end early.
TEST_F(DocumentoTest, TruncatedDocumentsAreRefusedUntilTheEntityComments)
{
    escuela::crear();
    const QByteArray doc = salvar("BUENO.DAT");
    const qsizetype comentarios = secciones(doc).comentarios;
    // Cuts at and around the borders of sections: 73 lacks the header's last blank, 74 ends
    // exactly after it, 75 has one byte of the first record. Others stop one byte short of a whole
    // record or in the middle of one.
    std::vector<qsizetype> cortes = {0, 5, 13, 20, 73, 74, 75, 74 + 136, secciones(doc).asigs + 1,
                                     secciones(doc).conex + 31, secciones(doc).sesiones - 1,
                                     secciones(doc).sesiones + 104 * 3 + 50, secciones(doc).textos + 147,
                                     comentarios - 1};
    // 997 is prime and larger than the records of this document, so successive cuts fall at
    // different places inside them.
    for (qsizetype n = 0; n < comentarios; n += 997)
        cortes.push_back(n);
    for (const qsizetype n : cortes) {
        SCOPED_TRACE(n);
        esperarRechazo(doc.left(n), Incompatible);
    }
    // No entity comment at all, one whole comment of 308 bytes with part of a second, and the
    // complete document.
    for (const qsizetype n : {comentarios, comentarios + 308 + 100, qsizetype(doc.size())}) {
        escribir(ruta("CORTO.DAT"), doc.left(n));
        EXPECT_TRUE(LeerArchivo(ruta("CORTO.DAT"))) << n;
    }
}

// Blanks may pad a head as far as they like: a document whose head runs on
// past the bytes first looked at still opens, with the same tables.
TEST_F(DocumentoTest, AHeadLongWithBlanksStillOpens)
{
    escuela::crear();
    const QByteArray doc = salvar("BUENO.DAT");
    ASSERT_TRUE(LeerArchivo(ruta("BUENO.DAT")));
    // The reference is a save made after reading, because the reader normalises; the padded
    // document goes through the same read before it is compared.
    const QByteArray leido = salvar("A.DAT");
    const qsizetype trasFirma = doc.indexOf(' ');
    // The blanks go in next to the one that ends the signature, so the items keep their order and
    // values and just the distance between them grows.
    escribir(ruta("LARGA.DAT"), doc.left(trasFirma) + QByteArray(10000, ' ') + doc.mid(trasFirma));
    ASSERT_TRUE(LeerArchivo(ruta("LARGA.DAT")));
    EXPECT_EQ(salvar("B.DAT"), leido);
}

TEST_F(DocumentoTest, PiecesAtTheEdgesOfTheWeek)
{
    // 7 days of 20 hours give 7 * 20 * 2 = 280 half-hour slots, numbered 0 to 279.
    NumDias = 7;
    NumHoras = 20;
    escuela::crear();
    // Two half-hours from the last one of the week: the second lies past it.
    Sesiones[2].Inicio = 279;
    const QByteArray doc = salvar("SEMANA.DAT");
    // Returns the document with another start slot for piece 3. The length stays the same, so
    // offsets taken from doc are still right for the result.
    const auto conInicio = [&](std::int32_t inicio) { return conValor<std::int32_t>(doc, sesion(doc, 3, 60), inicio); };

    ASSERT_TRUE(LeerArchivo(ruta("SEMANA.DAT")));
    EXPECT_EQ(OcupacionGrupos[1].celda(0, 279), 2);
    EXPECT_EQ(OcupacionProfes[1].celda(0, 279), 2);

    // 280 is the first slot past the week. Flags 3 are stored as well, to see what becomes of them
    // when the piece is not placed.
    escribir(ruta("FUERA.DAT"), conValor<std::uint8_t>(conInicio(280), sesion(doc, 3, 56), 3));
    ASSERT_TRUE(LeerArchivo(ruta("FUERA.DAT")));
    EXPECT_EQ(Sesiones[3].Inicio, -1);
    EXPECT_EQ(Sesiones[3].Flags, 3); // past the week: unplaced, flags kept
    // A negative start also leaves the piece unplaced, but this time its flags are cleared.
    escribir(ruta("NEGATIVO.DAT"), conValor<std::uint8_t>(conInicio(-7), sesion(doc, 3, 56), 3));
    ASSERT_TRUE(LeerArchivo(ruta("NEGATIVO.DAT")));
    EXPECT_EQ(Sesiones[3].Inicio, -1);
    EXPECT_EQ(Sesiones[3].Flags, 0);
}

// One piece of line 0's placed ring moved to the next day: the ring opens
// unplaced, and the user hears of it once; the other rings keep their places.
TEST_F(DocumentoTest, ARingWhosePiecesDisagreeOpensUnplaced)
{
    escuela::crear();
    const QByteArray doc = salvar("BUENO.DAT");
    ASSERT_EQ(Sesiones[1].Inicio, 2);
    // A day has 6 hours, that is 12 slots, so 2 + 12 is the same hour one day later. Piece 0 stays
    // at slot 0, and the two no longer follow each other.
    escribir(ruta("MOVIDA.DAT"), conValor<std::int32_t>(doc, sesion(doc, 1, 60), 2 + 12));
    mensajes.answer(IDOK);
    ASSERT_TRUE(LeerArchivo(ruta("MOVIDA.DAT")));
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(toCp1252(mensajes.shown()[0].text),
              QByteArray("1 sesiones se abren sin colocar: sus piezas no estaban en su sitio."));
    EXPECT_EQ(Sesiones[0].Inicio, -1);
    EXPECT_EQ(Sesiones[1].Inicio, -1);
    // 0 and 2 are the old places and 14 the altered one: none of them may keep a trace of the
    // ring. Piece 2 also stands at 14, but in another group.
    for (const int slot : {0, 2, 14})
        EXPECT_EQ(OcupacionGrupos[0].celda(0, slot), -1) << slot;
    EXPECT_EQ(Sesiones[2].Inicio, 14);
    EXPECT_EQ(OcupacionGrupos[1].celda(0, 14), 2);
}

// Only the flags a document keeps are read from it.
TEST_F(DocumentoTest, APieceKeepsOnlyTheStoredFlags)
{
    escuela::crear();
    const QByteArray doc = salvar("BUENO.DAT");
    // Sets the eight bits of the flags byte. The ones a document does not keep must be masked out
    // on reading, without moving the piece.
    escribir(ruta("FLAGS.DAT"), conValor<std::uint8_t>(doc, sesion(doc, 2, 56), 0xFF));
    ASSERT_TRUE(LeerArchivo(ruta("FLAGS.DAT")));
    EXPECT_EQ(Sesiones[2].Flags, FlagsDocumento);
    EXPECT_EQ(Sesiones[2].Inicio, 14);
}

TEST_F(DocumentoTest, OutOfRangeFieldsAreNormalised)
{
    escuela::crear();
    // Connections are numbered 0 to 999, so 1000 is the first number out of range.
    Asigs[0].NCON = 1000;
    Asigs[1].NIVELCON = 21;
    // The same '7' goes into a group and a room: the reader turns it into '.' for the group and
    // keeps it for the room.
    Grupos[0].Cuad[5] = '7';
    Aulas[0].Cuad[5] = '7';
    Profes[2].Cuad[20] = 'Q';
    AsigProfs[3].ID = 7; // not its own index
    // Raised so that entry 3 is written to the file. Once the reader discards it for its wrong ID,
    // the count falls back to 1.
    NAsigProfs = 4;
    salvar("N.DAT");
    ASSERT_TRUE(LeerArchivo(ruta("N.DAT")));
    EXPECT_EQ(Asigs[0].NCON, Ninguno);
    EXPECT_EQ(Asigs[1].NIVELCON, Ninguno);
    EXPECT_EQ(Grupos[0].Cuad[5], '.');
    EXPECT_EQ(Aulas[0].Cuad[5], '7');
    EXPECT_EQ(Profes[2].Cuad[20], '.');
    EXPECT_EQ(AsigProfs[3].ID, Ninguno);
    EXPECT_EQ(NAsigProfs, 1);
}

// Options the data use, saved as off: the reader switches on what the data
// need and nothing else.
struct CasoOpciones
{
    const char *nombre;
    void (*usar)();
    // Addresses of the global options the reader is expected to switch on for this case; the
    // options not listed must stay off.
    std::vector<std::int32_t *> forzadas;
};

class OpcionesForzadas : public DocumentoTest, public ::testing::WithParamInterface<CasoOpciones>
{
};

TEST_P(OpcionesForzadas, AreSwitchedOnByTheDataTheyDescribe)
{
    escuela::crear();
    // The school's teacher to be chosen would force one option in every case.
    Asigs[2].Prof = 2;
    setField(Asigs[2].PROF, "P3");
    GetParam().usar();
    const std::vector<std::int32_t *> opciones = {&AulasAlter, &AulaIndet, &ProfIndet,
                                                  &ConexFlex,  &MediasHoras, &MacrosPref};
    // Cleared after usar() has changed the data and before the save, so the file says "off" for
    // options its own data need.
    for (std::int32_t *opcion : opciones)
        *opcion = 0;
    salvar("OPCIONES.DAT");
    ASSERT_TRUE(LeerArchivo(ruta("OPCIONES.DAT")));
    // The count is 1 when the option is in the expected list and 0 otherwise, which is exactly the
    // value it should have after reading. For "DosAulas" that gives 1, 1, 0, 0, 0, 0.
    for (std::size_t k = 0; k < opciones.size(); ++k)
        EXPECT_EQ(*opciones[k], std::ranges::count(GetParam().forzadas, opciones[k])) << "opcion " << k;
}

INSTANTIATE_TEST_SUITE_P(
    Datos, OpcionesForzadas,
    ::testing::Values(
        CasoOpciones{"Ninguna", [] {}, {}},
        CasoOpciones{"DosAulas", [] { setField(Asigs[1].AULA[3], "A1"); }, {&AulasAlter, &AulaIndet}},
        CasoOpciones{"ProfesorPorElegir",
                     [] {
                         // Undoes the teacher set at the start of the test, so that the line again
                         // has one still to be chosen.
                         Asigs[2].Prof = Indeterminado;
                         setField(Asigs[2].PROF, "*");
                     },
                     {&ProfIndet}},
        CasoOpciones{"ConexionFlexible", [] { Asigs[1].NCONFLEX = 7; }, {&ConexFlex}},
        CasoOpciones{"MediaHora", [] { setField(Asigs[0].SESI, "1\xBD"); }, {&MediasHoras}},
        CasoOpciones{"PreferenciaDeLinea", [] { setField(Asigs[3].Pref, "0a12"); }, {&MacrosPref}},
        CasoOpciones{"PreferenciaDeProfesor", [] { setField(Profes[2].Pref, "0a12"); }, {&MacrosPref}},
        CasoOpciones{"PreferenciaDeGrupo", [] { setField(Grupos[1].Pref, "0a12"); }, {&MacrosPref}},
        CasoOpciones{"PreferenciaDeAula", [] { setField(Aulas[1].Pref, "0a12"); }, {&MacrosPref}}),
    [](const auto &caso) { return std::string(caso.param.nombre); });

// Each department enters the working table once, however often a document
// names it and however long it is; a row the table holds is kept.
TEST_F(DocumentoTest, DepartmentsEnterTheWorkingTableOnce)
{
    dbase::Table &tabla = tablas.datos.TablaDepart;
    tabla.open();
    tabla.append();
    tabla.fieldByName("DEP").setBytes("CIENCIAS");
    tabla.post();
    tabla.close();

    escuela::crear();
    // 56 characters, while the table's field keeps 40. The second teacher and the second read must
    // recognise the shortened row, or the name would be added again. The teacher's own record
    // keeps the full text.
    const QByteArray largo = "Departamento de Geografia e Historia y Ciencias Sociales";
    setField(Profes[1].DEPART, largo);
    setField(Profes[2].DEPART, largo);
    salvar("DEPART.DAT");
    ASSERT_TRUE(LeerArchivo(ruta("DEPART.DAT")));
    ASSERT_TRUE(LeerArchivo(ruta("DEPART.DAT")));
    EXPECT_EQ(departamentos(), (std::vector<QByteArray>{"CIENCIAS", largo.left(40)}));
    EXPECT_STREQ(Profes[1].DEPART, largo.constData());
}

TEST_F(DocumentoTest, WithoutTeachersTheDepartmentsTableGetsTheDash)
{
    salvar("VACIO.DAT");
    ASSERT_TRUE(LeerArchivo(ruta("VACIO.DAT")));
    EXPECT_EQ(departamentos(), std::vector<QByteArray>{"-"});
    EXPECT_TRUE(textosCelda().empty());
}

TEST_F(DocumentoTest, LegacyCommentsFileFillsTheCommentsTheDocumentLacks)
{
    escuela::crear();
    const QByteArray doc = salvar("HORARIO.DAT");
    // The document keeps only its first two entity comments.
    escribir(ruta("HORARIO.DAT"), doc.left(secciones(doc).comentarios + 2 * 308));

    // Builds a 316-byte record: the kind in byte 0, the abbreviation from byte 1 and the text from
    // byte 6. The copies are not checked, so the text may have 310 bytes at most, which the third
    // record uses in full.
    const auto registro = [](char tipo, QByteArrayView abrev, QByteArrayView texto) {
        QByteArray r(316, '\0');
        r[0] = tipo;
        std::copy(abrev.begin(), abrev.end(), r.begin() + 1);
        std::copy(texto.begin(), texto.end(), r.begin() + 6);
        return r;
    };
    // The records start after a 14-byte head. The file has the document's name with another
    // extension and lies in the same folder.
    QByteArray zom(14, '\0');
    zom += registro('A', "A2", "Sala grande") + registro('P', "P2", "Sustituido por el documento")
        + registro('G', "1B", QByteArray(310, 'y'));
    for (int k = 0; k < 4000; ++k)
        zom += registro(char(255), "", "vacio");
    escribir(ruta("HORARIO.ZOM"), zom);

    ASSERT_TRUE(LeerArchivo(ruta("HORARIO.DAT")));
    // The document's own empty first record replaces the file's.
    EXPECT_EQ(ComentariosEnt[0].ID, Ninguno);
    EXPECT_STREQ(ComentariosEnt[0].Texto, "");
    EXPECT_STREQ(ComentariosEnt[1].Texto, "Tutor de 1A");
    EXPECT_EQ(ComentariosEnt[2].Tipo, 'G');
    // The record names its group by abbreviation, and "1B" is resolved to index 1. The document
    // had no third comment, so this one comes from the file.
    EXPECT_EQ(ComentariosEnt[2].ID, 1);
    // The 310 characters are cut to 299.
    EXPECT_EQ(QByteArray(ComentariosEnt[2].Texto).size(), 299);
    EXPECT_EQ(ComentariosEnt.back().Tipo, char(255));

    // A record of another kind ends the file.
    zom[14 + 316] = 'X';
    escribir(ruta("HORARIO.ZOM"), zom);
    ASSERT_TRUE(LeerArchivo(ruta("HORARIO.DAT")));
    EXPECT_EQ(ComentariosEnt[2].ID, Ninguno);
}

} // namespace
