/*
 * Filters the rows of a table by one text criterion per field, edited in a dialog. The dialog
 * shows a row for each name in Campos and returns the filled ones, which ejecutar stores when the
 * user accepts. Storing them filters nothing yet: aplicar has to follow, handing the table a
 * predicate that runs pasa on a row. A row passes when its fields meet their criteria, each read
 * as alternatives joined by "or" with parts joined by "and".
 */
#include "dataentry/FiltroLineas.h"

#include "platform/Cp1252.h"
#include "platform/dbase/Table.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

bool coincide(const QString &valor, const QString &patron)
{
    const QString p = patron.trimmed();
    // The word null alone, in any case, asks for a blank value; it is tested first, or it would be
    // taken as a prefix.
    if (p.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
        return valor.trimmed().isEmpty();
    // Plain text matches the start of the value, ignoring case: "mat" accepts "Matutino" but not
    // "Formato".
    if (!p.contains(u'%'))
        return valor.startsWith(p, Qt::CaseInsensitive);
    QString re = QRegularExpression::escape(p);
    re.replace(QStringLiteral("%"), QStringLiteral(".*"));
    return QRegularExpression(QStringLiteral("^") + re, QRegularExpression::CaseInsensitiveOption)
        .match(valor)
        .hasMatch();
}

// "a or b and c": any of the or-parts, each of whose and-parts matches.
bool cumple(const QString &valor, const QString &criterio)
{
    // The words need white space on both sides, so an "or" inside a name such as "Mayor" doesn't
    // split it. Cutting at "or" before "and" makes "and" bind tighter.
    static const QRegularExpression o(QStringLiteral("\\s+or\\s+"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression y(QStringLiteral("\\s+and\\s+"), QRegularExpression::CaseInsensitiveOption);
    for (const QString &alternativa : criterio.split(o)) {
        bool todas = true;
        for (const QString &parte : alternativa.split(y))
            todas = todas && coincide(valor, parte);
        if (todas)
            return true;
    }
    return false;
}

} // namespace

const std::vector<QByteArray> &CriteriosFiltroAsig::Campos()
{
    // This order is also the order of the rows in the dialog.
    static const std::vector<QByteArray> campos{"GRUP", "PROF",  "ACTIV", "EDIFICIO", "NALUM",   "NHORAS",
                                                "TIPO", "NCON",  "SESI",  "NCONFLEX", "SESICON", "NIVELCON"};
    return campos;
}

bool CriteriosFiltroAsig::pasa(dbase::Table &tabla) const
{
    for (const CriterioFiltro &c : m_criterios) {
        const dbase::Field *f = tabla.findField(c.campo);
        // Criteria on different fields must hold together, and one whose field the table lacks is
        // ignored.
        if (f && !cumple(fromCp1252(f->asBytes()), c.valor))
            return false;
    }
    return true;
}

void CriteriosFiltroAsig::aplicar(dbase::Table &tabla) const
{
    if (m_criterios.empty()) {
        // An empty predicate takes away the one set earlier, so the table isn't left with old
        // criteria.
        tabla.setFilterPredicate({});
        return;
    }
    // The predicate owns a copy of the criteria: it doesn't depend on this object's lifetime, and
    // later changes reach the table only with another aplicar.
    const CriteriosFiltroAsig copia = *this;
    tabla.setFilterPredicate([copia](dbase::Table &t) { return copia.pasa(t); });
}

bool CriteriosFiltroAsig::ejecutar(QWidget *padre, const QString &titulo)
{
    DialogoFiltroLineas dialogo(m_criterios, padre);
    dialogo.setWindowTitle(titulo);
    // Cancelling leaves the earlier criteria untouched, and false tells the caller there is
    // nothing new to apply.
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    m_criterios = dialogo.criterios();
    return true;
}

DialogoFiltroLineas::DialogoFiltroLineas(const std::vector<CriterioFiltro> &criterios, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("wwFilterDialogAsig"));
    auto *columna = new QVBoxLayout(this);
    Criterios = new QTableWidget(int(CriteriosFiltroAsig::Campos().size()), 2, this);
    Criterios->setObjectName(QStringLiteral("Criterios"));
    Criterios->setHorizontalHeaderLabels({QStringLiteral("Campo"), QString(Textos.valorCampo).remove(u'&')});
    Criterios->verticalHeader()->hide();
    Criterios->horizontalHeader()->setStretchLastSection(true);
    int fila = 0;
    for (const QByteArray &campo : CriteriosFiltroAsig::Campos()) {
        auto *nombre = new QTableWidgetItem(QString::fromLatin1(campo));
        nombre->setFlags(Qt::ItemIsEnabled);
        // The field name is kept as data beside the visible text; poner and criterios identify the
        // row by it.
        nombre->setData(Qt::UserRole, campo);
        Criterios->setItem(fila, 0, nombre);
        QString valor;
        // Should a field come twice in the list, the last value is the one shown.
        for (const CriterioFiltro &c : criterios)
            if (c.campo == campo)
                valor = c.valor;
        Criterios->setItem(fila, 1, new QTableWidgetItem(valor));
        ++fila;
    }
    columna->addWidget(Criterios);
    auto *botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The reset role doesn't close the dialog: the values are blanked on screen, and the stored
    // criteria change only if the user then accepts.
    QPushButton *limpiar = botones->addButton(Textos.limpiar, QDialogButtonBox::ResetRole);
    limpiar->setObjectName(QStringLiteral("Limpiar"));
    connect(limpiar, &QPushButton::clicked, this, [this] {
        for (int f = 0; f < Criterios->rowCount(); ++f)
            Criterios->item(f, 1)->setText({});
    });
    connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    columna->addWidget(botones);
    resize(360, 420);
}

void DialogoFiltroLineas::poner(const QByteArray &campo, const QString &valor)
{
    // A field not among the rows changes nothing.
    for (int f = 0; f < Criterios->rowCount(); ++f)
        if (Criterios->item(f, 0)->data(Qt::UserRole).toByteArray() == campo)
            Criterios->item(f, 1)->setText(valor);
}

std::vector<CriterioFiltro> DialogoFiltroLineas::criterios() const
{
    std::vector<CriterioFiltro> lista;
    for (int f = 0; f < Criterios->rowCount(); ++f) {
        const QString valor = Criterios->item(f, 1)->text();
        // A value of spaces counts as no criterion; any other is kept as typed, since coincide
        // trims each part when matching.
        if (valor.trimmed().isEmpty())
            continue;
        lista.push_back({Criterios->item(f, 0)->data(Qt::UserRole).toByteArray(), Criterios->item(f, 0)->text(), valor});
    }
    return lista;
}
