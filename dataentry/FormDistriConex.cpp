/*
 * Draws the distribution of one connection as a grid and turns clicks, drags and keys on it into
 * calls on m_estado, which holds the connection loaded and its cells. CargarConex fills that
 * state, then sizes and repaints the grid. Grid coordinates carry a fixed offset: column 0 holds
 * labels and rows 0 and 1 are headers, so a level is the row less 2 and a cell column is the grid
 * column less 1. The buttons change the state or the core's global connections and repaint; a
 * rebuild also refreshes the main window and the data page.
 */
#include "dataentry/FormDistriConex.h"

#include "dataentry/ComunDatos.h"
#include "dataentry/Datos.h"
#include "dataentry/RejillaDibujada.h"

#include "shell/Componentes.h"
#include "shell/FormColor.h"
#include "shell/Fuentes.h"
#include "shell/Main.h"
#include "shell/MarcosTrabajo.h"
#include "shell/MuestraColor.h"
#include "shell/TextosIdioma.h"

#include "database/Error.h"

#include "core/AsignaClav.h"
#include "core/Colocacion.h"
#include "core/Conexiones.h"
#include "core/Regenerar.h"
#include "core/Tablas.h"

#include "platform/Mensaje.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Windows colours 0x00BBGGRR of the grid.
constexpr std::uint32_t Blanco = 0xFFFFFF;
constexpr std::uint32_t Negro = 0x000000;
constexpr std::uint32_t Gris = 0x808080;
// Red sits in the lowest byte, the reverse of the usual RRGGBB.
constexpr std::uint32_t Rojo = 0x0000FF;
// Marks a column of the summary level that belongs to no unit, so no bar is drawn for it.
constexpr std::uint8_t SinGrupo = 255;

// Null when there is no data page or the frame is of another kind, so callers test the result.
TMarcoDatos *marcoDatos()
{
    return dynamic_cast<TMarcoDatos *>(MarcoDatos.data());
}

bool conexConFilas()
{
    bool conFilas = false;
    protegido([&] {
        dbase::Table &t = dm().TablaConex;
        conFilas = t.isActive() && !t.isEmpty();
    });
    return conFilas;
}

} // namespace

TFormDistriConex::TFormDistriConex(QWidget *owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("FormDistriConex"));
    Panel1 = componente<QWidget>(this, "Panel1");
    // A plain child widget does not paint its own palette's background unless this is set.
    Panel1->setAutoFillBackground(true);
    QPalette fondo = Panel1->palette();
    // In BBGGRR order this is blue F5, green FF and red FF, a very pale yellow.
    fondo.setColor(QPalette::Window, QColorDe(0xF5FFFF, fondo));
    Panel1->setPalette(fondo);
    BColorConex = componente<QPushButton>(Panel1, "BColorConex", QStringLiteral("Color"));
    PanelMuestras = componente<QWidget>(Panel1, "PanelMuestras");
    CrearMuestras(*PanelMuestras, LMuestraConex, LMuestraSolidoConex, ShapeMuestraConex, ShapeMuestraSolidoConex);
    LMuestraConex->setObjectName(QStringLiteral("LMuestraConex"));
    LMuestraSolidoConex->setObjectName(QStringLiteral("LMuestraSolidoConex"));
    ShapeMuestraConex->setObjectName(QStringLiteral("ShapeMuestraConex"));
    ShapeMuestraSolidoConex->setObjectName(QStringLiteral("ShapeMuestraSolidoConex"));
    PanelMuestras->setFixedHeight(30);
    LDistribucion = componente<QLabel>(Panel1, "LDistribucion", QStringLiteral("Distribuci\u00F3n de las sesiones "));
    BActDistribSes = componente<QPushButton>(Panel1, "BActDistribSes", QStringLiteral("Actualizar/Primera/Quitar"));
    BOtra = componente<QPushButton>(Panel1, "BOtra", QStringLiteral("Otra combinaci\u00F3n"));
    BOtra2 = componente<QPushButton>(Panel1, "BOtra2", QStringLiteral("Otra combinaci\u00F3n por nivel"));
    CBFijarConex = componente<QCheckBox>(Panel1, "CBFijarConex", QStringLiteral("Fijar"));
    LDiaHora = componente<QLabel>(Panel1, "LDiaHora");
    auto *columna = new QVBoxLayout(Panel1);
    auto *color = new QHBoxLayout;
    color->addWidget(BColorConex);
    color->addWidget(PanelMuestras, 1);
    columna->addLayout(color);
    columna->addWidget(LDistribucion);
    columna->addWidget(BActDistribSes);
    columna->addWidget(BOtra);
    columna->addWidget(BOtra2);
    columna->addWidget(CBFijarConex);
    columna->addWidget(LDiaHora);

    Panel6 = componente<QWidget>(this, "Panel6");
    DGConex = new RejillaDibujada(Panel6, "DGConex");
    QFont letra(QStringLiteral("Arial"));
    letra.setPixelSize(9);
    DGConex->setFont(letra);
    auto *abajo = new QVBoxLayout(Panel6);
    abajo->addWidget(DGConex, 0, Qt::AlignLeft | Qt::AlignTop);
    abajo->addStretch();
    auto *todo = new QVBoxLayout(this);
    todo->setContentsMargins(0, 0, 0, 0);
    todo->addWidget(Panel1);
    todo->addWidget(Panel6, 1);

    DGConex->dibujarCelda = [this](QPainter &p, int c, int f, const QRect &r) { DGConexDrawCell(p, c, f, r); };
    DGConex->alPulsar = [this](std::optional<QPoint> celda) { DGConexMouseDown(celda); };
    DGConex->alSoltar = [this](std::optional<QPoint> celda) { DGConexMouseUp(celda); };
    // Moving onto a header row leaves the active level as it was. Grid row 4, for example, makes
    // level 2 active.
    DGConex->alMoverConTeclas = [this] {
        if (DGConex->celdaActual().y() >= 2)
            m_estado.NivelActual = DGConex->celdaActual().y() - 2;
        MostrarDiaHora();
        DGConex->update();
    };
    connect(BActDistribSes, &QPushButton::clicked, this, [this] { BActDistribSesClick(); });
    connect(BOtra, &QPushButton::clicked, this, [this] { BOtraClick(); });
    connect(BOtra2, &QPushButton::clicked, this, [this] { BOtra2Click(); });
    connect(BColorConex, &QPushButton::clicked, this, [this] { BColorConexClick(); });
    // The clicked signal, unlike toggled, is not sent by setChecked, so CargarConex can set the
    // box without calling Fijar.
    connect(CBFijarConex, &QCheckBox::clicked, this, [this] { CBFijarConexClick(); });
}

void TFormDistriConex::DimensionarRejilla()
{
    const Conex *c = m_estado.Cargada() ? &Conexiones[std::size_t(m_estado.ConexActual)] : nullptr;
    const bool vacia = !c || (c->Filas <= 0 && c->Columnas <= 0);
    // One column is for the labels, and a flexible connection gets a further one at the right.
    // With 6 columns used and 3 levels the grid has 7 columns, or 8 if flexible, and 5 rows.
    DGConex->setColumnas(m_estado.ColumnasUsadas + (m_estado.Flexible() ? 2 : 1));
    DGConex->setFilas(m_estado.NivelesConex + 2);
    DGConex->setAlturaFila(1, 3);
    DGConex->setVisible(!vacia);
    Panel1->setVisible(!vacia);
    // Has to follow the calls that set columns, rows and heights, because sizeHint depends on
    // them.
    DGConex->setFixedSize(DGConex->sizeHint());
}

// When nothing could be loaded the controls are left untouched, still showing what they had.
void TFormDistriConex::CargarConex(int c)
{
    m_estado.CargarConex(c);
    if (!m_estado.Cargada())
        return;
    DimensionarRejilla();
    CBFijarConex->setChecked(m_estado.Fijada());
    LDiaHora->clear();
    DGConex->update();
}

// Each cell is drawn from m_estado alone. Row 0 has the column numbers, row 1 the unit bars,
// column 0 the level labels, and the rest the subjects.
void TFormDistriConex::DGConexDrawCell(QPainter &p, int columna, int fila, const QRect &rect) const
{
    const DistribucionConex &e = m_estado;
    if (!e.Cargada())
        return;
    const QPalette &paleta = palette();
    const auto color = [&](std::uint32_t c) { return QColorDe(c, paleta); };
    const auto pintar = [&](const QRect &r, std::uint32_t fondo, std::uint32_t letra, const QString &texto) {
        p.fillRect(r, color(fondo));
        if (texto.isEmpty())
            return;
        p.setPen(color(letra));
        // Only the first two characters are drawn, one pixel in from the left edge.
        p.drawText(QPoint(r.left() + 1, r.top() + 3 + p.fontMetrics().ascent()), texto.left(2));
    };
    if (fila == 0) {
        const QString numero = columna == 0 ? QString() : QString::number(columna).rightJustified(2, u' ');
        const bool impar = columna % 2 == 1;
        pintar(rect, impar ? Gris : Blanco, impar ? Blanco : Gris, numero);
        return;
    }
    if (fila == 1) {
        p.fillRect(rect, color(Gris));
        // The summary is stored one level past the last real one: with 3 levels, numbered 0 to 2,
        // it is read from level 3.
        const CeldaConex *resumen = columna >= 1 ? e.Celda(e.NivelesConex, columna - 1) : nullptr;
        if (!resumen || resumen->Unidad == SinGrupo)
            return;
        const CeldaConex *siguiente = e.Celda(e.NivelesConex, columna);
        // When the next column has the same unit the bar runs 2 pixels further, over the gap, so
        // the unit looks continuous. Odd units are white and even ones black, which tells
        // neighbours apart.
        const QRect barra = siguiente && siguiente->Unidad == resumen->Unidad ? rect.adjusted(0, 0, 2, 0) : rect;
        p.fillRect(barra, color(resumen->Unidad % 2 == 1 ? Blanco : Negro));
        return;
    }
    const int nivel = fila - 2;
    if (columna == 0) {
        QString rotulo;
        // The label comes from the first class found in the level: its own NIVELCON if it has one,
        // otherwise the level counted from 1, so grid row 2 shows 1. A level without classes stays
        // unlabelled.
        for (int x = 0; x < e.ColumnasUsadas && rotulo.isEmpty(); ++x)
            if (const CeldaConex *c = e.Celda(nivel, x); c && c->Asig != Ninguno)
                if (const Asig *a = ObtenerAsig(c->Asig))
                    rotulo = QString::number(NivelConexion(*a) != Ninguno ? a->NIVELCON : fila - 1);
        const bool impar = fila % 2 == 1;
        const std::uint32_t letra = e.Flexible() && nivel == e.NivelActual ? Rojo : impar ? Blanco : Gris;
        pintar(rect, impar ? Gris : Blanco, letra, rotulo);
        return;
    }
    const CeldaConex *celda = e.Celda(nivel, columna - 1);
    std::uint32_t fondo = Blanco;
    std::uint32_t letra = Negro;
    QString texto;
    QRect r = rect;
    if (celda && celda->Asig != Ninguno) {
        const Asig *a = ObtenerAsig(celda->Asig);
        // A subject index out of range leaves the cell white and without text instead of reading
        // outside NomAsgs.
        if (a && a->NomAsg >= 0 && a->NomAsg < NNomAsgs) {
            const NomAsg &nombre = NomAsgs[std::size_t(a->NomAsg)];
            fondo = std::uint32_t(nombre.COLORFONDO);
            letra = std::uint32_t(nombre.COLORFUENT);
            // ABREV may fill its array with no closing zero, so the length is bounded by the
            // array's size.
            texto = fromCp1252(QByteArray(nombre.ABREV, qstrnlen(nombre.ABREV, sizeof nombre.ABREV)));
        }
        if (e.Flexible() && DGConex->celdaActual() == QPoint(columna, fila))
            std::swap(fondo, letra);
        // Every piece but the last runs over the right border, joining the block: with Longitud 3,
        // pieces 0 and 1 are widened and piece 2 is not.
        if (celda->Pieza < celda->Longitud - 1)
            r.adjust(0, 0, 2, 0);
    }
    pintar(r, fondo, letra, texto);
    if (!celda || celda->Reservado[0] == -1)
        return;
    const Sesion *s = ObtenerSesion(celda->Reservado[1]);
    // In a connection that is not flexible, a session whose NCONFLEX names a valid connection gets
    // no mark. In a flexible one every reserved cell is marked.
    if (!e.Flexible() && s && s->NCONFLEX >= 1 && s->NCONFLEX < MaxConexiones)
        return;
    // The mark is a white band 3 pixels high with a red line through its middle, painted last so
    // that it lies over the text.
    p.fillRect(QRect(r.left(), r.top(), r.width(), 3), color(Blanco));
    p.fillRect(QRect(r.left(), r.top() + 1, r.width(), 1), color(Rojo));
}

void TFormDistriConex::BActDistribSesClick()
{
    if (!conexConFilas())
        return;
    // Placed sessions have to go before the rebuild, and only with the user's consent; any answer
    // but yes leaves everything unchanged.
    if (m_estado.HayPiezasColocadas()) {
        if (Mensaje(TextoTraducido("SHaySesColocEnConex",
                                   "Hay sesiones colocadas en esta conexi\xF3n. Para efectuar esta acci\xF3n hay que "
                                   "quitarlas. \xBF" "Continuar?"),
                    TituloAdvertencia, MB_YESNO | MB_ICONWARNING)
            != IDYES)
            return;
        // The scan covers the full capacity, not just the columns used, and reads each cell afresh
        // after the earlier removals.
        for (int x = 0; x < m_estado.Capacidad(); ++x)
            for (int k = 0; k < m_estado.NivelesConex; ++k)
                if (const CeldaConex *c = m_estado.Celda(k, x); c && c->Reservado[0] != -1 && c->Reservado[1] != -1)
                    QuitarAnillo(c->Reservado[1]);
    }
    // Clears the progress of the search for other arrangements, since it belongs to the
    // distribution about to be replaced.
    std::fill(std::begin(EstadoOtra), std::end(EstadoOtra), 0);
    VaciarErrores();
    TMainForm *main = MainForm;
    if (main)
        main->AjustarPaneles();
    // Stays set through the assignment, the regeneration and the reload, and goes back to Ninguno
    // afterwards so that later runs are not tied to this connection.
    ConexARedistribuir = m_estado.ConexActual;
    AsignaClav();
    Regenerar();
    CargarConex(m_estado.ConexActual);
    ConexARedistribuir = Ninguno;
    TMarcoDatos *marco = marcoDatos();
    if (marco) {
        marco->OcultarColumnasOpcionales();
        marco->HabilitarOrden(OrdenEdicion::Filtro, false);
    }
    DGConex->update();
    if (main)
        main->RefrescarSoluc();
    // Cleared before filtrarConexion, so that call already finds the distribution marked as not
    // loaded.
    m_estado.DistribucionCargada = false;
    if (marco) {
        marco->filtrarConexion();
        marco->DBGridConex->viewport()->update();
    }
}

// A result of 1 means that another arrangement is in place and only needs painting. Any other
// result zeroes EstadoOtra, so the next click starts the search over.
void TFormDistriConex::BOtraClick()
{
    if (!m_estado.Cargada() || m_estado.Fijada())
        return;
    if (OtraDistribucionConex(m_estado.ConexActual) == 1)
        DGConex->update();
    else
        std::fill(std::begin(EstadoOtra), std::end(EstadoOtra), 0);
    m_estado.DistribucionCargada = false;
}

void TFormDistriConex::BOtra2Click()
{
    if (m_estado.OtraPorNivel())
        DGConex->update();
}

void TFormDistriConex::BColorConexClick()
{
    if (!conexConFilas())
        return;
    dbase::Table &fila = dm().TablaConex;
    if (const std::optional<ColoresFila> elegidos =
            ElegirColoresFila(this, fila, "SColorConexHor", "Color de la conexi\xF3n en el horario"))
        PonerMuestras(*ShapeMuestraConex, *ShapeMuestraSolidoConex, *elegidos);
    // The core's copy is refreshed from the row even when the dialog gave no choice; it then
    // rereads the row's present values.
    if (m_estado.Cargada()) {
        Conex &c = Conexiones[std::size_t(m_estado.ConexActual)];
        protegido([&] {
            bool ok = false;
            // Blank or non-numeric text fails the conversion and leaves the core's colour as it
            // was.
            if (const int v = fila.fieldByName("COLORFONDO").asBytes().trimmed().toInt(&ok); ok)
                c.COLORFONDO = v;
            c.ESTILOFOND = fila.fieldByName("ESTILOFOND").asInt();
            if (const int v = fila.fieldByName("COLORFUENT").asBytes().trimmed().toInt(&ok); ok)
                c.COLORFUENT = v;
        });
    }
    if (TMarcoDatos *marco = marcoDatos())
        marco->DBGridConex->viewport()->update();
}

void TFormDistriConex::CBFijarConexClick()
{
    m_estado.Fijar(CBFijarConex->isChecked());
}

void TFormDistriConex::MostrarDiaHora()
{
    const QPoint actual = DGConex->celdaActual();
    LDiaHora->setText(m_estado.TextoDiaHora(actual.y() - 2, actual.x() - 1));
}

void TFormDistriConex::DGConexMouseDown(std::optional<QPoint> celda)
{
    if (!m_estado.Cargada())
        return;
    // A press outside the cells or on a header is passed as -1. Grid cell (4, 3), for example,
    // becomes level 1 and column 3.
    m_estado.Pulsar(celda && celda->y() >= 2 ? celda->y() - 2 : -1, celda ? celda->x() - 1 : -1);
    if (m_estado.ColumnaArrastre >= 0)
        DGConex->setCursor(Qt::DragMoveCursor);
    DGConex->update();
}

void TFormDistriConex::DGConexMouseUp(std::optional<QPoint> celda)
{
    // Comes before the loaded test, so the drag cursor is dropped on every release.
    DGConex->unsetCursor();
    if (!m_estado.Cargada())
        return;
    // The day and hour are read before Soltar, which may move the columns. The grid is sized again
    // after it, since the number of columns used may have changed.
    MostrarDiaHora();
    m_estado.Soltar(celda ? celda->x() - 1 : -1, celda && celda->y() >= 2);
    DimensionarRejilla();
    DGConex->update();
}
