/*
 * Leads the user through merging two timetable files in three pages: choosing the files, setting
 * the period at which each begins, and the merge itself. The work hangs on MostrarPagina: entering
 * page 2 reads both files' period counts and proposes starts, and entering page 3 runs the merge
 * and closes the dialog. The path labels of page 1 are the wizard's store for the chosen files, as
 * later pages read the paths back from them. The outcome is left in Tag, 1 for success and 0 for
 * failure, both as a member and as a property.
 */
#include "shell/FormAsistenteFundirHorarios.h"

#include "shell/Componentes.h"
#include "shell/Config.h"
#include "shell/FundirHorarios.h"

#include "platform/Cp1252.h"
#include "platform/DialogoArchivo.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

QLabel *nota(QWidget *padre, const char *nombre, const QString &texto)
{
    auto *l = componente<QLabel>(padre, nombre, texto);
    // Lets a long note fold to the width of its panel instead of widening the dialog.
    l->setWordWrap(true);
    return l;
}

// Busy while it lives: the hourglass of a long merge.
class CursorEspera
{
public:
    // Qt keeps override cursors on a stack, so each set needs its own restore; the destructor
    // gives it on every way out of the block, and a copy would restore twice.
    CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { QApplication::restoreOverrideCursor(); }
    CursorEspera(const CursorEspera &) = delete;
    CursorEspera &operator=(const CursorEspera &) = delete;
};

} // namespace

TFormAsistenteFundirHorarios::TFormAsistenteFundirHorarios(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormAsistenteFundirHorarios"));
    setWindowTitle(QStringLiteral("Asistente para combinar horarios"));
    // Without a frame there is no title bar, so the bottom panel carries the title and the button
    // that closes the wizard.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);

    auto *marco = new QVBoxLayout(this);
    // The pages sit in one column with the same stretch. A hidden panel takes no room, so the
    // visible one fills the space, and the common minimum size gives every page the same least
    // room.
    const auto pagina = [this, marco](const char *nombre) {
        auto *panel = componente<QFrame>(this, nombre);
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setMinimumSize(460, 240);
        marco->addWidget(panel, 1);
        return panel;
    };

    Panel1 = pagina("Panel1");
    LSeleccione = componente<QLabel>(Panel1, "LSeleccione", QStringLiteral("Seleccione los horarios que quiere combinar"));
    QFont grande = LSeleccione->font();
    grande.setBold(true);
    LSeleccione->setFont(grande);
    LNota = nota(Panel1, "LNota",
                 QStringLiteral("Los horarios deben haber sido confeccionados con Zentowin O6 o versiones posteriores. "
                                "Si han sido realizados con alguna versi\u00F3n anterior,  pueden ser cargados y "
                                "salvados de  nuevo con esta vesi\u00F3n."));
    BHorario1 = componente<QPushButton>(Panel1, "BHorario1", QStringLiteral("&Horario &1"));
    BHorario2 = componente<QPushButton>(Panel1, "BHorario2", QStringLiteral("&Horario &2"));
    LHorario11 = componente<QLabel>(Panel1, "LHorario11");
    LHorario12 = componente<QLabel>(Panel1, "LHorario12");
    auto *p1 = new QGridLayout(Panel1);
    p1->addWidget(LSeleccione, 0, 0, 1, 2);
    p1->addWidget(LNota, 1, 0, 1, 2);
    p1->addWidget(BHorario1, 2, 0);
    p1->addWidget(LHorario11, 2, 1);
    p1->addWidget(BHorario2, 3, 0);
    p1->addWidget(LHorario12, 3, 1);
    p1->setColumnStretch(1, 1);
    // The empty row below the last widget takes the spare height and keeps the rows above
    // together.
    p1->setRowStretch(4, 1);

    Panel2 = pagina("Panel2");
    LHorario21 = componente<QLabel>(Panel2, "LHorario21");
    LHorario22 = componente<QLabel>(Panel2, "LHorario22");
    LHoras = componente<QLabel>(Panel2, "LHoras", QStringLiteral("Horas"));
    LComienzo = componente<QLabel>(Panel2, "LComienzo", QStringLiteral("Comienzo"));
    LnHoras1 = componente<QLabel>(Panel2, "LnHoras1");
    LnHoras2 = componente<QLabel>(Panel2, "LnHoras2");
    EdCom1 = componente<QLineEdit>(Panel2, "EdCom1");
    EdCom2 = componente<QLineEdit>(Panel2, "EdCom2");
    for (QLineEdit *e : {EdCom1, EdCom2})
        e->setMaximumWidth(50);
    LPrimera = componente<QLabel>(Panel2, "LPrimera", QStringLiteral("Primera hora:"));
    LComHor = componente<QLabel>(Panel2, "LComHor");
    LUltima = componente<QLabel>(Panel2, "LUltima", QStringLiteral("\u00DAltima hora:"));
    LFinHor = componente<QLabel>(Panel2, "LFinHor");
    LNotaHoras = nota(Panel2, "LNotaHoras",
                      QStringLiteral("Compruebe o modifique las horas de comienzo. Tenga en cuenta que se "
                                     "perder\u00E1n  las horas por encima de la n\u00BA 20."));
    LNotaConexiones = nota(Panel2, "LNotaConexiones",
                           QStringLiteral("Si coinciden conexiones en los dos horarios, se cambiar\u00E1n los "
                                          "n\u00FAmeros de las del segundo ."));
    auto *p2 = new QGridLayout(Panel2);
    p2->addWidget(LHoras, 0, 1);
    p2->addWidget(LComienzo, 0, 2);
    p2->addWidget(LHorario21, 1, 0);
    p2->addWidget(LnHoras1, 1, 1);
    p2->addWidget(EdCom1, 1, 2);
    p2->addWidget(LHorario22, 2, 0);
    p2->addWidget(LnHoras2, 2, 1);
    p2->addWidget(EdCom2, 2, 2);
    p2->addWidget(LPrimera, 3, 0);
    p2->addWidget(LComHor, 3, 1);
    p2->addWidget(LUltima, 4, 0);
    p2->addWidget(LFinHor, 4, 1);
    p2->addWidget(LNotaHoras, 5, 0, 1, 3);
    p2->addWidget(LNotaConexiones, 6, 0, 1, 3);
    p2->setColumnStretch(0, 1);
    p2->setRowStretch(7, 1);

    Panel3 = pagina("Panel3");
    LCombinando = componente<QLabel>(Panel3, "LCombinando", QStringLiteral("Combinando horarios"));
    LCombinando->setFont(grande);
    LCombinando->setAlignment(Qt::AlignCenter);
    (new QVBoxLayout(Panel3))->addWidget(LCombinando);

    Panel4 = componente<QFrame>(this, "Panel4");
    LTitulo = componente<QLabel>(Panel4, "LTitulo", QStringLiteral("Asistente para combinar horarios"));
    BAnterior = componente<QPushButton>(Panel4, "BAnterior", QStringLiteral("&Anterior"));
    BSiguiente = componente<QPushButton>(Panel4, "BSiguiente", QStringLiteral("&Siguiente"));
    BCerrar = componente<QPushButton>(Panel4, "BCerrar", QStringLiteral("&Cerrar"));
    BAyuda = componente<QPushButton>(Panel4, "BAyuda", QStringLiteral("A&yuda"));
    auto *p4 = new QHBoxLayout(Panel4);
    p4->addWidget(LTitulo, 1);
    for (QPushButton *b : {BAnterior, BSiguiente, BCerrar, BAyuda})
        p4->addWidget(b);
    marco->addWidget(Panel4);

    connect(BAnterior, &QPushButton::clicked, this, &TFormAsistenteFundirHorarios::BAnteriorClick);
    connect(BSiguiente, &QPushButton::clicked, this, &TFormAsistenteFundirHorarios::BSiguienteClick);
    connect(BCerrar, &QPushButton::clicked, this, &TFormAsistenteFundirHorarios::BCerrarClick);
    connect(BAyuda, &QPushButton::clicked, this, &TFormAsistenteFundirHorarios::BAyudaClick);
    // Both file buttons share one handler, which is told the button pressed in order to choose the
    // label to fill.
    for (QPushButton *b : {BHorario1, BHorario2})
        connect(b, &QPushButton::clicked, this, [this, b] { BHorario1Click(b); });
    // textEdited is sent for the user's typing but not for setText, so filling the fields in
    // MostrarPagina does not come back through EdComChange.
    for (QLineEdit *e : {EdCom1, EdCom2})
        connect(e, &QLineEdit::textEdited, this, &TFormAsistenteFundirHorarios::EdComChange);

    // Comes last because it shows and hides the panels created above.
    MostrarPagina();
}

void TFormAsistenteFundirHorarios::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred on the part of the screen free of task bars. On an area of 1920x1040 at the origin,
    // a 600x400 dialog goes to (959 - 299, 519 - 199) = (660, 320).
    if (const QScreen *pantalla = screen())
        move(pantalla->availableGeometry().center() - rect().center());
}

void TFormAsistenteFundirHorarios::MostrarPagina()
{
    Panel1->setVisible(m_pagina == 1);
    Panel2->setVisible(m_pagina == 2);
    Panel3->setVisible(m_pagina == 3);
    if (m_pagina == 2) {
        LHorario21->setText(QFileInfo(LHorario11->text()).fileName());
        LHorario22->setText(QFileInfo(LHorario12->text()).fileName());
        // Each entry to page 2 starts afresh, so starts typed on an earlier visit are replaced by
        // the proposals. m_cabeceras counts the headers read so far, 0 to 2.
        m_horas1 = m_horas2 = m_inicio1 = m_inicio2 = m_cabeceras = 0;
        // A count of 0 or less ends the wizard here, before Tag is touched.
        if (!LeerCabecera(LHorario11->text())) {
            close();
            return;
        }
        // Must be copied before the second LeerCabecera, which overwrites m_horasLeidas.
        m_horas1 = m_horasLeidas;
        m_inicio1 = 1;
        m_cabeceras = 1;
        if (!LeerCabecera(LHorario12->text())) {
            close();
            return;
        }
        m_horas2 = m_horasLeidas;
        // Proposes the second timetable right after the first: with 6 periods in the first, it
        // starts at 7.
        m_inicio2 = m_horas1 + 1;
        m_cabeceras = 2;
        LnHoras1->setText(QString::number(m_horas1));
        LnHoras2->setText(QString::number(m_horas2));
        EdCom1->setText(QString::number(m_inicio1));
        EdCom2->setText(QString::number(m_inicio2));
        // Setting the edits by code does not trigger EdComChange, so the first and last period are
        // refreshed by hand.
        mostrarDia();
    } else if (m_pagina == 3) {
        bool fundido = false;
        {
            const CursorEspera espera;
            // The merge holds up the event loop; handling the pending events first lets the
            // "Combinando horarios" page be painted.
            QApplication::processEvents();
            // Uses the starts kept in the members, not the text of the edits, which may be empty
            // or half typed. The block ends before close(), so the normal cursor is back by then.
            fundido = FundirHorarios(LHorario11->text(), m_inicio1, LHorario12->text(), m_inicio2);
        }
        Tag = fundido ? 1 : 0;
        // The main window reads the result as any merge wizard's property.
        setProperty("Tag", Tag);
        close();
    }
}

// Works from the members alone, so callers must set the starts and counts before calling it.
void TFormAsistenteFundirHorarios::mostrarDia()
{
    const DiaFundido dia = DiaDeFusion(m_inicio1, m_horas1, m_inicio2, m_horas2);
    LComHor->setText(QString::number(dia.primera));
    LFinHor->setText(QString::number(dia.ultima));
}

void TFormAsistenteFundirHorarios::BAnteriorClick()
{
    if (m_pagina <= 1)
        return;
    // Going back to a page runs its entry step again in MostrarPagina, not just its display.
    --m_pagina;
    MostrarPagina();
}

void TFormAsistenteFundirHorarios::BSiguienteClick()
{
    if (m_pagina >= 3)
        return;
    // Stepping from page 2 to 3 starts the merge at once, with no further question.
    ++m_pagina;
    MostrarPagina();
}

void TFormAsistenteFundirHorarios::BCerrarClick()
{
    close();
}

// There is no help page for the wizard.
void TFormAsistenteFundirHorarios::BAyudaClick() {}

void TFormAsistenteFundirHorarios::BHorario1Click(QObject *sender)
{
    FileDialogRequest pedido;
    pedido.kind = FileDialogRequest::Open;
    // The dialog opens in the folder held in UltimaCarpeta, a cp1252 field that must be converted
    // to a QString first.
    pedido.folder = fromCp1252(fieldBytes(UltimaCarpeta));
    pedido.filter = QStringLiteral("Archivos Zentos (*.dat)|*.dat");
    pedido.defaultExt = QStringLiteral("dat");
    const QString elegido = DialogoArchivo(pedido);
    // A cancelled dialog keeps the file chosen before.
    if (elegido.isEmpty())
        return;
    (sender == BHorario2 ? LHorario12 : LHorario11)->setText(elegido);
}

void TFormAsistenteFundirHorarios::EdComChange()
{
    // Ties each edit to the member it sets, so one loop serves both. inicio is a reference, so
    // assigning to it changes the member even through the const loop variable.
    const struct
    {
        QLineEdit *edit;
        int &inicio;
    } campos[] = {{EdCom1, m_inicio1}, {EdCom2, m_inicio2}};
    for (const auto &c : campos) {
        bool ok = false;
        const int valor = c.edit->text().trimmed().toInt(&ok);
        // An empty or unfinished entry is left alone so the user can clear the field and type
        // anew; meanwhile the last good value stays in force. After clearing a "7", the start is
        // still 7.
        if (!ok)
            continue;
        // A number below 1 is refused by putting the last good value back: typing 0 over a 7 shows
        // 7 again.
        if (valor < 1) {
            const QSignalBlocker bloqueo(c.edit);
            c.edit->setText(QString::number(c.inicio));
        } else {
            c.inicio = valor;
        }
    }
    // Runs even when an entry was refused; the day shown then rests on the values kept.
    mostrarDia();
}

int TFormAsistenteFundirHorarios::LeerCabecera(const QString &ruta)
{
    // The count itself stays in m_horasLeidas for the caller to collect; the return value only
    // tells whether it is above 0.
    m_horasLeidas = HorasDeHorario(ruta);
    return m_horasLeidas > 0 ? 1 : 0;
}
