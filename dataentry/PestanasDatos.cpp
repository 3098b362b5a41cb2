/*
 * Paints the tab bar of the data-entry pages, each tab as a patch in its page's colour, and lets
 * single pages fold out of sight. One table supplies name, caption and colour. The widget passes
 * show and hide requests to its bar, which keeps one bit per page and reads it when measuring and
 * painting. Bar index, PaginaMarco value and table row are the same number throughout, so pages
 * must be added in enum order.
 */
#include "dataentry/PestanasDatos.h"

#include <QPainter>
#include <QStyleOptionTab>
#include <QTabBar>

#include <array>
#include <bitset>

namespace {

struct DatosPagina
{
    const char *nombre;
    const char *titulo;
    QColor color;
};

const std::array<DatosPagina, NumPaginas> &paginas()
{
    // Rows stand in the order of PaginaMarco, because datos() indexes by the enum value. A row too
    // many does not compile; a row too few leaves null names at the end.
    static const std::array<DatosPagina, NumPaginas> tabla{{
        {"TabNomAsg", "Nombres de asig", QColor(255, 200, 200)},
        {"TabProfes", "Profes.", QColor(200, 255, 200)},
        {"TabGrupos", "Grupos", QColor(200, 255, 255)},
        {"TabAulas", "Aulas", QColor(230, 200, 255)},
        {"TabDepart", "Depart.", QColor(255, 230, 200)},
        {"TabPGA", "Pr/Gr/As", QColor(230, 255, 200)},
        {"TabAsig", "Asignaturas", QColor(255, 255, 200)},
        {"TabAsigProf", "Asig. de prof.", QColor(255, 200, 255)},
        {"TabConex", "Conex.", QColor(200, 230, 255)},
        {"TabResPref", "Resumen de pref.", QColor(200, 255, 230)},
        {"TabComent", "Coment.", QColor(200, 200, 255)},
        {"TabConcierto", "Tipos Concierto", QColor(255, 200, 230)},
    }};
    return tabla;
}

const DatosPagina &datos(PaginaMarco pagina)
{
    return paginas()[std::size_t(pagina)];
}

} // namespace

// A page an option leaves out keeps its tab, folded to no width and disabled,
// rather than hidden: the bar's scroll arrows measure the bar to its last
// tab and stop short of every visible tab when that last one is hidden.
class BarraPestanas : public QTabBar
{
public:
    explicit BarraPestanas(QWidget *parent) : QTabBar(parent) {}

    bool Plegada(int i) const { return m_plegadas.test(std::size_t(i)); }

    void Plegar(int i, bool plegada)
    {
        // The bit must be set before the new layout, which asks tabSizeHint and so reads it. An
        // index outside 0 .. NumPaginas - 1 makes the bitset throw.
        m_plegadas.set(std::size_t(i), plegada);
        setTabEnabled(i, !plegada);
        setTabText(i, tabText(i)); // lays the tabs out again
    }

protected:
    QSize tabSizeHint(int i) const override
    {
        const QSize tamano = QTabBar::tabSizeHint(i);
        return Plegada(i) ? QSize(0, tamano.height()) : tamano;
    }

    QSize minimumTabSizeHint(int i) const override
    {
        // Without this override a folded tab could still get the base class's minimum width when
        // the bar is short of room.
        return Plegada(i) ? tabSizeHint(i) : QTabBar::minimumTabSizeHint(i);
    }

    void paintEvent(QPaintEvent * /*evento*/) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < count(); ++i) {
            if (Plegada(i))
                continue;
            const QColor color = ColorPagina(PaginaMarco(i));
            // A tab of 80 x 24 at (100, 0) gives a patch of 78 x 22 at (101, 3): a gap to each
            // neighbour, and a bottom edge one pixel below the tab.
            QRect r = tabRect(i).adjusted(1, 3, -1, 1);
            p.setPen(color);
            p.setBrush(color);
            p.drawRoundedRect(r, 4, 4);
            QFont letra = font();
            // Bold type is the one mark of the current tab, as its patch is painted like the
            // others.
            letra.setBold(i == currentIndex());
            p.setFont(letra);
            p.setPen(Qt::black);
            p.drawText(r, Qt::AlignCenter, tabText(i));
        }
    }

private:
    std::bitset<NumPaginas> m_plegadas;
};

const char *NombrePagina(PaginaMarco pagina)
{
    return datos(pagina).nombre;
}

const char *TituloPagina(PaginaMarco pagina)
{
    return datos(pagina).titulo;
}

QColor ColorPagina(PaginaMarco pagina)
{
    return datos(pagina).color;
}

PestanasDatos::PestanasDatos(QWidget *parent)
    : QTabWidget(parent)
{
    setObjectName(QStringLiteral("PageControl"));
    m_barra = new BarraPestanas(this);
    setTabBar(m_barra);
    m_barra->setExpanding(false);
    // The minimum size depends on the current page, so the layout has to ask for it again at each
    // change.
    connect(this, &QTabWidget::currentChanged, this, [this] { updateGeometry(); });
}

QSize PestanasDatos::minimumSizeHint() const
{
    const QWidget *pagina = currentWidget();
    // A page hint of 300 x 200 with a set minimum width of 350 counts as 350 x 200; over a bar of
    // 100 x 25 the result is 350 x 225.
    const QSize enVista = pagina ? pagina->minimumSizeHint().expandedTo(pagina->minimumSize()) : QSize(0, 0);
    const QSize barra = m_barra->minimumSizeHint();
    return {std::max(enVista.width(), barra.width()), enVista.height() + barra.height()};
}

void PestanasDatos::MostrarPestana(PaginaMarco pagina, bool visible)
{
    m_barra->Plegar(int(pagina), !visible);
}

bool PestanasDatos::PestanaVisible(PaginaMarco pagina) const
{
    return !m_barra->Plegada(int(pagina));
}

AspectoPestana PestanasDatos::Pestana(int visible) const
{
    int ultima = count() - 1;
    // Counts visible down at each unfolded tab. With tab 1 folded, index 1 passes tab 0, skips tab
    // 1 and stops at tab 2. An index that is never reached leaves ultima at the last unfolded tab,
    // or at the last tab of all when every one is folded.
    for (int i = 0; i < count(); ++i) {
        if (!PestanaVisible(PaginaMarco(i)))
            continue;
        ultima = i;
        if (visible-- == 0)
            break;
    }
    const auto pagina = PaginaMarco(ultima);
    return {pagina, tabText(ultima), ColorPagina(pagina)};
}
