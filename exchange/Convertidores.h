#pragma once

// The administration systems both exchange wizards offer, and the converter
// tool that one wizard starts for one of them: its command line, its start,
// the wait for the hand-shake key Transformado of the program ini and its end.

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <array>

class QWidget;

// One administration system. An item of -1 is not offered by that wizard;
// a null program is a choice that starts nothing (built in, or the end
// message of the export wizard).
struct ConvertidorGestion
{
    const char *titulo; // cp1252
    int itemImportar;
    const char *programaImportar;
    int itemExportar;
    const char *programaExportar;
};

extern const std::array<ConvertidorGestion, 28> ConvertidoresGestion;

// The items of each wizard's radio group, in item order.
QStringList TitulosImportar();
QStringList TitulosExportar();
// The converter of an item of the import wizard; null when it starts none.
const char *ProgramaImportar(int item);
// The same for the export wizard, whose items without one end with a message.
const char *ProgramaExportar(int item);

// The item of the import wizard whose converter is started from its own
// folder and may only hand over to another program: its exit ends nothing.
inline constexpr int ItemIes2000 = 6;
inline constexpr int ItemIes2000Exportar = 5;
inline constexpr char CarpetaIes2000[] = "c:\\zentoies";

// The wizard window's handle on the command line: the native window id in
// at least eight upper-case hexadecimal digits where another process can
// use it (X11), else 00000000, which the converter takes as "own window".
QString HandleParaConvertidor(QWidget &ventana);

// The program file of "X.exe": X in the program folder, else X on PATH;
// empty when neither exists.
QString BuscarConvertidor(const QString &programa);

// "No se puede iniciar <programa>", the stop box of a program that did not start.
void AvisarNoInicia(const QString &programa);

// The converter of one wizard: at most one process at a time.
class Convertidor : public QObject
{
    Q_OBJECT

public:
    enum class FinEspera { Valor, Parada, SinFin };

    explicit Convertidor(QObject *parent = nullptr);
    ~Convertidor() override;

    // Starts programa ("X.exe") with the direction word and the window's
    // handle, in the current folder, or in carpeta (a Windows path) made
    // current for the start only. When it cannot start, "No se puede
    // iniciar <programa>" is shown; false then.
    bool Lanzar(const QString &programa, const char *direccion, QWidget &ventana, const QString &carpeta = {});

    // Reads the key every 100 ms in an event loop of its own, the window's
    // buttons live meanwhile, until it is not 0 (Valor), Parar is called
    // (Parada) or, when finConProceso, the process has ended and the key
    // read once more is still 0 (SinFin, after the message that says so).
    // The process is ended when the wait ends.
    FinEspera Esperar(bool finConProceso);
    // Ends the wait at its next turn.
    void Parar();
    bool Esperando() const { return m_bucle != nullptr; }

    // Ends the process when there is one; harmless when it has ended.
    void Terminar();
    // The converter started is still running.
    bool ProcesoVivo() const { return m_proceso && m_proceso->state() != QProcess::NotRunning; }

private:
    void revisar();

    QProcess *m_proceso = nullptr;
    bool m_parar = false;
    bool m_finConProceso = false;
    class QEventLoop *m_bucle = nullptr;
    FinEspera m_fin = FinEspera::Valor;
};
