#pragma once

// The page control of the data-entry window: its twelve pages in order and
// tabs drawn in the colour of their page.

#include <QColor>
#include <QString>
#include <QTabWidget>

#include <functional>

enum class PaginaMarco {
    TabNomAsg, TabProfes, TabGrupos, TabAulas, TabDepart, TabPGA, TabAsig, TabAsigProf, TabConex, TabResPref,
    TabComent, TabConcierto
};
inline constexpr int NumPaginas = 12;

// The objectName of a page's tab sheet ("TabNomAsg", "TabProfes", ...).
const char *NombrePagina(PaginaMarco pagina);
// The Spanish caption of a page's tab.
const char *TituloPagina(PaginaMarco pagina);
// The colour by which the tab of a page is told apart.
QColor ColorPagina(PaginaMarco pagina);

// What a visible tab shows.
struct AspectoPestana
{
    PaginaMarco pagina;
    QString titulo;
    QColor color;
};

// A QTabWidget whose tabs are rounded patches in the colour of their page,
// their caption in black. A tab left out by an option shifts the visible
// indexes; each tab is drawn from its own page whatever the options say.
class BarraPestanas;

class PestanasDatos : public QTabWidget
{
    Q_OBJECT

public:
    explicit PestanasDatos(QWidget *parent);

    // The tab at visible index visible (0 = the first tab shown); the last
    // tab for an index past the visible ones.
    AspectoPestana Pestana(int visible) const;

    // Shows or leaves out the tab of a page an option governs.
    void MostrarPestana(PaginaMarco pagina, bool visible);
    bool PestanaVisible(PaginaMarco pagina) const;

    // Only the page on view counts: a wide page out of view would hold the
    // whole window wide.
    QSize minimumSizeHint() const override;

private:
    BarraPestanas *m_barra;
};
