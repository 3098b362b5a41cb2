/*
 * Builds the about box in code and watches its key presses for a hidden word. The constructor lays
 * out the labels over a painted background, with placeholders for the school's data; the first
 * showEvent has FormCreate replace them. Printable keys go from keyPressEvent to FormKeyPress,
 * which gathers them in m_teclas and shows Image1, created hidden, when the whole buffer equals
 * the key word.
 */
#include "shell/Acercade.h"

#include "shell/Componentes.h"

#include "core/Centro.h"

#include "platform/Cp1252.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

namespace {

constexpr int ContextoAyuda = 1077;
// Written in Windows-1252 bytes because keyPressEvent converts each typed character to that code
// page before the comparison; a UTF-8 literal would not match.
constexpr char PalabraClave[] = "tul\xE9n";

// Behind the whole box: a pale timetable grid.
class FondoCuadriculado : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(QColor(225, 232, 242));
        for (int x = 0; x < width(); x += 24)
            p.drawLine(x, 0, x, height());
        for (int y = 0; y < height(); y += 16)
            p.drawLine(0, y, width(), y);
    }
};

// The program's mark: a small week of coloured periods.
QPixmap logo()
{
    QPixmap imagen(72, 72);
    // A new QPixmap has undefined contents, so it is cleared before painting; the corners outside
    // the rounded square stay transparent.
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(40, 90, 160));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(0, 0, 72, 72, 10, 10);
    const QColor colores[] = {QColor(250, 200, 80), QColor(120, 200, 120), QColor(240, 120, 110),
                              QColor(150, 190, 240)};
    for (int fila = 0; fila < 4; ++fila)
        for (int dia = 0; dia < 4; ++dia) {
            // The sum of row and column picks the colour, so cells on the same rising diagonal
            // match: row 1, column 2 and row 2, column 1 both take colour 3.
            p.setBrush(colores[(fila + dia) % 4]);
            // Cells of 12 pixels every 15 leave gaps of 3; the last one starts at 8 + 3 * 15 = 53
            // and ends at 65, inside the 72-pixel mark.
            p.drawRect(8 + dia * 15, 8 + fila * 15, 12, 12);
        }
    return imagen;
}

// What the key word reveals: a sun over the week.
QPixmap sorpresa()
{
    QPixmap imagen(160, 160);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(240, 170, 30), 4));
    for (int i = 0; i < 12; ++i) {
        // Each ray is drawn from the centre, turned by its own multiple of 30 degrees. Without
        // save and restore the shifts and turns would add up from one ray to the next.
        p.save();
        p.translate(80, 80);
        p.rotate(i * 30);
        p.drawLine(0, 46, 0, 70);
        p.restore();
    }
    p.setBrush(QColor(255, 210, 60));
    p.drawEllipse(QPoint(80, 80), 38, 38);
    return imagen;
}

QLabel *rotulo(QWidget *padre, const char *nombre, const char *texto, int puntos = 0, bool negrita = false)
{
    auto *label = componente<QLabel>(padre, nombre, fromCp1252(texto));
    QFont fuente = label->font();
    // A size of 0 keeps the point size the label already has.
    if (puntos > 0)
        fuente.setPointSize(puntos);
    fuente.setBold(negrita);
    label->setFont(fuente);
    return label;
}

} // namespace

TFormAcercade::TFormAcercade(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FormAcercade"));
    setWindowTitle(QStringLiteral("Acerca de Zentowin O-18"));
    setProperty("HelpContext", ContextoAyuda);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    auto *marco = new QVBoxLayout(this);
    marco->setContentsMargins(0, 0, 0, 0);
    fcImager1 = new FondoCuadriculado(this);
    fcImager1->setObjectName(QStringLiteral("fcImager1"));
    marco->addWidget(fcImager1);

    auto *rejilla = new QGridLayout(fcImager1);
    rejilla->setContentsMargins(20, 20, 20, 16);
    fcImager2 = componente<QLabel>(fcImager1, "fcImager2");
    fcImager2->setPixmap(logo());
    rejilla->addWidget(fcImager2, 0, 0, 2, 1, Qt::AlignTop);

    auto *textos = new QVBoxLayout;
    textos->setSpacing(4);
    LGenerador = rotulo(fcImager1, "LGenerador", "Generador de horarios", 18, true);
    OvcLabel1 = rotulo(fcImager1, "OvcLabel1", "ZENTOWIN Orbela 18", 16, true);
    OvcLabel3 = rotulo(fcImager1, "OvcLabel3", "Versi\xF3n: 18.06");
    OvcLabel4 = rotulo(fcImager1, "OvcLabel4", "Horarios escolares semanales");
    OvcLabel6 = rotulo(fcImager1, "OvcLabel6", "Hecho por el equipo de Zentos");
    OvcLabel7 = rotulo(fcImager1, "OvcLabel7", "Todos los derechos reservados");
    OvcLabelNombre = rotulo(fcImager1, "OvcLabelNombre", "nombre del centro", 0, true);
    OvcLabelIdZentoControl = rotulo(fcImager1, "OvcLabelIdZentoControl", "id zentocontrol");
    for (QLabel *l : {LGenerador, OvcLabel1, OvcLabel3})
        textos->addWidget(l);
    textos->addSpacing(10);
    for (QLabel *l : {OvcLabel4, OvcLabel6, OvcLabel7})
        textos->addWidget(l);
    textos->addSpacing(10);
    textos->addWidget(OvcLabelNombre);
    textos->addWidget(OvcLabelIdZentoControl);
    rejilla->addLayout(textos, 0, 1);

    Image1 = componente<QLabel>(fcImager1, "Image1");
    Image1->setPixmap(sorpresa());
    Image1->setScaledContents(false);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setFixedSize(160, 160);
    rejilla->addWidget(Image1, 0, 2, 2, 1, Qt::AlignCenter);
    Image1->hide();
    // A layout gives a hidden widget no room, so the column's width is reserved here; otherwise
    // the box would have to make space when Image1 appears.
    rejilla->setColumnMinimumWidth(2, 160);

    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    BOK = componente<QPushButton>(fcImager1, "BOK", QStringLiteral("OK"));
    BOK->setDefault(true);
    botones->addWidget(BOK);
    rejilla->addLayout(botones, 2, 0, 1, 3);
    connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
}

void TFormAcercade::showEvent(QShowEvent *event)
{
    // The flag limits the filling to the first show of this object; showing it again keeps the
    // texts already set.
    if (!m_creada)
        FormCreate();
    QDialog::showEvent(event);
}

void TFormAcercade::FormCreate()
{
    m_creada = true;
    OvcLabelNombre->setText(fromCp1252(NombreCentro()));
    OvcLabelIdZentoControl->setText(QStringLiteral("ZentoControl: ") + fromCp1252(IdCentroZentoControl()));
}

void TFormAcercade::keyPressEvent(QKeyEvent *event)
{
    const QString texto = event->text();
    // Keys such as Shift carry no text, and Enter or Escape give control characters, so neither
    // reaches the buffer.
    if (!texto.isEmpty() && texto.front().isPrint())
        FormKeyPress(toCp1252(texto.first(1)).front());
    // The event is passed on in either case, so that QDialog still handles Enter and Escape.
    QDialog::keyPressEvent(event);
}

void TFormAcercade::FormKeyPress(char codigo)
{
    // The last byte is never written and stays 0, which ends the string for strcmp even when 19
    // characters have been collected.
    if (m_numTeclas < int(sizeof m_teclas) - 1)
        m_teclas[m_numTeclas++] = codigo;
    // The whole buffer is compared, so the word must be the first thing typed: one wrong character
    // before it rules out a match for the life of this object.
    if (std::strcmp(m_teclas, PalabraClave) == 0) {
        Image1->show();
        // Only the buffer is cleared, not the count. After the five letters the next key lands at
        // index 5, behind a 0 at index 0, so the string reads as empty and cannot match again.
        std::memset(m_teclas, 0, sizeof m_teclas);
    }
}
