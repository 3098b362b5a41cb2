// The layouts are written out here from the file descriptions and checked
// against the files the catalogue creates, read back by the plain dBase reader.
#include "DatabaseTestSupport.h"

#include "database/Catalogo.h"
#include "platform/dbase/IndexCatalog.h"

#include <map>

namespace {

// Gives 7 days by 20 hours, 140 one-character text fields from " L1/1" to " D20/1". The string
// begins with a blank, so it can be joined straight onto a list that ends in a field name.
QByteArray diaHora()
{
    QByteArray campos;
    for (const char dia : QByteArrayView("LMXJVSD"))
        for (int hora = 1; hora <= 20; ++hora)
            campos += ' ' + QByteArray(1, dia) + QByteArray::number(hora) + "/1";
    return campos;
}

// Every '#' in formato takes the same number, so one call can interleave fields: "PR#/10 NGR#/2"
// gives " PR1/10 NGR1/2 PR2/10 NGR2/2" and so on. Two calls, one after the other, give all of one
// field and then all of the next, as AsigDepart.DBF needs.
QByteArray series(const char *formato, int hasta)
{
    QByteArray campos;
    for (int i = 1; i <= hasta; ++i)
        campos += ' ' + QByteArray(formato).replace('#', QByteArray::number(i));
    return campos;
}

// Only 40 of the 140 hour fields of profdisp.DBF carry an index: five days, L to V, by hours 1 to
// 8. The tag has the name of its field, so no "=EXPRESSION" is written.
QByteArray horasOrdenables()
{
    QByteArray tags;
    for (const char dia : QByteArrayView("LMXJV"))
        for (int hora = 1; hora <= 8; ++hora)
            tags += ' ' + QByteArray(1, dia) + QByteArray::number(hora);
    return tags;
}

// The lists of sessions added at the end of layouts() share this one layout, so a field changed
// here changes what is expected of all of them.
const QByteArray ListaSesiones = "POSICION NUM ASIG/10 ASIGL/10 PROF/10 PROFR/10 GRUP/10 GRUPR/10 AULA/10 AULAR/10 "
                                 "SESION/3 TIPO/1 CON/3 CONFLEX/3 NIVELCON/2 DIAHORA/15";
// The tags stand in the order in which the index catalogue is read back, here the reverse of the
// fields. The comparison is of the whole string, so the order counts as much as the names.
const QByteArray TagsSesiones = "DIAHORA CONFLEX NIVELCON CON TIPO SESION AULAR AULA GRUPR GRUP PROFR PROF ASIGL ASIG "
                                "NUM POSICION";

// File -> fields in order and index tags. A field "NAME/10" is a text of 10
// characters, "NAME?" a logical, "NAME.1" a number with one decimal, "NAME" a
// number; a tag "NAME=EXPRESSION" is keyed on more than its own field.
std::map<QString, std::pair<QByteArray, QByteArray>> layouts()
{
    // The keys must match the catalogue's file names letter for letter, upper and lower case
    // included, because the test looks them up by exact text. An empty second string means a file
    // without indexes.
    std::map<QString, std::pair<QByteArray, QByteArray>> l{
        {"Nomasg.dbf",
         {"N N2 ID ABREV/10 ABREV8/10 NOMBRE/80 POND ACTIV DENIVEL/5 DECURSO/3 COLORFUENT/10 COLORFONDO/10 ESTILOFOND",
          "ACTIV POND DECURSO DENIVEL NOMBRE ABREV8 ABREV N2 N"}},
        {"prof.dbf",
         {"N ID NOMBRE/80 ABREV/10 MAXHDIA MINHDIA DEPART/40 PREF/80 CUAD1/200 CUAD2/200 EMAIL/100",
          "DEPART ABREV NOMBRE N"}},
        {"grup.DBF",
         {"N ID ABREV/10 TURNO/1 NIVEL/5 CURSO/3 GRUPO/1 MAXALUM DESCRIP/80 TUTOR/10 PREF/80 CUAD1/200 CUAD2/200 "
          "BANDAH/1",
          "TNCG=TURNO+NIVEL+CURSO+GRUPO ABREV N"}},
        {"aula.DBF",
         {"N ID ABREV/10 NOMBRE/40 MAXALUM EDIFICIO/1 PREF/80 CUAD1/200 CUAD2/200", "EDIFICIO NOMBRE ABREV N"}},
        {"asig.dbf",
         {"N N2 ID ASIG/10 NOMASIG/80 GRUP/10 PROF/10 AULA0/10 AULA1/10 AULA2/10 AULA3/10 AULA4/10 ACTIV/10 "
          "NALUM/4 NHORAS/3 SESI/28 TIPO/1 NCON/3 SESICON/28 NCONFLEX/3 NIVELCON/2 EDIFICIO/1 PREF/80 PROFN GRUPN "
          "AULAN CUAD1/200 CUAD2/200 MARCA? CCONCIERTO/20",
          "N N2 ID ASIG NOMASIG GRUP PROF AULA0 AULA1 AULA2 AULA3 AULA4 ACTIV NCON NCONFLEX NIVELCON EDIFICIO PROFN "
          "GRUPN AULAN"}},
        {"AsigProf.DBF", {"N N2 ID ASIG/10 NIVEL/5 CURSO/3" + series("PR#/10 NGR#/2", 10), "CURSO NIVEL ASIG N2 N"}},
        {"AsigDepart.DBF",
         {"N ID MARCA? DEPART/40 ASIG/10 NIVEL/5 CURSO/3 NHORAS/3 SESI/28 TIPO/1 NGRUPOS THORAS GRUPOS/40 PROFINDET?"
              + series("PR#/10", 10) + series("NGR#", 10) + series("GR#/20", 10),
          "N"}},
        {"Concierto.dbf", {"N N2 ID CODCONC/20 DESCCONC/50", "CODCONC N"}},
        {"conex.dbf", {"ABREV/4 COLORFUENT/10 COLORFONDO/10 ESTILOFOND", "ABREV"}},
        {"Depart.dbf", {"DEP/40 NPROFES THORAS CLAVE/20", "DEP"}},
        {"NivCur.DBF", {"N NIVEL/5 CURSO/3", "NIVEL CURSO"}},
        {"textocel.dbf", {"TEXTO/25", "TEXTO"}},
        {"horat1.DBF", {"N/4 TEXTO/20 HORA/10 DURA/10", ""}},
        {"horat2.DBF", {"N/4 TEXTO/20 HORA/10 DURA/10", ""}},
        {"diashoras1.DBF", {"N/4 LUNES/20 MARTES/20 MIERCOLES/20 JUEVES/20 VIERNES/20 SABADO/20 DOMINGO/20", ""}},
        {"diashoras2.DBF", {"N/4 LUNES/20 MARTES/20 MIERCOLES/20 JUEVES/20 VIERNES/20 SABADO/20 DOMINGO/20", ""}},
        {"Inciden.dbf", {"NASIG TEXTO/200", "NASIG"}},
        {"errores.dbf", {"TEXTO/150 TABLA/20 LINEA ITEM", ""}},
        {"confgen.DBF", {"DESCRIP/141 HUECOS PROHIB PREFER ALTER PONDER", ""}},
        {"soluc.DBF",
         {"ASIG/10 PROF/10 CODGRUPO/10 TURNO/1 NIVEL/5 CURSO/3 GRUPO/1 AULA/10 TAREA/10 CCONCIERTO/20 DIA HORA.1 "
          "SESIONES.1 NALUM MARCO/1",
          "PROF ASIG"}},
        {"infoprof.DBF",
         {"NUM PROF/10 NOMPROF/40 PUESTAS.1 SINPONER.1 HUECOS.1 PERMANEN.1 HDISPEXT.1 MAXMIN/10",
          "NUM PROF NOMPROF PUESTAS SINPONER HUECOS PERMANEN HDISPEXT MAXMIN"}},
        {"profdisp.DBF", {"NUM PROF/10 NOMPROF/40" + diaHora(), "NUM PROF NOMPROF" + horasOrdenables()}},
        {"aulasdisp.DBF", {"NUM AULA/10 NOMAULA/80" + diaHora(), "NUM"}},
        {"stocup.DBF", {"N ID OCUP/4 ABREV/10 NOMBRE/40", "OCUP NOMBRE ABREV N"}},
        {"proftemp.dbf",
         {"N ID NOMBRE/80 ABREV/10 MAXHDIA MINHDIA DEPART/40 PREF/80 CUAD1/200 CUAD2/200", "DEPART ABREV NOMBRE N"}},
        {"gruptemp.dbf",
         {"N ID ABREV/10 TURNO/1 NIVEL/5 CURSO/3 GRUPO/1 MAXALUM PREF/80 CUAD1/200 CUAD2/200", "TNCG=TURNO+NIVEL+CURSO+GRUPO ABREV N"}},
        {"aulatemp.dbf",
         {"N ID ABREV/10 NOMBRE/40 MAXALUM EDIFICIO/1 PREF/80 CUAD1/200 CUAD2/200", "EDIFICIO NOMBRE ABREV N"}},
        {"asigtemp.dbf",
         {"N N2 ID ASIG/10 NOMASIG/80 GRUP/10 PROF/10 AULA0/10 AULA1/10 AULA2/10 AULA3/10 AULA4/10 ACTIV/10 "
          "NALUM/4 NHORAS/3 SESI/28 TIPO/1 NCON/3 SESICON/28 NCONFLEX/3 NIVELCON/2 EDIFICIO/1 PREF/80 PROFN GRUPN "
          "AULAN CUAD1/200 CUAD2/200 MARCA? CONCIERTO/20",
          "AULAN GRUPN PROFN EDIFICIO NIVELCON NCONFLEX NCON ACTIV AULA4 AULA3 AULA2 AULA1 AULA0 PROF GRUP ASIG ID "
          "N2 N"}},
        {"NomAsgpl.dbf",
         {"N ABREV/4 ABREV8/8 NOMBRE/40 POND COLORFUENT/10 COLORFONDO/10 ESTILOFOND", "N ABREV ABREV8 NOMBRE"}},
        {"NivCurPl.dbf", {"NIVCUR/8 NIVEL/5 CURSO/3", "NIVCUR"}},
        {"AsigCurPl.DBF", {"N NIVCUR/8 ABREV/4 BLOQUE/1 NHORAS/3 SESIONES/28", "ABREV NIVCUR N BLOQUE NHORAS SESIONES"}},
    };
    for (const char *lista : {"SinColoc.DBF", "Coloc.DBF", "Fijas.DBF", "Marcadas.DBF", "Reasig.DBF", "noprefer.DBF",
                              "noprohib.DBF", "noalter.DBF"})
        l[QString::fromLatin1(lista)] = {ListaSesiones, TagsSesiones};
    return l;
}

// Compares a file read back plainly with its layout written out above.
void expectLayout(const QString &ruta, const QByteArray &campos, const QByteArray &tags)
{
    // The ASSERTs in this function leave only this function, not the test that called it, so the
    // remaining files are still compared after one of them fails.
    QFile file(ruta);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << ruta.toStdString();
    const PlainTable t = readPlain(file.readAll());
    // 0x03 is the version byte of a plain dBase III table without a memo file. A table just
    // created must also hold no records.
    EXPECT_EQ(t.version, 0x03);
    EXPECT_EQ(t.count, 0);
    const QList<QByteArray> esperados = campos.split(' ');
    // Has to be an ASSERT: the loop below indexes t.fields by the positions of the expected list
    // and would run past its end if the file had fewer fields.
    ASSERT_EQ(t.fields.size(), esperados.size());
    for (int i = 0; i < esperados.size(); ++i) {
        QByteArray nombre = esperados[i];
        const PlainField &f = t.fields[i];
        SCOPED_TRACE(nombre.constData());
        // The suffix is read and then cut off, so that only the bare name is left for the
        // comparison at the end of the loop. For "ABREV/10" the slash is at 5, the length expected
        // is 10 and the name becomes "ABREV".
        if (const qsizetype barra = nombre.indexOf('/'); barra > 0) {
            EXPECT_EQ(f.type, 'C');
            EXPECT_EQ(f.length, nombre.mid(barra + 1).toInt());
            nombre.truncate(barra);
        } else if (nombre.endsWith('?')) {
            EXPECT_EQ(f.type, 'L');
            nombre.chop(1);
        } else {
            // What has neither a slash nor a question mark is a number. "HORA.1" must have one
            // decimal and is cut to "HORA"; for a plain name such as "POND" the decimals are not
            // compared, nor is the width of any number.
            EXPECT_EQ(f.type, 'N');
            if (const qsizetype punto = nombre.indexOf('.'); punto > 0) {
                EXPECT_EQ(f.decimals, nombre.mid(punto + 1).toInt());
                nombre.truncate(punto);
            }
        }
        EXPECT_EQ(f.name, nombre);
    }
    QByteArrayList leidos;
    // Brings each index to the notation of the layouts: one keyed on its own field gives just
    // "ABREV", while the group key gives "TNCG=TURNO+NIVEL+CURSO+GRUPO". With no index the joined
    // text is empty, which matches the empty tag string.
    for (const dbase::IndexDef &index : dbase::readIndexCatalog(ruta))
        leidos.append(index.expression == index.name ? index.name : index.name + '=' + index.expression);
    EXPECT_EQ(leidos.join(' '), tags);
}

} // namespace

TEST(Catalogo, EveryFileIsCreatedWithItsFieldsInOrderAndItsIndexes)
{
    QTemporaryDir tmp;
    dbase::Database carpeta(QStringLiteral("Catalogo"), tmp.path());
    // A copy that is used up as the files are found, so the test fails both for a file missing
    // from the layouts and for a layout that no catalogue creates.
    auto esperados = layouts();
    for (const auto *catalogo : {&CatalogoTrabajo(), &CatalogoPlantilla()})
        for (const ArchivoCatalogo &archivo : *catalogo) {
            SCOPED_TRACE(archivo.nombre.toStdString());
            const auto it = esperados.find(archivo.nombre);
            // Stops the whole test, since the iterator is dereferenced below and must not be the
            // end one.
            ASSERT_NE(it, esperados.end());
            carpeta.createTable(archivo.nombre, archivo.definicion);
            expectLayout(carpeta.filePath(archivo.nombre), it->second.first, it->second.second);
            // Taking the entry out also means that a name listed twice, in one catalogue or across
            // both, is not found the second time and fails.
            esperados.erase(it);
        }
    EXPECT_TRUE(esperados.empty());
}

// Whole abbreviations and concert codes and half hours survive the exchange table.
TEST_F(ProgramFolderTest, SolucKeepsWholeAbbreviationsAndHalfHours)
{
    ReiniciarTablas(datos);
    dbase::Table &soluc = datos.TablaSoluc;
    soluc.open();
    soluc.append();
    // The value has exactly 10 characters, the full width of ASIG, and the code below has exactly
    // 20, the full width of CCONCIERTO. A field one character narrower would cut them.
    soluc.fieldByName("ASIG").setBytes("#MATEMATIC");
    soluc.fieldByName("CCONCIERTO").setBytes("CONCIERTO-ESPECIAL-1");
    // HORA and SESIONES have one decimal, which is just enough for a half: 3.5 would not come back
    // from a field of whole numbers.
    soluc.fieldByName("HORA").setDouble(3.5);
    soluc.fieldByName("SESIONES").setDouble(1.5);
    soluc.post();
    // Closing and opening again makes the values below come from the stored table and not from the
    // record just edited. The table has a single record, so no search is needed to reach it.
    soluc.close();
    soluc.open();
    EXPECT_EQ(soluc.fieldByName("ASIG").asBytes(), "#MATEMATIC");
    EXPECT_EQ(soluc.fieldByName("CCONCIERTO").asBytes(), "CONCIERTO-ESPECIAL-1");
    EXPECT_EQ(soluc.fieldByName("HORA").asDouble(), 3.5);
    EXPECT_EQ(soluc.fieldByName("SESIONES").asDouble(), 1.5);
}
