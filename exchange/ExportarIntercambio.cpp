/*
 * Fills the exchange tables in a fixed order: missing rows are appended to the entity tables block
 * by block, the working SOLUC is copied over and then refilled with the timetable, and last come
 * the days and periods. An entity block is plain data, a pair of tables with a key field and a
 * filler, run by one shared loop. Entity and day tables are changed under a WholeTableWrite
 * committed after the last row, so an exception leaves that table uncommitted while the tables
 * finished before it stay written.
 */
#include "exchange/Exportadores.h"
#include "exchange/FilasSoluc.h"
#include "exchange/TablasImportacion.h"

#include "core/Ajustes.h"
#include "core/Estructura.h"
#include "core/Programa.h"

#include "platform/Conversion.h"
#include "platform/Cp1252.h"
#include "platform/dbase/ProductionIndex.h"
#include "platform/dbase/Table.h"
#include "platform/dbase/WholeTableWrite.h"

#include <QHash>
#include <QSet>
#include <QTime>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <optional>

namespace {

using dbase::Table;

void copiar(Table &destino, Table &origen, std::initializer_list<const char *> campos)
{
    for (const char *campo : campos)
        destino.fieldByName(campo).setBytes(origen.fieldByName(campo).asBytes());
}

// An exchange table of entities and the working table it receives the
// missing ones from, matched by abbreviation with letter case.
struct Entidades
{
    const char *intercambio;
    const char *trabajo;
    // The field of the exchange table compared with ABREV of the working table; it is COD in
    // AsigNomt, where the abbreviation has another field name.
    const char *clave;
    // Teachers and rooms "*" are placeholders, nobody for another program.
    bool sinComodin;
    // Fills the row just appended to nueva from the current row of fila; posting is left to the
    // caller.
    std::function<void(Table &nueva, Table &fila)> llenar;
};

const Entidades BloquesEntidades[] = {
    {"AsigNomt", "Nomasg.dbf", "COD", false,
     [](Table &nueva, Table &fila) {
         copiar(nueva, fila, {"NOMBRE"});
         // ABREV lands in COD, the key of this block, so the next export finds the row by its key
         // and does not append it again.
         nueva.fieldByName("COD").setBytes(fila.fieldByName("ABREV").asBytes());
         nueva.fieldByName("CODLARGO").setBytes(fila.fieldByName("ABREV8").asBytes());
     }},
    {"GRUPOST", "grup.DBF", "ABREV", false,
     [](Table &nueva, Table &fila) { copiar(nueva, fila, {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"}); }},
    {"proft", "prof.dbf", "ABREV", true,
     [](Table &nueva, Table &fila) {
         copiar(nueva, fila, {"ABREV", "NOMBRE", "DEPART"});
         if (dbase::Field *correo = nueva.findField("EMAIL"))
             correo->setBytes(fila.fieldByName("EMAIL").asBytes());
     }},
    {"aulat", "aula.DBF", "ABREV", true,
     [](Table &nueva, Table &fila) { copiar(nueva, fila, {"ABREV", "NOMBRE", "EDIFICIO"}); }},
};

// Appends the working rows whose abbreviation the exchange table lacks, in
// working order; existing rows stay as they are. A table that is not there
// is left alone.
void anadirQueFalten(dbase::Database &ztemp, const Entidades &bloque)
{
    const QString nombre = QString::fromLatin1(bloque.intercambio);
    if (!ztemp.tableExists(nombre))
        return;
    dbase::WholeTableWrite escritura(ztemp, nombre);
    Table intercambio(ztemp.name(), nombre);
    intercambio.open();
    QSet<QByteArray> presentes;
    for (intercambio.first(); !intercambio.eof(); intercambio.next())
        presentes.insert(intercambio.fieldByName(bloque.clave).asBytes());
    Table trabajo(BaseTrabajo().name(), QString::fromLatin1(bloque.trabajo));
    trabajo.open();
    for (trabajo.first(); !trabajo.eof(); trabajo.next()) {
        const QByteArray abrev = trabajo.fieldByName("ABREV").asBytes();
        if ((bloque.sinComodin && abrev == "*") || presentes.contains(abrev))
            continue;
        intercambio.append();
        bloque.llenar(intercambio, trabajo);
        intercambio.post();
        // Without this a working table that holds an abbreviation twice would append it twice; now
        // its first row wins.
        presentes.insert(abrev);
    }
    escritura.commit();
}

// SOLUC of \ZTEMP made anew from the working one with its production index.
void copiarSoluc(dbase::Database &ztemp)
{
    const QString origen = BaseTrabajo().filePath(QStringLiteral("SOLUC.DBF"));
    const QString destino = ztemp.filePath(QStringLiteral("SOLUC.DBF"));
    CopiasExportacion copias;
    // Both copies must be in place before EscribirSoluc opens the table in this folder, since that
    // empties and refills the copy rather than creating a table.
    copias.Copiar(destino, origen);
    copias.Copiar(dbase::productionIndexPath(destino), dbase::productionIndexPath(origen));
    copias.Comprobar();
}

// A time of day written h:mm or h:mm:ss; none for any other text.
std::optional<QTime> horaDelDia(const QByteArray &texto)
{
    const QList<QByteArray> partes = texto.trimmed().split(':');
    if (partes.size() < 2 || partes.size() > 3)
        return std::nullopt;
    int valores[3] = {0, 0, 0};
    for (qsizetype i = 0; i < partes.size(); ++i) {
        bool ok = false;
        valores[i] = partes[i].toInt(&ok);
        // toInt also takes a sign, so the first character must be a digit: "-5" or "+5" is refused
        // here, as are parts over two characters.
        if (!ok || partes[i].isEmpty() || partes[i].size() > 2 || !std::isdigit(static_cast<unsigned char>(partes[i][0])))
            return std::nullopt;
    }
    // Missing seconds stay 0; QTime rejects values out of range, such as 24:00 or 9:60.
    const QTime hora(valores[0], valores[1], valores[2]);
    if (!hora.isValid())
        return std::nullopt;
    return hora;
}

// The end of a period: its start plus its minutes, as hours without a
// leading zero and two-digit minutes; none when the start is no time or
// midnight, the start of nothing.
std::optional<QByteArray> horaFinal(const QByteArray &inicio, const QByteArray &minutos, const QLocale &locale)
{
    const std::optional<QTime> desde = horaDelDia(inicio);
    if (!desde || *desde == QTime(0, 0))
        return std::nullopt;
    const double duracion = StrToFloat(fromCp1252(minutos), locale);
    // Minutes become milliseconds reduced to less than a day, which fits an int. 9:30 plus 55
    // minutes gives 10:25, and 23:30 plus 45 wraps past midnight to 0:15.
    const QTime hasta = desde->addMSecs(int(std::llround(duracion * 60000) % (24LL * 3600 * 1000)));
    return hasta.toString(QStringLiteral("H:mm")).toLatin1();
}

// Pads a one-digit hour: 9:05 has four characters and becomes 09:05; 10:25 has five and stays.
QByteArray conCeroDelante(const QByteArray &hora)
{
    return hora.size() < 5 ? '0' + hora : hora;
}

// The zero byte keeps the parts apart: without it day 1, period 12 and day 11, period 2 would both
// read 112.
QByteArray claveDiaHora(const QByteArray &dia, const QByteArray &hora)
{
    return dia + '\0' + hora;
}

// The days and periods of the first time frame: the rows of each day and
// period updated, those missing appended.
void actualizarDiasHoras(dbase::Database &ztemp, const QLocale &locale)
{
    const QString nombre = QStringLiteral("DiasHorast");
    if (!ztemp.tableExists(nombre))
        return;
    dbase::WholeTableWrite escritura(ztemp, nombre);
    Table tabla(ztemp.name(), nombre);
    tabla.open();
    dbase::Field *textoHora = tabla.findField("TEXTOHOR");
    // Record numbers by day and period; a list, because the table may hold the same pair more than
    // once and each such row is updated.
    QHash<QByteArray, QList<int>> filas;
    for (tabla.first(); !tabla.eof(); tabla.next())
        filas[claveDiaHora(tabla.fieldByName("DIA").asBytes(), tabla.fieldByName("HORA").asBytes())].append(
            tabla.recNo());

    // The frame is kept by half-hours. Without MediasHoras just the even entries are read: u = 0,
    // 2, 4 give periods 1, 2, 3; with it each half-hour is a period of its own.
    const int paso = MediasHoras ? 1 : 2;
    for (int d = 1; d <= NumDias; ++d) {
        const QByteArray dia = QByteArray::number(d);
        const QByteArray nombreDia = fieldBytes(NombresDias[d - 1]);
        for (int u = 0; u < 2 * NumHoras; u += paso) {
            const FilaMarco &fila = MarcosHorarios[0][u];
            const QByteArray periodo = QByteArray::number(u / paso + 1);
            // The stored length is capped at the array size, so a larger value cannot read past
            // the field.
            const QByteArray inicio(fila.HORA, std::min<int>(fila.LongHora, sizeof fila.HORA));
            const QByteArray minutos(fila.DURA, std::min<int>(fila.LongDura, sizeof fila.DURA));
            const std::optional<QByteArray> fin = horaFinal(inicio, minutos, locale);
            // Shared end of both cases, including the post. An existing row gets its times padded,
            // 09:05, and an appended one unpadded, 9:05; HORAHASTA is left alone when no end can
            // be computed.
            const auto escribir = [&](bool existente) {
                tabla.fieldByName("TEXTODIA").setBytes(nombreDia);
                tabla.fieldByName("HORADESDE").setBytes(existente ? conCeroDelante(inicio) : inicio);
                if (fin)
                    tabla.fieldByName("HORAHASTA").setBytes(existente ? conCeroDelante(*fin) : *fin);
                tabla.fieldByName("MINUTOS").setBytes(minutos);
                tabla.post();
            };
            const auto existentes = filas.constFind(claveDiaHora(dia, periodo));
            if (existentes == filas.cend()) {
                tabla.append();
                tabla.fieldByName("DIA").setBytes(dia);
                tabla.fieldByName("HORA").setBytes(periodo);
                tabla.fieldByName("DIHO").setBytes(dia + periodo);
                escribir(false);
                continue;
            }
            for (const int recNo : *existentes) {
                tabla.setRecNo(recNo);
                tabla.edit();
                if (textoHora)
                    textoHora->setBytes(fieldBytes(fila.TEXTO));
                escribir(true);
            }
        }
    }
    escritura.commit();
}

} // namespace

int Exportar2(const QLocale &locale)
{
    EsperaExportacion espera;
    CarpetaIntercambio ztemp;
    for (const Entidades &bloque : BloquesEntidades)
        anadirQueFalten(ztemp, bloque);
    copiarSoluc(ztemp);
    EscribirSoluc(ztemp, FilasSoluc::Intercambio);
    actualizarDiasHoras(ztemp, locale);
    return 1;
}
