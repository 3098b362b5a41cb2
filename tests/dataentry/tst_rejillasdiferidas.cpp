// The data grids out of view when the window opens get their model when
// their page is first shown or the model is asked for, and the filter combos
// over the lines become editable when the lines page is first shown: what
// the user then meets is what the window would have built at once.

#include "VentanaDatosPrueba.h"

#include "dataentry/CursorDeGrid.h"
#include "dataentry/FilaNuevaDesdeTeclado.h"

#include "shell/Config.h"
#include "shell/GridDatos.h"

#include "platform/dbase/TableModel.h"

#include <QComboBox>
#include <QCompleter>
#include <QHeaderView>
#include <QLineEdit>

#include <functional>
#include <map>

namespace {

// How one of the window's grids presents itself, column by column.
std::string describir(QTableView &grid)
{
    std::string d;
    const auto anadir = [&d](const QString &texto) { d += texto.toStdString() + '\n'; };
    auto *modelo = qobject_cast<dbase::TableModel *>(grid.model());
    if (!modelo)
        return "no model";
    anadir(QStringLiteral("table %1, %2 rows, current %3:%4, font %5/%6, delegate %7")
               .arg(modelo->table().tableName())
               .arg(modelo->rowCount())
               .arg(grid.currentIndex().row())
               .arg(grid.currentIndex().column())
               .arg(grid.font().toString(), grid.horizontalHeader()->font().toString(),
                    QString::fromLatin1(grid.itemDelegate()->metaObject()->className())));
    anadir(QStringLiteral("cursor %1, keyboard %2")
               .arg(grid.findChildren<CursorDeGrid *>().size())
               .arg(grid.findChildren<FilaNuevaDesdeTeclado *>().size()));
    auto *cabecera = dynamic_cast<CabeceraDatos *>(grid.horizontalHeader());
    for (int c = 0; c < modelo->columnCount(); ++c)
        anadir(QStringLiteral("%1 \"%2\" hidden %3 width %4 at %5 common \"%6\" colour %7")
                   .arg(QString::fromLatin1(modelo->fieldAt(c).name()),
                        modelo->headerData(c, Qt::Horizontal).toString())
                   .arg(grid.isColumnHidden(c))
                   .arg(grid.columnWidth(c))
                   .arg(grid.horizontalHeader()->visualIndex(c))
                   .arg(cabecera && cabecera->tituloComun ? cabecera->tituloComun(c) : QString(),
                        cabecera && cabecera->colorTitulo ? cabecera->colorTitulo(c).name() : QString()));
    return d;
}

class RejillasDiferidasTest : public VentanaDatosTest
{
protected:
    // When the grids out of view get their model.
    enum class Enlace { ConLaVentana, AlPedirlo, AlMostrarse };

    static std::vector<std::pair<PaginaMarco, QTableView *>> rejillas(MarcoPrueba &m)
    {
        return {{PaginaMarco::TabNomAsg, m.DBGridNomAsg},       {PaginaMarco::TabProfes, m.DBGridAsigProf},
                {PaginaMarco::TabGrupos, m.DBGridAsigGrup},     {PaginaMarco::TabAulas, m.DBGridAsigAula},
                {PaginaMarco::TabDepart, m.DBGridAsigDepart},   {PaginaMarco::TabAsig, m.DBGridAsig},
                {PaginaMarco::TabAsigProf, m.DBGridAsigDeProf}, {PaginaMarco::TabConex, m.DBGridConex},
                {PaginaMarco::TabConcierto, m.DBGridConcierto}};
    }

    // A fresh window over a school of one line, paso taken on it, then every
    // page shown by its tab: each grid as the user then finds it.
    std::map<std::string, std::string> recorrer(Enlace enlace, const std::function<void(MarcoPrueba &)> &paso)
    {
        principal().CerrarVentanas();
        VaciarTablas();
        escuelaDeUnaLinea("1A");
        MarcoPrueba &m = crear();
        const auto pedirModelos = [&m] {
            for (const auto &[pagina, grid] : rejillas(m))
                EXPECT_NE(m.ModeloDe(grid), nullptr);
        };
        if (enlace == Enlace::ConLaVentana)
            pedirModelos();
        paso(m);
        if (enlace == Enlace::AlPedirlo)
            pedirModelos();
        std::map<std::string, std::string> vistas;
        for (const auto &[pagina, grid] : rejillas(m)) {
            // A page whose tab this school hides is reached by asking for its grid's model.
            if (!m.PageControl->PestanaVisible(pagina))
                m.ModeloDe(grid);
            clicPestana(pagina);
            QCoreApplication::processEvents();
            EXPECT_EQ(marco().findChild<QTableView *>(grid->objectName()), grid);
            vistas[grid->objectName().toStdString()] = describir(*grid);
        }
        return vistas;
    }
};

TEST_F(RejillasDiferidasTest, UnaRejillaEnlazadaTardeEsLaQueSeEnlazaConLaVentana)
{
    const struct
    {
        const char *que;
        std::function<void(MarcoPrueba &)> paso;
    } pasos[] = {
        {"nothing", [](MarcoPrueba &) {}},
        {"another font for the grids", [](MarcoPrueba &m) {
             FuenteGuardada fuente = FuenteGeneral;
             fuente.Tamano = 14;
             m.PonerFuente(fuente);
         }},
        {"the texts of the language given again", [](MarcoPrueba &m) { m.AplicarIdioma(); }},
        {"the optional line columns hidden", [](MarcoPrueba &m) { m.OcultarColumnasOpcionales(); }},
        {"the lines page shown from code, then the teachers page by its tab", [this](MarcoPrueba &m) {
             m.MostrarPagina(PaginaMarco::TabAsig);
             clicPestana(PaginaMarco::TabProfes);
         }},
        {"the teachers' lines sorted by a title", [this](MarcoPrueba &m) {
             clicPestana(PaginaMarco::TabProfes);
             m.DBGridTitleButtonClick("ASIG");
         }},
        {"the lines read again out of view", [](MarcoPrueba &) {
             dbase::Table &t = DataMod->TablaAsigEstruct;
             t.close();
             t.open();
         }},
    };
    for (const auto &p : pasos) {
        SCOPED_TRACE(p.que);
        const std::map<std::string, std::string> conLaVentana = recorrer(Enlace::ConLaVentana, p.paso);
        for (Enlace enlace : {Enlace::AlPedirlo, Enlace::AlMostrarse}) {
            SCOPED_TRACE(enlace == Enlace::AlPedirlo ? "asked for" : "shown");
            const std::map<std::string, std::string> tarde = recorrer(enlace, p.paso);
            for (const auto &[grid, vista] : conLaVentana) {
                SCOPED_TRACE(grid);
                EXPECT_EQ(tarde.at(grid), vista);
            }
        }
    }
}

// The filter bar over the lines as the user meets it, combo by combo.
std::string describirFiltros(MarcoPrueba &m)
{
    std::string d;
    const auto anadir = [&d](const QString &texto) { d += texto.toStdString() + '\n'; };
    const auto medida = [](QSize s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); };
    anadir(QStringLiteral("bar shown %1, hint %2, geometry %3")
               .arg(m.Panel6->isVisible())
               .arg(medida(m.Panel6->sizeHint()), medida(m.Panel6->size())));
    for (QComboBox *c : {m.CBAsigFiltro, m.CBGrupFiltro, m.CBProfFiltro, m.CBAulaFiltro, m.CBConexFiltro}) {
        QStringList elementos;
        for (int i = 0; i < c->count(); ++i)
            elementos << c->itemText(i);
        QLineEdit *edit = c->lineEdit();
        QCompleter *completa = c->completer();
        anadir(QStringLiteral("%1 found %2 editable %3 text \"%4\" items [%5] insert %6 hint %7 minimum %8 "
                              "geometry %9")
                   .arg(c->objectName())
                   .arg(m.findChild<QComboBox *>(c->objectName()) == c)
                   .arg(c->isEditable())
                   .arg(c->currentText(), elementos.join(u','))
                   .arg(int(c->insertPolicy()))
                   .arg(medida(c->sizeHint()), medida(c->minimumSizeHint()), medida(c->size())));
        anadir(QStringLiteral("  edit \"%1\" font %2 focus %3, completer case %4 mode %5")
                   .arg(edit ? edit->text() : QStringLiteral("none"),
                        edit ? edit->font().toString() : QString())
                   .arg(edit && edit->focusProxy() == c)
                   .arg(completa ? int(completa->caseSensitivity()) : -1)
                   .arg(completa ? int(completa->completionMode()) : -1));
    }
    return d;
}

class CombosFiltroTest : public VentanaDatosTest
{
protected:
    // A fresh window over a school of one line, the combos made editable
    // with the window or left to the lines page, paso taken on it; what the
    // lines page asks of the window before it is shown, then the page shown
    // by its tab and a group typed into its combo.
    std::string recorrer(bool conLaVentana, const std::function<void(MarcoPrueba &)> &paso)
    {
        principal().CerrarVentanas();
        VaciarTablas();
        escuelaDeUnaLinea("1A");
        MarcoPrueba &m = crear();
        if (conLaVentana)
            m.CombosFiltroEditables();
        paso(m);
        const auto medida = [](QSize s) {
            return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()).toStdString();
        };
        std::string d = "page hint " + medida(m.Tabs[std::size_t(PaginaMarco::TabAsig)]->sizeHint()) + ", window hint "
                        + medida(m.PageControl->sizeHint()) + "\n";
        clicPestana(PaginaMarco::TabAsig);
        QCoreApplication::processEvents();
        d += describirFiltros(m);
        m.CBGrupFiltro->setEditText(QStringLiteral("1A"));
        QCoreApplication::processEvents();
        return d + "lines shown " + std::to_string(DataMod->TablaAsig.recordCount()) + "\n" + describirFiltros(m);
    }
};

TEST_F(CombosFiltroTest, UnComboDeFiltroEditableTardeEsElQueSeHaceConLaVentana)
{
    const struct
    {
        const char *que;
        std::function<void(MarcoPrueba &)> paso;
    } pasos[] = {
        {"nothing", [](MarcoPrueba &) {}},
        {"another font for the window", [](MarcoPrueba &m) {
             FuenteGuardada fuente = FuenteGeneral;
             fuente.Tamano = 14;
             m.PonerFuente(fuente);
         }},
        {"the texts of the language given again", [](MarcoPrueba &m) { m.AplicarIdioma(); }},
        {"the lines page shown from code, then the teachers page by its tab", [this](MarcoPrueba &m) {
             m.MostrarPagina(PaginaMarco::TabAsig);
             clicPestana(PaginaMarco::TabProfes);
         }},
        {"every line shown before the page ever was", [](MarcoPrueba &m) { m.MostrarTodasLasLineas(); }},
        {"the lines read again out of view", [](MarcoPrueba &m) { m.AsigsAMemoria(); }},
    };
    for (const auto &p : pasos) {
        SCOPED_TRACE(p.que);
        EXPECT_EQ(recorrer(false, p.paso), recorrer(true, p.paso));
    }
}

} // namespace
