#pragma once

// The wizard that merges two saved timetables into a new one: the user picks
// both files, checks the hour of the merged day each one starts at, and the
// merge runs. Its Tag tells the caller whether the core now holds the merge.

#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class TFormAsistenteFundirHorarios : public QDialog
{
    Q_OBJECT

public:
    explicit TFormAsistenteFundirHorarios(QWidget *owner);

    // 1 when a merge was completed, 0 otherwise.
    int Tag = 0;

    void MostrarPagina();
    void BAnteriorClick();
    void BSiguienteClick();
    void BCerrarClick();
    void BAyudaClick();
    void BHorario1Click(QObject *sender);
    void EdComChange();
    // 1 when the file at ruta can be merged; its hours per day are kept.
    int LeerCabecera(const QString &ruta);

    int pagina() const { return m_pagina; }

    QFrame *Panel1, *Panel2, *Panel3, *Panel4;
    QLabel *LSeleccione, *LNota, *LHorario11, *LHorario12;
    QPushButton *BHorario1, *BHorario2;
    QLabel *LHorario21, *LHorario22, *LnHoras1, *LnHoras2, *LComHor, *LFinHor;
    QLabel *LComienzo, *LHoras, *LNotaHoras, *LNotaConexiones, *LPrimera, *LUltima;
    QLineEdit *EdCom1, *EdCom2;
    QLabel *LCombinando;
    QLabel *LTitulo;
    QPushButton *BAnterior, *BSiguiente, *BCerrar, *BAyuda;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void mostrarDia();

    int m_pagina = 1;
    int m_horasLeidas = 0;
    int m_horas1 = 0, m_horas2 = 0;
    int m_inicio1 = 0, m_inicio2 = 0;
    int m_cabeceras = 0;
};
