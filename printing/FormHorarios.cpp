/*
 * Prints the overall timetable, one row per teacher, group or room with the week's hours side by
 * side, split into parts on successive pages when the week is wider than the page.
 * ConstruirInforme builds the axis Eje, counts the parts and makes headings and cells once. During
 * the pass QRNeedData walks through Entidades and starts the next part after the last row,
 * ColocarCabecera finds the part's origin and places its headings, and DetailBandBeforePrint fills
 * the row through LlenarFila. InicioParte and UltimaColocada link the parts: the last axis index
 * placed in one is where the search for the next begins. Entidades must be filled beforehand, or
 * no row is printed.
 */
#include "printing/FormHorarios.h"

#include "core/Ajustes.h"
#include "core/Centro.h"
#include "core/Tablas.h"
#include "platform/Cp1252.h"
#include "platform/report/TextMeasure.h"
#include "printing/SeleccionImpresion.h"
#include "printing/TextosInforme.h"
#include "shell/Fuentes.h"

#include <algorithm>

using namespace report;

namespace {

const QColor Plata(192, 192, 192);
const QColor Granate(128, 0, 0);
constexpr int MaxLineas = 10;

QString CodigoDe(const char (&codigo)[5])
{
    return TextoCampo(codigo, sizeof codigo);
}

// Any vista other than 4 and 5 counts as rooms.
int CuentaDe(int vista)
{
    return vista == 4 ? NProfes : vista == 5 ? NGrupos : NAulas;
}

} // namespace

TFormHorarios::TFormHorarios(ModeloCelda &modelo, const FuentesModelo &fuentes, int vista, bool imprimirColor)
    : HeaderBand(QR.band(BandKind::PageHeader)),
      DetailBand(QR.band(BandKind::Detail)),
      LabZentowin(HeaderBand.add<Label>()),
      LabCentro(HeaderBand.add<Label>()),
      LabTitulo(HeaderBand.add<Label>()),
      QRSysData1(HeaderBand.add<SystemData>()),
      QRImage{&HeaderBand.add<Image>(), &HeaderBand.add<Image>(), &HeaderBand.add<Image>(), &HeaderBand.add<Image>()},
      LabNombreST(DetailBand.add<Label>()),
      m_modelo(modelo),
      m_fuentes(fuentes),
      m_vista(vista),
      m_color(imprimirColor)
{
    QR.setUnits(Units::Pixels);
    QR.setFont(QFont(QStringLiteral("Arial"), 10));
    QR.setFirstPageHeader(true);
    LabZentowin.setCaption(QStringLiteral("ZentoWin O18"));
    LabZentowin.setFont(QFont(QStringLiteral("Arial"), 8));
    LabZentowin.setGeometry(80, 1, 90, 14);
    LabZentowin.setAutoSize(true);
    LabCentro.setGeometry(190, 0, 300, 17);
    LabCentro.setAutoSize(true);
    LabTitulo.setCaption(QStringLiteral("Horario de los profesores"));
    LabTitulo.setAutoSize(true);
    QRSysData1.setKind(SystemData::PageNumber);
    QRSysData1.setLeadingText(QStringLiteral("P.: "));
    QRSysData1.setAutoSize(true);
    for (Image *imagen : QRImage)
        imagen->setGeometry(0, 0, 65, 73);
    QR.beforePrint = [this](bool &print) { QRBeforePrint(print); };
    // ColocarCabecera is called both at the start of a page and before its header prints. It reads
    // InicioParte and writes UltimaColocada, so a second run on the same page places the same
    // headings again.
    QR.onStartPage = [this] { ColocarCabecera(); };
    HeaderBand.beforePrint = [this](Band &, bool &) { ColocarCabecera(); };
    DetailBand.needData = [this](bool &more) { QRNeedData(more); };
    DetailBand.beforePrint = [this](Band &band, bool &print) { DetailBandBeforePrint(band, print); };

    PaginaDelModelo(QR, modelo);
    // Comes after PaginaDelModelo so that one column holds here, whatever the model says.
    QR.setColumns(1);
    CargarLogos(QRImage);
}

QFont TFormHorarios::fuente(int slot) const
{
    return QFontDe(m_fuentes[std::size_t(slot)]);
}

// Follows the setting, not the frames found in use by the axis, and decides how many rows of
// headings are reserved.
bool TFormHorarios::DosMarcos() const
{
    return UsarBandas != 0;
}

// The second frame is told apart by colour only in a colour print that is not a draft.
QColor TFormHorarios::ColorMarco(int marco) const
{
    return marco == 1 && m_color && !Borrador() ? Granate : QColor(Qt::black);
}

// Teachers appear by full name, groups and rooms by abbreviation. The name column is measured with
// this same text, so a change here changes its width too.
QString TFormHorarios::NombreDe(const Entidad &e) const
{
    return m_vista == 4 ? TextoCampo(e.NOMBRE, sizeof e.NOMBRE).trimmed() : TextoCampo(e.ABREV, sizeof e.ABREV).trimmed();
}

// Null for an index out of range, before the cells are made, and where the axis shows no cell.
TFormHorarios::Celda *TFormHorarios::celda(int marco, int dia, int slot)
{
    if (marco < 0 || marco >= NumMarcos || dia < 0 || dia >= MaxDias || slot < 0 || slot >= FilasMarco
        || m_celdas.empty())
        return nullptr;
    Celda &c = m_celdas[std::size_t((marco * MaxDias + dia) * FilasMarco + slot)];
    return c.Marco ? &c : nullptr;
}

// c counts from the start of the part being printed, not from the start of the week;
// ColocarCabecera does the conversion. Null when c has no label.
Label *TFormHorarios::etiquetaDia(int c) const
{
    return c >= 0 && std::size_t(c) < m_dias.size() ? m_dias[std::size_t(c)] : nullptr;
}

Label *TFormHorarios::etiquetaHora(int c, int marco) const
{
    const std::vector<Label *> &horas = m_horas[marco];
    return c >= 0 && std::size_t(c) < horas.size() ? horas[std::size_t(c)] : nullptr;
}

Label &TFormHorarios::CrearEtiqueta(double left, double top, double width, double height)
{
    Label &label = DetailBand.add<Label>();
    label.setGeometry(left, top, width, height);
    label.setTransparent(true);
    return label;
}

Shape &TFormHorarios::CrearRecuadro(double left, double top, double width, double height)
{
    Shape &shape = DetailBand.add<Shape>();
    shape.setGeometry(left, top, width, height);
    shape.setPen(m_pluma);
    shape.setBrush(Qt::white, Shape::Solid);
    shape.setEnabled(false);
    return shape;
}

// The order matters: sizes and the clamped hours go into the axis, the axis into the number of
// parts, and the header height, element codes and pen have to be set before Encabezados and Celdas
// use them. Call it once, since it adds controls to the bands.
void TFormHorarios::ConstruirInforme()
{
    QR.setUnits(Units::Pixels);
    QR.setFont(fuente(FuenteOtrosTextos));
    LabNombreST.setFont(fuente(FuenteOtrosTextos));
    m_anchoBanda = DetailBand.width();

    // Whole pixels, as the cells are placed: a name column of a fraction
    // would lose the first cell of every part to the test for earlier parts.
    AltoNombre = int(measureText(fuente(FuenteColumna0), QStringLiteral("O")).height()) + 2;
    AltoFila0 = int(measureText(fuente(FuenteFila0), QStringLiteral("O")).height()) + 2;
    AltoCelda = m_modelo.NumLineas * m_modelo.AltoCelda + 4;
    AnchoCelda = m_modelo.AnchoCelda + 4 == 0 ? 100 : m_modelo.AnchoCelda + 4;

    const std::vector<Entidad> &tabla = EntidadesDeVista(m_vista);
    const QFont nombres = fuente(FuenteColumna0);
    AnchoNombres = 10;
    // The smaller of the core count and the table's size bounds the loop, so a count that is
    // larger than the table reads nothing past its end.
    for (int i = 0; i < std::min<int>(CuentaDe(m_vista), int(tabla.size())); ++i)
        AnchoNombres = std::max(AnchoNombres, double(int(measureText(nombres, NombreDe(tabla[std::size_t(i)])).width())));
    AnchoNombres += 10;

    m_modelo.HoraHasta = std::min(m_modelo.HoraHasta, NumHoras);
    m_modelo.HoraDesde = std::max(m_modelo.HoraDesde, 1);

    Eje = ConstruirEje(MarcosDelHorario(), m_modelo.HoraDesde, m_modelo.HoraHasta, AnchoCelda);
    // The hours get what the name column leaves: a band of 1000 with names of 120 offers 880 to
    // each part.
    NumPartes = ContarPartes(Eje, AnchoBanda() - AnchoNombres);

    LabNombreST.setGeometry(0, 2, AnchoNombres - 4, AltoNombre);
    LabNombreST.setTransparent(false);
    LabNombreST.setBackground(Borrador() ? QColor(Qt::white) : Plata);

    HeaderBand.setHeight(m_modelo.AltoCabecera + AltoFila0 * (m_vista == 4 ? 3 : 4));
    DetailBand.setHeight(AltoCelda + 3);

    Cabecera();

    for (int slot = 0; slot < NumElementosCelda; ++slot) {
        m_codigos[std::size_t(slot)] = ElementoDeCodigo(QByteArrayView(m_modelo.ElementoCelda[slot]));
        m_conCodigo[std::size_t(slot)] = CodigoDe(m_modelo.ElementoCelda[slot]).size() >= 2;
        // Ends up as the highest slot with a code, which tells Celdas how many labels a line
        // needs.
        if (m_conCodigo[std::size_t(slot)])
            m_ultimoElemento = slot;
    }
    m_pluma = !m_modelo.DibujarLineas ? FramePen::None : Borrador() ? FramePen::Dotted : FramePen::Solid;
    Encabezados();
    Celdas();
}

void TFormHorarios::Cabecera()
{
    for (Component *control : std::initializer_list<Component *>{&LabTitulo, &QRSysData1, QRImage[0], QRImage[1], QRImage[2], QRImage[3]})
        control->setEnabled(false);
    ColocarElementosPagina(m_modelo, m_fuentes,
                           {{"ZWM", &LabZentowin}, {"Cen", &LabCentro}, {"Tit", &LabTitulo}, {"Pag", &QRSysData1}}, QRImage);
    // Program name and centre are shown whatever the placement decided for them.
    LabZentowin.setEnabled(true);
    LabCentro.setEnabled(true);
    LabCentro.setCaption(fromCp1252(NombreCentro()));
    const char *termino = m_vista == 4 ? TerminoProfe : m_vista == 5 ? TerminoGrupo : TerminoAula;
    LabTitulo.setCaption(TextoCampo(TerminoHorario, sizeof TerminoHorario) + QStringLiteral(" x ")
                         + TextoCampo(termino, 21));
}

// Every heading is made for its axis index and moved into the page header;
// the page's part decides which show and where.
void TFormHorarios::Encabezados()
{
    // One place per axis index, null where no heading is made, so the lookups can tell the two
    // apart.
    m_dias.assign(MaxIndicesEje, nullptr);
    for (std::vector<Label *> &horas : m_horas)
        horas.assign(MaxIndicesEje, nullptr);
    const double alto = HeaderBand.height();
    const double sitio = AnchoBanda() - AnchoNombres;
    // CrearEtiqueta adds to the detail band, so each heading has to be moved to the page header.
    // It stays disabled until a page places it.
    const auto encabezado = [&](double x, double y, double ancho) -> Label & {
        Label &label = CrearEtiqueta(x, y, ancho, AltoFila0 - 4);
        label.moveToBand(HeaderBand);
        label.setFont(fuente(FuenteFila0));
        label.setTransparent(false);
        label.setBackground(Borrador() ? QColor(Qt::white) : Plata);
        label.setEnabled(false);
        return label;
    };
    for (int d = 0; d < NumDias; ++d) {
        for (int s = Eje.Primera; s < Eje.Fin(); s += Eje.Paso) {
            const int i = Eje.Indice(d, s);
            // Rows are counted up from the header's bottom edge. With a height of 144 and rows of
            // 18, two frames put the day at 88 and the hours at 106 and 124; a single frame puts
            // the day at 106 and the hours at 124.
            const double yDia = alto - (DosMarcos() ? 3 : 2) * AltoFila0 - 2;
            m_dias[std::size_t(i)] = &encabezado(Eje.PosColumna[0][i] + AnchoNombres, yDia, sitio);
            for (int v = 0; v < NumMarcos; ++v) {
                if (!Eje.Marcos.EnUso[v])
                    continue;
                const double y = DosMarcos() ? alto - (2 - v) * AltoFila0 - 2 : alto - AltoFila0 - 2;
                Label &hora = encabezado(Eje.PosColumna[v][i] + AnchoNombres, y, AnchoCelda - 4);
                if (v == 1)
                    hora.setColor(ColorMarco(1));
                m_horas[v][std::size_t(i)] = &hora;
            }
        }
    }
}

// Made in the order they are drawn in: a cell's frame under its lines,
// each line's background under its texts, later cells over earlier ones.
void TFormHorarios::Celdas()
{
    m_celdas.assign(NumMarcos * MaxDias * FilasMarco, {});
    const int lineas = std::clamp(m_modelo.NumLineas, 0, MaxLineas);
    const int altoLinea = m_modelo.AltoCelda;
    for (int d = 0; d < NumDias; ++d) {
        for (int s = Eje.Primera; s < Eje.Fin(); s += Eje.Paso) {
            const int i = Eje.Indice(d, s);
            for (int v = 0; v < NumMarcos; ++v) {
                if (!Eje.Marcos.EnUso[v])
                    continue;
                // Position on the whole week's axis, not yet shifted by the part's origin. All
                // lines of the cell are made at the same height too, so both shifts are still to
                // be applied when a row is filled.
                const double x = Eje.PosColumna[v][i] + AnchoNombres;
                Celda &c = m_celdas[std::size_t((v * MaxDias + d) * FilasMarco + s)];
                c.Marco = &CrearRecuadro(x, 1, Eje.AnchoColumna[v][i] - 1, AltoCelda - 1);
                c.Marco->setPen(m_pluma, ColorMarco(v));
                c.Lineas.resize(std::size_t(lineas));
                for (Linea &linea : c.Lineas) {
                    linea.Fondo = &CrearRecuadro(x, 2, AnchoCelda - 7, altoLinea - 1);
                    linea.Fondo->setPen(FramePen::None);
                    linea.Texto = &CrearEtiqueta(x, 2, AnchoCelda - 7, altoLinea - 1);
                    linea.Texto->setEnabled(false);
                    // Slots without a code below the last used one get a label as well, which
                    // keeps the index in Elementos equal to the slot number.
                    for (int e = 0; e <= m_ultimoElemento; ++e) {
                        const Rectangulo &r = m_modelo.RectCelda[e];
                        Label &elemento = CrearEtiqueta(x, 2, r.Derecha - r.Izquierda, r.Abajo - r.Arriba);
                        elemento.setFont(fuente(e));
                        elemento.setEnabled(false);
                        linea.Elementos.push_back(&elemento);
                    }
                }
            }
        }
    }
}

void TFormHorarios::QRBeforePrint(bool &print)
{
    print = true;
    // QRNeedData advances before it reads, so -1 makes the first row 0.
    FilaActual = -1;
    ParteActual = 0;
    SeleccionDe(TipoImpresion::VariosPorPagina).NumHorario = 0;
    std::fill(std::begin(InicioParte), std::end(InicioParte), 0);
    std::fill(std::begin(UltimaColocada), std::end(UltimaColocada), 0);
}

// Runs through all rows once per part. With three entities the fourth call finds no row 3, raises
// ParteActual, goes back to row 0 and asks for a new page.
void TFormHorarios::QRNeedData(bool &more)
{
    more = false;
    if (Entidades.empty())
        return;
    if (++FilaActual < int(Entidades.size())) {
        more = true;
        return;
    }
    // ColocarCabecera can also bring this about, by setting ParteActual to NumPartes when nothing
    // is left to place.
    if (ParteActual >= NumPartes)
        return;
    ++ParteActual;
    FilaActual = 0;
    // The selection counts afresh, so that each part applies it to the rows from the same starting
    // point.
    SeleccionDe(TipoImpresion::VariosPorPagina).NumHorario = 0;
    // ParteActual and InicioParte have to be up to date before the page is requested, because the
    // new page's ColocarCabecera derives the origin from them.
    std::copy(std::begin(UltimaColocada), std::end(UltimaColocada), std::begin(InicioParte));
    QR.newPage();
    more = true;
}

// Switches off all headings and then enables those that fit the current part, so nothing is left
// over from the page before.
void TFormHorarios::ColocarCabecera()
{
    for (Label *dia : m_dias)
        if (dia)
            dia->setEnabled(false);
    for (const std::vector<Label *> &horas : m_horas)
        for (Label *hora : horas)
            if (hora)
                hora->setEnabled(false);
    Origen = OrigenDeParte(Eje, ParteActual, InicioParte);
    // A negative position means that no column remains. QRNeedData then starts no further part,
    // and DetailBandBeforePrint drops the rows of this one.
    if (Origen.Posicion < 0) {
        ParteActual = NumPartes;
        return;
    }
    // Places a heading only if the whole column fits between the names and the band's right edge.
    // A column at 900, with names of 120 and an origin of 800, lands at 220 and with a width of 84
    // ends at 303. One that falls left of the names belongs to an earlier part.
    const auto colocar = [&](Label *label, int marco, int i) {
        const double x = Eje.PosColumna[marco][i] + AnchoNombres - Origen.Posicion;
        const double ancho = Eje.AnchoColumna[marco][i] - 1;
        if (!label || x < AnchoNombres || x + ancho > AnchoBanda())
            return false;
        label->setLeft(x);
        label->setWidth(ancho);
        label->setEnabled(true);
        return true;
    };
    for (int d = 0; d < NumDias; ++d) {
        for (int s = Eje.Primera; s < Eje.Fin(); s += Eje.Paso) {
            const int i = Eje.Indice(d, s);
            // Labels are used again from the first one in every part: with the origin at index 10,
            // axis index 14 takes label 4. Earlier indices are skipped.
            const int c = i - Origen.Indice;
            if (c < 0)
                continue;
            Label *dia = etiquetaDia(c);
            // The day name follows the column of frame 0 and is repeated over each hour placed.
            if (colocar(dia, 0, i))
                dia->setCaption(u' ' + TextoCampo(NombresDias[d], sizeof NombresDias[d]));
            for (int v = 0; v < NumMarcos; ++v) {
                Label *hora = etiquetaHora(c, v);
                if (!Eje.Marcos.EnUso[v] || !colocar(hora, v, i))
                    continue;
                hora->setCaption(TextoFila(MarcosHorarios[v][s]));
                // The indices rise, so after the loops this holds the last column that fitted for
                // the frame, which QRNeedData copies into InicioParte.
                UltimaColocada[v] = i;
            }
        }
    }
}

// print starts false and becomes true at the very end, so every early way out drops the row while
// QRNeedData goes on to the next.
void TFormHorarios::DetailBandBeforePrint(Band &, bool &print)
{
    print = false;
    const std::vector<Entidad> &tabla = EntidadesDeVista(m_vista);
    const int entidad = Entidades[std::size_t(FilaActual)];
    // An entry of Entidades outside the table yields no entity; its row is skipped instead of
    // read.
    const bool valida = entidad >= 0 && std::size_t(entidad) < tabla.size();
    const Entidad *e = valida ? &tabla[std::size_t(entidad)] : nullptr;
    const QByteArray abrev = e ? fieldBytes(e->ABREV) : QByteArray();
    const QByteArray depart = e && m_vista == 4 ? fieldBytes(e->DEPART) : QByteArray();
    // The selection is asked for each row, ahead of the other grounds for leaving it out.
    const bool tomada = SeImprime(SeleccionDe(TipoImpresion::VariosPorPagina), TipoImpresion::VariosPorPagina,
                                  {abrev, depart});
    if (!e || Origen.Posicion < 0 || !tomada)
        return;
    LabNombreST.setCaption(NombreDe(*e));
    // Takes the index in the core table, not the row number in Entidades.
    LlenarFila(entidad);
    print = true;
}
