#pragma once

#include <QByteArray>
#include <QDialog>

#include <exception>

class DocumentoXml;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class TMForm;

// "Planillas, Marcos o Jornadas Horarias": the user chooses the one or two
// time frames of the administration system's document that Zentowin will use.
class TPlantillas : public QDialog
{
    Q_OBJECT

public:
    // documento: the chosen file, loaded by the step before the dialog shows.
    TPlantillas(TMForm &main, const DocumentoXml &documento);

    // The chosen codes, 10 characters each, in list order.
    QByteArray resultado;
    // One or two frames were chosen.
    bool resultMH = false;

    void relanzarError() const;

    void FormActivate();
    void ComboBoxPlantillaChange();
    void ListBox2Click();
    void BitBtnContinuarClick();
    void FormClose();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int r) override;

private:
    template <class F>
    void manejar(F &&handler);

    const DocumentoXml &m_documento;
    QListWidget *ListBox2 = nullptr;
    QComboBox *ComboBoxPlantilla = nullptr;
    QLabel *LabelNombre = nullptr;
    QLabel *LabelPlanFec1 = nullptr;
    QLabel *LabelPlanFec2 = nullptr;
    QListWidget *ListBox1 = nullptr;
    QPushButton *BitBtnContinuar = nullptr;
    bool m_activada = false;
    bool m_cerrada = false;
    std::exception_ptr m_error;
};
