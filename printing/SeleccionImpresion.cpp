/*
 * Turns the texts of the print settings into a selection, then decides record by record what a run
 * prints. SeImprime advances NumHorario in the selection it is given, so a range gives the right
 * result only if the counter starts at 0 and records arrive in report order. SeleccionDe hands out
 * two static objects, which keep their last state between calls.
 */
#include "printing/SeleccionImpresion.h"

#include "platform/Cp1252.h"

#include <algorithm>
#include <limits>

namespace {

int leerEntero(QStringView texto)
{
    qsizetype i = 0;
    while (i < texto.size() && (texto[i] == u' ' || texto[i] == u'\t'))
        ++i;
    bool negativo = false;
    if (i < texto.size() && (texto[i] == u'-' || texto[i] == u'+'))
        negativo = texto[i++] == u'-';
    constexpr long long Tope = std::numeric_limits<int>::max();
    long long valor = 0;
    // The cap applies after each digit, so valor * 10 + 9 cannot overflow long long: "99999999999"
    // gives 2147483647, and with a minus sign -2147483647.
    for (; i < texto.size() && texto[i] >= u'0' && texto[i] <= u'9'; ++i)
        valor = std::min(Tope, valor * 10 + (texto[i].unicode() - u'0'));
    return int(negativo ? -valor : valor);
}

QByteArray sinBlancosFinales(const QString &texto)
{
    QByteArray bytes = toCp1252(texto);
    qsizetype n = bytes.size();
    while (n > 0 && bytes[n - 1] == ' ')
        --n;
    bytes.truncate(n);
    return bytes;
}

bool enLista(const QByteArray &lista, QByteArrayView abrev)
{
    // The commas on both sides make the match whole: in ",A1,B2," the search for ",A1," succeeds
    // and the one for ",A," fails.
    return lista.contains(QByteArray(",").append(abrev).append(','));
}

bool mismoDepartamento(const QByteArray &filtro, QByteArrayView depart)
{
    return fromCp1252(filtro).compare(fromCp1252(depart), Qt::CaseInsensitive) == 0;
}

} // namespace

SeleccionImpresion &SeleccionDe(TipoImpresion tipo)
{
    static SeleccionImpresion unoPorPagina;
    static SeleccionImpresion variosPorPagina;
    return tipo == TipoImpresion::UnoPorPagina ? unoPorPagina : variosPorPagina;
}

SeleccionImpresion LeerSeleccion(const TextosSeleccion &textos, bool profesores)
{
    SeleccionImpresion sel;
    sel.SoloActual = textos.SoloActual;
    sel.Desde = leerEntero(textos.Desde);
    sel.Hasta = leerEntero(textos.Hasta);
    sel.ListaAbrev = sinBlancosFinales(textos.Lista);
    if (!sel.ListaAbrev.isEmpty())
        sel.ListaAbrev = ',' + sel.ListaAbrev + ',';
    if (profesores)
        sel.FiltroDepart = sinBlancosFinales(textos.Depart);
    return sel;
}

bool SeImprime(SeleccionImpresion &sel, TipoImpresion tipo, const FichaImpresion &ficha)
{
    const bool unoPorPagina = tipo == TipoImpresion::UnoPorPagina;
    if (unoPorPagina && !ficha.EnHorario)
        return false;
    // Counting comes before the other rules, so a '*' record uses up a number: with the range 2 to
    // 3 and the records A, *B, C, only C is printed.
    ++sel.NumHorario;
    if (unoPorPagina) {
        if (ficha.Abrev.startsWith('*'))
            return false;
        if (sel.SoloActual)
            return ficha.Abrev == sel.AbrevActual;
    }
    if (sel.Desde > 0 && sel.Hasta > 0)
        return sel.Desde <= sel.NumHorario && sel.NumHorario <= sel.Hasta;
    if (!sel.ListaAbrev.isEmpty())
        return enLista(sel.ListaAbrev, ficha.Abrev);
    if (!sel.FiltroDepart.isEmpty())
        return mismoDepartamento(sel.FiltroDepart, ficha.Depart);
    return true;
}
