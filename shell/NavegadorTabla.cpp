/*
 * Moves a table's cursor from a row of buttons and from a search dialog. NavegadorTabla sends its
 * cursor moves through mover, which does nothing on a closed table; its search button opens
 * DialogoBuscarTabla instead. The dialog copies the rows of a second table, the list, into a list
 * widget, and only on accept locates the chosen key in the navigator's table. Both classes hold
 * references to the tables, which must outlive them.
 */
#include "shell/NavegadorTabla.h"

#include "shell/IconosEstandar.h"
#include "shell/Main.h"

#include "platform/Cp1252.h"
#include "platform/dbase/DbError.h"
#include "platform/dbase/Table.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

// Fills the list widget once, so later changes in lista do not show. destino is only read here, to
// find the row to start on.
DialogoBuscarTabla::DialogoBuscarTabla(QWidget *parent, dbase::Table &lista, dbase::Table &destino,
                                       const QByteArray &campoNombre, const QByteArray &campoClave)
    : QDialog(parent), m_destino(destino), m_campoClave(campoClave)
{
    auto *columna = new QVBoxLayout(this);
    EditBuscar = new QLineEdit(this);
    EditBuscar->setObjectName(QStringLiteral("EditBuscar"));
    columna->addWidget(EditBuscar);
    ListaFilas = new QListWidget(this);
    ListaFilas->setObjectName(QStringLiteral("ListaFilas"));
    columna->addWidget(ListaFilas);
    auto *botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    columna->addWidget(botones);
    connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // textEdited fires for typing only; text set by the program does not start a search.
    connect(EditBuscar, &QLineEdit::textEdited, this, &DialogoBuscarTabla::Buscar);

    // With the list closed the dialog still opens, empty; accepting it then moves nothing, as
    // there is no current item.
    if (!lista.isActive())
        return;
    // The loop runs lista's own cursor to the end, so its row is remembered and restored before
    // the controls are enabled again.
    const dbase::Table::Bookmark marca = lista.bookmark();
    lista.disableControls();
    for (lista.first(); !lista.eof(); lista.next()) {
        const QByteArray abrev = lista.fieldByName(m_campoClave).asBytes().trimmed();
        // The name field may be missing; the row then shows the abbreviation alone.
        const dbase::Field *nombre = lista.findField(campoNombre);
        auto *fila = new QListWidgetItem(fromCp1252(abrev) + QStringLiteral("  ")
                                             + (nombre ? fromCp1252(lista.fieldByName(campoNombre).asBytes().trimmed())
                                                       : QString()),
                                         ListaFilas);
        // The trimmed key bytes are kept beside the text, so that matching the current row and
        // locating the chosen one do not depend on how the row is displayed.
        fila->setData(Qt::UserRole, abrev);
    }
    if (!marca.isNull())
        lista.gotoBookmark(marca);
    lista.enableControls();
    // It opens on the row in view, so that accepting at once moves nowhere.
    ListaFilas->setCurrentRow(0);
    // The keys are compared trimmed on both sides. If none matches, the first row stays selected.
    if (destino.isActive() && !destino.isEmpty()) {
        const QByteArray actual = destino.fieldByName(m_campoClave).asBytes().trimmed();
        for (int i = 0; i < ListaFilas->count(); ++i)
            if (ListaFilas->item(i)->data(Qt::UserRole).toByteArray() == actual) {
                ListaFilas->setCurrentRow(i);
                break;
            }
    }
}

void DialogoBuscarTabla::Buscar(const QString &texto)
{
    for (int i = 0; i < ListaFilas->count(); ++i) {
        // The two blanks that joined the row part it again: "MAT  Matematicas" gives "MAT" and
        // "Matematicas", so "mate" matches the second. A name holding two blanks itself is also
        // matched from after them. Empty text matches the first row, and text that matches nothing
        // leaves the selection alone.
        const QStringList partes = ListaFilas->item(i)->text().split(QStringLiteral("  "));
        for (const QString &parte : partes)
            if (parte.startsWith(texto, Qt::CaseInsensitive)) {
                ListaFilas->setCurrentRow(i);
                return;
            }
    }
}

// The table moves before the dialog closes, so whoever waits for the dialog finds it already on
// the row. The dialog closes with OK whether or not the key was located.
void DialogoBuscarTabla::accept()
{
    if (QListWidgetItem *fila = ListaFilas->currentItem(); fila && m_destino.isActive())
        m_destino.locate(QString::fromLatin1(m_campoClave), {dbase::KeyValue(fila->data(Qt::UserRole).toByteArray())});
    QDialog::accept();
}

namespace {

// One button of the navigator: its bit in the constructor's mask, and the object name by which
// ponerPista finds it again.
struct DefBoton
{
    NavegadorTabla::Boton boton;
    const char *nombre;
    QStyle::StandardPixmap icono;
    const char *texto; // instead of the icon, when not null
};

// The order here is the order on screen. A new entry also needs its case in the click handler, or
// its button does nothing.
constexpr DefBoton Botones[] = {
    {NavegadorTabla::Primero, "First", QStyle::SP_MediaSkipBackward, nullptr},
    {NavegadorTabla::Retroceder10, "Back10", QStyle::SP_MediaSeekBackward, "-10"},
    {NavegadorTabla::Anterior, "Prior", QStyle::SP_MediaSeekBackward, nullptr},
    {NavegadorTabla::Siguiente, "Next", QStyle::SP_MediaSeekForward, nullptr},
    {NavegadorTabla::Avanzar10, "Forward10", QStyle::SP_MediaSeekForward, "+10"},
    {NavegadorTabla::Ultimo, "Last", QStyle::SP_MediaSkipForward, nullptr},
    {NavegadorTabla::Marcar, "Mark", QStyle::SP_DialogApplyButton, nullptr},
    {NavegadorTabla::IrAMarca, "GotoMark", QStyle::SP_ArrowRight, nullptr},
    {NavegadorTabla::Buscar, "Search", QStyle::SP_FileDialogContentsView, nullptr},
};

} // namespace

// nombreBusqueda is kept as a pointer, not copied, so it must live as long as the navigator, as a
// string literal does.
NavegadorTabla::NavegadorTabla(QWidget *parent, dbase::Table &tabla, dbase::Table *lista,
                               const QByteArray &campoNombre, const char *nombreBusqueda,
                               const QString &tituloBusqueda, int botones)
    : QWidget(parent), m_tabla(tabla), m_lista(lista), m_campoNombre(campoNombre), m_nombreBusqueda(nombreBusqueda),
      m_tituloBusqueda(tituloBusqueda)
{
    auto *fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(0);
    for (const DefBoton &def : Botones) {
        if (!(botones & def.boton))
            continue;
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(def.nombre));
        if (def.texto)
            b->setText(QLatin1String(def.texto));
        else
            b->setIcon(IconoEstandar(*this, def.icono));
        b->setAutoRaise(true);
        fila->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, boton = def.boton] {
            switch (boton) {
            case Primero: mover([](dbase::Table &t) { t.first(); }); break;
            case Retroceder10: mover([](dbase::Table &t) { t.moveBy(-10); }); break;
            case Anterior: mover([](dbase::Table &t) { t.prior(); }); break;
            case Siguiente: mover([](dbase::Table &t) { t.next(); }); break;
            case Avanzar10: mover([](dbase::Table &t) { t.moveBy(10); }); break;
            case Ultimo: mover([](dbase::Table &t) { t.last(); }); break;
            // There is one mark, and marking again replaces it.
            case Marcar: mover([this](dbase::Table &t) { m_marca = t.bookmark(); }); break;
            case IrAMarca:
                mover([this](dbase::Table &t) {
                    // The mark is null until the first marking and may no longer be valid later;
                    // in both cases the table stays where it is.
                    if (!m_marca.isNull() && t.bookmarkValid(m_marca))
                        t.gotoBookmark(m_marca);
                });
                break;
            case Buscar: buscar(); break;
            }
        });
    }
}

// A button left out by the mask is not found, and its hint is dropped.
void NavegadorTabla::ponerPista(Boton boton, const QString &pista)
{
    for (const DefBoton &def : Botones)
        if (def.boton == boton)
            if (auto *b = findChild<QToolButton *>(QLatin1String(def.nombre)))
                b->setToolTip(pista);
}

void NavegadorTabla::mover(const std::function<void(dbase::Table &)> &movimiento)
{
    if (m_tabla.isActive())
        movimiento(m_tabla);
}

// Without an open table or a list it returns false at once, and trasBuscar is not called.
bool NavegadorTabla::buscar()
{
    if (!m_tabla.isActive() || !m_lista)
        return false;
    // Owned by the navigator, so that its window keeps the focus it had.
    DialogoBuscarTabla dialogo(this, *m_lista, m_tabla, m_campoNombre, m_campoClave);
    dialogo.setObjectName(QLatin1String(m_nombreBusqueda));
    dialogo.setWindowTitle(m_tituloBusqueda);
    // trasBuscar runs after a cancel as well; after an OK the table has already been moved by the
    // dialog's accept.
    const bool confirmado = TMainForm::DialogoModal(dialogo) == QDialog::Accepted;
    if (trasBuscar)
        trasBuscar();
    return confirmado;
}
