#pragma once

#include "platform/dbase/Table.h"
#include "platform/dbase/TableModel.h"

#include <QDialog>
#include <QString>

#include <exception>

class QLabel;
class QPushButton;
class QTableView;
class QWidget;
class TMForm;

// "Asignación de Niveles y Cursos": the user gives every course of the school
// (CURSOST) its level and course number, from which the groups' abbreviations
// are formed; the codings are kept in CURSOST2 and offered at the next intake.
class TControlCursos : public QDialog
{
    Q_OBJECT

public:
    explicit TControlCursos(TMForm &main);
    ~TControlCursos() override;

    // Some course lacked its level or course at OK.
    bool result = false;
    // "fuera" after the forced exit.
    QString result2;

    // An error a handler met; the dialog closed on it. Step 2 raises it again.
    void relanzarError() const;

    void FormShow();
    void BitBtn1Click();
    void BitBtn2Click();
    void CursosTDBGridEnter();
    void CursosTDBGridExit();
    void CursosTDBGridColEnter();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Runs a handler; an error closes the dialog and waits for step 2.
    template <class F>
    void manejar(F &&handler);
    void construir();
    bool carpetaTieneCursos2() const;
    void abrirCursos2();

    TMForm &m_main;
    dbase::Table wwTableCursosT;
    dbase::Table wwTableCursosT2;
    dbase::TableModel m_modelo;
    QTableView *CursosTDBGrid = nullptr;
    QWidget *wwDBNavigator1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QLabel *m_incidencias = nullptr;
    QLabel *m_falta = nullptr;
    QLabel *m_atencion = nullptr;
    std::exception_ptr m_error;
};
