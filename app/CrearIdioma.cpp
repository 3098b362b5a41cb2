// Writes the Spanish language file and its untouched copy from the program's
// own texts: CrearIdioma <file.IDI> <file.INI> <source file>...
// The windows are built offscreen and never started.

#include "shell/Acercade.h"
#include "shell/CambioIdioma.h"
#include "shell/FormAsistenteFundirHorarios.h"
#include "shell/Estados.h"
#include "shell/FormColor.h"
#include "shell/FormNube.h"
#include "shell/FormPref.h"
#include "shell/FormPrefAsist.h"
#include "shell/GeneradorIdioma.h"
#include "shell/Main.h"
#include "shell/MarcoPlanti.h"
#include "shell/ModifEstructHorario.h"
#include "shell/ParaGen.h"
#include "shell/Respaldo.h"

#include "dataentry/AnadirEntidades.h"
#include "dataentry/AnadirGrupo.h"
#include "dataentry/AsistenteEntrarDatos.h"
#include "dataentry/Datos.h"
#include "dataentry/FormBuscar.h"
#include "dataentry/FormColorNomAsg.h"
#include "dataentry/FormDistriConex.h"
#include "exchange/FormAsistenteExportar.h"
#include "exchange/FormAsistenteImportarDatos.h"
#include "exchange/FormEnviarEmail.h"
#include "exchange/FormExportarZentoControl.h"
#include "printing/FormConfImp.h"
#include "printing/FormSelecAsig.h"
#include "printing/FormSelecImprimir.h"
#include "generationwindow/FormAsistenteGenerar.h"
#include "generationwindow/FormConfGenAv2.h"
#include "generationwindow/FormIncidencias.h"
#include "generationwindow/FormSelecAula.h"
#include "generationwindow/FormVerCambios.h"
#include "generationwindow/Generar.h"
#include "generationwindow/Lanzador.h"
#include "solution/FormEditarSesion.h"
#include "solution/InfoSesion.h"
#include "solution/FormConfCelda.h"

#include "core/Programa.h"
#include "database/DataMod.h"
#include "database/Reinicio.h"

#include "platform/SaveFile.h"

#include <QApplication>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>
#include <utility>

namespace {

bool escribir(const QString &ruta, const QByteArray &bytes)
{
    return SaveFile(ruta).saveWhole(bytes);
}

} // namespace

// Exit codes are 2 for too few arguments, 1 when a source cannot be read or a language file cannot
// be written, and 0 otherwise. The windows give their sections first, the sources fill the message
// map next and the two files are written last, so a failed read leaves both as they were.
int main(int argc, char *argv[])
{
    // With just the two output names argc is 3: the reading loop then runs zero times and the
    // message map stays empty.
    if (argc < 3) {
        std::fprintf(stderr, "usage: CrearIdioma <file.IDI> <file.INI> <source file>...\n");
        return 2;
    }
    // Qt picks its platform plugin while QApplication is constructed, so the variable has to be
    // set before that line. It also replaces a value inherited from the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    std::vector<SeccionArchivoIdioma> secciones;
    QSet<QByteArray> componentes;
    // The section is taken while the window is alive, so the call must come before the end of the
    // window's block. findChildren walks the whole tree below the window but leaves out the window
    // itself; the names collected here are struck from the message keys further down.
    const auto anotarVentana = [&](QWidget &ventana) {
        secciones.push_back(SeccionDeVentana(ventana));
        for (const QObject *componente : ventana.findChildren<QObject *>())
            componentes.insert(componente->objectName().toLatin1());
    };
    {
        // Declared first so that it outlives the windows built over it: locals are destroyed in
        // reverse order.
        TMainForm mainForm;
        anotarVentana(mainForm);
        TFormCambioIdioma terminos(mainForm);
        anotarVentana(terminos);
        TFormCambioIdioma2 editor(mainForm);
        anotarVentana(editor);
        TFormAcercade acercade(&mainForm);
        anotarVentana(acercade);
        TFormRespaldo respaldo(nullptr);
        anotarVentana(respaldo);
        TFormEstados estados(mainForm);
        anotarVentana(estados);
        TFormNube nube(mainForm, ConfigNube{}, {});
        anotarVentana(nube);
        TFormIncidencias incidencias(&mainForm);
        anotarVentana(incidencias);
    }
    {
        // The windows over the working tables need the data module and its
        // tables, as the program has them once started.
        QTemporaryDir carpeta;
        // carpeta is declared before datos, so the data module is destroyed before its temporary
        // folder is removed.
        TDataMod datos(carpeta.path());
        // The global points at a local object: it is set before the tables and windows that need
        // it, and set back to null before datos goes out of scope.
        DataMod = &datos;
        ReiniciarTablas(datos);
        {
            // The exchange wizards write the converter key of the program ini.
            const QString programa = std::exchange(CarpetaPrograma, carpeta.path());
            TFormAsistenteImportarDatos importar(nullptr);
            anotarVentana(importar);
            TFormAsistenteExportar exportar(nullptr);
            anotarVentana(exportar);
            // The two wizards were built with CarpetaPrograma pointing at the temporary folder;
            // the real folder is back before the next windows are built.
            CarpetaPrograma = programa;
        }
        {
            TFormParaGen paraGen(nullptr);
            anotarVentana(paraGen);
            TFormModifEstructHorario modifEstruct(nullptr);
            anotarVentana(modifEstruct);
            TFormPref formPref(nullptr);
            anotarVentana(formPref);
            TMarcoPlanti plantillas(nullptr);
            anotarVentana(plantillas);
            TFormColor color(nullptr);
            anotarVentana(color);
            TFormColorNomAsg colorNomAsg(nullptr, {});
            anotarVentana(colorNomAsg);
            TFormConfGenAv2 confGen(nullptr);
            anotarVentana(confGen);
            TFormGenerar generar(nullptr, RunGeneracion());
            anotarVentana(generar);
            TFormSelecAula selecAula(nullptr);
            anotarVentana(selecAula);
            TFormVerCambios verCambios(nullptr);
            anotarVentana(verCambios);
            TFormSelecImprimir seleccion(nullptr, 1);
            anotarVentana(seleccion);
            TFormConfImp confImp(nullptr);
            anotarVentana(confImp);
            TFormSelecAsig selecAsig(nullptr);
            anotarVentana(selecAsig);
            TFormExportarZentoControl zentoControl(nullptr);
            anotarVentana(zentoControl);
            TFormEnviarEmail enviarEmail(nullptr);
            anotarVentana(enviarEmail);
            TFormInfoSesion infoSesion(nullptr);
            anotarVentana(infoSesion);
            TFormEditarSesion1 editarSesion(nullptr);
            anotarVentana(editarSesion);
        }
        {
            // The first main window ended with its block, so the data frame gets one of its own,
            // declared before everything that refers to it.
            TMainForm principal;
            TMarcoDatos marcoDatos(principal);
            // Runs before the frame is noted, so that what it adds to the frame reaches the
            // section too.
            marcoDatos.CompletarPaginas();
            anotarVentana(marcoDatos);
            {
                TFormBuscar buscar(&principal, marcoDatos);
                anotarVentana(buscar);
                TFormAsistenteEntrarDatos guia(principal);
                anotarVentana(guia);
            }
            {
                TFormAnadirProfes profes(&marcoDatos);
                anotarVentana(profes);
            }
            {
                TFormAnadirAulas aulas(&marcoDatos);
                anotarVentana(aulas);
            }
            {
                TFormAnadirGrupo grupo(&marcoDatos);
                anotarVentana(grupo);
            }
            // The dialogs over the frame have ended with their inner blocks by now, and the tables
            // are closed while datos still exists.
            for (dbase::Table *tabla : datos.Tablas())
                tabla->close();
        }
        DataMod = nullptr;
    }
    {
        // From here on DataMod is null: the remaining windows are built without the data module
        // and its tables.
        TFormPrefAsist formPrefAsist(nullptr);
        anotarVentana(formPrefAsist);
    }
    {
        TFormAsistenteFundirHorarios asistente(nullptr);
        anotarVentana(asistente);
    }
    {
        TFormAsistenteGenerar asistente(nullptr, {});
        anotarVentana(asistente);
    }
    {
        TFormDistriConex distriConex(nullptr);
        anotarVentana(distriConex);
    }
    {
        TFormConfCelda confCelda(nullptr, 1, 0);
        anotarVentana(confCelda);
    }

    // A sorted map, so the order of the messages in the last section follows their keys and not
    // the order of the sources.
    std::map<QByteArray, QByteArray> mensajes;
    QStringList conflictos;
    for (int i = 3; i < argc; ++i) {
        QFile fuente(QString::fromLocal8Bit(argv[i]));
        if (!fuente.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "CrearIdioma: cannot read %s\n", argv[i]);
            return 1;
        }
        // The map and the conflicts grow from file to file, so the order of the sources on the
        // command line decides which text of a repeated key counts as the first.
        ReunirMensajes(fuente.readAll(), mensajes, conflictos);
    }
    // A component's name passed beside its caption or hint is no message key.
    for (const QByteArray &nombre : componentes)
        mensajes.erase(nombre);
    // Conflicts are reported but do not change the exit code.
    for (const QString &clave : conflictos)
        std::fprintf(stderr, "CrearIdioma: warning: key %s has more than one text; the first is kept\n",
                     qPrintable(clave));
    secciones.push_back({"Otros", TextosSeccion(mensajes.begin(), mensajes.end())});

    // Composed once and written twice, which keeps the two files identical byte for byte.
    const QByteArray texto = TextoArchivoIdioma(secciones);
    for (int i = 1; i <= 2; ++i) {
        // A failure on the second name leaves the first file already written.
        if (!escribir(QString::fromLocal8Bit(argv[i]), texto)) {
            std::fprintf(stderr, "CrearIdioma: cannot write %s\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
