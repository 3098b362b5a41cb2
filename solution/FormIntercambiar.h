#pragma once

// The exchange dialog: two day-and-hour cells with the teacher, group and
// room filters ("Días y horas"), or two class lines whose teachers swap
// ("Profesores").

#include "core/Registros.h"

#include <QDialog>
#include <QPointer>

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class SelectorDatos;
class TDataMod;
struct PeticionIntercambio;

class TFormIntercambiar : public QDialog
{
    Q_OBJECT

public:
    // The dialog's answers.
    enum Resultado : int { DiasHoras = 1, Cancelar = 2, Profesores = 6 };

    TFormIntercambiar(TDataMod &datos, QWidget *owner);
    ~TFormIntercambiar() override;

    // The owner table and owner of the window that opened the dialog.
    const std::vector<Entidad> *TablaEntidad = nullptr;
    int IndiceEntidad = -1;

    // The days' limit, every filter "*" but the owner's own kind, which
    // shows the owner; the lists' captions.
    void FormActivate();
    void TraducirListas();
    // What the user asked for: days and hours from 0 (-1 the whole band),
    // texts narrowed to Windows-1252.
    PeticionIntercambio Peticion() const;

    QTabWidget *PageControl;
    QWidget *TabDiasHoras, *TabTextoLibre;
    QSpinBox *EdDia1, *EdHora1, *EdDia2, *EdHora2;
    QLineEdit *wwDBLookupComboDlgProfes, *wwDBLookupComboDlgGrupos, *wwDBLookupComboDlgAulas;
    QLineEdit *wwDBLookupComboDlgNomAsg1, *wwDBLookupComboDlgGrupos1, *wwDBLookupComboDlgProfes1;
    QLineEdit *wwDBLookupComboDlgNomAsg2, *wwDBLookupComboDlgGrupos2, *wwDBLookupComboDlgProfes2;
    QPushButton *BOKdh, *BCancelardh, *BOKProfes, *BCancelarProfes;
    SelectorDatos *ListaNomAsg, *ListaProfes, *ListaGrupos, *ListaAulas;

private:
    TDataMod &m_datos;
};

// The dialog while it is shown.
extern QPointer<TFormIntercambiar> FormIntercambiar;
