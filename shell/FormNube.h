#pragma once

// The cloud dialog: Tag 1 saves the document in hand to the school's cloud
// store, Tag 2 opens one from it, which then leaves the store.

#include "shell/Nube.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TMainForm;

class TFormNube : public QDialog
{
public:
    TFormNube(TMainForm &principal, ConfigNube config = LeerConfigNube(), QByteArray idCentro = IdCentroNube());
    ~TFormNube() override;

    // Connects to the web host and lists the school's files; on no
    // connection says so and hides OK and delete.
    void FormCreate();
    // The rows of respuesta into the grid, OK shown.
    void ListarArchivos(QByteArrayView respuesta);
    void SGClick();
    void BOKClick();
    void BBorrarClick();
    void FormClose();

    int Tag = 0;
    // Rows listed, plus one.
    int NumArchivosNube = 1;

    QTableWidget *SG;
    QLabel *LNombre;
    QLineEdit *EdNombre;
    QPushButton *BOK;
    QPushButton *BCancel;
    QPushButton *BBorrar;

protected:
    void done(int resultado) override;

private:
    // Each step says whether the next may follow; a failed one has told the
    // user why.
    bool conectarFtp();
    bool salvarEnNube();
    bool abrirDesdeNube();
    bool correcto(const ResultadoRed &resultado);

    TMainForm &m_principal;
    ServicioNube m_servicio;
};
