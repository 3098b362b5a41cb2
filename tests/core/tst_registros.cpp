/*
 * Pins the byte layout of saved records: what EscribirRegistro puts in a file must match the
 * record's memory image, and LeerRegistro must bring it back. The helpers build records from
 * seeded random bytes or from one set field, and turn records and expected values into byte arrays
 * to compare. The typed tests cover whole records, the field walk and tables. Pointer slots go out
 * and come in as zero and have tests of their own; the last part checks single fields against
 * literal offsets.
 */
#include "core/Registros.h"

#include "core/ModeloCelda.h"
#include "platform/Cp1252.h"
#include "support/QtPrinting.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <random>
#include <span>
#include <vector>

// A record in memory and in a file are the same bytes only on a
// little-endian machine; the image comparisons below rely on it.
static_assert(std::endian::native == std::endian::little);

namespace {

// Returns the file bytes EscribirRegistro makes of one record. A failed write is reported with
// EXPECT_TRUE because gtest's ASSERT macros return without a value and so cannot stand in a
// function that has a result.
template <class R>
QByteArray written(const R &record)
{
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    BinaryWriter writer(out);
    EXPECT_TRUE(EscribirRegistro(writer, record));
    return bytes;
}

// R cannot be deduced from the arguments, so callers name it and leave Set to the compiler. The
// record starts value-initialised, and FieldsLandAtTheirOffsets counts on that: all bytes outside
// the set field must be zero.
template <class R, class Set>
QByteArray writtenWith(Set set)
{
    R record{};
    set(record);
    return written(record);
}

// The length is passed because records hold zero bytes, at which a plain C string would end. The
// array is a copy, so later changes to the record do not reach it.
template <class R>
QByteArray memoryImage(const R &record)
{
    return QByteArray(reinterpret_cast<const char *>(&record), sizeof(R));
}

// Every byte of the record random, pads included, except the pointer
// slots, which can only ever hold 0.
template <class R>
R scrambled(unsigned seed)
{
    // A fixed seed gives the same mt19937 sequence on each run, so a failure can be repeated. The
    // tests read into a record made from another seed, where a skipped field would keep bytes
    // unlike the original's.
    std::mt19937 random(seed);
    std::vector<unsigned char> bytes(sizeof(R));
    for (unsigned char &b : bytes)
        b = static_cast<unsigned char>(random());
    R record;
    std::memcpy(&record, bytes.data(), sizeof(R));
    // Runs after the copy, which has just filled the slots too. They are written as zero, so a
    // random value left in one would make the memory image differ from the file.
    forEachField(record, [](auto &field) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, PointerSlot>)
            field = {};
    });
    return record;
}

// Low byte first: le32(0x01020304) is 04 03 02 01. The array gets its four bytes beforehand
// because encode writes through a bare pointer.
QByteArray le32(std::uint32_t v)
{
    QByteArray b(4, '\0');
    littleendian::encode(v, reinterpret_cast<unsigned char *>(b.data()));
    return b;
}

QByteArray le16(std::uint16_t v)
{
    QByteArray b(2, '\0');
    littleendian::encode(v, reinterpret_cast<unsigned char *>(b.data()));
    return b;
}

// For one-byte numbers, also above 127, such as 0xA7: the cast to char keeps the bit pattern.
QByteArray byte(std::uint8_t v)
{
    return QByteArray(1, char(v));
}

// A text field as it lies in the file: the text and its terminator.
QByteArray text(const char *t)
{
    // strlen leaves out the terminator, hence the 1: text("MAT") is four bytes, 4D 41 54 00. A
    // field of a single char has no terminator and is compared with a plain literal instead, as
    // "B" for Asig.EDIFICIO.
    return QByteArray(t, qsizetype(std::strlen(t)) + 1);
}

// Holds no state; it only carries the record type, which the tests see as TypeParam.
template <class R>
class RecordTest : public testing::Test
{
};

using AllRecords = testing::Types<NomAsg, Entidad, Asig, AsigProf, AsigDepart, Concierto, Sesion,
                                  TextoLibre, Conex, CeldaConex, ComentarioEnt, FilaMarco,
                                  Combinacion, PasoDeshacer, ConfiguracionEmail, FuenteGuardada,
                                  ModeloCelda>;
// Each TYPED_TEST below is compiled and run once for each type in AllRecords, so a new record type
// gets these checks by being added to that list.
TYPED_TEST_SUITE(RecordTest, AllRecords);

// The field list misses no byte, counts none twice and keeps the order of
// the layout: what is written is exactly the record's memory image.
TYPED_TEST(RecordTest, WritesItsMemoryImage)
{
    // Random bytes make swapped fields or a skipped pad visible; a cleared record would hide both,
    // its bytes being equal.
    const TypeParam record = scrambled<TypeParam>(7);
    EXPECT_EQ(written(record), memoryImage(record));
}

// The whole-record copy stands for the walk of the field list: both give
// the same bytes, and both read them back the same.
TYPED_TEST(RecordTest, TheFieldWalkAgreesWithTheWholeRecord)
{
    const TypeParam record = scrambled<TypeParam>(5);
    QByteArray walked;
    BinaryWriter walker(walked);
    // The walk is called directly because EscribirRegistro may take the whole-record copy, and the
    // walk would then go untested.
    ASSERT_TRUE(registro_detail::escribirCampos(walker, record));
    EXPECT_EQ(walked, memoryImage(record));
    EXPECT_EQ(walked, written(record));

    BinaryReader reader(QByteArrayView{walked});
    // Starts from other random bytes, so that a field leerCampos passed over fails the comparison
    // below.
    TypeParam back = scrambled<TypeParam>(6);
    ASSERT_TRUE(registro_detail::leerCampos(reader, back));
    EXPECT_EQ(memoryImage(back), memoryImage(record));
}

TYPED_TEST(RecordTest, ReadBackRestoresEveryByte)
{
    const TypeParam original = scrambled<TypeParam>(11);
    QByteArray bytes = written(original);

    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    BinaryReader reader(in);
    TypeParam back = scrambled<TypeParam>(12);
    ASSERT_TRUE(LeerRegistro(reader, back));
    // The reader must take the record to its last byte. One that filled the fields but left a
    // closing pad in the stream would shift the next record.
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(memoryImage(back), memoryImage(original));
}

TYPED_TEST(RecordTest, ShortInputFails)
{
    QByteArray bytes = written(scrambled<TypeParam>(3));
    // One missing byte is the tightest case: even if it is a mere pad, the read must report
    // failure.
    bytes.chop(1);
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    BinaryReader reader(in);
    TypeParam back{};
    EXPECT_FALSE(LeerRegistro(reader, back));
}

// The record with every pointer slot holding a stray value, as one in
// memory might; a record without slots is left as it is.
template <class R>
R withStraySlots(R record)
{
    // Each byte of a slot becomes 0xA5, so a 4-byte slot holds 0xA5A5A5A5. The record came by
    // value, so the caller's own is not touched.
    forEachField(record, [](auto &field) {
        if constexpr (registro_detail::EsPuntero<decltype(field)>)
            std::memset(static_cast<void *>(&field), 0xA5, sizeof field);
    });
    return record;
}

// A table goes out and comes back exactly as its records do one by one,
// also where some of them hold stray pointer slots, alone or side by side.
TYPED_TEST(RecordTest, ATableGoesAndComesBackAsItsRecordsOneByOne)
{
    const std::vector<TypeParam> table = {scrambled<TypeParam>(21), withStraySlots(scrambled<TypeParam>(22)),
                                          withStraySlots(scrambled<TypeParam>(23)), scrambled<TypeParam>(24),
                                          scrambled<TypeParam>(25)};
    QByteArray oneByOne;
    QByteArray images;
    for (const TypeParam &record : table) {
        // For types with slots the two arrays differ: written gives the slots as zero, memoryImage
        // keeps the stray values. The first is what the table must write, the second what it is
        // made to read.
        oneByOne += written(record);
        images += memoryImage(record);
    }
    QByteArray whole;
    BinaryWriter writer(whole);
    ASSERT_TRUE(EscribirRegistros(writer, std::span(table)));
    EXPECT_EQ(whole, oneByOne);

    // Read from the memory images, stray slots included.
    BinaryReader reader{QByteArrayView(images)};
    std::vector<TypeParam> back(table.size(), scrambled<TypeParam>(26));
    ASSERT_TRUE(LeerRegistros(reader, std::span(back)));
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Record i starts at i * sizeof(TypeParam), with nothing between records: with
        // ModeloCelda's 956 bytes, record 2 starts at 1912. Reading it alone gives the result the
        // table read must match.
        BinaryReader alone{QByteArrayView(images).sliced(qsizetype(i * sizeof(TypeParam)), sizeof(TypeParam))};
        TypeParam expected{};
        ASSERT_TRUE(LeerRegistro(alone, expected));
        EXPECT_EQ(memoryImage(back[i]), memoryImage(expected)) << "record " << i;
    }
    // A view keeps the length it was made with, so the shortened input needs a reader built after
    // the chop. Only the last record is incomplete, yet the whole call must fail.
    images.chop(1);
    BinaryReader shortReader{QByteArrayView(images)};
    EXPECT_FALSE(LeerRegistros(shortReader, std::span(back)));
}

// Offsets 0 and 20 are those of PtrMiembros and PtrRejilla. An address saved by one run means
// nothing in another, so a value planted in the file must not reach memory.
TEST(PointerSlot, StoredPointerIsReadAsZero)
{
    QByteArray bytes = written(Conex{});
    bytes.replace(0, 4, le32(0xDEADBEEF));
    bytes.replace(20, 4, le32(0x12345678));
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    BinaryReader reader(in);
    Conex back{};
    ASSERT_TRUE(LeerRegistro(reader, back));
    EXPECT_EQ(back.PtrMiembros.raw, 0u);
    EXPECT_EQ(back.PtrRejilla.raw, 0u);
}

// A model's slots, one alone and a run of 36 that ends the record, read as
// zero whatever the file holds and are written as zero whatever memory holds.
TEST(PointerSlot, EveryStoredSlotOfAModelReadsAndWritesAsZero)
{
    // PtrTabla takes bytes 792 to 795, EntidadSel follows at 796, and PtrFuentes starts at 812.
    // With 36 slots of 4 bytes the record ends at 812 + 144 = 956.
    constexpr int Tabla = 792;
    constexpr int Fuentes = 812;
    QByteArray bytes = written(ModeloCelda{});
    bytes.replace(Tabla, 4, le32(0xDEADBEEF));
    for (int i = 0; i < NumFuentesModelo; ++i)
        bytes.replace(Fuentes + 4 * i, 4, le32(0x1000u + unsigned(i)));
    // A plain field next to the slot shows that the zeroing stops after 4 bytes: it must come back
    // as 7.
    bytes.replace(Tabla + 4, 4, le32(7)); // EntidadSel, beside the slot
    BinaryReader reader{QByteArrayView(bytes)};
    ModeloCelda back{};
    ASSERT_TRUE(LeerRegistro(reader, back));
    EXPECT_EQ(back.PtrTabla.raw, 0u);
    EXPECT_EQ(back.EntidadSel, 7);
    for (const PointerSlot &slot : back.PtrFuentes)
        EXPECT_EQ(slot.raw, 0u);

    // The slots have just been read as zero, so they are filled again to show that writing clears
    // them by itself.
    back.PtrTabla.raw = 0xCAFEF00D;
    for (PointerSlot &slot : back.PtrFuentes)
        slot.raw = 0xCAFEF00D;
    const QByteArray again = written(back);
    EXPECT_EQ(again.mid(Tabla, 4), le32(0));
    EXPECT_EQ(again.mid(Tabla + 4, 4), le32(7));
    // Without a length, mid runs to the end, so this also requires that nothing follows the slots.
    EXPECT_EQ(again.mid(Fuentes), QByteArray(4 * NumFuentesModelo, '\0'));
    EXPECT_EQ(again.size(), qsizetype(sizeof(ModeloCelda)));
}

// One row of the layout table. The window checked in written starts at offset and is as long as
// expected, so expected must cover all the field's nonzero bytes; any left outside count as
// strays.
struct FieldCase
{
    const char *field;
    QByteArray written;
    // In bytes from the record's start, given as a number so that it does not move along with the
    // struct when a field is inserted.
    int offset;
    QByteArray expected;
};

// A distinctive value in one field of an otherwise cleared record must land
// at the field's offset in the file.
std::vector<FieldCase> fieldCases()
{
    // Movimientos[199][2] is int 199 * 3 + 2 = 599, at byte 2396, and NMovimientos follows at
    // 2400. Entidad.NOMBRE starts at 8 and DatosGrupo.NIVEL at 10, within the text Ana and its
    // terminator, so the two share bytes. HORA and DURA are preceded by a length byte; their
    // literals are split after it because the hex escape would otherwise take the next digit too.
    // Pointer slots expect zero although the setter stores a value.
    return {
        {"NomAsg.ID", writtenWith<NomAsg>([](NomAsg &r) { r.ID = 0x01020304; }), 0, le32(0x01020304)},
        {"NomAsg.ABREV", writtenWith<NomAsg>([](NomAsg &r) { setField(r.ABREV, "MAT"); }), 85, text("MAT")},
        {"NomAsg.POND", writtenWith<NomAsg>([](NomAsg &r) { r.POND = 0xA7; }), 107, byte(0xA7)},
        {"NomAsg.DECURSO", writtenWith<NomAsg>([](NomAsg &r) { setField(r.DECURSO, "2B"); }), 114, text("2B")},
        {"NomAsg.COLORFONDO", writtenWith<NomAsg>([](NomAsg &r) { r.COLORFONDO = 0xFF8080; }), 120, le32(0xFF8080)},
        {"NomAsg.ACTIV", writtenWith<NomAsg>([](NomAsg &r) { r.ACTIV = 77; }), 132, le32(77)},

        {"Entidad.N", writtenWith<Entidad>([](Entidad &r) { r.N = 130; }), 4, le32(130)},
        {"Entidad.NOMBRE", writtenWith<Entidad>([](Entidad &r) { setField(r.NOMBRE, "Ana"); }), 8, text("Ana")},
        {"Entidad.DatosGrupo.NIVEL", writtenWith<Entidad>([](Entidad &r) { setField(r.DatosGrupo.NIVEL, "ESO"); }), 10, text("ESO")},
        {"Entidad.DatosGrupo.TUTOR", writtenWith<Entidad>([](Entidad &r) { setField(r.DatosGrupo.TUTOR, "LUI"); }), 22, text("LUI")},
        {"Entidad.ABREV", writtenWith<Entidad>([](Entidad &r) { setField(r.ABREV, "1A"); }), 89, text("1A")},
        {"Entidad.MAXHDIA", writtenWith<Entidad>([](Entidad &r) { r.MAXHDIA = 5; }), 100, le32(5)},
        {"Entidad.MINHDIA", writtenWith<Entidad>([](Entidad &r) { r.MINHDIA = 2; }), 104, le32(2)},
        {"Entidad.DEPART", writtenWith<Entidad>([](Entidad &r) { setField(r.DEPART, "Lengua"); }), 108, text("Lengua")},
        {"Entidad.Pref", writtenWith<Entidad>([](Entidad &r) { setField(r.Pref, "L>03"); }), 189, text("L>03")},
        {"Entidad.Cuad", writtenWith<Entidad>([](Entidad &r) { r.Cuad[0] = 'x'; r.Cuad[279] = 'z'; }), 230, QByteArray("x") + QByteArray(278, '\0') + "z"},
        {"Entidad.PtrOcupacion", writtenWith<Entidad>([](Entidad &r) { r.PtrOcupacion.raw = 0xDEADBEEF; }), 512, le32(0)},
        {"Entidad.BANDAH", writtenWith<Entidad>([](Entidad &r) { r.BANDAH = 1; }), 516, le32(1)},
        {"Entidad.EMAIL", writtenWith<Entidad>([](Entidad &r) { setField(r.EMAIL, "a@b.es"); }), 524, text("a@b.es")},

        {"Asig.GRUP", writtenWith<Asig>([](Asig &r) { setField(r.GRUP, "2C"); }), 15, text("2C")},
        {"Asig.AULA4", writtenWith<Asig>([](Asig &r) { setField(r.AULA[4], "LAB"); }), 81, text("LAB")},
        {"Asig.NomAsg", writtenWith<Asig>([](Asig &r) { r.NomAsg = 3999; }), 104, le32(3999)},
        {"Asig.Prof", writtenWith<Asig>([](Asig &r) { r.Prof = 29998; }), 112, le32(29998)},
        {"Asig.NomAsgActiv", writtenWith<Asig>([](Asig &r) { r.NomAsgActiv = 12; }), 120, le32(12)},
        {"Asig.EDIFICIO", writtenWith<Asig>([](Asig &r) { r.EDIFICIO = 'B'; }), 124, "B"},
        {"Asig.NHORAS", writtenWith<Asig>([](Asig &r) { setField(r.NHORAS, "2\xBD"); }), 125, text("2\xBD")},
        {"Asig.NALUM", writtenWith<Asig>([](Asig &r) { r.NALUM = 31; }), 158, le16(31)},
        {"Asig.NCON", writtenWith<Asig>([](Asig &r) { r.NCON = 29999; }), 162, le16(29999)},
        {"Asig.NIVELCON", writtenWith<Asig>([](Asig &r) { r.NIVELCON = 20; }), 168, le16(20)},
        {"Asig.SESICON", writtenWith<Asig>([](Asig &r) { setField(r.SESICON, "(22)"); }), 170, text("(22)")},
        {"Asig.Cuad", writtenWith<Asig>([](Asig &r) { r.Cuad[0] = 'p'; }), 240, "p"},
        {"Asig.MARCA", writtenWith<Asig>([](Asig &r) { r.MARCA = 1; }), 520, byte(1)},
        {"Asig.CCONCIERTO", writtenWith<Asig>([](Asig &r) { setField(r.CCONCIERTO, "C1"); }), 521, text("C1")},

        {"AsigProf.CURSO", writtenWith<AsigProf>([](AsigProf &r) { setField(r.CURSO, "3"); }), 25, text("3")},
        {"AsigProf.Prof[9]", writtenWith<AsigProf>([](AsigProf &r) { r.Prof[9] = 456; }), 68, le32(456)},
        {"AsigProf.PR2", writtenWith<AsigProf>([](AsigProf &r) { setField(r.PR[1], "JMG"); }), 83, text("JMG")},
        {"AsigProf.NGR1", writtenWith<AsigProf>([](AsigProf &r) { r.NGR[0] = 4; }), 182, byte(4)},
        {"AsigProf.GruposDados[9]", writtenWith<AsigProf>([](AsigProf &r) { r.GruposDados[9] = 9; }), 201, byte(9)},

        {"AsigDepart.DEPART", writtenWith<AsigDepart>([](AsigDepart &r) { setField(r.DEPART, "Ciencias"); }), 5, text("Ciencias")},
        {"AsigDepart.NomAsg", writtenWith<AsigDepart>([](AsigDepart &r) { r.NomAsg = 8; }), 48, le32(8)},
        {"AsigDepart.TIPO", writtenWith<AsigDepart>([](AsigDepart &r) { r.TIPO = 'T'; }), 106, "T"},
        {"AsigDepart.THORAS", writtenWith<AsigDepart>([](AsigDepart &r) { r.THORAS = 18; }), 112, le32(18)},
        {"AsigDepart.PROFINDET", writtenWith<AsigDepart>([](AsigDepart &r) { r.PROFINDET = 1; }), 157, byte(1)},
        {"AsigDepart.Prof[0]", writtenWith<AsigDepart>([](AsigDepart &r) { r.Prof[0] = 5; }), 160, le32(5)},
        {"AsigDepart.PR10", writtenWith<AsigDepart>([](AsigDepart &r) { setField(r.PR[9], "XYZ"); }), 299, text("XYZ")},
        {"AsigDepart.NGR3", writtenWith<AsigDepart>([](AsigDepart &r) { r.NGR[2] = 3; }), 320, le32(3)},
        {"AsigDepart.GR2", writtenWith<AsigDepart>([](AsigDepart &r) { setField(r.GR[1], "1A,1B"); }), 373, text("1A,1B")},

        {"Concierto.CODCONC", writtenWith<Concierto>([](Concierto &r) { setField(r.CODCONC, "CONC"); }), 4, text("CONC")},
        {"Concierto.DESCCONC", writtenWith<Concierto>([](Concierto &r) { setField(r.DESCCONC, "Musica"); }), 15, text("Musica")},

        {"Sesion.Prof", writtenWith<Sesion>([](Sesion &r) { r.Prof = 29998; }), 12, le32(29998)},
        {"Sesion.AulaElegida", writtenWith<Sesion>([](Sesion &r) { r.AulaElegida = 42; }), 28, le32(42)},
        {"Sesion.ProfReasignado", writtenWith<Sesion>([](Sesion &r) { r.ProfReasignado = 7; }), 40, le32(7)},
        {"Sesion.Siguiente", writtenWith<Sesion>([](Sesion &r) { r.Siguiente = 19999; }), 52, le32(19999)},
        {"Sesion.Flags", writtenWith<Sesion>([](Sesion &r) { r.Flags = FlagFijada | FlagMovida; }), 56, byte(5)},
        {"Sesion.Inicio", writtenWith<Sesion>([](Sesion &r) { r.Inicio = -1; }), 60, le32(0xFFFFFFFF)},
        {"Sesion.Duracion", writtenWith<Sesion>([](Sesion &r) { r.Duracion = 3; }), 64, byte(3)},
        {"Sesion.NALUM", writtenWith<Sesion>([](Sesion &r) { r.NALUM = 28; }), 68, le32(28)},
        {"Sesion.Desplazamiento", writtenWith<Sesion>([](Sesion &r) { r.Desplazamiento = 6; }), 74, le16(6)},
        {"Sesion.Unidades", writtenWith<Sesion>([](Sesion &r) { r.Unidades = 2; }), 78, le16(2)},
        {"Sesion.Edificio", writtenWith<Sesion>([](Sesion &r) { r.Edificio = 'C'; }), 82, "C"},
        {"Sesion.NCONFLEX", writtenWith<Sesion>([](Sesion &r) { r.NCONFLEX = 998; }), 86, le16(998)},
        {"Sesion.Desagregada", writtenWith<Sesion>([](Sesion &r) { r.Desagregada = 1; }), 90, byte(1)},
        {"Sesion.Columna", writtenWith<Sesion>([](Sesion &r) { r.Columna = 255; }), 92, byte(255)},
        {"Sesion.MarcaRegenerar", writtenWith<Sesion>([](Sesion &r) { r.MarcaRegenerar = 66; }), 96, le32(66)},
        {"Sesion.Banda", writtenWith<Sesion>([](Sesion &r) { r.Banda = 1; }), 100, byte(1)},

        {"TextoLibre.Slot", writtenWith<TextoLibre>([](TextoLibre &r) { r.Slot = -1; }), 0, le16(0xFFFF)},
        {"TextoLibre.Aula", writtenWith<TextoLibre>([](TextoLibre &r) { r.Aula = 29999; }), 12, le32(29999)},
        {"TextoLibre.Lineas[4]", writtenWith<TextoLibre>([](TextoLibre &r) { setField(r.Lineas[4], "Recreo"); }), 120, text("Recreo")},

        {"Conex.PtrMiembros", writtenWith<Conex>([](Conex &r) { r.PtrMiembros.raw = 0xCAFEF00D; }), 0, le32(0)},
        {"Conex.ESTILOFOND", writtenWith<Conex>([](Conex &r) { r.ESTILOFOND = 5; }), 8, le32(5)},
        {"Conex.Tipo", writtenWith<Conex>([](Conex &r) { r.Tipo = 2; }), 16, le32(2)},
        {"Conex.PtrRejilla", writtenWith<Conex>([](Conex &r) { r.PtrRejilla.raw = 0xCAFEF00D; }), 20, le32(0)},
        {"Conex.Columnas", writtenWith<Conex>([](Conex &r) { r.Columnas = 60; }), 28, le32(60)},

        {"CeldaConex.Unidad", writtenWith<CeldaConex>([](CeldaConex &r) { r.Unidad = 255; }), 4, byte(255)},
        {"CeldaConex.Pieza", writtenWith<CeldaConex>([](CeldaConex &r) { r.Pieza = -1; }), 6, le16(0xFFFF)},
        {"CeldaConex.Longitud", writtenWith<CeldaConex>([](CeldaConex &r) { r.Longitud = 3; }), 8, le16(3)},
        {"CeldaConex.NCON", writtenWith<CeldaConex>([](CeldaConex &r) { r.NCON = 17; }), 12, le16(17)},
        {"CeldaConex.Serie", writtenWith<CeldaConex>([](CeldaConex &r) { r.Serie = 29999; }), 14, le16(29999)},
        {"CeldaConex.Reservado[1]", writtenWith<CeldaConex>([](CeldaConex &r) { r.Reservado[1] = -1; }), 20, le32(0xFFFFFFFF)},

        {"ComentarioEnt.Tipo", writtenWith<ComentarioEnt>([](ComentarioEnt &r) { r.Tipo = 'G'; }), 0, "G"},
        {"ComentarioEnt.ID", writtenWith<ComentarioEnt>([](ComentarioEnt &r) { r.ID = 999; }), 4, le32(999)},
        {"ComentarioEnt.Texto", writtenWith<ComentarioEnt>([](ComentarioEnt &r) { setField(r.Texto, "Ojo"); }), 8, text("Ojo")},

        {"FilaMarco.N", writtenWith<FilaMarco>([](FilaMarco &r) { setField(r.N, "1\xBD"); }), 0, text("1\xBD")},
        {"FilaMarco.TEXTO", writtenWith<FilaMarco>([](FilaMarco &r) { setField(r.TEXTO, "Primera"); }), 4, text("Primera")},
        {"FilaMarco.HORA", writtenWith<FilaMarco>([](FilaMarco &r) { r.LongHora = 4; std::memcpy(r.HORA, "8:30", 4); }), 25, QByteArray("\x04" "8:30")},
        {"FilaMarco.DURA", writtenWith<FilaMarco>([](FilaMarco &r) { r.LongDura = 2; std::memcpy(r.DURA, "55", 2); }), 36, QByteArray("\x02" "55")},
        {"FilaMarco.InicioMin", writtenWith<FilaMarco>([](FilaMarco &r) { r.InicioMin = 510; }), 48, le32(510)},
        {"FilaMarco.DuracionMin", writtenWith<FilaMarco>([](FilaMarco &r) { r.DuracionMin = 55; }), 52, le32(55)},

        {"Combinacion.last move", writtenWith<Combinacion>([](Combinacion &r) { r.Movimientos[199][2] = 59; }), 599 * 4, le32(59)},
        {"Combinacion.NMovimientos", writtenWith<Combinacion>([](Combinacion &r) { r.NMovimientos = 200; }), 600 * 4, le32(200)},

        {"PasoDeshacer.Paso", writtenWith<PasoDeshacer>([](PasoDeshacer &r) { r.Paso = -1; }), 0, le32(0xFFFFFFFF)},
        {"PasoDeshacer.Origen", writtenWith<PasoDeshacer>([](PasoDeshacer &r) { r.Origen = 13; }), 20, le32(13)},

        {"ConfigEmail.AsuntoProfes", writtenWith<ConfiguracionEmail>([](ConfiguracionEmail &r) { setField(r.AsuntoProfes, "Horario"); }), 3200, text("Horario")},
        {"ConfigEmail.Password", writtenWith<ConfiguracionEmail>([](ConfiguracionEmail &r) { r.Password[PosAutenticacionSegura] = '1'; }), 3800 + 90, "1"},
    };
}

TEST(RecordLayout, FieldsLandAtTheirOffsets)
{
    for (const FieldCase &c : fieldCases()) {
        SCOPED_TRACE(c.field);
        // Near or past the end mid returns fewer bytes, so a record that comes out too short fails
        // here as well.
        EXPECT_EQ(c.written.mid(c.offset, c.expected.size()), c.expected);
        // Nothing else of the cleared record may be touched.
        QByteArray rest = c.written;
        // For NomAsg.POND this cuts out byte 107, the 0xA7, and leaves zeros. A value one byte
        // off, or one that spilled into a neighbour, stays in the rest and makes the counts
        // differ.
        rest.remove(c.offset, c.expected.size());
        EXPECT_EQ(rest.count('\0'), rest.size());
    }
}

} // namespace
