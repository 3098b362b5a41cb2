#pragma once

// "Añadir grupo": groups of pupils created from a course template with
// their class lines. The user picks a level and course of the template and
// types the shift, the group letter and the abbreviation; the template's
// common subjects become the group's subjects and its optional ones wait in a
// list of their own. "3 - Crear grupo" writes the group row, one class line
// per subject and the subject names the document lacks, through table
// objects of its own; the core learns them at the commit after the dialog.
// An existing group's lines come back into the list with their records, and
// creating it again rewrites them in place.

#include "dataentry/RegistrosReservados.h"

#include <QByteArray>
#include <QDialog>
#include <QString>

#include <memory>
#include <set>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;
class QToolButton;
class SelectorDatos;
namespace dbase {
class Table;
class TableModel;
}

class TFormAnadirGrupo : public QDialog
{
    Q_OBJECT

public:
    explicit TFormAnadirGrupo(QWidget *owner);
    ~TFormAnadirGrupo() override;

    // The template of the box opened, its first level and course chosen.
    void cbPlantillasChange();
    void wwDBLookupComboNivCurChange();
    // The abbreviation built from the shift, level, course and group letter.
    void EdGrupoChange();
    void EdAbrevChange();
    void wwDBGridGruposRowChanged();
    // Moving subjects between the optional list and the group's list.
    void SBDerClick();
    void SBDerTodoClick();
    void SBIzqClick();
    void SIzqTodoClick();
    // Writes the group, its lines and the missing subject names; nothing
    // when they do not all find a free record, after telling the user.
    void BCrearGrupoClick();
    // The group on the groups grid's row deleted, its lines with it.
    void BorrarGrupo();

    // The group's list and the optional list emptied.
    void LimpiarListas();
    // Both lists for AbrevGrupo: an existing group's lines, or the template's subjects.
    void CargarAsignaturas();
    void AsignaturasDePlantilla();
    void TitulosColumnas();

    // Rows of the optional list.
    static constexpr int FilasOptativas = 100;

    QComboBox *cbPlantillas = nullptr;
    QComboBox *wwDBLookupComboNivCur = nullptr;
    QLabel *lnivelcur = nullptr;
    QLineEdit *EdTurno = nullptr;
    QLineEdit *EdGrupo = nullptr;
    QLineEdit *EdAbrev = nullptr;
    QTableWidget *SGOptativas = nullptr;
    QTableView *DBGridAsigGrup = nullptr;
    QTableView *wwDBGridGrupos = nullptr;
    QToolButton *SBDer = nullptr;
    QToolButton *SBDerTodo = nullptr;
    QToolButton *SBIzq = nullptr;
    QToolButton *SIzqTodo = nullptr;
    QPushButton *BCrearGrupo = nullptr;
    QPushButton *BSalir = nullptr;
    SelectorDatos *wwDBLookupComboDlgNomAsg = nullptr;
    SelectorDatos *wwDBLookupComboDlgProfes = nullptr;
    // The groups of the document, in N order.
    std::unique_ptr<dbase::Table> TablaGrup2;

    QByteArray AbrevGrupo;
    QByteArray NivelCursoGrupo;

private:
    void crearComponentes();
    // The template's problem told again: no template, or one that cannot be read.
    void avisarPlantilla();
    // The first empty row of the optional list takes abrev and its name; false when the list is full.
    bool anadirOptativa(const QByteArray &abrev);
    void quitarOptativa(int fila);
    QByteArray nombreEnPlantilla(const QByteArray &abrev);
    void filtrarPlantilla(const QByteArray &nivcur);
    void mostrarGrupos();
    void escribirCreacion(const QByteArray &abrev, const QByteArray &letra);

    bool m_plantilla = false;
    QString m_errorPlantilla;
    // The lines of an existing group loaded into the group's list, by record.
    std::set<int> m_cargadas;
    ReservaRegistros m_grupos, m_asigs, m_nomAsgs;
    std::unique_ptr<dbase::TableModel> m_modeloAsig, m_modeloGrupos;
    bool m_cargando = false;
};

extern TFormAnadirGrupo *FormAnadirGrupo;
