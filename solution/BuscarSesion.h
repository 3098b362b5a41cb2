#pragma once

// The small modal dialog in which the user describes a session to look
// for: subject, teacher, group and room, each typed or picked from its list,
// the duration and the type. The session dialogs open it from their search
// buttons.

#include "solution/Soluc2.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SelectorDatos;
class TDataMod;

class TFormBuscarSesion : public QDialog
{
    Q_OBJECT

public:
    // The lookup lists are the data module's list tables.
    TFormBuscarSesion(TDataMod &datos, QWidget *owner);

    // What the user typed or picked, as it stands.
    TextosBusquedaSesion Textos() const;

    QLabel *LBuscar, *LAsig, *LProf, *LGrup, *LAula, *LSesion, *LTipo;
    QLineEdit *wwDBLookupComboDlgNomAsg, *wwDBLookupComboDlgProfes, *wwDBLookupComboDlgGrupos,
        *wwDBLookupComboDlgAulas;
    QLineEdit *EdSesion;
    QComboBox *wwDBComboBoxTipo;
    QPushButton *BOK, *BCancelar;
    SelectorDatos *ListaNomAsg, *ListaProfes, *ListaGrupos, *ListaAulas;
};

// The search button of a session dialog: the dialog translated and shown
// through the main window. Nothing after Cancel; after OK the session fields
// hold its texts, and whether an abbreviation was given to search by.
std::optional<bool> PedirBusquedaSesion(TDataMod &datos, QWidget *owner);

// The search button of a session dialog: the dialog shown through the main
// window; on OK the session fields take its texts and, when an abbreviation
// was given, BuscarSesionCampos runs from desde (0 without a current
// session). The session found, or -1 when none was searched or found.
int BuscarSesionConDialogo(TDataMod &datos, QWidget *owner, int desde);
