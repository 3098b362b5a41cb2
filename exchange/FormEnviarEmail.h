#pragma once

// "Enviar emails": the timetables as PDF attachments to the marked teachers
// (their own and their tutored group's) or to the administration (all
// teachers' and all groups'), with the account settings of ConfigEmail.

#include "exchange/AjustesEmail.h"

#include "platform/dbase/Table.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;
class ModeloProfesMarcados;
class TMainForm;

class TFormEnviarEmail : public QDialog
{
public:
    // Columns of wwDBGridProfes.
    enum Columna { ColNum, ColCheck, ColAbrev, ColNombre, ColDepart, ColEmail };

    // The controls filled from ConfigEmail.
    explicit TFormEnviarEmail(QWidget *owner);

    void TitulosRejilla();
    // Opens the teachers table with every teacher marked.
    void FormCreate();
    // Closes the teachers table and stores the controls into ConfigEmail.
    void FormClose();
    void BMarcaTodosClick();
    void BDesmarcaTodosClick();
    // A press on the Check column flips the mark of its row.
    void wwDBGridProfesMouseDown(const QModelIndex &celda);
    void BEnviarProfesClick();
    void BEnviarAdminClick();
    // Starts programa ("X.exe", from the program folder, else PATH) with
    // "importar" and this window's id, not waited for: 1 when it started,
    // else 0 after "No se puede iniciar <programa>".
    int LanzarEnvioExterno(const QString &programa);

    bool Marcado(int recNo) const;

    QTabWidget *PageControl;
    QWidget *TSEmailProfes;
    QPushButton *BMarcaTodos;
    QPushButton *BDesmarcaTodos;
    QTableView *wwDBGridProfes;
    QLabel *LTituloEmailProfes;
    QLineEdit *EdTituloEmailProfes;
    QLabel *LTextoEmailProfes;
    QPlainTextEdit *MemoTextoEmailProfes;
    QPushButton *BEnviarProfes;
    QPushButton *BCancelarProfes;

    QWidget *TSEmailAdmin;
    QLabel *LDireccionEmailAdmin;
    QLineEdit *EdDireccionEmailAdmin;
    QLabel *LTituloEmailAdmin;
    QLineEdit *EdTituloEmailAdmin;
    QLabel *LTextoEmailAdmin;
    QPlainTextEdit *MemoTextoEmailAdmin;
    QPushButton *BEnviarAdmin;
    QPushButton *BCancelarAdmin;

    QWidget *TSConfigEmail;
    QLabel *LDireccionEmailCentro;
    QLineEdit *EdDireccionEmailCentro;
    QLabel *LSMTP;
    QLineEdit *EdSMTPEmailCentro;
    QLabel *LPuertoSMTP;
    QLineEdit *EdPuertoSMTPEmailCentro;
    QLabel *LTextoPuertoSMTP;
    QLabel *LUsuario;
    QLineEdit *EdUsuarioEmailCentro;
    QLabel *LPassword;
    QLineEdit *EdPasswordEmailCentro;
    QLabel *LGmail;
    QCheckBox *CBGMail;
    QLabel *LAutSegura;
    QCheckBox *CBAutSegura;

    dbase::Table TProfes;

protected:
    void done(int resultado) override;

private:
    // The settings and texts as the controls hold them now.
    AjustesEmail ajustes() const;
    // The hand-over to the outside mail program.
    std::function<void()> remitirCorreo();

    ModeloProfesMarcados *m_modelo;
};

// The menu command "Enviar email": the dialog over the main window, its
// caption "SEnviarEmail", shown modally.
void MEnviarEmailClick(TMainForm &principal);
