/*
 * Shows the incidents of a generation run as a one-column, read-only grid copied from the
 * incidents table. The constructor only lays out the window and names the table; AbrirTabla opens
 * it and fills the grid, and CerrarTabla closes it. Whoever shows the window must therefore call
 * AbrirTabla after constructing it. The table stays open and on its first row in between, while
 * printing is passed on to the main window.
 */
#include "generationwindow/FormIncidencias.h"

#include "shell/Componentes.h"
#include "shell/Main.h"

#include "generation/Incidencias.h"

#include "platform/Cp1252.h"
#include "platform/dbase/Field.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFormIncidencias *FormIncidencias = nullptr;

namespace {

// Colours of the list (0x00BBGGRR): the background and titles, and every
// other row.
const QColor Fondo(0xFF, 0xFF, 0xF5);
const QColor FilaAlterna(0xFD, 0xE6, 0x86);
// The column holds this many characters of the list's font.
constexpr int AnchoTexto = 200;

} // namespace

// The table object is bound to its alias and file name here but not opened, so constructing the
// window does not need the file to exist.
TFormIncidencias::TFormIncidencias(QWidget *parent)
    : QDialog(parent),
      wwTableIncidencias(QString::fromLatin1(AliasIncidencias), QStringLiteral("inciden.dbf"))
{
    setObjectName(QStringLiteral("FormIncidencias"));
    setWindowTitle(fromCp1252("Incidencias en la generaci\xF3n"));
    resize(760, 420);

    auto *columna = new QVBoxLayout(this);
    auto *arriba = componente<QWidget>(this, "Panel1");
    auto *fila = new QHBoxLayout(arriba);
    fila->setContentsMargins(4, 4, 4, 4);
    LTitulo = componente<QLabel>(arriba, "Label1",
                                 fromCp1252("Durante la generaci\xF3n se han producido algunas incidencias"));
    QFont negrita = LTitulo->font();
    negrita.setBold(true);
    LTitulo->setFont(negrita);
    QPalette marino = LTitulo->palette();
    marino.setColor(QPalette::WindowText, QColor(0, 0, 128));
    LTitulo->setPalette(marino);
    fila->addWidget(LTitulo, 1);
    BImprimir = componente<QPushButton>(arriba, "BImprimir", QStringLiteral("&Imprimir"));
    BCerrar = componente<QPushButton>(arriba, "BCerrar", QStringLiteral("&Cerrar"));
    fila->addWidget(BImprimir);
    fila->addWidget(BCerrar);
    columna->addWidget(arriba);

    wwDBGrid1 = componente<QTableWidget>(this, "wwDBGrid1");
    wwDBGrid1->setColumnCount(1);
    wwDBGrid1->setHorizontalHeaderLabels({QStringLiteral("Advertencias")});
    wwDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwDBGrid1->setWordWrap(true);
    wwDBGrid1->setAlternatingRowColors(true);
    wwDBGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    wwDBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Word wrap and rows sized to their contents work together: when the user narrows the column,
    // long texts wrap and their rows grow.
    wwDBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // With an average character 6 pixels wide the column takes 1200, more than the 760 of the
    // window, so the horizontal scroll bar appears as needed.
    wwDBGrid1->setColumnWidth(0, QFontMetrics(wwDBGrid1->font()).averageCharWidth() * AnchoTexto);
    QPalette colores = wwDBGrid1->palette();
    colores.setColor(QPalette::Base, Fondo);
    colores.setColor(QPalette::AlternateBase, FilaAlterna);
    colores.setColor(QPalette::Text, Qt::black);
    wwDBGrid1->setPalette(colores);
    // The header sections are coloured through a style sheet, separately from the grid's palette;
    // name() gives the colour as #rrggbb.
    wwDBGrid1->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: %1; color: black; }").arg(Fondo.name()));
    columna->addWidget(wwDBGrid1, 1);

    connect(BImprimir, &QPushButton::clicked, this, &TFormIncidencias::BImprimirClick);
    connect(BCerrar, &QPushButton::clicked, this, &QDialog::accept);
}

void TFormIncidencias::AbrirTabla()
{
    wwTableIncidencias.open();
    // Chosen before the loop, because the index decides the order in which the rows reach the
    // grid.
    wwTableIncidencias.setIndexName(QStringLiteral("NASIG"));
    // The list printed from here titles its column as the grid does.
    wwTableIncidencias.fieldByName("TEXTO").setDisplayLabel(wwDBGrid1->horizontalHeaderItem(0)->text());
    // Emptying the grid first lets the method be called again without doubling the rows.
    wwDBGrid1->setRowCount(0);
    for (wwTableIncidencias.first(); !wwTableIncidencias.eof(); wwTableIncidencias.next()) {
        const int fila = wwDBGrid1->rowCount();
        wwDBGrid1->insertRow(fila);
        // trimmed drops the blanks around the text; the grid takes ownership of the item in
        // setItem.
        auto *celda =
            new QTableWidgetItem(fromCp1252(wwTableIncidencias.fieldByName("TEXTO").asBytes()).trimmed());
        celda->setForeground(Qt::black);
        wwDBGrid1->setItem(fila, 0, celda);
    }
    // The loop leaves the table at its end; going back to the first row gives later readers of the
    // open table a valid starting point.
    wwTableIncidencias.first();
}

void TFormIncidencias::CerrarTabla()
{
    // The grid keeps its rows after this, since their texts were copied into items.
    wwTableIncidencias.close();
}

void TFormIncidencias::BImprimirClick()
{
    // Without a main window the button does nothing.
    if (MainForm)
        MainForm->FilePrint();
}
