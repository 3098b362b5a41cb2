/*
 * Asks the user which room a session should take and returns the answer as plain data.
 * PreguntarAula runs the whole exchange: it creates the dialog on the stack, has Preguntar fill in
 * texts and candidates, shows it modally and reads the controls once it has closed. The check box
 * decides whether the room list is visible, and its last known state comes from AulaCualquiera.
 */
#include "generationwindow/FormSelecAula.h"

#include "shell/Componentes.h"
#include "shell/Main.h"

#include "generation/ComprobarColocacion.h"

#include "core/Tablas.h"

#include "platform/Cp1252.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cstring>

TFormSelecAula *FormSelecAula = nullptr;

namespace {

// The codes passed to done. Esc or the window's close button end a QDialog with 0, which is
// neither of them; PreguntarAula turns it into AulaCancelar.
enum ResultadoSelecAula { AulaOK = 1, AulaCancelar = 2 };

} // namespace

TFormSelecAula::TFormSelecAula(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormSelecAula"));
    setWindowTitle(QStringLiteral("Seleccionar aula"));
    setModal(true);

    labAulaActual = componente<QLabel>(this, "labAulaActual");
    labAulasDisp = componente<QLabel>(this, "labAulasDisp");
    labAulasDisp->setWordWrap(true);
    for (QLabel *texto : {labAulaActual, labAulasDisp}) {
        QFont negrita = texto->font();
        negrita.setBold(true);
        texto->setFont(negrita);
        texto->setMinimumWidth(360);
    }
    CBCualquiera = componente<QCheckBox>(this, "CBCualquiera");
    LCualquiera = componente<QLabel>(this, "LCualquiera", QStringLiteral("Cualquiera de las disponibles."));
    LCualquiera->setBuddy(CBCualquiera);
    LEscriba = componente<QLabel>(this, "LEscriba", QStringLiteral("Seleccione un aula de la lista anterior"));
    LAula = componente<QLabel>(this, "LAula", QStringLiteral("Aula:"));
    CBAula = componente<QComboBox>(this, "CBAula");
    CBAula->setEditable(false);
    BOK = componente<QPushButton>(this, "BOK", QStringLiteral("OK"));
    BCancelar = componente<QPushButton>(this, "BCancelar", QStringLiteral("Cancelar"));
    BOK->setDefault(true);

    auto *cualquiera = new QHBoxLayout;
    cualquiera->addWidget(CBCualquiera);
    cualquiera->addWidget(LCualquiera, 1);
    auto *aula = new QHBoxLayout;
    aula->addWidget(LAula);
    aula->addWidget(CBAula, 1);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BOK);
    botones->addWidget(BCancelar);
    auto *pagina = new QVBoxLayout(this);
    // Ties the dialog to its size hint, so it shrinks and grows as CBCualquieraClick hides and
    // shows the room list.
    pagina->setSizeConstraint(QLayout::SetFixedSize);
    pagina->addWidget(labAulaActual);
    pagina->addWidget(labAulasDisp);
    pagina->addLayout(cualquiera);
    pagina->addWidget(LEscriba);
    pagina->addLayout(aula);
    pagina->addLayout(botones);

    connect(CBCualquiera, &QCheckBox::clicked, this, &TFormSelecAula::CBCualquieraClick);
    connect(BOK, &QPushButton::clicked, this, [this] { done(AulaOK); });
    connect(BCancelar, &QPushButton::clicked, this, [this] { done(AulaCancelar); });

    CBCualquiera->setChecked(AulaCualquiera != 0);
    // setChecked does not emit clicked, so the visibility of the list has to be brought into line
    // by hand.
    CBCualquieraClick();
}

void TFormSelecAula::CBCualquieraClick()
{
    const bool elegir = !CBCualquiera->isChecked();
    LEscriba->setVisible(elegir);
    LAula->setVisible(elegir);
    CBAula->setVisible(elegir);
}

void TFormSelecAula::showEvent(QShowEvent *event)
{
    // Centres the dialog on the usable part of the screen. With 1920 by 1040 free from 0,0 and a
    // dialog of 400 by 200, the centres are (959,519) and (199,99), which puts its corner at
    // (760,420).
    QDialog::showEvent(event);
    if (const QScreen *pantalla = screen())
        move(pantalla->availableGeometry().center() - rect().center());
}

void TFormSelecAula::Preguntar(const PreguntaAula &pregunta)
{
    CBAula->clear();
    for (const std::int32_t r : pregunta.candidatas) {
        // Each candidate is an index into Aulas and is used unchecked. ABREV may fill its field
        // without a closing zero, so the length is bounded by the field's size.
        const char *abrev = Aulas[std::size_t(r)].ABREV;
        CBAula->addItem(fromCp1252(QByteArray(abrev, qsizetype(strnlen(abrev, sizeof Aulas[0].ABREV)))));
    }
    // With nothing to choose from, OK goes as well, so the question cannot be accepted by its
    // button.
    if (pregunta.candidatas.empty())
        for (QWidget *w : std::initializer_list<QWidget *>{LEscriba, LAula, CBAula, BOK})
            w->hide();
    // Preselecting the first candidate means that an accepted answer from the list names a room
    // even if the user never opens it.
    if (CBAula->count() > 0)
        CBAula->setCurrentIndex(0);
    labAulaActual->setText(fromCp1252(pregunta.aulaActual));
    labAulasDisp->setText(fromCp1252(pregunta.aulasDisponibles));
}

RespuestaAula PreguntarAula(const PreguntaAula &pregunta)
{
    TFormSelecAula chooser(MainForm);
    // The pointer refers to a local object, so it must be reset before this function returns.
    FormSelecAula = &chooser;
    chooser.Preguntar(pregunta);
    RespuestaAula respuesta;
    respuesta.resultado = TMainForm::DialogoModal(chooser) == AulaOK ? AulaOK : AulaCancelar;
    // The text is the room's abbreviation, not its index. It is filled in even after a cancel or
    // with the box checked, so resultado and cualquiera must be looked at before aula.
    respuesta.aula = toCp1252(chooser.CBAula->currentText());
    respuesta.cualquiera = chooser.CBCualquiera->isChecked();
    FormSelecAula = nullptr;
    return respuesta;
}
