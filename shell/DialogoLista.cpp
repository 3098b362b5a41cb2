#include "shell/DialogoLista.h"

#include "platform/dbase/Field.h"
#include "platform/dbase/Table.h"
#include "platform/dbase/TableModel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

DialogoLista::DialogoLista(QWidget *owner, const char *nombre, const QString &titulo, dbase::Table &tabla,
                           std::span<const ColumnaLista> columnas)
    : QDialog(owner), m_tabla(tabla), m_abierta(!tabla.isActive())
{
    setObjectName(QLatin1String(nombre));
    setWindowTitle(titulo);
    if (m_abierta)
        m_tabla.open();

    for (int i = 0; i < m_tabla.fieldCount(); ++i) {
        dbase::Field &campo = m_tabla.field(i);
        m_presentacion.push_back({campo.isVisible(), campo.displayLabel(), campo.displayWidth()});
        const auto columna = std::find_if(columnas.begin(), columnas.end(),
                                          [&](const ColumnaLista &c) { return campo.name() == c.campo; });
        campo.setVisible(columna != columnas.end());
        if (columna != columnas.end()) {
            campo.setDisplayLabel(QString::fromLatin1(columna->titulo));
            campo.setDisplayWidth(columna->ancho);
        }
    }

    m_modelo = new dbase::TableModel(m_tabla, this);
    Rejilla = new QTableView(this);
    Rejilla->setObjectName(QStringLiteral("Rejilla"));
    Rejilla->setModel(m_modelo);
    Rejilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    Rejilla->setSelectionMode(QAbstractItemView::MultiSelection);
    Rejilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Rejilla->verticalHeader()->hide();
    Rejilla->verticalHeader()->setDefaultSectionSize(Rejilla->fontMetrics().height() + 6);
    // The columns in the order given, whatever the order of the fields.
    const int letra = Rejilla->fontMetrics().averageCharWidth();
    int ancho = 0;
    int puesto = 0;
    for (const ColumnaLista &c : columnas) {
        for (int i = 0; i < m_modelo->columnCount(); ++i) {
            if (m_modelo->fieldAt(i).name() != c.campo)
                continue;
            Rejilla->horizontalHeader()->moveSection(Rejilla->horizontalHeader()->visualIndex(i), puesto++);
            // A one-letter column still shows its title.
            const int columna = std::max(c.ancho, 5) * letra + 8;
            Rejilla->setColumnWidth(i, columna);
            ancho += columna;
        }
    }
    Rejilla->setMinimumWidth(std::min(ancho + 24, 900));
    connect(Rejilla->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &DialogoLista::seleccionCambiada);

    BOK = new QPushButton(QStringLiteral("OK"), this);
    BOK->setObjectName(QStringLiteral("BOK"));
    BOK->setDefault(true);
    BCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    BCancelar->setObjectName(QStringLiteral("BCancelar"));
    connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(Rejilla, &QTableView::doubleClicked, this, &QDialog::accept);

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BOK);
    botones->addWidget(BCancelar);
    auto *pagina = new QVBoxLayout(this);
    pagina->addWidget(Rejilla);
    pagina->addLayout(botones);
    resize(Rejilla->minimumWidth() + 24, 400);
}

DialogoLista::~DialogoLista()
{
    delete m_modelo;
    for (int i = 0; i < m_tabla.fieldCount() && std::size_t(i) < m_presentacion.size(); ++i) {
        dbase::Field &campo = m_tabla.field(i);
        const Presentacion &p = m_presentacion[std::size_t(i)];
        campo.setVisible(p.visible);
        campo.setDisplayLabel(p.titulo);
        campo.setDisplayWidth(p.ancho);
    }
    if (m_abierta)
        m_tabla.close();
}

std::vector<QByteArray> DialogoLista::Elegidas(const char *campo) const
{
    std::vector<QByteArray> textos;
    for (int fila : m_elegidas) {
        m_tabla.setPosition(fila);
        textos.push_back(m_tabla.fieldByName(campo).asBytes());
    }
    return textos;
}

void DialogoLista::seleccionCambiada()
{
    // The selection model does not keep the order rows were chosen in.
    const QModelIndexList filas = Rejilla->selectionModel()->selectedRows();
    std::erase_if(m_elegidas, [&](int fila) {
        return std::none_of(filas.begin(), filas.end(), [fila](const QModelIndex &i) { return i.row() == fila; });
    });
    for (const QModelIndex &i : filas) {
        if (std::find(m_elegidas.begin(), m_elegidas.end(), i.row()) == m_elegidas.end())
            m_elegidas.push_back(i.row());
    }
}
