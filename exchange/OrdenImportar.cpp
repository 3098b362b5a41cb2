#include "exchange/OrdenImportar.h"

#include "exchange/FormAsistenteImportarDatos.h"
#include "exchange/FormEnviarEmail.h"
#include "exchange/FormExportarZentoControl.h"
#include "exchange/Importadores.h"
#include "exchange/OrdenExportar.h"

#include "shell/Config.h"
#include "shell/Documento.h"
#include "shell/ErrorAplicacion.h"
#include "shell/Main.h"

#include "document/EscritorDocumento.h"

#include "database/DataMod.h"
#include "database/EscrituraAplazada.h"
#include "database/Error.h"
#include "database/Reinicio.h"

#include "core/Apila.h"
#include "core/Estructura.h"
#include "core/Numerar.h"
#include "core/Programa.h"
#include "core/Tablas.h"

#include "platform/Conversion.h"
#include "platform/Cp1252.h"
#include "platform/IniFile.h"
#include "platform/Mensaje.h"
#include "platform/dbase/DbError.h"

#include <QAction>
#include <QMenuBar>

namespace {

// "anonimo.dat" in the last folder of the program ini, the program folder
// when it names none.
QString RutaAnonima()
{
    QString carpeta = fromCp1252(IniFile(RutaIniPrograma()).readString("Path", "Path", toCp1252(CarpetaPrograma)));
    const QChar separador = carpeta.startsWith(u'/') ? QLatin1Char('/') : QLatin1Char('\\');
    while (carpeta.endsWith(u'/') || carpeta.endsWith(u'\\'))
        carpeta.chop(1);
    return carpeta + separador + QStringLiteral("anonimo.dat");
}

// The importer of the wizard's answer; false when nothing is to be imported.
bool Importar(int tag)
{
    switch (tag) {
    case 0:
    case 3:
    case ItemIes2000:
    case 20:
        ImportardatosGestion();
        return true;
    case 1:
        ImportarDatosGestionM10();
        return true;
    case 2:
        ImportarDatosGrupos();
        return true;
    default:
        // A converter's -1: its input file was missing.
        if (LeerTransformado() < 1)
            return false;
        ImportardatosGestion();
        return true;
    }
}

// The working tables as the importer left them enter the core through the
// data-entry window, and the checks number the class lines. False when the
// checks refuse them.
bool CargarImportacion(TMainForm &principal)
{
    VaciarSolucion(true);
    HorarioAbierto = 1;
    SesionesCreadas = 1;
    Modificado = 0;
    SesionesAlDia = 0;
    ArchivoModificado = 0;
    ClavesPendientes = 1;
    principal.ConDocumento();
    principal.CrearMarcoDatos(1);
    ArchivoModificado = 1;
    principal.PonerTitulo();
    principal.PanelesDocumentoNuevo();

    PreguntarComprobaciones = 0;
    VaciarSolucion(false);
    return Numerar();
}

// A first solution is built from the numbered lines.
void AbrirImportacion(TMainForm &principal, bool numeradas)
{
    if (numeradas && Apila()) {
        PreguntarComprobaciones = 1;
        principal.CrearMarcoSoluc();
    }
    // The data-entry window keeps the focus, as after opening a document.
    if (MarcoDatos)
        MarcoDatos->setFocus();
}

} // namespace

void MImportardatosClick(TMainForm &principal)
{
    // A Yes whose save failed keeps the document in hand.
    if (!PreguntarSalvar(MB_YESNO))
        return;
    LetraVersion = FirmaArchivo[PosLetraVersion];
    ComprobarActivo = 0;
    principal.CerrarVentanas();
    ComprobarActivo = 1;
    ReiniciarTablas(*DataMod);
    RutaArchivo = RutaAnonima();
    HayErrores = 0;
    VaciarTablas();
    // Nothing writes the emptied core over a file until a document is in hand.
    HorarioAbierto = 0;
    Modificado = 0;
    ArchivoModificado = 0;
    principal.SinDocumento();
    principal.PonerTitulo();

    int tag;
    {
        TFormAsistenteImportarDatos asistente(&principal);
        TMainForm::DialogoModal(asistente);
        tag = asistente.Tag;
    }
    if (tag < 0)
        return;
    NoNuevosNomasgProfGrupAula = 1;
    bool numeradas = false;
    {
        // The class lines the importer writes, the data window writes again
        // and the checks number reach the file once, when all have run.
        const EscrituraAplazada lineas(DataMod->Database, QStringLiteral("Asig"));
        try {
            if (!Importar(tag))
                return;
        } catch (const dbase::DatabaseError &error) {
            MostrarErrorAplicacion(error.message());
            return;
        } catch (const ConversionError &error) {
            MostrarErrorAplicacion(error.message());
            return;
        }
        numeradas = CargarImportacion(principal);
    }
    AbrirImportacion(principal, numeradas);
}

void ConectarOrdenesIntercambio(TMainForm &principal)
{
    const struct
    {
        const char *nombre;
        void (*orden)(TMainForm &);
    } ordenes[] = {
        {"MImportardatos0", MImportardatosClick},
        {"MImportardatos", MImportardatosClick},
        {"MExportaraZentoControl", MExportaraZentoControlClick},
        {"MEnviarEmail", MEnviarEmailClick},
    };
    for (const auto &o : ordenes) {
        auto *accion = principal.findChild<QAction *>(QLatin1String(o.nombre));
        if (!accion)
            continue;
        QObject::connect(accion, &QAction::triggered, &principal, [&principal, orden = o.orden] { orden(principal); });
        MarcarOrden(*accion);
        accion->setEnabled(true);
    }
    // Enabled once a solution window is open.
    if (auto *exportar = principal.findChild<QAction *>(QStringLiteral("MExportar"))) {
        QObject::connect(exportar, &QAction::triggered, &principal, [&principal] { MExportarClick(principal); });
        MarcarOrden(*exportar);
    }
}
