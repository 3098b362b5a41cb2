/*
 * Shows the studies of an import in a grid where the user types a level and a course for each, and
 * keeps what was typed for the next import. Showing the dialog opens CURSOST and can fill it from
 * CURSOST2; OK checks the rows and copies complete data back into CURSOST2. An error raised while
 * handling an event is stored and closes the dialog, and can be thrown again afterwards outside
 * Qt's event processing. The members result and result2 tell whether data are missing or the exit
 * was forced.
 */
#include "transfertool/Cursos.h"

#include "platform/Cp1252.h"
#include "platform/Mensaje.h"
#include "platform/dbase/Database.h"
#include "platform/dbase/DbError.h"
#include "transfertool/TMForm.h"
#include "transfertool/TablasIntercambio.h"

#include <algorithm>
#include <functional>

#include <QEvent>
#include <QStyle>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString Carpeta = QStringLiteral("C:\\ZTEMP");

QLabel *texto(QWidget *parent, const QString &text, const char *style = nullptr)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    if (style)
        label->setStyleSheet(QString::fromLatin1(style));
    return label;
}

// Empty once blanks and control characters at both ends are gone.
bool vacio(QByteArrayView valor)
{
    // The cast matters: where char is signed, a Windows-1252 letter such as 0xD1 would be negative
    // and count as blank. A value of no bytes is empty too, since all_of is true for no elements.
    return std::all_of(valor.begin(), valor.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

} // namespace

// The tables are only named here and opened when the dialog is shown. The model works on
// wwTableCursosT, so that table has to be declared before it in the class.
TControlCursos::TControlCursos(TMForm &main)
    : QDialog(&main), m_main(main), wwTableCursosT(Carpeta, QStringLiteral("CURSOST.DBF")),
      wwTableCursosT2(Carpeta, QStringLiteral("CURSOST2.DBF")), m_modelo(wwTableCursosT)
{
    setObjectName(QStringLiteral("ControlCursos"));
    construir();
}

TControlCursos::~TControlCursos() = default;

void TControlCursos::construir()
{
    setWindowTitle(QStringLiteral("Asignaci\u00f3n de Niveles y Cursos"));
    auto *layout = new QVBoxLayout(this);
    auto *titulo = texto(this, QStringLiteral("ASIGNACI\u00d3N DE NIVELES Y CURSOS"),
                         "font-weight: bold; text-decoration: underline;");
    titulo->setAlignment(Qt::AlignCenter);
    layout->addWidget(titulo);

    m_incidencias = texto(this, QStringLiteral("INCIDENCIAS EN EL TRASPASO"), "color: #c00000; font-weight: bold;");
    m_falta = texto(this, QStringLiteral("Se ha detectado que falta por indicar alg\u00fan NIVEL  o CURSO. Complete el/los "
                                         "datos que falten, para poder concluir el proceso, antes de Salir."));
    m_incidencias->setObjectName(QStringLiteral("LabelIncidencias"));
    m_falta->setObjectName(QStringLiteral("LabelFalta"));
    m_incidencias->hide();
    m_falta->hide();
    layout->addWidget(m_incidencias);
    layout->addWidget(m_falta);

    CursosTDBGrid = new QTableView(this);
    CursosTDBGrid->setObjectName(QStringLiteral("CursosTDBGrid"));
    CursosTDBGrid->setModel(&m_modelo);
    CursosTDBGrid->verticalHeader()->hide();
    CursosTDBGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    CursosTDBGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    CursosTDBGrid->installEventFilter(this);
    CursosTDBGrid->setMinimumHeight(220);
    layout->addWidget(CursosTDBGrid, 1);

    // The navigator over CURSOST's cursor.
    wwDBNavigator1 = new QWidget(this);
    wwDBNavigator1->setObjectName(QStringLiteral("wwDBNavigator1"));
    auto *navegador = new QHBoxLayout(wwDBNavigator1);
    navegador->setContentsMargins(0, 0, 0, 0);
    const struct
    {
        const char *name, *text, *tip;
        std::function<void(dbase::Table &)> accion;
    } botones[] = {
        {"First", "|<", "Primero", [](dbase::Table &t) { t.first(); }},
        {"PriorPage", "<<", "Diez atr\u00e1s", [](dbase::Table &t) { t.moveBy(-10); }},
        {"Prior", "<", "Anterior", [](dbase::Table &t) { t.prior(); }},
        {"Next", ">", "Siguiente", [](dbase::Table &t) { t.next(); }},
        {"NextPage", ">>", "Diez adelante", [](dbase::Table &t) { t.moveBy(10); }},
        {"Last", ">|", "\u00daltimo", [](dbase::Table &t) { t.last(); }},
        {"Edit", "\u270e", "Editar", [](dbase::Table &t) { t.edit(); }},
        {"Post", "\u2714", "Grabar", [](dbase::Table &t) { t.post(); }},
        {"Cancel", "\u2716", "Cancelar", [](dbase::Table &t) { t.cancel(); }},
        {"Refresh", "\u21bb", "Refrescar", [](dbase::Table &t) { t.refresh(); }},
    };
    for (const auto &b : botones) {
        auto *boton = new QToolButton(wwDBNavigator1);
        boton->setObjectName(QString::fromLatin1(b.name));
        boton->setText(QString::fromUtf8(b.text));
        boton->setToolTip(QString::fromUtf8(b.tip));
        // The action is copied into the lambda because the array ends with this method. While the
        // table is closed the buttons do nothing, and an error in an action ends the dialog
        // through manejar.
        connect(boton, &QToolButton::clicked, this, [this, accion = b.accion] {
            manejar([&] {
                if (wwTableCursosT.isActive())
                    accion(wwTableCursosT);
            });
        });
        navegador->addWidget(boton);
    }
    navegador->addStretch();
    layout->addWidget(wwDBNavigator1);

    layout->addWidget(texto(this, QStringLiteral("\u00a1 IMPORTANTE !"), "font-weight: bold;"));
    layout->addWidget(texto(this, QStringLiteral("Las Abreviaturas de sus Grupos (Unidades), se formar\u00e1n, en funci\u00f3n "
                                                 "del NIVEL y CURSO, del siguiente modo: ")));
    layout->addWidget(texto(this, QStringLiteral("Por ejemplo, NIVEL=ESO y CURSO=1 dar\u00eda como resultado")));
    layout->addWidget(texto(this, QStringLiteral("Abreviatura del Grupo = ESO1A"), "font-weight: bold;"));
    layout->addWidget(texto(this, QStringLiteral("y as\u00ed secuencialmente para el resto de Grupos del mismo NIVEL y "
                                                 "CURSO, ESO1B, ESO1C.")));
    layout->addWidget(texto(this, QStringLiteral("Luego es de vital IMPORTANCIA que para cada NIVEL sus 5 Primeros "
                                                 "caracteres sean DISTINTOS.")));
    layout->addWidget(texto(this, QStringLiteral("Ejemplos de Niveles: BCT=Bach.C.T., BHC=Bach.Hum., BT=Bach.Tecnol., "
                                                 "LS=Leng.Signos, GAD=Gest.Admin., EDSO=ESO Diversificaci\u00f3n, etc...")));

    auto *botones2 = new QHBoxLayout;
    m_atencion = texto(this, QStringLiteral("\u00a1 Atenci\u00f3n ! Si fuerza la Salida, los Datos recogidos ser\u00e1n INCOHERENTES."),
                       "color: #c00000;");
    m_atencion->setObjectName(QStringLiteral("LabelAtencion"));
    m_atencion->hide();
    BitBtn2 = new QPushButton(QStringLiteral("Forzar Salida Sin Terminar Proceso "), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    BitBtn2->hide();
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    botones2->addWidget(m_atencion, 1);
    botones2->addStretch();
    botones2->addWidget(BitBtn2);
    botones2->addWidget(BitBtn1);
    layout->addLayout(botones2);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { manejar([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { manejar([this] { BitBtn2Click(); }); });
    // setModel gives the grid a new selection model, so this connection has to come after it.
    connect(CursosTDBGrid->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
            [this] { CursosTDBGridColEnter(); });
    resize(640, 620);
}

// Runs a handler so that no std::exception leaves it into Qt's event processing, which is not made
// to carry exceptions. The exception is kept with its type in m_error and the dialog ends as
// rejected; a later error replaces an earlier one.
template <class F>
void TControlCursos::manejar(F &&handler)
{
    try {
        handler();
    } catch (const std::exception &) {
        m_error = std::current_exception();
        reject();
    }
}

// Throws the stored error with its original type, or simply returns when there is none. The error
// is not cleared, so a second call throws again.
void TControlCursos::relanzarError() const
{
    if (m_error)
        std::rethrow_exception(m_error);
}

void TControlCursos::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    manejar([this] { FormShow(); });
}

void TControlCursos::FormShow()
{
    wwTableCursosT.open();
    // The grid: code and name as they came, level and course to type.
    const struct
    {
        const char *field, *title;
        int width;
        bool editable;
    } columnas[] = {{"CLAVE", "C\u00d3D.RA\u00cdCES", 10, false},
                    {"ESTUD", "ESTUDIOS", 40, false},
                    {"NIVEL", "NIVEL", 5, true},
                    {"CURSO", "CURSO", 3, true}};
    // Hides the whole record first, so that fields outside the list above, such as ABREV and
    // TURNO, do not appear in the grid.
    for (int i = 0; i < wwTableCursosT.fieldCount(); ++i)
        wwTableCursosT.field(i).setVisible(false);
    for (const auto &c : columnas) {
        dbase::Field &field = wwTableCursosT.fieldByName(c.field);
        field.setVisible(true);
        field.setDisplayLabel(QString::fromUtf8(c.title));
        field.setDisplayWidth(c.width);
        field.setReadOnly(!c.editable);
    }
    wwTableCursosT.refresh();
    QHeaderView *header = CursosTDBGrid->horizontalHeader();
    // Only the view is rearranged; the columns of the model keep their numbers. Filling the
    // positions from left to right leaves those already placed alone. From NIVEL, CURSO, CLAVE,
    // ESTUD, for example, moving CLAVE to 0 and ESTUD to 1 already gives the wanted order. Widths
    // have a floor of 6 letters, so CURSO with its 3 gets 6.
    for (int visual = 0; visual < int(std::size(columnas)); ++visual) {
        for (int column = 0; column < m_modelo.columnCount(); ++column)
            if (m_modelo.fieldAt(column).name() == columnas[visual].field) {
                header->moveSection(header->visualIndex(column), visual);
                CursosTDBGrid->setColumnWidth(column, fontMetrics().horizontalAdvance(u'M') * std::max(columnas[visual].width, 6));
            }
    }

    if (carpetaTieneCursos2()) {
        const int respuesta = Mensaje(toCp1252(QStringLiteral("Existen Niveles y Cursos ya definidos de una Importaci\u00f3n "
                                                              "anterior.\n\r\u00bfQuiere recuperar las codificaciones "
                                                              "introducidas anteriormente?")),
                                      toCp1252(QStringLiteral("Recuperaci\u00f3n de Niveles y Cursos importados anteriormente")),
                                      MB_OKCANCEL | MB_ICONEXCLAMATION);
        // OK copies the earlier level and course into the rows with the same CLAVE and leaves the
        // rest as they came. Another answer deletes CURSOST2 with the earlier entries, and a later
        // OK in the dialog with complete data builds it anew.
        if (respuesta == IDOK) {
            abrirCursos2();
            for (wwTableCursosT.first(); !wwTableCursosT.eof(); wwTableCursosT.next()) {
                const QByteArray clave = wwTableCursosT.fieldByName("CLAVE").asBytes();
                if (!wwTableCursosT2.locate(QStringLiteral("CLAVE"), {clave}, 0))
                    continue;
                wwTableCursosT.edit();
                wwTableCursosT.fieldByName("NIVEL").setBytes(wwTableCursosT2.fieldByName("NIVEL").asBytes());
                wwTableCursosT.fieldByName("CURSO").setBytes(wwTableCursosT2.fieldByName("CURSO").asBytes());
                wwTableCursosT.post();
            }
            wwTableCursosT2.close();
            wwTableCursosT.first();
        } else {
            BorrarTablaIntercambio(dbase::Database::get(Carpeta), QStringLiteral("CURSOST2"));
        }
    }
    // With the main window's result already set, the forced exit and its warning are offered at
    // once; moving to another column hides them again.
    if (m_main.result) {
        BitBtn2->show();
        m_atencion->show();
    }
}

// A table of another layout is refused before anything is read or written.
void TControlCursos::abrirCursos2()
{
    wwTableCursosT2.open();
    for (const char *campo : {"CLAVE", "NIVEL", "CURSO"})
        wwTableCursosT2.fieldByName(campo);
}

bool TControlCursos::carpetaTieneCursos2() const
{
    return dbase::Database::get(Carpeta).tableExists(QStringLiteral("CURSOST2.DBF"));
}

// Closes the table and accepts in both cases, so result and not the dialog code tells whether data
// are missing. Complete rows are saved to CURSOST2, while a gap sets result, shows a message and
// saves nothing there. A row with NIVEL ESO and a blank CURSO, for example, is a gap.
void TControlCursos::BitBtn1Click()
{
    result = false;
    // Posts the row still being typed, so that the check below sees its new values.
    CursosTDBGridExit();
    for (wwTableCursosT.first(); !wwTableCursosT.eof(); wwTableCursosT.next())
        if (vacio(wwTableCursosT.fieldByName("NIVEL").asBytes()) || vacio(wwTableCursosT.fieldByName("CURSO").asBytes())) {
            result = true;
            break;
        }
    if (result) {
        m_incidencias->show();
        m_falta->show();
        TMForm::MensajeTransferencia(QStringLiteral("\u00a1Atenci\u00f3n! Falta alg\u00fan Dato"), MB_OK);
        BitBtn2->show();
    } else {
        // CURSOST2 is missing on a first import or after the user declined the old entries; it is
        // then created with the field list of the exchange tables.
        if (!carpetaTieneCursos2())
            dbase::Database::get(Carpeta).createTable(QStringLiteral("CURSOST2.DBF"),
                                                      {BuscarTablaIntercambio(QStringLiteral("CURSOST2"))->campos, {}});
        abrirCursos2();
        for (wwTableCursosT.first(); !wwTableCursosT.eof(); wwTableCursosT.next()) {
            const QByteArray clave = wwTableCursosT.fieldByName("CLAVE").asBytes();
            // Merges by CLAVE: a known study gets just its new level and course, a new one is
            // added with its other fields as well. Rows of CURSOST2 whose CLAVE is not in this
            // import stay, so their entries are kept for later.
            if (wwTableCursosT2.locate(QStringLiteral("CLAVE"), {clave}, 0)) {
                wwTableCursosT2.edit();
            } else {
                wwTableCursosT2.append();
                for (const char *campo : {"ABREV", "TURNO", "CLAVE", "ESTUD"})
                    wwTableCursosT2.fieldByName(campo).setBytes(wwTableCursosT.fieldByName(campo).asBytes());
            }
            wwTableCursosT2.fieldByName("NIVEL").setBytes(wwTableCursosT.fieldByName("NIVEL").asBytes());
            wwTableCursosT2.fieldByName("CURSO").setBytes(wwTableCursosT.fieldByName("CURSO").asBytes());
            wwTableCursosT2.post();
        }
        wwTableCursosT2.close();
    }
    wwTableCursosT.close();
    accept();
}

// Leaves without checking the rows or saving to CURSOST2. Since result is cleared, result2 with
// the value "fuera" is what marks the forced exit.
void TControlCursos::BitBtn2Click()
{
    wwTableCursosT.close();
    result = false;
    result2 = QStringLiteral("fuera");
    reject();
}

// Puts the current row into Edit when the grid gets the focus; an empty table has no row to edit,
// and a row already being changed is left alone.
void TControlCursos::CursosTDBGridEnter()
{
    const auto state = wwTableCursosT.state();
    if (wwTableCursosT.isActive() && state != dbase::Table::State::Edit && state != dbase::Table::State::Insert
        && !wwTableCursosT.isEmpty())
        wwTableCursosT.edit();
}

// Does nothing unless a row is being changed, so it can run twice: once when a click on OK takes
// the focus from the grid, and again from BitBtn1Click.
void TControlCursos::CursosTDBGridExit()
{
    const auto state = wwTableCursosT.state();
    if (state == dbase::Table::State::Edit || state == dbase::Table::State::Insert)
        wwTableCursosT.post();
}

void TControlCursos::CursosTDBGridColEnter()
{
    BitBtn2->hide();
    m_atencion->hide();
}

// Sees the grid's events before the grid does. The focus events are passed on after their handler
// has run, but Enter ends here, as the dialog could otherwise take it for a press of its default
// button.
bool TControlCursos::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == CursosTDBGrid) {
        switch (event->type()) {
        case QEvent::FocusIn:
            manejar([this] { CursosTDBGridEnter(); });
            break;
        case QEvent::FocusOut:
            manejar([this] { CursosTDBGridExit(); });
            break;
        case QEvent::KeyPress:
            // Enter goes on to the next column, as the typist expects.
            if (const auto *key = static_cast<QKeyEvent *>(event);
                key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                const QModelIndex current = CursosTDBGrid->currentIndex();
                QHeaderView *header = CursosTDBGrid->horizontalHeader();
                // The next column is looked up by its position on screen, because FormShow moved
                // the sections. Behind the last column logicalIndex gives -1 and the cell stays;
                // without a current cell the position would come out as 0, hence the test of
                // isValid.
                const int next = header->logicalIndex(header->visualIndex(current.column()) + 1);
                if (current.isValid() && next >= 0)
                    CursosTDBGrid->setCurrentIndex(m_modelo.index(current.row(), next));
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
