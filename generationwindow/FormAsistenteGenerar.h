#pragma once

// The generation wizard: page 1 chooses what to place or move, with the
// counts and sessions each choice concerns; page 2 how hard to try; going
// on from page 2 launches the run. The launcher applies the strength chosen
// here to the generation window while the wizard is shown (FormAsistenteGenerar).

#include <QDialog>
#include <QPoint>
#include <QString>

#include <array>
#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

class TFormAsistenteGenerar : public QDialog
{
    Q_OBJECT

public:
    // Starts a run in a mode's keyword; the wizard closes after it returns.
    using Lanzador = std::function<void(const QByteArray &modo)>;

    TFormAsistenteGenerar(QWidget *owner, Lanzador lanzar);
    ~TFormAsistenteGenerar() override;

    // 2 chooses "Poner sesión actual" at the start, 3 "Mover sesión actual.",
    // 1 neither.
    int Tag = 1;

    void FormActivate();
    void BSiguienteClick();
    void BAnteriorClick();
    void BCerrarClick();
    void BAyudaClick();
    void MostrarPagina();

    int pagina() const { return m_pagina; }

    QFrame *Panel1, *Panel2, *PanelAbajo;
    QRadioButton *RBPonerTodas, *RBPonerNoColocadas, *RBPonerEditada, *RBPonerActual;
    QRadioButton *RBMoverNoCondic, *RBMoverMarcadas, *RBMoverEditada, *RBMoverActual;
    QRadioButton *RBPrueba, *RBMedia1, *RBMedia2, *RBAlta;
    QCheckBox *CBMostrarCambios;
    QLabel *LTitulo;
    QPushButton *BAnterior, *BSiguiente, *BCerrar, *BAyuda;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    // The radios whose captions page 1 completes, in the order of their texts.
    std::array<QRadioButton *, 7> conTexto() const;
    void mostrarPagina1();
    const QString &textoGuardado(const QRadioButton *radio) const;
    void lanzar();

    Lanzador m_lanzar;
    int m_pagina = 1;
    // The captions of conTexto() as the wizard was shown first, translated.
    std::array<QString, 7> m_textos;
    bool m_textosTomados = false;
    QPoint m_arrastre;
    bool m_arrastrando = false;
};

// The wizard while it is shown, null otherwise.
extern TFormAsistenteGenerar *FormAsistenteGenerar;

class TMainForm;

// The wizard as the Generar menu opens it: over principal, translated, on
// the page tag chooses, until it closes.
void AbrirAsistenteGenerar(TMainForm &principal, int tag, const TFormAsistenteGenerar::Lanzador &lanzar);
