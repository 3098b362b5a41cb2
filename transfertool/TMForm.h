#pragma once

#include "platform/dbase/Database.h"
#include "platform/dbase/Table.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>
#include <set>

class QLabel;
class QPushButton;
class QWindow;
class TMForm;

// The two transfers the frame runs: the intake (the administration system
// exported its data: "exportar", BExportar) and the outlet (it will import
// the result: "importar", BImportar). Each runs synchronously; it ends through
// TMForm::FinalizarTransferencia or TMForm::ArchivoNoExiste, or early by
// returning or by an error, which the frame shows.
class Transferencias
{
public:
    virtual ~Transferencias() = default;
    virtual void Entrada(TMForm &form) = 0;
    virtual void Salida(TMForm &form) = 0;
};

// The main window of TransZentosRaices: two transfer buttons, help and exit;
// started by a Zentowin wizard with a transfer and the handle of the wizard's
// window it lives in, it runs that transfer at once and tells the wizard how
// it ended through the key Transformado of the Zentowin.ini beside it.
class TMForm : public QWidget
{
    Q_OBJECT

public:
    // arguments without the program's name; carpetaPrograma holds
    // Zentowin.ini, RAICES.chm and RAICESMATERIAS.DBF.
    TMForm(const QStringList &arguments, const QString &carpetaPrograma,
           std::unique_ptr<Transferencias> transferencias, QWidget *parent = nullptr);
    ~TMForm() override;

    // --- state both transfers share
    bool result = false;
    QString filenameXML;
    int EstadoTransformado = 0;
    int NumParametros = 0;
    // Sorted and case-sensitive, each string once: the subject step's codes
    // given, long codes seen, names seen in capitals, long code and name seen.
    std::set<QByteArray> CodigosDados, CodigosLargosVistos, NombresVistos, CodigoLargoNombreVistos;
    // The document's text while the intake prepares it.
    QList<QByteArray> TextoDocumento;

    // --- tables of the exchange folder and the subject catalogue, opened by the transfers
    dbase::Table wwTableNomAsg, wwTableNomAsg_2, wwTableProfesor, wwTableAulas, wwTableGrupos, wwTableCursos,
        wwTableTramos, wwTableAsig, wwTableSoluc, wwTableSeneMaterias;

    const QString &carpetaPrograma() const { return m_carpetaPrograma; }
    // True while the window lives inside the wizard's.
    bool incrustada() const { return m_anfitriona != nullptr; }

    // --- handlers
    void FormShow();
    void FormClose();
    void Button1Click();
    void BExportarClick();
    void BImportarClick();

    // OpenDialogXML, the file dialog of both transfers: "Seleccione el Archivo
    // XML obtenido de RAÍCES", files *.xml. The chosen path; nothing when
    // cancelled.
    std::optional<QString> OpenDialogXML();

    // --- ends of a transfer
    // Ran to its end: status 1, "Proceso finalizado", both transfers
    // disabled; the wizard's tool closes.
    void FinalizarTransferencia();
    // The chosen file does not exist: "No existe archivo"; the wizard's tool
    // closes with status -1.
    void ArchivoNoExiste();
    // The tool's message box: its caption, the given text and flags.
    static int MensajeTransferencia(const QString &text, unsigned flags);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void construirVentana();
    void abrirAyuda(int context);
    // Runs a transfer; an error escaping it is shown and ends it there.
    void ejecutar(void (Transferencias::*transferencia)(TMForm &));

    QStringList m_arguments;
    QString m_carpetaPrograma;
    std::unique_ptr<Transferencias> m_transferencias;
    dbase::Database m_ztemp;
    dbase::Database m_programa;
    QWindow *m_anfitriona = nullptr;
    bool m_shown = false;

    QPushButton *BExportar = nullptr;
    QPushButton *BImportar = nullptr;
    QPushButton *BClose = nullptr;
    QPushButton *Button1 = nullptr;
    QLabel *m_version = nullptr;
};

// The caption of every message of the tool.
inline constexpr char TituloTransferencias[] = "TransZentosSeneca";
