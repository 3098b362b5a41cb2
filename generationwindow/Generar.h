#pragma once

// The modal window in which every generation run happens. The run executes
// inside BGenerarClick; the window's buttons and timer reach it only when
// the search calls AtenderMensajes between candidates, and then only set
// the run state that the drivers test afterwards.

#include "generation/ArbolCondiciones.h"
#include "generation/EngineHost.h"

#include <QDialog>
#include <QElapsedTimer>

#include <cstdint>
#include <functional>

class GenerationRun;
namespace dbase {
class Table;
}
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class RejillaCuadritos;
class RelojAnalogico;

class TFormGenerar : public QDialog, public EngineHost
{
    Q_OBJECT

public:
    // Milliseconds of a steady clock; the clocks and the timer read it.
    using Reloj = std::function<std::int64_t()>;

    // Hosts run until the window is gone; FormCreate has run on return.
    TFormGenerar(QWidget *parent, GenerationRun &run, Reloj reloj = {});
    ~TFormGenerar() override;

    // The change preview of the advanced search: answers as VerCambios.
    // Without one set, the preview window shows the combinations.
    using VistaCambios = std::function<int(int modo)>;
    void setVistaCambios(VistaCambios vista) { m_vistaCambios = std::move(vista); }

    // The handlers of the window's controls.
    void BGenerarClick();
    void BPararClick();
    void BSigSesClick();
    void BSalirClick() override;
    void Timer1Timer();
    void CBGenAvanzadaClick();
    void BConfGenAvClick();
    void TreeCondicionesToggleCheckbox(QTreeWidgetItem *nivel);

    // The tree that fits "Generación avanzada", showing the settings.
    void MostrarCondiciones();
    // Takes the strength chosen in the generation wizard (FormAsistenteGenerar)
    // and hides the wizard.
    void AplicarPotenciaAsistente();
    // The window read into the settings and weights.
    void LeerCondiciones();

    // EngineHost.
    EstadoVentanaGenerar leerVentana() const override;
    void escribirVentana(const EstadoVentanaGenerar &ventana) override;
    void AtenderMensajes() override;
    int contarSinAtender(int hasta) override;
    SumideroIncidencias &incidencias() override { return m_incidencias; }
    void RefrescarCuadritos() override;
    void CombinacionesEncontradas(int cuenta) override;
    void ponerEtiqueta(EtiquetaGenerar etiqueta, const QByteArray &texto) override;
    void botonesEnMarcha(bool enMarcha) override;
    void relojSesion(bool enMarcha) override;
    void MostrarProgreso(int sesion) override;
    int VerCambios(int modo) override;
    void InformarFallo(int sesion) override;
    void FinGeneracion(int sinColocar) override;
    std::int64_t RelojTotal() const override;
    void MSalvarDatosClick() override;
    void PonerTitulo() override;
    void CrearMarcoDatos() override;

    // A run is on the stack: nothing nests or closes.
    bool enCurso() const { return m_enCurso; }

    void done(int resultado) override;
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void crearControles();
    void FormCreate();
    void FormClose();
    // The advanced controls shown while "Generación avanzada" is checked.
    void mostrarAvanzada(bool avanzada);
    void abrirTablaConfGen();
    void mostrarFilaConfGen();
    void moverConfGen(void (dbase::Table::*paso)());
    std::int64_t ahora() const { return m_reloj(); }

    GenerationRun &m_run;
    EngineHost *m_hostAnterior;
    Reloj m_reloj;
    QElapsedTimer m_desdeCreacion;
    SumideroIncidencias m_incidencias;
    VistaCambios m_vistaCambios;

    bool m_enCurso = false;
    bool m_generarPendiente = false;
    bool m_cerrarPendiente = false;
    int m_resultadoPendiente = QDialog::Rejected;
    bool m_cerrada = false;
    bool m_marcandoArbol = false;
    QElapsedTimer m_ultimoBombeo;
    long long m_candidatosSinReloj = 0; // since the clock was last read

public:
    // Components, named as the window's language section knows them.
    QTreeWidget *TreeCondiciones = nullptr;
    QSlider *TrackBarPotencia = nullptr;
    QSpinBox *EdTiempoMaxSesion = nullptr;
    QSpinBox *EdTiempoParada = nullptr;
    QSpinBox *EdMaxCombi = nullptr;
    QLabel *LMaxCombi = nullptr;
    QLabel *LSinLimite2 = nullptr;
    QCheckBox *CBGenAvanzada = nullptr;
    QPushButton *BConfGenAv = nullptr;
    QLineEdit *wwDBEditConfGen = nullptr;
    QWidget *wwDBNavigatorConfGen = nullptr;
    QLabel *labTotSes = nullptr;
    QLabel *labActSes = nullptr;
    QLabel *labSinColSes = nullptr;
    QLabel *LCombEncontradas = nullptr;
    QLabel *labCombEncontradas = nullptr;
    QLabel *labMemDisp = nullptr;
    QLabel *labTextoGen = nullptr;
    QLabel *labPond = nullptr;
    QLabel *labAlter = nullptr;
    QLabel *labContig = nullptr;
    QLabel *labPrefer = nullptr;
    QLabel *labProhib = nullptr;
    QLabel *labPot = nullptr;
    RelojAnalogico *OvcClockTotal = nullptr;
    RelojAnalogico *OvcClockSesion = nullptr;
    QWidget *PanelCuadritos = nullptr;
    RejillaCuadritos *DGCuadritos = nullptr;
    QPushButton *BGenerar = nullptr;
    QPushButton *BParar = nullptr;
    QPushButton *BSigSes = nullptr;
    QPushButton *BSalir = nullptr;
    QTimer *Timer1 = nullptr;
};
