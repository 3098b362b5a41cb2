/*
 * Builds a dialog in which the user picks time frames, and turns the picks into one text of
 * fixed-width codes. The first show fills the lists from the loaded document, a click on a frame
 * shows its details, and closing works out resultado and resultMH once. Handlers run through
 * manejar, which holds an exception back and closes the dialog, so whoever shows it must call
 * relanzarError before using the result. The document is held by reference and must outlive the
 * dialog.
 */
#include "transfertool/Plantihoras.h"

#include "platform/Cp1252.h"
#include "platform/Mensaje.h"
#include "platform/Xml.h"
#include "transfertool/TMForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QLabel *etiqueta(QWidget *parent, const QString &text, const char *name = nullptr)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    return label;
}

} // namespace

TPlantillas::TPlantillas(TMForm &main, const DocumentoXml &documento) : QDialog(&main), m_documento(documento)
{
    setObjectName(QStringLiteral("Plantillas"));
    setWindowTitle(QStringLiteral("Planillas, Marcos o Jornadas Horarias"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(etiqueta(this, QStringLiteral("Seleccione 1, o los 2 Marcos Horarios que quiere aplicar a su "
                                                    "Horario en Zentowin.")));
    auto *aviso = etiqueta(this, QStringLiteral("Para seleccionar mas de un Marco Horario, mantenga (Ctrl) pulsado y "
                                                "seleccione cada marco con 1 click del bot\u00f3n izquierdo del rat\u00f3n."));
    aviso->setStyleSheet(QStringLiteral("color: #c00000; font-style: italic;"));
    layout->addWidget(aviso);

    auto *rejilla = new QGridLayout;
    rejilla->addWidget(etiqueta(this, QStringLiteral("MARCOS")), 0, 0);
    ListBox2 = new QListWidget(this);
    ListBox2->setObjectName(QStringLiteral("ListBox2"));
    // This mode lets the user select more than two rows; the limit is checked only in FormClose.
    ListBox2->setSelectionMode(QAbstractItemView::ExtendedSelection);
    rejilla->addWidget(ListBox2, 1, 0, 4, 1);
    // Stays hidden and holds the same codes as ListBox2; its current entry is the frame whose
    // details are shown.
    ComboBoxPlantilla = new QComboBox(this);
    ComboBoxPlantilla->setObjectName(QStringLiteral("ComboBoxPlantilla"));
    ComboBoxPlantilla->hide();
    LabelNombre = etiqueta(this, QStringLiteral("-"), "LabelNombre");
    LabelPlanFec1 = etiqueta(this, QStringLiteral("-"), "LabelPlanFec1");
    LabelPlanFec2 = etiqueta(this, QStringLiteral("-"), "LabelPlanFec2");
    LabelNombre->setStyleSheet(QStringLiteral("font-weight: bold;"));
    rejilla->addWidget(LabelNombre, 1, 1);
    rejilla->addWidget(LabelPlanFec1, 2, 1);
    rejilla->addWidget(LabelPlanFec2, 3, 1);
    rejilla->addWidget(etiqueta(this, QStringLiteral("HORAS")), 0, 2);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    rejilla->addWidget(ListBox1, 1, 2, 4, 1);
    // The frame's name and dates stay together at the top beside the lists.
    rejilla->setRowStretch(4, 1);
    layout->addLayout(rejilla, 1);

    BitBtnContinuar = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("Continuar"), this);
    BitBtnContinuar->setObjectName(QStringLiteral("BitBtnContinuar"));
    layout->addWidget(BitBtnContinuar, 0, Qt::AlignRight);

    connect(ListBox2, &QListWidget::itemClicked, this, [this] { manejar([this] { ListBox2Click(); }); });
    connect(BitBtnContinuar, &QPushButton::clicked, this, [this] { manejar([this] { BitBtnContinuarClick(); }); });
    resize(620, 420);
}

// Qt does not support exceptions passing through its event loop, so the error is stored for
// relanzarError. Setting m_cerrada and calling QDialog::done by its qualified name keep the
// override from going on to FormClose, which would replace the resultMH set here.
template <class F>
void TPlantillas::manejar(F &&handler)
{
    try {
        handler();
    } catch (const std::exception &) {
        m_error = std::current_exception();
        m_cerrada = true;
        resultMH = true; // the step ends on the error, not on a new dialog
        QDialog::done(QDialog::Rejected);
    }
}

void TPlantillas::relanzarError() const
{
    if (m_error)
        std::rethrow_exception(m_error);
}

void TPlantillas::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_activada)
        return;
    // Set before the filling, so that no other show event fills the lists again and loses the
    // selection.
    m_activada = true;
    manejar([this] { FormActivate(); });
}

void TPlantillas::FormActivate()
{
    const std::vector<pugi::xml_node> jornadas = m_documento.registros("JORNADAS_ESCOLARES");
    if (jornadas.size() > 1) {
        ComboBoxPlantilla->clear();
        ListBox2->clear();
        for (pugi::xml_node jornada : jornadas) {
            const QString codigo = fromCp1252(DocumentoXml::valor(jornada, 0));
            ComboBoxPlantilla->addItem(codigo);
            ListBox2->addItem(codigo);
        }
    }
    ComboBoxPlantilla->setCurrentIndex(0);
    ComboBoxPlantillaChange();
}

void TPlantillas::ComboBoxPlantillaChange()
{
    // The document's values are compared as bytes of code page 1252, so the shown text is turned
    // back into them.
    const QByteArray codigo = toCp1252(ComboBoxPlantilla->currentText());
    LabelNombre->setText(QStringLiteral("-"));
    LabelPlanFec1->setText(QStringLiteral("-"));
    LabelPlanFec2->setText(QStringLiteral("-"));
    const std::vector<pugi::xml_node> jornadas = m_documento.registros("JORNADAS_ESCOLARES");
    // Value 0 is the code, 1 the name, 2 and 3 the dates. The loop goes on after a match, so of
    // two records with one code the later is shown.
    if (jornadas.size() > 1)
        for (pugi::xml_node jornada : jornadas)
            if (DocumentoXml::valor(jornada, 0) == codigo) {
                LabelNombre->setText(fromCp1252(DocumentoXml::valor(jornada, 1)));
                LabelPlanFec1->setText(fromCp1252(DocumentoXml::valor(jornada, 2)));
                LabelPlanFec2->setText(fromCp1252(DocumentoXml::valor(jornada, 3)));
            }
    const std::vector<pugi::xml_node> tramos = m_documento.registros("TRAMOS_HORARIOS");
    if (tramos.size() > 1) {
        ListBox1->clear();
        // Value 4 of a slot names the frame it belongs to; value 1 is the text listed.
        for (pugi::xml_node tramo : tramos)
            if (DocumentoXml::valor(tramo, 4) == codigo)
                ListBox1->addItem(fromCp1252(DocumentoXml::valor(tramo, 1)));
    }
}

void TPlantillas::ListBox2Click()
{
    if (QListWidgetItem *item = ListBox2->currentItem()) {
        // None of the combo box's signals is connected, so the details change only through the
        // direct call that follows.
        ComboBoxPlantilla->setCurrentText(item->text());
        ComboBoxPlantillaChange();
    }
}

void TPlantillas::BitBtnContinuarClick()
{
    // QDialog turns close() into a rejection, so the dialog's result code is Rejected even after a
    // good choice; resultMH tells the outcome.
    close();
}

// Every way of closing comes here: the button, the title bar, Escape.
void TPlantillas::done(int r)
{
    if (!m_cerrada) {
        // Set before FormClose runs, so that another call of done does not work out the result
        // again.
        m_cerrada = true;
        manejar([this] { FormClose(); });
    }
    QDialog::done(r);
}

// A wrong number of frames does not keep the dialog open: it closes with resultMH false, and a new
// try needs a new dialog.
void TPlantillas::FormClose()
{
    resultMH = true;
    resultado.clear();
    int elegidos = 0;
    for (int i = 0; i < ListBox2->count(); ++i)
        elegidos += ListBox2->item(i)->isSelected() ? 1 : 0;
    if (elegidos > 2) {
        TMForm::MensajeTransferencia(QStringLiteral("Demasiados Marcos Horarios seleccionados.\r\nComo m\u00e1ximo puede "
                                                    "seleccionar 2 Marcos Horarios"),
                                     MB_OK);
        resultMH = false;
    } else if (elegidos == 0) {
        TMForm::MensajeTransferencia(QStringLiteral("Debe al menos seleccionar 1 Marco Horario."), MB_OK);
        resultMH = false;
    }
    // Runs for a wrong count too, so resultado counts only when resultMH is true: three frames
    // would give 30 characters. A code "M1" gets eight spaces after it, and one of 12 characters
    // loses its last two.
    for (int i = 0; i < ListBox2->count(); ++i)
        if (ListBox2->item(i)->isSelected())
            resultado += (toCp1252(ListBox2->item(i)->text()) + QByteArray(10, ' ')).left(10);
}
