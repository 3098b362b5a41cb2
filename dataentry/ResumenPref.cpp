// The page "Resumen de pref.": for every hour of the week, how many of the
// chosen subjects' lines, groups, teachers or rooms may and may not be placed
// there.

#include "dataentry/ComunDatos.h"
#include "dataentry/Datos.h"

#include "shell/Config.h"
#include "shell/FlowLayout.h"
#include "shell/Fuentes.h"
#include "shell/SelectorDatos.h"

#include "core/Ajustes.h"
#include "core/Estructura.h"
#include "core/Medidas.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A picker's text as a pattern: its first 10 characters, the longest
// abbreviation, trimmed at both ends.
QByteArray patronSelector(const QLineEdit *selector)
{
    // The cut comes before the trim, so leading blanks use up part of the ten characters: two
    // blanks and "MATEMATICAS" leave "MATEMATI".
    return toCp1252(selector->text()).left(10).trimmed();
}

// The grid takes ownership of the item and deletes the one it replaces at that place. With
// ItemIsEnabled as its single flag, the cell can be neither selected nor edited.
void ponerCelda(QTableWidget &grid, int fila, int columna, const QString &texto)
{
    auto *celda = new QTableWidgetItem(texto);
    celda->setFlags(Qt::ItemIsEnabled);
    grid.setItem(fila, columna, celda);
}

} // namespace

// Builds the pickers and the four buttons in a panel placed above what the page's layout already
// holds. SGResPref and that layout must exist before the call, and the layout must be a
// QVBoxLayout, since the cast does not check it.
void TMarcoDatos::crearPaginaResPref()
{
    TDataMod &d = dm();
    QWidget *pagina = Tabs[std::size_t(PaginaMarco::TabResPref)];
    auto *panel = new QWidget(pagina);
    panel->setObjectName(QStringLiteral("Panel8"));
    // The pickers and buttons wrap on a narrow window.
    auto *fila = new FlowLayout(panel);
    const std::vector<ColumnaSelector> columnas{{"ABREV", QStringLiteral("Abrev.")},
                                                {"NOMBRE", QStringLiteral("Nombre")}};
    // The member edit is a reference to the frame's own pointer, so the assignment in the loop
    // sets wwDBLookupComboDlgNomAsg1 and its fellows, which TabResPrefShow and BResPrefClick read
    // later.
    const struct
    {
        QLineEdit *&edit;
        const char *nombre;
        const char *titulo;
        dbase::Table &lista;
    } selectores[] = {
        {wwDBLookupComboDlgNomAsg1, "wwDBLookupComboDlgNomAsg1", "Nombres de asignaturas", d.TablaNomAsgList},
        {wwDBLookupComboDlgProfes1, "wwDBLookupComboDlgProfes1", "Profesores", d.TablaProfList},
        {wwDBLookupComboDlgGrupos1, "wwDBLookupComboDlgGrupos1", "Grupos", d.TablaGrupList},
        {wwDBLookupComboDlgAulas1, "wwDBLookupComboDlgAulas1", "Aulas", d.TablaAulaList},
    };
    for (const auto &s : selectores) {
        auto *selector = new SelectorDatos(QString::fromLatin1(s.nombre) + QStringLiteral("Lista"),
                                           QString::fromLatin1(s.titulo), s.lista, columnas, this);
        selector->eligeCampo = true;
        m_selectores.push_back(selector);
        s.edit = EditConSelector(panel, s.nombre, selector);
        s.edit->setToolTip(selector->titulo());
        fila->addWidget(s.edit);
    }
    auto *botones = new QWidget(panel);
    botones->setObjectName(QStringLiteral("fcButtonGroup6"));
    auto *filaBotones = new FlowLayout(botones);
    filaBotones->setContentsMargins(0, 0, 0, 0);
    auto *grupo = new QButtonGroup(botones);
    const std::pair<const char *, const char *> definiciones[] = {
        {"BPrefAsig", "Asignaturas"}, {"BPrefGrup", "Grupos"}, {"BPrefProf", "Profesores"}, {"BPrefAula", "Aulas"}};
    // The tags run 1 to 4 in the order of definiciones, and BResPrefClick hands tag - 1 on as the
    // kind to count. The order of the buttons therefore carries meaning, and it differs from that
    // of the pickers, where teachers come before groups.
    int tag = 1;
    for (const auto &[nombre, titulo] : definiciones) {
        auto *boton = new QPushButton(QString::fromLatin1(titulo), botones);
        boton->setObjectName(QLatin1String(nombre));
        boton->setProperty("Tag", tag);
        grupo->addButton(boton, tag++);
        filaBotones->addWidget(boton);
    }
    connect(grupo, &QButtonGroup::idClicked, this, [this](int tagBoton) { BResPrefClick(tagBoton); });
    fila->addWidget(botones);
    static_cast<QVBoxLayout *>(pagina->layout())->insertWidget(0, panel);

    // The grid's own headers are hidden because BResPrefClick writes the headings into rows 0 to 2
    // and column 0.
    SGResPref->horizontalHeader()->hide();
    SGResPref->verticalHeader()->hide();
    SGResPref->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// Makes the page ready without counting anything: the lists behind the pickers are opened if
// closed and each picker goes back to "*". The grid keeps its content until a button is pressed.
void TMarcoDatos::TabResPrefShow()
{
    ponerPagina(nullptr, nullptr, nullptr);
    DesactivarEdicion();
    ocultarHerramientas();
    TDataMod &d = dm();
    for (dbase::Table *lista : {&d.TablaNomAsgList, &d.TablaProfList, &d.TablaGrupList, &d.TablaAulaList})
        protegido([lista] {
            if (!lista->isActive())
                lista->open();
        });
    for (QLineEdit *selector :
         {wwDBLookupComboDlgNomAsg1, wwDBLookupComboDlgProfes1, wwDBLookupComboDlgGrupos1, wwDBLookupComboDlgAulas1})
        selector->setText(QStringLiteral("*"));
}

// Counts afresh with the four patterns as they stand and redraws the whole grid. A tag outside 1
// to 4 leaves the grid as it was.
void TMarcoDatos::BResPrefClick(int tag)
{
    if (tag < 1 || tag > 4)
        return;
    ResumenSemana resumen{};
    ResumenPreferencias(patronSelector(wwDBLookupComboDlgNomAsg1), patronSelector(wwDBLookupComboDlgGrupos1),
                        patronSelector(wwDBLookupComboDlgProfes1), patronSelector(wwDBLookupComboDlgAulas1), tag - 1,
                        resumen);

    QTableWidget &grid = *SGResPref;
    // Column 0 holds the hours and day dia takes columns 2 * dia + 1 and 2 * dia + 2, one per half
    // hour; three heading rows come first. With 5 days of 8 hours that makes 11 columns and 11
    // rows.
    grid.clear();
    grid.setFont(QFontDe(FuenteGeneral));
    grid.setColumnCount(NumDias * 2 + 1);
    grid.setRowCount(NumHoras + 3);
    // Measured from the grid's font, so the font has to be set before this line.
    const int ancho = QFontMetrics(grid.font()).horizontalAdvance(QStringLiteral("O0000000")) + 6;
    for (int c = 0; c < grid.columnCount(); ++c) {
        grid.setColumnWidth(c, ancho);
        // Without half hours the second column of each day, an even one, is hidden rather than
        // left out, so the column arithmetic stays the same. Passing false shows it again once
        // half hours are turned on.
        grid.setColumnHidden(c, !MediasHoras && c > 0 && c % 2 == 0);
    }
    ponerCelda(grid, 1, 0, texto("SHora", "Hora"));
    for (int dia = 0; dia < NumDias; ++dia) {
        const int primera = 2 * dia + 1;
        ponerCelda(grid, 0, primera, fieldText(NombresDias[dia]));
        if (MediasHoras) {
            ponerCelda(grid, 1, primera, QStringLiteral("1\u00AA/2"));
            ponerCelda(grid, 1, primera + 1, QStringLiteral("2\u00AA/2"));
        }
        for (int mitad = 0; mitad < 2; ++mitad)
            ponerCelda(grid, 2, primera + mitad, QStringLiteral(".p/xz"));
        for (int hora = 0; hora < NumHoras; ++hora) {
            // The hours of one day lie together: with 8 hours a day, hour 3 of day 2 is entry 3 +
            // 2 * 8 = 19. Its counts 0 and 1 belong to the first half, 2 and 3 to the second.
            const ResumenHora &cuenta = resumen[std::size_t(hora + dia * NumHoras)];
            for (int mitad = 0; mitad < 2; ++mitad)
                ponerCelda(grid, hora + 3, primera + mitad,
                           QString::asprintf("%d/%d", cuenta[std::size_t(2 * mitad)],
                                             cuenta[std::size_t(2 * mitad + 1)]));
        }
    }
    // Hours count from 0 in the code and from 1 on screen, so hour 0 shows as 1 in row 3.
    for (int hora = 0; hora < NumHoras; ++hora)
        ponerCelda(grid, hora + 3, 0, QString::asprintf("%2d", hora + 1));
}
