/*
 * Prints weekly timetables, one teacher, group or room per record of an entity table, with an
 * optional comment block and subject list under each. The constructor makes the header controls
 * and wires the band events; ConstruirInforme has to run next, since it measures the fonts,
 * computes the grid and makes the labels and rectangles that the record pass fills. For a record,
 * DetailBandBeforePrint finds the entity, applies the selection, gathers the subject list and then
 * calls LlenarCeldas. The sub-detail events hand out the comment first and then one list line per
 * band, steered by HorarioEnCurso, ComentarioImpreso, LineaLista and NumLineasLista, which the
 * detail event sets.
 */
#include "printing/FormHorario.h"

#include "core/Ajustes.h"
#include "core/Centro.h"
#include "core/Programa.h"
#include "core/Comentarios.h"
#include "core/Idioma.h"
#include "core/Tablas.h"
#include "core/Textos.h"
#include "generation/ComprobarCeldas.h"
#include "platform/Cp1252.h"
#include "platform/report/TextMeasure.h"
#include "printing/SeleccionImpresion.h"
#include "printing/TextosInforme.h"
#include "shell/Fuentes.h"


#include <algorithm>
#include <cstring>

using namespace report;

namespace {

const QColor Plata(192, 192, 192);
const QColor Granate(128, 0, 0);
// Limit on the entries made per cell: a model asking for 14 lines gets 10.
constexpr int MaxEntradas = 10;

QString CodigoDe(const char (&codigo)[5])
{
    return TextoCampo(codigo, sizeof codigo);
}

// The blanks that pad the field on the right are cut, so "AB  " gives "AB" and a field of blanks
// gives an empty array. Leading blanks stay.
QByteArray Campo(dbase::Table &tabla, QByteArrayView nombre)
{
    QByteArray valor = tabla.fieldByName(nombre).asBytes();
    while (valor.endsWith(' '))
        valor.chop(1);
    return valor;
}

// The text is turned into a QString before buf goes out of scope, so the result does not hang on
// the local buffer.
QString TextoIdiomaDe(QByteArrayView seccion, QByteArrayView clave, QByteArrayView defecto)
{
    char buf[256] = {};
    return fromCp1252(TextoIdiomaSeccion(seccion, clave, defecto, buf));
}

// An index that is not valid or lies past the table gives an empty string. The validity test has
// to come before the cast to size_t, which would turn a negative index into a huge one.
QString AbrevDe(const std::vector<Entidad> &tabla, int i)
{
    return IndiceValido(i) && std::size_t(i) < tabla.size() ? fieldText(tabla[std::size_t(i)].ABREV).trimmed() : QString();
}

// Limits the lines ListaAsignaturas keeps, not the sessions it looks at.
constexpr int MaxLineasLista = 200;

} // namespace

// Any tipo other than 1 and 2 is taken as a room.
int DuenoImpreso(const Sesion &p, int tipo)
{
    return tipo == 1 ? ProfSesion(p) : tipo == 2 ? GrupSesion(p) : AulaSesion(p);
}

// Members are initialised in the order the class declares them, so QR has to stay declared before
// the bands, and the bands before the controls added to them.
TFormHorario::TFormHorario(ModeloCelda &modelo, const FuentesModelo &fuentes, int tipo, bool imprimirColor)
    : Tabla(QStringLiteral("Zentos"), QStringLiteral("aula.DBF")),
      DetailBand(QR.band(BandKind::Detail)),
      SubDetailBand(QR.band(BandKind::SubDetail)),
      LabZentowin(DetailBand.add<Label>()),
      LabCentro(DetailBand.add<Label>()),
      LabTitulo(DetailBand.add<Label>()),
      QRSysData1(DetailBand.add<SystemData>()),
      QRSysData2(DetailBand.add<SystemData>()),
      ExprAbrev(DetailBand.add<DatabaseText>()),
      ExprNombre(DetailBand.add<DatabaseText>()),
      ExprTNCG(DetailBand.add<ExpressionText>()),
      LabDepart(DetailBand.add<Label>()),
      LabTutor(DetailBand.add<Label>()),
      QRImage{&DetailBand.add<Image>(), &DetailBand.add<Image>(), &DetailBand.add<Image>(), &DetailBand.add<Image>()},
      MemoComent(SubDetailBand.add<Memo>()),
      m_modelo(modelo),
      m_fuentes(fuentes),
      m_tipo(tipo),
      m_color(imprimirColor)
{
    QR.setUnits(Units::Pixels);
    QFont arial(QStringLiteral("Arial"), 10);
    QFont marca(QStringLiteral("Arial"), 8);
    QFont negrita(arial);
    negrita.setBold(true);
    LabZentowin.setCaption(QStringLiteral("ZentoWin O18"));
    LabZentowin.setFont(marca);
    LabZentowin.setGeometry(80, 1, 90, 14);
    LabCentro.setFont(negrita);
    LabCentro.setGeometry(190, 0, 300, 17);
    QRSysData1.setKind(SystemData::PageNumber);
    QRSysData1.setLeadingText(QStringLiteral("P.: "));
    QRSysData2.setKind(SystemData::RecordNumber);
    QRSysData2.setLeadingText(QStringLiteral("Nº "));
    ExprAbrev.setField(Tabla, "ABREV");
    // Groups show DESCRIP here, teachers and rooms NOMBRE.
    ExprNombre.setField(Tabla, tipo == 2 ? "DESCRIP" : "NOMBRE");
    ExprTNCG.setExpression(Tabla, QStringLiteral("TURNO+' - '+NIVEL+' - '+CURSO+' - '+GRUPO"));
    for (TextComponent *control : std::initializer_list<TextComponent *>{&LabTitulo, &QRSysData2, &ExprAbrev, &ExprNombre, &LabDepart, &LabTutor}) {
        control->setFont(arial);
        control->setAutoSize(true);
    }
    // These two are cut to the page column, so they keep a width.
    QRSysData1.setFont(arial);
    QRSysData1.setGeometry(0, 0, 60, 17);
    ExprTNCG.setFont(arial);
    ExprTNCG.setGeometry(0, 0, 300, 17);
    MemoComent.setVisible(false);
    MemoComent.setWordWrap(true);
    DetailBand.setTable(&Tabla);
    // The callbacks hold this, so the form has to stay at one address for as long as QR may call
    // them; the deleted copy operations see to that.
    QR.beforePrint = [this](bool &print) { QRBeforePrint(print); };
    DetailBand.beforePrint = [this](Band &band, bool &print) { DetailBandBeforePrint(band, print); };
    SubDetailBand.needData = [this](bool &more) { SubDetailBandNeedData(more); };
    SubDetailBand.beforePrint = [this](Band &band, bool &print) { SubDetailBandBeforePrint(band, print); };

    PaginaDelModelo(QR, modelo);
    QR.setColumns(std::max(1, modelo.Columnas));
    if (modelo.Columnas > 1)
        QR.setColumnSpacing(5);
    CargarLogos(QRImage);
}

// Cell elements and the other texts share one font table: Celdas passes an element's own slot
// number, other callers a named constant. The slot has to lie within the table.
QFont TFormHorario::fuente(int slot) const
{
    return QFontDe(m_fuentes[slot]);
}

// Frame is the outermost dimension, then day, then row: frame 1, day 2, row 5 is at (MaxDias + 2)
// * FilasMarco + 5. An entry without a Recuadro was not laid out by Celdas and comes back as null.
// The cells exist only after ConstruirInforme, and the three indices must be in range.
TFormHorario::Celda *TFormHorario::celda(int marco, int dia, int fila)
{
    Celda &c = m_celdas[(marco * MaxDias + dia) * FilasMarco + fila];
    return c.Recuadro ? &c : nullptr;
}

// Cuts the label at clip, the right edge it may reach. With clip 400, a label at 390 and 25 wide
// is narrowed to 10; one that starts beyond 400 is disabled with width 0, so no negative width
// arises.
Label &TFormHorario::CrearEtiqueta(Band &band, double left, double top, double width, double height, double clip)
{
    Label &label = band.add<Label>();
    label.setGeometry(left, top, width, height);
    label.setTransparent(true);
    if (left > clip) {
        label.setEnabled(false);
        label.setWidth(0);
    } else if (left + width > clip) {
        label.setWidth(clip - left);
    }
    return label;
}

// The rectangle starts disabled and stays off the page until something enables it. It takes
// m_pluma as it is now, so the pen has to be chosen before the cells are made.
Shape &TFormHorario::CrearRecuadro(double left, double top, double width, double height, const QColor &color)
{
    Shape &shape = DetailBand.add<Shape>();
    shape.setGeometry(left, top, width, height);
    shape.setBrush(color, Shape::Solid);
    shape.setPen(m_pluma);
    shape.setEnabled(false);
    return shape;
}

// Width of the widest hour label of the frame, at least 10, plus 4 of space. Rows count two per
// hour from 0, so hours 3 to 6 are rows 4 to 11, visited in steps of PasoSlots().
double TFormHorario::AnchoEtiquetaHoras(int marco) const
{
    double ancho = 10;
    const QFont font = fuente(FuenteFila0);
    for (int m = 2 * (m_modelo.HoraDesde - 1); m < 2 * m_modelo.HoraHasta; m += PasoSlots())
        ancho = std::max(ancho, measureText(font, TextoFila(MarcosHorarios[marco][m])).width());
    return ancho + 4;
}

// The steps build on each other: the hour range is clamped first because widths, rows and cells
// all loop over it, the sizes come before the grid, and the band height before Celdas, which
// compares each cell's bottom with it. Call it once, as it adds controls to the bands and a second
// call would add another set.
void TFormHorario::ConstruirInforme()
{
    QR.setUnits(Units::Pixels);
    m_modelo.HoraHasta = std::min(m_modelo.HoraHasta, NumHoras);
    m_modelo.HoraDesde = std::max(m_modelo.HoraDesde, 1);

    QR.setFont(fuente(FuenteOtrosTextos));

    const QSizeF letraLista = measureText(fuente(FuenteListados), QStringLiteral("O"));
    AltoLista = letraLista.height() + 2;
    AnchoLista = letraLista.width();
    AltoFila0 = measureText(fuente(FuenteFila0), QStringLiteral("O")).height() + 2;
    // Three lines of 12 pixels give a cell 40 high.
    AltoCelda = m_modelo.NumLineas * m_modelo.AltoCelda + 4;
    // A model width of 0 chooses a day column of 100; otherwise 80 gives 84.
    AnchoDia = m_modelo.AnchoCelda == 0 ? 100 : m_modelo.AnchoCelda + 4;
    AnchoUtil = int(QR.columnWidth());

    for (int slot = 0; slot < NumElementosCelda; ++slot) {
        m_codigos[slot] = ElementoDeCodigo(QByteArrayView(m_modelo.ElementoCelda[slot]));
        // A code shorter than two characters marks the slot as unused.
        m_conCodigo[slot] = CodigoDe(m_modelo.ElementoCelda[slot]).size() >= 2;
    }
    // The model's wish for no lines wins over draft printing, which merely turns solid lines into
    // dotted ones.
    m_pluma = !m_modelo.DibujarLineas ? FramePen::None : Borrador() ? FramePen::Dotted : FramePen::Solid;

    Marcos = MarcosDelHorario();
    Filas = FilasPorHora(Marcos, AltoCelda, m_modelo.AltoCelda);
    // The leading :: is needed because the member AltoRejilla hides the function of the same name.
    AltoRejilla = ::AltoRejilla(Filas, Marcos, m_modelo.HoraDesde, m_modelo.HoraHasta);

    AnchoHoras = 0;
    if (!m_modelo.OcultarHoras) {
        AnchoHoras = AnchoEtiquetaHoras(0);
        // The second frame gets its own column of hours only when both frames are in use: label
        // widths of 34 and 32 then make AnchoHoras 70.
        if (Marcos.EnUso[0] && Marcos.EnUso[1])
            AnchoHoras += AnchoEtiquetaHoras(1) + 4;
    }
    DetailBand.setHeight(m_modelo.AltoCabecera + AltoFila0 + AltoRejilla);

    Cabecera();
    EtiquetasDias();
    EtiquetasHoras();
    Celdas();
    EtiquetasLista();
}

// The listed controls are switched off before the placement, so one that ColocarElementosPagina
// leaves alone stays off the page. LabZentowin and LabCentro are not in that list.
void TFormHorario::Cabecera()
{
    for (Component *control : std::initializer_list<Component *>{&LabTitulo, &QRSysData1, &QRSysData2, &ExprAbrev, &ExprNombre, &ExprTNCG, &LabDepart, &LabTutor, QRImage[0], QRImage[1], QRImage[2], QRImage[3]})
        control->setEnabled(false);
    ColocarElementosPagina(m_modelo, m_fuentes,
                           {{"ZWM", &LabZentowin}, {"Cen", &LabCentro}, {"Tit", &LabTitulo}, {"Pag", &QRSysData1},
                            {"Num", &QRSysData2}, {"Abr", &ExprAbrev}, {"Nom", &ExprNombre}, {"TNCG", &ExprTNCG},
                            {"Dep", &LabDepart}, {"Tut", &LabTutor}},
                           QRImage);
    LabCentro.setCaption(fromCp1252(NombreCentro()));
    const char *termino = m_tipo == 1 ? TerminoProfe : m_tipo == 2 ? TerminoGrupo : TerminoAula;
    // termino is a pointer, so sizeof would give the pointer's size; the field length has to be
    // written out, unlike for TerminoHorario.
    LabTitulo.setCaption(TextoCampo(TerminoHorario, sizeof TerminoHorario) + QStringLiteral(" - ") + TextoCampo(termino, 21));
    // Neither control sizes itself, so both are cut at the column edge once they have been placed:
    // at left 700 with width 60 and AnchoUtil 740, 40 remain.
    for (TextComponent *control : {static_cast<TextComponent *>(&QRSysData1), static_cast<TextComponent *>(&ExprTNCG)}) {
        if (control->left() > AnchoUtil)
            control->setWidth(0);
        else if (control->left() + control->width() > AnchoUtil)
            control->setWidth(AnchoUtil - control->left());
    }
}

void TFormHorario::EtiquetasDias()
{
    const QFont medida = fuente(FuenteOtrosTextos);
    for (int d = 0; d < NumDias; ++d) {
        QString texto = u' ' + TextoCampo(NombresDias[d], sizeof NombresDias[d]);
        // Drops letters from the end until the name fits the day column. The test for an empty
        // text ends the loop when even one character is too wide.
        while (!texto.isEmpty() && measureText(medida, texto).width() > AnchoDia - 3)
            texto.chop(1);
        Label &dia = DetailBand.add<Label>();
        dia.setCaption(texto);
        dia.setGeometry(d * AnchoDia + AnchoHoras + 2, m_modelo.AltoCabecera + 0.2 * AltoFila0, AnchoDia - 3, AltoFila0);
        dia.setFont(fuente(FuenteFila0));
        dia.setTransparent(false);
        dia.setBackground(Borrador() ? QColor(Qt::white) : Plata);
        m_dias.push_back(&dia);
    }
    // Without colour printing there is no background and fondoHoras() stays null.
    if (m_color) {
        Label &fondo = DetailBand.add<Label>();
        fondo.setGeometry(1, m_modelo.AltoCabecera + 5 + AltoFila0, AnchoHoras - 1, AltoRejilla - 20);
        fondo.setTransparent(false);
        fondo.setBackground(Borrador() || m_modelo.OcultarHoras ? QColor(Qt::white) : Plata);
        // Sent to the back so that the hour labels are drawn over it.
        fondo.lower();
        m_fondoHoras = &fondo;
    }
}

void TFormHorario::EtiquetasHoras()
{
    if (m_modelo.OcultarHoras)
        return;
    const int primera = 2 * (m_modelo.HoraDesde - 1);
    const double anchoMarco0 = AnchoEtiquetaHoras(0);
    for (int m = primera; m < 2 * m_modelo.HoraHasta; m += PasoSlots()) {
        for (int v = 0; v < NumMarcos; ++v) {
            if (!Marcos.EnUso[v])
                continue;
            // Rows are placed relative to the first printed row of frame 0, which lands on the
            // grid's top edge. With the grid at 105, that row's Tope at 80 and this one's at 120,
            // the label goes to 145.
            const double tope = TopeRejilla() + Filas.Tope[v][m] - Filas.Tope[0][primera];
            // A row of the second frame may begin before the first printed row of frame 0; its
            // label would run into the day names, so none is made and m_horas keeps null there.
            if (tope < TopeRejilla())
                continue;
            Label &hora = DetailBand.add<Label>();
            hora.setCaption(TextoFila(MarcosHorarios[v][m]));
            // Frame 1 is set to the right of frame 0's labels, by the width measured for those.
            hora.setGeometry(v == 0 ? 2 : anchoMarco0 + 2, tope, AnchoDia - 3, AltoFila0);
            hora.setFont(fuente(FuenteColumna0));
            if (v == 1 && m_color && !Borrador())
                hora.setColor(Granate);
            m_horas[v][m] = &hora;
        }
    }
}

// Makes, for each shown day, row and frame in use, a rectangle and its entries, at the positions
// the grid gives before any record is known.
void TFormHorario::Celdas()
{
    m_celdas.assign(NumMarcos * MaxDias * FilasMarco, {});
    // Finds the last slot with a code. Labels are made for all slots up to it, unused ones too, so
    // that an index into Elementos is also the slot number: codes in slots 0 and 3 give four
    // labels. Without any code it stays -1 and no labels are made.
    int ultimoSlot = -1;
    for (int slot = NumElementosCelda - 1; slot >= 0 && ultimoSlot < 0; --slot)
        if (CodigoDe(m_modelo.ElementoCelda[slot]).size() >= 2)
            ultimoSlot = slot;
    const int entradas = std::clamp(m_modelo.NumLineas, 0, MaxEntradas);
    const int alto = m_modelo.AltoCelda;
    const int primera = 2 * (m_modelo.HoraDesde - 1);
    for (int d = 0; d < NumDias; ++d) {
        for (int m = primera; m < 2 * m_modelo.HoraHasta; m += PasoSlots()) {
            for (int v = 0; v < NumMarcos; ++v) {
                if (!Marcos.EnUso[v])
                    continue;
                const double y0 = TopeRejilla() + Filas.Tope[v][m] - Filas.Tope[0][primera];
                const double x0 = d * AnchoDia + AnchoHoras + 2;
                Celda &celda = m_celdas[(v * MaxDias + d) * FilasMarco + m];
                celda.Recuadro = &CrearRecuadro(x0, y0, AnchoDia - 2, Filas.Alto[v][m] - 1, Qt::white);
                // One cell that ends below the band is enough: DetailBandBeforePrint then breaks
                // the page or column for each printed timetable, as if the model asked for one per
                // page.
                if (y0 + Filas.Alto[v][m] - 1 > DetailBand.height())
                    DesbordaBanda = true;
                celda.Entradas.resize(entradas);
                for (int e = 0; e < entradas; ++e) {
                    Entrada &entrada = celda.Entradas[e];
                    // Entries are stacked below a 2 pixel margin: with lines of 12, entry 2 starts
                    // at y0 + 26.
                    const double tope = y0 + 2 + e * alto;
                    for (int slot = 0; slot <= ultimoSlot; ++slot) {
                        const Rectangulo &rect = m_modelo.RectCelda[slot];
                        Label &elemento = DetailBand.add<Label>();
                        // The model's rectangles are relative to the entry's top left corner.
                        elemento.setGeometry(x0 + rect.Izquierda, tope + rect.Arriba, rect.Derecha - rect.Izquierda, rect.Abajo - rect.Arriba);
                        elemento.setFont(fuente(slot));
                        entrada.Elementos.push_back(&elemento);
                    }
                    entrada.Superpuesta = &DetailBand.add<Label>();
                    entrada.Superpuesta->setGeometry(x0 + 3, tope, AnchoDia - 7, alto - 1);
                    entrada.Recuadro = &CrearRecuadro(x0 + 3, tope, AnchoDia - 7, alto - 1, Qt::white);
                    entrada.Recuadro->setPen(FramePen::None);
                    // The back is made after the entry's labels, so it is lowered to keep it from
                    // covering them.
                    entrada.Recuadro->lower();
                }
            }
        }
    }
}

// Positions and widths are counted in widths of the letter "O". With AnchoLista 8 the columns
// start at 0, 56, 112 and 312; the last would reach 552 and is cut to 88 wide when the page column
// has 400.
void TFormHorario::EtiquetasLista()
{
    const double izquierdas[4] = {0, 7, 14, 39};
    const double anchos[4] = {7, 7, 25, 30};
    for (int i = 0; i < 4; ++i) {
        m_lista[i] = &CrearEtiqueta(SubDetailBand, izquierdas[i] * AnchoLista, 2, anchos[i] * AnchoLista, AltoLista, AnchoUtil);
        m_lista[i]->setFont(fuente(FuenteListados));
        m_lista[i]->setVisible(false);
    }
}

// The selection's counter lives outside this form, so it has to be put back to zero here for a
// repeated pass to count like the first.
void TFormHorario::QRBeforePrint(bool &print)
{
    SeleccionDe(TipoImpresion::UnoPorPagina).NumHorario = 0;
    LineaLista = 0;
    print = true;
}

// The state the sub-detail events read is set before the early return, so a skipped record leaves
// HorarioEnCurso false and gets neither comment nor list lines.
void TFormHorario::DetailBandBeforePrint(Band &, bool &print)
{
    const std::vector<Entidad> &entidades = EntidadesDeVista(m_tipo);
    const QByteArray abrev = Campo(Tabla, "ABREV");
    EntidadActual = BuscarEntidad(entidades, abrev, -1);
    const bool enHorario = IndiceValido(EntidadActual);
    // Left empty for groups and rooms.
    const QByteArray depart = m_tipo == 1 ? Campo(Tabla, "DEPART") : QByteArray();
    SeleccionImpresion &sel = SeleccionDe(TipoImpresion::UnoPorPagina);
    HorarioEnCurso = SeImprime(sel, TipoImpresion::UnoPorPagina, {abrev, depart, enHorario});
    ComentarioImpreso = false;
    LineaLista = 0;
    print = HorarioEnCurso;
    if (!print)
        return;
    // Has to be known before the sub-detail band asks for data, because NumLineasLista tells it
    // when to stop.
    NumLineasLista = m_modelo.AnadirLista ? ListaAsignaturas() : 0;
    LlenarCeldas();
    // With several page columns the timetable moves on to the next column instead of the next
    // page.
    if (m_modelo.UnoPorHoja || DesbordaBanda) {
        if (QR.columns() > 1)
            QR.newColumn();
        else
            QR.newPage();
    }
    if (m_tipo == 1)
        LabDepart.setCaption(TextoIdiomaDe("Datos", "LDeparProf", "Departamento:") + u' ' + fromCp1252(depart));
    if (m_tipo == 2)
        LabTutor.setCaption(LineaTutor(Campo(Tabla, "TUTOR")));
}

// Opens and closes the teacher table on each call. The ABREV index is chosen before findKey, so
// that the key is compared with abbreviations.
QString TFormHorario::LineaTutor(const QByteArray &tutor) const
{
    const QString titulo = fromCp1252(TextoTraducido("STutor", "Tutor:")) + u' ';
    dbase::Table profesores(QStringLiteral("Zentos"), QStringLiteral("prof.dbf"));
    profesores.open();
    profesores.setIndexName(QStringLiteral("ABREV"));
    const QByteArray mostrado = profesores.findKey({dbase::KeyValue(tutor)}) ? Campo(profesores, "NOMBRE") : tutor;
    profesores.close();
    return titulo + fromCp1252(mostrado);
}

// Scans the sessions in order and keeps the first one of each subject line that belongs to the
// current entity. The four lists of m_lineasLista grow together, with an empty string where a
// value is lacking, so that one index reads the same line in all of them.
int TFormHorario::ListaAsignaturas()
{
    for (QStringList &lista : m_lineasLista)
        lista.clear();
    std::vector<const Sesion *> guardadas;
    for (int i = 0; i <= UltimaSesion && int(guardadas.size()) < MaxLineasLista; ++i) {
        const Sesion *s = ObtenerSesion(i);
        if (!s || !PiezaReal(*s) || DuenoImpreso(*s, m_tipo) != EntidadActual)
            continue;
        // Two sessions share a line when they have the same Asig, or the same subject, teacher and
        // group. Asig 12 and 15, both with NomAsg 4, teacher 3 and group 7, give one line; with
        // different teachers they give two.
        const bool repetida = std::any_of(guardadas.begin(), guardadas.end(), [&](const Sesion *g) {
            return g->Asig == s->Asig
                || (g->NomAsg == s->NomAsg && ProfSesion(*g) == ProfSesion(*s) && GrupSesion(*g) == GrupSesion(*s));
        });
        if (repetida)
            continue;
        guardadas.push_back(s);
        const bool materia = s->NomAsg >= 0 && s->NomAsg < int(NomAsgs.size());
        m_lineasLista[0] << (materia ? fieldText(NomAsgs[std::size_t(s->NomAsg)].ABREV).trimmed() : QString());
        m_lineasLista[1] << (materia ? fieldText(NomAsgs[std::size_t(s->NomAsg)].NOMBRE).trimmed() : QString());
        // The group is left blank on a group's own timetable, and the teacher below on a
        // teacher's, as the page already names them.
        m_lineasLista[2] << (m_tipo == 2 ? QString() : AbrevDe(Grupos, GrupSesion(*s)));
        const int prof = ProfSesion(*s);
        m_lineasLista[3] << (m_tipo == 1 || !IndiceValido(prof) || std::size_t(prof) >= Profes.size()
                                 ? QString()
                                 : fieldText(Profes[std::size_t(prof)].NOMBRE).trimmed());
    }
    return int(guardadas.size());
}

// Asks for one more band while the comment is due or list lines remain. With comments on and three
// subjects that makes four bands. It changes nothing itself: SubDetailBandBeforePrint has to
// advance the state, or the answer would stay true.
void TFormHorario::SubDetailBandNeedData(bool &more)
{
    more = HorarioEnCurso
        && ((m_modelo.AnadirComentarios && !ComentarioImpreso) || (m_modelo.AnadirLista && LineaLista < NumLineasLista));
}

void TFormHorario::SubDetailBandBeforePrint(Band &band, bool &)
{
    MemoComent.setVisible(false);
    // The entries are null until EtiquetasLista has run.
    for (Label *label : m_lista)
        if (label)
            label->setVisible(false);
    if (!m_modelo.AnadirComentarios || ComentarioImpreso) {
        LineaDeLista(band);
        return;
    }
    ComentarioImpreso = true;
    // Room for six list lines whatever the comment's length: with AltoLista 16 the band is 100
    // high.
    band.setHeight(6 * AltoLista + 4);
    MemoComent.setGeometry(0, 2, std::min<double>(DetailBand.width(), AnchoUtil), 6 * AltoLista);
    LeerComentario(EntidadesDeVista(m_tipo), EntidadActual);
    // LeerComentario leaves its text in a buffer outside this form, so it is copied right after
    // the call.
    QByteArray comentario(ComentarioIntercambio);
    while (comentario.endsWith(' '))
        comentario.chop(1);
    // An empty comment still prints its block, with a single blank as the text.
    MemoComent.setLines({comentario.isEmpty() ? QStringLiteral(" ") : fromCp1252(comentario)});
    MemoComent.setVisible(true);
}

void TFormHorario::LineaDeLista(Band &band)
{
    if (!m_modelo.AnadirLista || LineaLista >= NumLineasLista)
        return;
    band.setHeight(AltoLista);
    // Subject abbreviation, group abbreviation, subject name, teacher name.
    const int columna[4] = {0, 2, 1, 3};
    for (int i = 0; i < 4; ++i) {
        // The lists hold the subject name before the group while the page shows the group first,
        // so the second label reads list 2 and the third list 1.
        m_lista[i]->setCaption(m_lineasLista[columna[i]].value(LineaLista));
        m_lista[i]->setVisible(true);
    }
    // This step is what lets SubDetailBandNeedData come to an end.
    ++LineaLista;
}
