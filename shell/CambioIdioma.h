#pragma once

// The two dialogs that change the program's texts: the terms and day names
// of printed timetables, and the language editor, which switches the
// language and edits any text of the language file in force.

#include <QDialog>
#include <QString>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TMainForm;

// The section the language editor edits and the path of its file; kept
// from one opening to the next.
extern QString SeccionActual;
extern QString RutaIdioma;

// The languages of the .IDI files in carpeta, any case of the extension:
// each file's name in lower case without its extension, in name order. A
// name NombreIdioma cannot hold whole is left out: a cut name would open
// another language.
std::vector<QString> IdiomasDisponibles(const QString &carpeta);

class TFormCambioIdioma : public QDialog
{
public:
    explicit TFormCambioIdioma(TMainForm &principal);

    // Each term and day name from the language in force into its global and
    // its edit. Runs when the dialog is first shown, after its translation.
    void FormCreate();
    // Each edit into its global, at most 19 characters, and into the
    // language file; the dialog closes.
    void BOKClick();

    QLineEdit *EdHorario;
    QLineEdit *EdProf;
    QLineEdit *EdGrup;
    QLineEdit *EdAula;
    QLineEdit *EDia[7];
    QPushButton *BOK;
    QPushButton *BCancelar;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // In the order of the terms: timetable, teacher, group, room, the days.
    std::vector<QLineEdit *> editsTerminos() const;

    TMainForm &m_principal;
    bool m_creada = false;
};

class TFormCambioIdioma2 : public QDialog
{
public:
    explicit TFormCambioIdioma2(TMainForm &principal);

    // Lists the sections of the language in force and the languages there
    // are. Runs when the dialog is first shown, after its translation.
    void FormCreate();
    void ComboBoxSeccionesChange(int indice);
    void ComboBoxIdiomasChange(int indice);
    void BRecuperarClick();
    void BSalirClick();
    // Writes the rows with a key into the section edited, then translates
    // the open windows again and reloads the texts of the language.
    void GuardarSeccion();

    QTableWidget *ValueListEditor1;
    QLabel *labIdioma;
    QComboBox *ComboBoxIdiomas;
    QComboBox *ComboBoxSecciones;
    QPushButton *BRecuperar;
    QPushButton *BSalir;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ponerTitulosColumnas();
    void listarSecciones();

    TMainForm &m_principal;
    bool m_creada = false;
};
