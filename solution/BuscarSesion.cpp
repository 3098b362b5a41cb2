/*
 * Builds a modal dialog of search criteria and turns its answer into a session search. The
 * constructor ties four text fields to selector lists over the data module's tables, and Textos
 * reads all six fields as they stand. Two entry functions run the dialog: PedirBusquedaSesion
 * copies the texts and leaves the searching to its caller, while BuscarSesionConDialogo also
 * searches. Both hand the texts to CopiarBusquedaSesion, whose result says whether there is
 * something to search by.
 */
#include "solution/BuscarSesion.h"

#include "shell/Main.h"
#include "shell/SelectorDatos.h"

#include "database/DataMod.h"

#include "core/Idioma.h"

#include "platform/Cp1252.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <memory>

namespace {

// The translation comes as Windows-1252 bytes, while the widgets need a QString.
QString traducido(const char *clave, const char *defecto)
{
    return fromCp1252(TextoTraducido(clave, defecto));
}

QLabel *etiqueta(QWidget *padre, const char *nombre, const QString &texto)
{
    auto *label = new QLabel(texto, padre);
    label->setObjectName(QString::fromLatin1(nombre));
    return label;
}

} // namespace

TFormBuscarSesion::TFormBuscarSesion(TDataMod &datos, QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FormBuscarSesion"));
    setWindowTitle(QStringLiteral("Buscar sesion"));

    // One name fills both members of a column, so the text that goes with each field is the field
    // name itself.
    const auto columnas = [](std::initializer_list<const char *> campos) {
        std::vector<ColumnaSelector> c;
        for (const char *campo : campos)
            c.push_back({campo, QString::fromLatin1(campo)});
        return c;
    };
    // The four lists have to exist before the edits further down, which are given these pointers.
    // With this dialog as parent they are destroyed along with it.
    ListaNomAsg = new SelectorDatos(QStringLiteral("ListaNomAsg"),
                                    traducido("SListaNomAsig", "Lista de nombres de asignaturas"),
                                    datos.TablaNomAsgList, columnas({"ABREV", "NOMBRE"}), this);
    ListaProfes = new SelectorDatos(QStringLiteral("ListaProfes"), traducido("SListaProf", "Lista de profesores"),
                                    datos.TablaProfList, columnas({"ABREV", "NOMBRE"}), this);
    ListaGrupos = new SelectorDatos(QStringLiteral("ListaGrupos"), traducido("SListaGrup", "Lista de grupos"),
                                    datos.TablaGrupList, columnas({"ABREV", "NIVEL", "CURSO", "GRUPO"}), this);
    ListaAulas = new SelectorDatos(QStringLiteral("ListaAulas"), traducido("SListaAulas", "Lista de aulas"),
                                   datos.TablaAulaList, columnas({"ABREV", "NOMBRE"}), this);
    for (SelectorDatos *s : {ListaNomAsg, ListaProfes, ListaGrupos, ListaAulas})
        s->eligeCampo = true;

    LBuscar = etiqueta(this, "LBuscar", QStringLiteral("Buscar una sesi\u00F3n con las siguientes caracter\u00EDsticas:"));
    // font() gives read-only access, so a copy is made bold and set back.
    QFont negrita = LBuscar->font();
    negrita.setBold(true);
    LBuscar->setFont(negrita);
    LBuscar->setStyleSheet(QStringLiteral("color: #800000"));
    LAsig = etiqueta(this, "LAsig", QStringLiteral("Asig:"));
    LProf = etiqueta(this, "LProf", QStringLiteral("Prof:"));
    LGrup = etiqueta(this, "LGrup", QStringLiteral("Grupo:"));
    LAula = etiqueta(this, "LAula", QStringLiteral("Aula:"));
    LSesion = etiqueta(this, "LSesion", QStringLiteral("Sesi\u00F3n:"));
    LTipo = etiqueta(this, "LTipo", QStringLiteral("Tipo:"));
    wwDBLookupComboDlgNomAsg = EditConSelector(this, "wwDBLookupComboDlgNomAsg", ListaNomAsg);
    wwDBLookupComboDlgProfes = EditConSelector(this, "wwDBLookupComboDlgProfes", ListaProfes);
    wwDBLookupComboDlgGrupos = EditConSelector(this, "wwDBLookupComboDlgGrupos", ListaGrupos);
    wwDBLookupComboDlgAulas = EditConSelector(this, "wwDBLookupComboDlgAulas", ListaAulas);
    EdSesion = new QLineEdit(this);
    EdSesion->setObjectName(QStringLiteral("EdSesion"));
    wwDBComboBoxTipo = new QComboBox(this);
    wwDBComboBoxTipo->setObjectName(QStringLiteral("wwDBComboBoxTipo"));
    wwDBComboBoxTipo->setEditable(true);
    wwDBComboBoxTipo->addItems({QStringLiteral("G"), QStringLiteral("B")});
    // Adding items to an empty combo box selects the first one. Going back to -1 leaves the text
    // empty, so a type the user never touched reads as "" and not as "G".
    wwDBComboBoxTipo->setCurrentIndex(-1);
    BOK = new QPushButton(QStringLiteral("OK"), this);
    BOK->setObjectName(QStringLiteral("BOK"));
    BOK->setDefault(true);
    BCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    BCancelar->setObjectName(QStringLiteral("BCancelar"));
    // accept and reject hide the dialog without destroying it, so the fields can still be read
    // after it has closed.
    connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto *columna = new QVBoxLayout(this);
    columna->addWidget(LBuscar);
    auto *campos = new QGridLayout;
    columna->addLayout(campos);
    campos->addWidget(LAsig, 0, 0);
    // The subject spans columns 1 to 5, the full width taken by the three label and field pairs of
    // the row below.
    campos->addWidget(wwDBLookupComboDlgNomAsg, 0, 1, 1, 5);
    campos->addWidget(LProf, 1, 0);
    campos->addWidget(wwDBLookupComboDlgProfes, 1, 1);
    campos->addWidget(LGrup, 1, 2);
    campos->addWidget(wwDBLookupComboDlgGrupos, 1, 3);
    campos->addWidget(LAula, 1, 4);
    campos->addWidget(wwDBLookupComboDlgAulas, 1, 5);
    campos->addWidget(LSesion, 2, 0);
    campos->addWidget(EdSesion, 2, 1);
    campos->addWidget(LTipo, 2, 2);
    campos->addWidget(wwDBComboBoxTipo, 2, 3);
    auto *botones = new QHBoxLayout;
    columna->addLayout(botones);
    botones->addStretch();
    botones->addWidget(BOK);
    botones->addWidget(BCancelar);
    botones->addStretch();
}

TextosBusquedaSesion TFormBuscarSesion::Textos() const
{
    // The values are matched by position: subject, teacher, group, room, duration, type. A change
    // of order here or in TextosBusquedaSesion has to be made in both.
    return {wwDBLookupComboDlgNomAsg->text(), wwDBLookupComboDlgProfes->text(), wwDBLookupComboDlgGrupos->text(),
            wwDBLookupComboDlgAulas->text(),  EdSesion->text(),                 wwDBComboBoxTipo->currentText()};
}

// The result has three states: no value when the dialog was not accepted, otherwise true or false
// as CopiarBusquedaSesion answers. A caller must test for a value before reading the bool.
std::optional<bool> PedirBusquedaSesion(TDataMod &datos, QWidget *owner)
{
    TFormBuscarSesion dialogo(datos, owner);
    TMainForm::TraducirForm(dialogo);
    if (TMainForm::DialogoModal(dialogo) != QDialog::Accepted)
        return std::nullopt;
    return CopiarBusquedaSesion(dialogo.Textos());
}

int BuscarSesionConDialogo(TDataMod &datos, QWidget *owner, int desde)
{
    // Held by pointer, not as a local object, so that it can be destroyed before the function
    // ends.
    auto dialogo = std::make_unique<TFormBuscarSesion>(datos, owner);
    if (TMainForm::DialogoModal(*dialogo) != QDialog::Accepted)
        return -1;
    const bool buscar = CopiarBusquedaSesion(dialogo->Textos());
    // The texts have been copied by now, so the dialog and its lists over the data module's tables
    // go before the search starts.
    dialogo.reset();
    // A start of -1, meaning no current session, becomes 0 and the search begins at the first one.
    // When there is nothing to search by, the answer is -1 without a search.
    return buscar ? BuscarSesionCampos(std::max(desde, 0)) : -1;
}
