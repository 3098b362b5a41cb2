#pragma once

// The filter dialog of the class lines ("Filtrar asignaturas"): criteria on
// twelve fields of a line, matched on the rows through the table's filter
// predicate, so that the combos' filter text and the criteria never meet.

#include <QByteArray>
#include <QDialog>
#include <QString>

#include <functional>
#include <vector>

class QTableWidget;
namespace dbase {
class Table;
}

// One criterion: a field and the text its value is matched against. The text
// may hold "or" and "and" between values, "null" for an empty field and '%'
// for any run of characters; a value matches a field that begins with it,
// letters without regard to case.
struct CriterioFiltro
{
    QByteArray campo;
    QString etiqueta;
    QString valor;
};

class CriteriosFiltroAsig
{
public:
    // The fields offered, in the order of the table.
    static const std::vector<QByteArray> &Campos();

    const std::vector<CriterioFiltro> &criterios() const { return m_criterios; }
    bool conCriterios() const { return !m_criterios.empty(); }
    void setCriterios(std::vector<CriterioFiltro> criterios) { m_criterios = std::move(criterios); }
    void limpiar() { m_criterios.clear(); }
    // Puts the criteria on tabla as its filter predicate: with none, the
    // predicate goes; the filtered switch is left to the caller.
    void aplicar(dbase::Table &tabla) const;
    // Whether the current row of tabla passes every criterion.
    bool pasa(dbase::Table &tabla) const;
    // Runs the dialog over the criteria; false after Cancel.
    bool ejecutar(QWidget *padre, const QString &titulo);

private:
    std::vector<CriterioFiltro> m_criterios;
};

struct TextosFiltro
{
    QString limpiar = QStringLiteral("Limpiar");
    QString valorCampo = QStringLiteral("&Valor del campo");
};

// The dialog: one row per field, its value typed beside it.
class DialogoFiltroLineas : public QDialog
{
    Q_OBJECT

public:
    DialogoFiltroLineas(const std::vector<CriterioFiltro> &criterios, QWidget *parent);

    // Its texts in the language of the data-entry window.
    static inline TextosFiltro Textos;
    std::vector<CriterioFiltro> criterios() const;
    // Types valor as the criterion of campo.
    void poner(const QByteArray &campo, const QString &valor);

    QTableWidget *Criterios = nullptr;
};
