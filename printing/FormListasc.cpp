/*
 * Prints a two-way table whose row and column kinds come from the data window's current state. The
 * constructor fixes the columns, one title and one label each, and counts the rows; while
 * printing, the row counter advances with each request for data, and the band's before-print step
 * looks up every cell of that row in the data window. An entity is shown by its abbreviation, and
 * a cell without a class line is left blank.
 */
#include "printing/FormListasc.h"

#include "core/Idioma.h"
#include "core/Tablas.h"
#include "database/VentanaDatos.h"
#include "platform/Cp1252.h"

#include <cmath>

using namespace report;

namespace {

// The abbreviation of core record i of the kind's table.
QString Abreviatura(char tipo, int i)
{
    // An index outside the table gives an empty text instead of reading past its end.
    const auto de = [i](const auto &tabla) {
        return i >= 0 && std::size_t(i) < tabla.size() ? fieldText(tabla[std::size_t(i)].ABREV) : QString();
    };
    switch (tipo) {
    case 'P': return de(Profes);
    case 'G': return de(Grupos);
    case 'A': return de(NomAsgs);
    default: return {};
    }
}

// What a cell shows of class line a: its entity of the kind that is
// neither the rows' nor the columns'.
QString TercerTipo(const Asig &a, char filas, char columnas)
{
    // The first kind not used by rows or columns wins: rows 'P' with columns 'A' fail the first
    // test and give the group, while 'P' with 'G' fail both and give the subject.
    if (filas != 'P' && columnas != 'P')
        return fieldText(a.PROF);
    if (filas != 'G' && columnas != 'G')
        return fieldText(a.GRUP);
    return fieldText(a.ASIG);
}

} // namespace

QString TituloCuadro(char filas, char columnas)
{
    static const struct
    {
        char filas, columnas;
        const char *clave, *defecto;
    } titulos[] = {
        {'P', 'G', "SAsigProfGrup", "Cuadro de asignaturas por profesor y grupo"},
        {'P', 'A', "SGrupProfAsig", "Cuadro de grupos por profesor y asignatura"},
        {'G', 'P', "SAsigGrupProf", "Cuadro de asignaturas por grupo y profesor"},
        {'G', 'A', "SProfGrupAsig", "Cuadro de profesores por grupo y asignatura"},
        {'A', 'P', "SGrupAsigProf", "Cuadro de grupos por asignatura y profesor"},
        {'A', 'G', "SProfAsigGrup", "Cuadro de profesores por asignatura y grupo"},
    };
    // A pair that is not in the list, such as the same kind on both sides, gets an empty title.
    for (const auto &t : titulos)
        if (t.filas == filas && t.columnas == columnas)
            return fromCp1252(TextoTraducido(t.clave, t.defecto));
    return {};
}

TFormListasc::TFormListasc() : InformeLista(95, 550), m_cuadro(ventanaDatos().EstadoPGA())
{
    CargarLogo();
    ConfigurarInforme();
    QR.beforePrint = [this](bool &) { QRBeforePrint(); };
    BandaDetalle.needData = [this](bool &more) { QRNeedData(more); };
    BandaDetalle.beforePrint = [this](Band &, bool &) { BandaDetalleBeforePrint(); };
    BandaDetalle.setLines({false, false, true, false});

    NumFilasCuadro = int(ListaPGA(m_cuadro, m_cuadro.FilasPGA).size());
    LabelTitulo.setCaption(TituloCuadro(m_cuadro.FilasPGA, m_cuadro.ColumnasPGA));
    const double ancho = std::floor(4 * wO);
    EtiquetaFila = &TextoDetalle<Label>(0, ancho);
    double x = std::floor(5 * wO);
    for (const std::int32_t entidad : ListaPGA(m_cuadro, m_cuadro.ColumnasPGA)) {
        TituloColumna(x, ancho, Abreviatura(m_cuadro.ColumnasPGA, entidad));
        EtiquetasCelda.push_back(&TextoDetalle<Label>(x, ancho));
        x += ancho;
    }
}

void TFormListasc::QRBeforePrint()
{
    FilaImpresa = -1;
}

void TFormListasc::QRNeedData(bool &more)
{
    // The counter starts at -1 and moves before the line prints, so three rows print as 0, 1 and
    // 2.
    more = FilaImpresa < NumFilasCuadro - 1;
    if (more)
        ++FilaImpresa;
}

void TFormListasc::BandaDetalleBeforePrint()
{
    const std::span<const std::int32_t> filas = ListaPGA(m_cuadro, m_cuadro.FilasPGA);
    // The row list is read again for each line, so the index is checked against its present length
    // and not against the count taken at construction.
    if (FilaImpresa < 0 || std::size_t(FilaImpresa) >= filas.size())
        return;
    EtiquetaFila->setCaption(Abreviatura(m_cuadro.FilasPGA, filas[std::size_t(FilaImpresa)]));
    const VentanaDatos &datos = ventanaDatos();
    for (std::size_t i = 0; i < EtiquetasCelda.size(); ++i) {
        // The window's cells are asked for one past the list indexes: the first row and first
        // column of the lists are cell (1, 1).
        const int linea = datos.AsigEnCeldaPGA(FilaImpresa + 1, int(i) + 1);
        const Asig *a = linea == Ninguno ? nullptr : ObtenerAsig(linea);
        EtiquetasCelda[i]->setCaption(a ? TercerTipo(*a, m_cuadro.FilasPGA, m_cuadro.ColumnasPGA) : QString());
    }
}
