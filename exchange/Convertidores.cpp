/*
 * Maps the items of the import and export wizards to titles and converter programs, and runs one
 * such program at a time. Lanzar finds and starts the process, and Esperar then blocks its caller
 * in a local event loop while revisar, called by a timer, by the end of the process and by Parar,
 * decides whether the wait is over. revisar leaves the outcome in m_fin and quits the loop that
 * m_bucle points to; a null m_bucle means that nobody waits.
 */
#include "exchange/Convertidores.h"

#include "shell/Config.h"
#include "shell/Main.h"
#include "shell/TextosIdioma.h"

#include "core/Idioma.h"
#include "core/Programa.h"

#include "platform/Cp1252.h"
#include "platform/Mensaje.h"
#include "platform/Paths.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include <utility>

// Within each wizard's column the items other than -1 must rise from 0 without gaps, because the
// titles are listed in table order and a title's position serves as its item. SGD is offered for
// export alone, so Itaca after it is 15 for import but 16 for export. ItemIes2000 and
// ItemIes2000Exportar repeat the 6 and 5 of the IES 2000 row and must change with it. The last
// title is split in two literals because the c after \xED would be read as another hexadecimal
// digit.
const std::array<ConvertidorGestion, 28> ConvertidoresGestion{{
    {"Archivos de intercambio ZentoWin", 0, nullptr, 0, nullptr},
    {"Archivos de intercambio ZentoWin (a\xF1o 2001 y anteriores)", 1, nullptr, 1, nullptr},
    {"Organizador de grupos ZentoWin", 2, nullptr, -1, nullptr},
    {"ZAdmin", 3, nullptr, 2, nullptr},
    {"Delphos", 4, "TransZentosDelphos.exe", 3, "TransZentosDelphos.exe"},
    {"Gescen", 5, "TransZentosValencia.exe", 4, "TransZentosValencia.exe"},
    {"IES 2000", 6, "ZentoIES.exe", 5, "ZentoIES.exe"},
    {"Saga", 7, "TransZentosSaga.exe", 6, "TransZentosSaga.exe"},
    {"Sauce", 8, "TransZentosSauce.exe", 7, "TransZentosSauce.exe"},
    {"S\xE9neca", 9, "TransZentosSeneca.exe", 8, "TransZentosSeneca.exe"},
    {"Sice", 10, "TransZentosSice.exe", 9, "TransZentosSice.exe"},
    {"Rayuela", 11, "TransZentosRayuela.exe", 10, "TransZentosRayuela.exe"},
    {"DAE", 12, "TransZentosDAE.exe", 11, "TransZentosDAE.exe"},
    {"GestIB Web", 13, "TransZentosIB.exe", 12, "TransZentosIB.exe"},
    {"Educa", -1, nullptr, 13, "TransZentosEduca.exe"},
    {"Yedra", 14, "TransZentosYedra.exe", 14, "TransZentosYedra.exe"},
    {"SGD", -1, nullptr, 15, nullptr},
    {"Itaca", 15, "TransZentosItaca.exe", 16, "TransZentosItaca.exe"},
    {"Pincel-Ekade", 16, "TransZentosPeKade.exe", 17, "TransZentosPeKade.exe"},
    {"Racima", 17, "TransZentosRacima.exe", 18, "TransZentosRacima.exe"},
    {"Xade", 18, "TransZentosXadeCSV.exe", 19, "TransZentosXadeCSV.exe"},
    {"Albor\xE1n", 19, "TransZentosAlboran.exe", 20, "TransZentosAlboran.exe"},
    {"SecreFacil", 20, nullptr, 21, nullptr},
    {"Gescola", 21, "TransZentosGescola.exe", 22, "TransZentosGescola.exe"},
    {"Gesti\xF3n Aula", 22, "TransZentosGestAula.exe", 23, "TransZentosGestAula.exe"},
    {"SIGAD", 23, "TransZentosSIGAD.exe", 24, "TransZentosSIGAD.exe"},
    {"Planificaci\xF3n (SAFA A.)", 24, "TransZentosPlanif.exe", 25, "TransZentosPlanif.exe"},
    {"Ra\xED" "ces", 25, "TransZentosRaices.exe", 26, "TransZentosRaices.exe"},
}};

namespace {

// The column of one wizard: the systems it offers, in its item order (which
// is the table's).
QStringList titulos(int ConvertidorGestion::*item)
{
    QStringList lista;
    for (const ConvertidorGestion &c : ConvertidoresGestion)
        if (c.*item >= 0)
            lista.append(fromCp1252(c.titulo));
    return lista;
}

constexpr int IntervaloLecturaMs = 100;

} // namespace

QStringList TitulosImportar()
{
    return titulos(&ConvertidorGestion::itemImportar);
}

QStringList TitulosExportar()
{
    return titulos(&ConvertidorGestion::itemExportar);
}

namespace {

// Null means either an unknown item or a system that starts nothing. Item -1 meets the first row
// its wizard does not offer, whose program is null as well.
const char *programa(int item, int ConvertidorGestion::*columna, const char *ConvertidorGestion::*programa)
{
    for (const ConvertidorGestion &c : ConvertidoresGestion)
        if (c.*columna == item)
            return c.*programa;
    return nullptr;
}

} // namespace

const char *ProgramaImportar(int item)
{
    return programa(item, &ConvertidorGestion::itemImportar, &ConvertidorGestion::programaImportar);
}

const char *ProgramaExportar(int item)
{
    return programa(item, &ConvertidorGestion::itemExportar, &ConvertidorGestion::programaExportar);
}

QString HandleParaConvertidor(QWidget &ventana)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return QStringLiteral("00000000");
    // The window id 62914567, hexadecimal 3c00007, becomes "03C00007".
    return QStringLiteral("%1").arg(quint64(ventana.winId()), 8, 16, QLatin1Char('0')).toUpper();
}

QString BuscarConvertidor(const QString &programa)
{
    QString nombre = programa;
    if (nombre.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        nombre.chop(4);
    const QFileInfo propio(nativePath(CarpetaPrograma + u'/' + nombre));
    if (propio.isFile() && propio.isExecutable())
        return propio.absoluteFilePath();
    return QStandardPaths::findExecutable(nombre);
}

void AvisarNoInicia(const QString &programa)
{
    char aviso[TamTextoIdioma];
    FormatoIdioma(aviso, "SConvertidorNoInicia", "No se puede iniciar %s", toCp1252(programa).constData());
    Mensaje(aviso, TituloAtencion, MB_OK | MB_ICONSTOP);
}

Convertidor::Convertidor(QObject *parent)
    : QObject(parent)
{
}

Convertidor::~Convertidor()
{
    // Ended here, while the object is still whole: left to the QObject destructor, the child
    // process could signal its end to an object already half destroyed.
    Terminar();
}

bool Convertidor::Lanzar(const QString &programa, const char *direccion, QWidget &ventana, const QString &carpeta)
{
    Terminar();
    const QString anterior = QDir::currentPath();
    // The current folder belongs to the whole application, so it is put back before the failure
    // box or any return.
    if (!carpeta.isEmpty())
        QDir::setCurrent(nativePath(carpeta));
    const QString ejecutable = BuscarConvertidor(programa);
    auto *proceso = new QProcess(this);
    proceso->setProgram(ejecutable);
    proceso->setArguments({QString::fromLatin1(direccion), HandleParaConvertidor(ventana)});
    proceso->setWorkingDirectory(QDir::currentPath());
    proceso->setProcessChannelMode(QProcess::ForwardedChannels);
    if (!ejecutable.isEmpty())
        proceso->start();
    QDir::setCurrent(anterior);
    if (ejecutable.isEmpty() || !proceso->waitForStarted()) {
        delete proceso;
        AvisarNoInicia(programa);
        return false;
    }
    // Stored after a successful start, so a failed one leaves m_proceso null and ProcesoVivo
    // false.
    m_proceso = proceso;
    // An exit that comes before this connection is not lost, because the timer in Esperar looks at
    // the process state too.
    connect(m_proceso, &QProcess::finished, this, &Convertidor::revisar);
    return true;
}

Convertidor::FinEspera Convertidor::Esperar(bool finConProceso)
{
    m_parar = false;
    m_finConProceso = finConProceso;
    m_fin = FinEspera::Valor;
    QEventLoop bucle;
    // Siguiente pressed again after Anterior waits inside the first wait.
    QEventLoop *exterior = std::exchange(m_bucle, &bucle);
    QTimer lectura;
    connect(&lectura, &QTimer::timeout, this, &Convertidor::revisar);
    lectura.start(IntervaloLecturaMs);
    // A key already written, or a process already gone, ends it at once.
    QTimer::singleShot(0, this, &Convertidor::revisar);
    // The first check is queued and not called directly because a quit() before exec() has no
    // effect.
    bucle.exec();
    m_bucle = exterior;
    // An inner wait leaves its outcome in m_fin, so the outer one returns the same value. Ending
    // the process and showing the message are left to the outermost wait and happen once.
    if (exterior) {
        // The wait around this one ends with it, as it ended.
        exterior->quit();
        return m_fin;
    }
    Terminar();
    if (m_fin == FinEspera::SinFin)
        Mensaje(TextoTraducido("SConvertidorSinFin", "El programa de conversi\xF3n ha terminado sin completar el proceso."),
                TituloAtencion, MB_OK | MB_ICONEXCLAMATION);
    return m_fin;
}

void Convertidor::Parar()
{
    m_parar = true;
    // Checked at once instead of at the next tick. With no wait running this does nothing, and the
    // next Esperar clears the flag.
    revisar();
}

void Convertidor::revisar()
{
    if (!m_bucle)
        return;
    // The order decides when several ends coincide: a stop wins over the key, and the key over the
    // exit of the process. After Anterior m_proceso is null, so a converter ended by Terminar does
    // not count as SinFin and the wait goes on.
    if (m_parar) {
        m_fin = FinEspera::Parada;
    } else if (LeerTransformado() != 0) {
        m_fin = FinEspera::Valor;
    } else if (m_finConProceso && m_proceso && m_proceso->state() == QProcess::NotRunning) {
        // The key was read after the exit was seen: a value written just
        // before it counts.
        m_fin = FinEspera::SinFin;
    } else {
        return;
    }
    m_bucle->quit();
}

void Convertidor::Terminar()
{
    if (!m_proceso)
        return;
    // The member is cleared and the signals are cut before the kill, so that the end caused here
    // cannot reach revisar and pass for the converter's own exit.
    QProcess *proceso = std::exchange(m_proceso, nullptr);
    proceso->disconnect(this);
    if (proceso->state() != QProcess::NotRunning) {
        proceso->kill();
        proceso->waitForFinished();
    }
    delete proceso;
}
