#pragma once

// "Exportar profesores a ZentoControl": the teachers of the working table
// with a mark each, all marked on opening; Exportar sends the marked ones
// and the placed timetable to the attendance service and shows its answer.

#include "platform/dbase/Table.h"

#include <QDialog>
#include <QLocale>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;
class ModeloProfesMarcados;
class TMainForm;

class TFormExportarZentoControl : public QDialog
{
public:
    // Columns of gridProfes.
    enum Columna { ColNum, ColCheck, ColAbrev, ColNombre, ColDepart };

    // locale gives the number format of the hours in the file.
    explicit TFormExportarZentoControl(QWidget *owner, QLocale locale = QLocale());
    ~TFormExportarZentoControl() override;

    // Opens the tables and marks every teacher.
    void FormCreate();
    void FormClose();
    void BMarcarTodosClick();
    void BDesmarcarTodosClick();
    // A press on the Check column flips the mark of its row.
    void gridProfesMouseDown(const QModelIndex &celda);
    // Writes, uploads and announces the export; every failure is shown and
    // ends it there. The dialog closes afterwards.
    void BExportarClick();

    bool Marcado(int recNo) const;

    QWidget *Panel1;
    QPushButton *BMarcarTodos;
    QPushButton *BDesmarcarTodos;
    QTableView *gridProfes;
    QLabel *LabCurso;
    QLineEdit *EdCurso;
    QCheckBox *CBBorrarAntiguo;
    QPushButton *BExportar;
    QPushButton *BCancelar;

    dbase::Table TProfes;
    dbase::Table TAsigs;

protected:
    void done(int resultado) override;

private:
    QLocale m_locale;
    ModeloProfesMarcados *m_modelo;
};

// The menu command: the dialog over the main window, shown modally.
void MExportaraZentoControlClick(TMainForm &principal);
