// Shows one window of the program on its own, for a picture of it as a user
// sees it (scripts/screenshot-window.sh): MostrarVentana <window objectName>.
// The working tables live in a folder of their own that goes with the
// program; the windows that show a school's data get a small one.

#include "dataentry/AnadirEntidades.h"
#include "dataentry/AnadirGrupo.h"
#include "dataentry/Datos.h"
#include "dataentry/FabricaDatos.h"
#include "dataentry/FormColorNomAsg.h"
#include "solution/BuscarSesion.h"
#include "solution/DGConex.h"
#include "solution/FormConfCelda.h"
#include "solution/FormEditarSesion.h"
#include "solution/InfoSesion.h"
#include "solution/FormSelecClip.h"
#include "solution/FormQuitadas.h"
#include "solution/MarcoSoluc.h"

#include "shell/Acercade.h"
#include "shell/CambioIdioma.h"
#include "shell/Config.h"
#include "shell/Estados.h"
#include "shell/FormNube.h"
#include "shell/FormColor.h"
#include "shell/NavegadorTabla.h"

#include "printing/FormConfImp.h"
#include "printing/FormSelecAsig.h"
#include "shell/SelectorDatos.h"
#include "printing/FormSelecImprimir.h"

#include "core/TextoEditado.h"
#include "core/ModeloCelda.h"
#include "shell/FormAsistenteFundirHorarios.h"
#include "dataentry/AsistenteEntrarDatos.h"
#include "dataentry/FormBuscar.h"
#include "exchange/FormAsistenteExportar.h"
#include "exchange/FormAsistenteImportarDatos.h"
#include "exchange/AjustesEmail.h"
#include "exchange/FormEnviarEmail.h"
#include "exchange/FormExportarZentoControl.h"
#include "shell/FormPref.h"
#include "shell/FormPrefAsist.h"
#include "shell/Main.h"
#include "shell/MarcoPlanti.h"
#include "shell/ParaGen.h"
#include "shell/Respaldo.h"

#include "document/EscritorDocumento.h"

#include "generationwindow/FormAsistenteGenerar.h"
#include "generationwindow/FormConfGenAv2.h"
#include "generationwindow/FormIncidencias.h"
#include "generationwindow/FormSelecAula.h"
#include "generationwindow/FormVerCambios.h"
#include "generationwindow/Generar.h"
#include "generationwindow/Lanzador.h"

#include "generation/Busqueda.h"
#include "generation/Combinaciones.h"
#include "generation/ComprobarCambio.h"
#include "generation/ComprobarColocacion.h"
#include "generation/Ejecucion.h"
#include "generation/GenerationRun.h"
#include "generation/Incidencias.h"

#include "support/EscuelaGrupos.h"
#include "support/PlantillaCursos.h"

#include "database/Catalogo.h"
#include "database/DataMod.h"
#include "database/Reinicio.h"

#include "core/Ajustes.h"
#include "core/AsignaClav.h"
#include "core/Colocacion.h"
#include "core/Estructura.h"
#include "core/Patrones.h"
#include "core/Programa.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"
#include "platform/DialogoArchivoOnScreen.h"
#include "platform/EventLoop.h"
#include "platform/Xml.h"
#include "platform/dbase/Database.h"
#include "platform/dbase/Field.h"
#include "platform/dbase/Table.h"
#include "transfertool/Cursos.h"
#include "transfertool/Plantihoras.h"
#include "transfertool/TMForm.h"
#include "transfertool/TablasIntercambio.h"
#include "platform/report/Component.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreviewOnScreen.h"

#include "platform/dbase/Table.h"

#include <QApplication>
#include <QListWidget>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <array>
#include <cstdio>
#include <iterator>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

// Fills the next free row of tabla and returns its index, which is also its ID. cuenta must be the
// row count that belongs to that table, Profes with NProfes for instance, because it is both the
// place written and the number raised. The row itself must already exist, so ReservarTablas has to
// have run.
int entidad(std::vector<Entidad> &tabla, int &cuenta, const char *abrev, const char *condiciones)
{
    Entidad &e = tabla[std::size_t(cuenta)];
    e.ID = cuenta;
    setField(e.ABREV, abrev);
    // TextoAPref takes a writable buffer, so the constant text is copied into a string of its own
    // first.
    std::string texto(condiciones);
    TextoAPref(e.Pref, texto.data());
    return cuenta++;
}

// A teacher, a group and a room with conditions and cells of every kind, and
// one class line between them.
void escuelaPequena()
{
    // The indexes returned by entidad are kept and stored in the class line below, which names its
    // teacher, group and room twice: as text in PROF, GRUP and AULA, and as row numbers in Prof,
    // Grupo and Aula. Both forms have to point to the same row.
    const int prof = entidad(Profes, NProfes, "ANA", "x(0,1),3p(4,6)");
    setField(Profes[std::size_t(prof)].NOMBRE, "Ana Ruiz Ortega");
    Entidad &p = Profes[std::size_t(prof)];
    // Cells go in pairs because an hour takes two of them: 14 and 15 are one hour, 26 and 27
    // another, and 40 and 41 below a third.
    for (int c : {14, 15, 26, 27})
        p.Cuad[c] = 'p';
    p.Cuad[40] = p.Cuad[41] = 'z';
    const int grup = entidad(Grupos, NGrupos, "1A", "Vo(2,3)");
    setField(Grupos[std::size_t(grup)].DatosGrupo.NIVEL, "ESO");
    setField(Grupos[std::size_t(grup)].DatosGrupo.CURSO, "1");
    setField(Grupos[std::size_t(grup)].DatosGrupo.GRUPO, "A");
    const int aula = entidad(Aulas, NAulas, "LAB", "");
    setField(Aulas[std::size_t(aula)].NOMBRE, "Laboratorio");
    // Twelve cells are six hours. The marks set after the loop lie outside this stretch, so they
    // overwrite none of it.
    for (int c = 0; c < 12; ++c)
        Aulas[std::size_t(aula)].Cuad[c] = '2';
    Aulas[std::size_t(aula)].Cuad[30] = Aulas[std::size_t(aula)].Cuad[31] = 'a';
    Aulas[std::size_t(aula)].Cuad[32] = Aulas[std::size_t(aula)].Cuad[33] = 'd';

    // Subject and class line are written straight to row 0, and their counts are set to 1 instead
    // of raised. The school is therefore meant for tables that are still empty, and it has to be
    // built before a caller adds rows of its own.
    NomAsg &n = NomAsgs[0];
    n.ID = 0;
    setField(n.ABREV, "MAT");
    setField(n.NOMBRE, "Matem\xE1ticas");
    NNomAsgs = 1;
    Asig &a = Asigs[0];
    a.ID = 0;
    setField(a.ASIG, "MAT");
    setField(a.GRUP, "1A");
    setField(a.PROF, "ANA");
    setField(a.AULA[0], "LAB");
    setField(a.NHORAS, "4");
    a.Grupo = grup;
    a.Prof = prof;
    a.Aula = aula;
    std::string propias = "Alt";
    TextoAPref(a.Pref, propias.data());
    NAsigs = 1;
}

// The room chooser as a hand move of the small school's class line asks
// it: the class line leaves its room to any of three; with conCandidatas
// false every room's one use is taken at that time.
std::unique_ptr<QWidget> selecAula(bool conCandidatas)
{
    // Leaves LAB as room 0, so the three rooms added next get the numbers 1, 2 and 3. The session
    // loop relies on this when it gives session s the room s.
    escuelaPequena();
    Asig &a = Asigs[0];
    for (const char *abrev : {"A1", "A2", "A3"})
        entidad(Aulas, NAulas, abrev, "");
    // The room is open in both forms, Indeterminado as the row number and a pattern as the text,
    // so that there is something to ask about.
    a.Aula = Indeterminado;
    setField(a.AULA[0], "A*");
    // Session 0 is the class line's own, with group and teacher but no room yet. Sessions 1 to 3
    // have neither group nor teacher and hold one room each, so they can fill the rooms without
    // clashing with the class itself. Each is one hour long, a ring of its own through Siguiente,
    // and unplaced through Inicio -1.
    for (int s = 0; s < 4; ++s) {
        Sesion &p = Sesiones[std::size_t(s)];
        p = SesionVacia();
        p.Asig = 0;
        p.Grupo = s == 0 ? a.Grupo : Ninguno;
        p.Prof = s == 0 ? a.Prof : Ninguno;
        p.Aula = s == 0 ? Indeterminado : s; // A1, A2 and A3 follow LAB
        p.Duracion = 2;
        p.Unidades = 1;
        p.Siguiente = s;
        p.Inicio = -1;
    }
    // UltimaSesion is the index of the last session in use: 0 leaves the three room holders out of
    // the timetable, 3 brings them in.
    UltimaSesion = conCandidatas ? 0 : 3;
    if (!conCandidatas)
        for (int s = 1; s < 4; ++s) {
            // Cells 12 and 13 are the two halves of one hour. Each room is allowed one use there,
            // and session s takes it at cell 12, the very place the check below asks about.
            Aulas[std::size_t(s)].Cuad[12] = Aulas[std::size_t(s)].Cuad[13] = '1';
            ColocarAnillo(s, 12);
        }
    // The host notes the room question in preguntasAula where the real program would open a
    // window. The chooser is built afterwards from the first question noted, and if none came it
    // is shown as constructed. Host and run can be local because the chooser gets its question
    // before both go out of scope.
    HeadlessHost host;
    GenerationRun run(host);
    run.prepararLanzamiento();
    // The list starts with -1 in all its entries and is one entry longer than the MaxMover that
    // ListaMover is told of.
    std::array<std::int32_t, MaxMover + 1> lista;
    lista.fill(-1);
    ComprobarColocacion(run, 0, 12, ListaMover(lista.data(), MaxMover));
    auto chooser = std::make_unique<TFormSelecAula>(nullptr);
    TMainForm::TraducirForm(*chooser);
    if (!host.preguntasAula.empty())
        chooser->Preguntar(host.preguntasAula.front());
    return chooser;
}

// The small school's class line as four one-hour sessions: the first
// placed, the second marked, the third the one in the information window.
void sesionesPequenas()
{
    escuelaPequena();
    // The class line has four hours, and four sessions of two cells each make them up. Each
    // session points to itself in Siguiente, so each is a ring of one and can be placed without
    // the others.
    for (int s = 0; s < 4; ++s) {
        Sesion &p = Sesiones[std::size_t(s)];
        p.Asig = 0;
        p.NomAsg = 0;
        p.Grupo = Asigs[0].Grupo;
        p.Prof = Asigs[0].Prof;
        p.Aula = Asigs[0].Aula;
        p.Duracion = 2;
        p.Siguiente = s;
        p.Inicio = -1;
    }
    // Any start from 0 up means placed and -1 means waiting, so after this line session 0 is the
    // one placed session of the four.
    Sesiones[0].Inicio = 4;
    Sesiones[1].Flags = FlagMarcada;
    UltimaSesion = 3;
    SesionActual = 2;
}

// Three weight sets, the one in force the second.
void pesosGeneracion(TDataMod &datos)
{
    // The table is left open after the rows are posted. Weights and column names are matched by
    // position: in the last row HUECOS gets 50, PROHIB 20, PREFER 10, ALTER 50 and PONDER 5, so
    // the two lists must keep the same order.
    dbase::Table &tabla = datos.TablaConfGen;
    tabla.open();
    const std::pair<const char *, std::array<int, 5>> filas[] = {
        {"M\xEDnimo de huecos (100,0,0,0,0)", {100, 0, 0, 0, 0}},
        {"M\xEDnimo de huecos y prohibiciones (100,100,0,0,0)", {100, 100, 0, 0, 0}},
        {"Equilibrada", {50, 20, 10, 50, 5}},
    };
    for (const auto &[descripcion, pesos] : filas) {
        tabla.append();
        tabla.fieldByName("DESCRIP").setBytes(descripcion);
        const char *columnas[] = {"HUECOS", "PROHIB", "PREFER", "ALTER", "PONDER"};
        for (std::size_t k = 0; k < 5; ++k)
            tabla.fieldByName(columnas[k]).setInt(pesos[k]);
        tabla.post();
    }
    // These numbers repeat the second row of the table. Change one without the other and the set
    // in force is no longer one of the three listed.
    const std::int32_t enVigor[NumPesos] = {100, 100, 0, 0, 0};
    std::copy(std::begin(enVigor), std::end(enVigor), PesosGeneracion);
}

// Rows in the teachers' working table, for the lists that choose among them.
void tablaProfes(TDataMod &datos)
{
    dbase::Table &tabla = datos.TablaProfList;
    // The file may not exist yet in the temporary folder, so it is created from the definition
    // held for that working file before it is opened.
    if (!datos.Database.tableExists(tabla.tableName()))
        datos.Database.createTable(tabla.tableName(), ArchivoDeTrabajo(tabla.tableName())->definicion);
    tabla.open();
    const char *filas[][3] = {{"ANA", "Ana Ruiz Ortega", "Ciencias"},
                              {"LUIS", "Luis Gil Prado", "Lengua"},
                              {"MARTA", "Marta Sanz Vidal", "Ciencias"}};
    for (const auto &fila : filas) {
        tabla.append();
        tabla.fieldByName("ABREV").setBytes(fila[0]);
        tabla.fieldByName("NOMBRE").setBytes(fila[1]);
        tabla.fieldByName("DEPART").setBytes(fila[2]);
        tabla.post();
    }
    // Closed once the rows are posted; the builders for the export and mail dialogs then open
    // prof.dbf through a table object of their own to add more teachers.
    tabla.close();
}

// The departments of the teachers' dialog.
void tablaDepartamentos(TDataMod &datos)
{
    dbase::Table &tabla = datos.TablaDepart;
    // Opened without a check that the file exists, and left open at the end, unlike the teachers'
    // table above.
    tabla.open();
    for (const char *dep : {"Ciencias", "Lengua", "Matem\xE1ticas"}) {
        tabla.append();
        tabla.fieldByName("DEP").setBytes(dep);
        tabla.post();
    }
}

// A template of two courses of ESO with common and optional subjects.
void plantillaESO(const QString &carpetaPrograma)
{
    // A course row holds course, subject, C for common or O for optional, hours, and one digit per
    // session. The digits add up to the hours: 4 goes with 1111 and 3 with 111. Each subject code
    // used there must come back in the last list, which gives its names. The course code joins
    // level and number, so ESO and 1 make ESO1.
    EscribirPlantilla(carpetaPrograma, QStringLiteral("general"), {{"ESO", "1"}, {"ESO", "2"}},
                      {{"ESO1", "MAT", "C", "4", "1111"},
                       {"ESO1", "LEN", "C", "4", "1111"},
                       {"ESO1", "ING", "C", "3", "111"},
                       {"ESO1", "EF", "C", "2", "11"},
                       {"ESO1", "FRA", "O", "2", "11"},
                       {"ESO1", "MUS", "O", "2", "11"},
                       {"ESO1", "REL", "O", "1", "1"},
                       {"ESO2", "MAT", "C", "4", "1111"}},
                      {{"MAT", "MATEM", "Matem\xE1ticas", 1},
                       {"LEN", "LENGUA", "Lengua castellana", 1},
                       {"ING", "INGLES", "Ingl\xE9s", 1},
                       {"EF", "EDFIS", "Educaci\xF3n f\xEDsica", 1},
                       {"FRA", "FRANCES", "Franc\xE9s", 1},
                       {"MUS", "MUSICA", "M\xFAsica", 1},
                       {"REL", "RELIG", "Religi\xF3n", 1}});
}

// The report preview over a timetable-sized page of framed rows; the window
// under it only holds the report.
class VistaPrevia : public QWidget
{
public:
    VistaPrevia()
    {
        // Has to come before the preview is asked for; the call to preview at the end of the
        // constructor is put off, so the order holds.
        report::showReportsOnScreen();
        m_report.setPaperSize(report::PaperSize::Custom);
        m_report.setPageWidth(254);
        m_report.setPageHeight(127);
        m_report.setUnits(report::Units::Pixels);
        report::Band &header = m_report.band(report::BandKind::PageHeader);
        header.setHeight(84);
        header.setLines(report::BandLines::frame());
        report::Label &title = header.add<report::Label>();
        title.setGeometry(80, 10, 400, 24);
        title.setCaption(QStringLiteral("Horario de los profesores"));
        report::Band &detail = m_report.band(report::BandKind::Detail);
        detail.setHeight(20);
        detail.setLines(report::BandLines::frame());
        report::Label &row = detail.add<report::Label>();
        row.setGeometry(4, 2, 300, 16);
        // The row number goes back to 0 at the start of a print, so a report run a second time
        // begins with Fila 1 again instead of ending at once.
        m_report.beforePrint = [this](bool &) { m_row = 0; };
        // The number is raised before it is compared: calls 1 to 40 answer true and print a row,
        // and call 41 answers false, which ends the report. The captured row is the label inside
        // the detail band, not a local of the constructor, so it is still there when the report
        // runs.
        detail.needData = [this, &row](bool &more) {
            more = ++m_row <= 40;
            row.setCaption(QStringLiteral("Fila %1").arg(m_row));
        };
        // The zero timer holds the preview back until the event loop runs, and so until main has
        // shown this window. With this as the context object, the call is dropped if the window is
        // destroyed first.
        QTimer::singleShot(0, this, [this] { m_report.preview(); });
    }

private:
    report::Report m_report;
    int m_row = 0;
};

// The transfer tool's exchange folder under the viewer's own root.
void carpetaIntercambio(const QString &raiz)
{
    // Folders written with a drive letter are looked up under this root: C:\ZTEMP, the name used
    // for the courses table, is the folder C/ZTEMP made here. The variable must be set before the
    // tool's window or its tables are created.
    qputenv("ZENTOS_ROOT", raiz.toLocal8Bit());
    QDir().mkpath(raiz + QStringLiteral("/C/ZTEMP"));
}

// The courses of a small school for the course dialog (the tool's window
// names the folder).
void cursosDeEjemplo()
{
    // The table is created first and then opened through a second object by the same folder and
    // name. The folder must be known as a database by then, which is why principal builds the
    // tool's window before it calls this function.
    CrearTablaIntercambio(dbase::Database::get(QStringLiteral("C:\\ZTEMP")), QStringLiteral("CURSOST"));
    dbase::Table cursos(QStringLiteral("C:\\ZTEMP"), QStringLiteral("CURSOST"));
    cursos.open();
    // Table text is Windows-1252, where \xBA is the raised o of an ordinal. The last course has
    // neither level nor number, so the dialog also has a row without them.
    const char *filas[][4] = {{"1001", "1\xBA Educaci\xF3n Secundaria Obligatoria", "ESO", "1"},
                              {"1002", "2\xBA Educaci\xF3n Secundaria Obligatoria", "ESO", "2"},
                              {"2001", "1\xBA Bachillerato de Ciencias", "", ""}};
    for (const auto &f : filas) {
        cursos.append();
        cursos.fieldByName("CLAVE").setBytes(f[0]);
        cursos.fieldByName("ESTUD").setBytes(f[1]);
        cursos.fieldByName("NIVEL").setBytes(f[2]);
        cursos.fieldByName("CURSO").setBytes(f[3]);
        cursos.post();
    }
}

// Unlike the table texts, this document is UTF-8, so the letter after "Ma" takes the two bytes
// \xC3\xB1. The literal is broken right behind them because a hex escape swallows every hex digit
// that follows, and the a of "ana" is one. Both time slots name the day part M, which the first
// group defines, and the second slot starts at 535, where the first ends.
const char *const DocumentoMarcos =
    "<SERVICIO><BLOQUE_DATOS><grupo_datos seq=\"JORNADAS_ESCOLARES\">"
    "<grupo_datos><dato>M</dato><dato>Ma\xC3\xB1" "ana</dato><dato>01/09/2018</dato><dato>30/06/2019</dato></grupo_datos>"
    "<grupo_datos><dato>T</dato><dato>Tarde</dato><dato>01/09/2018</dato><dato>30/06/2019</dato></grupo_datos>"
    "</grupo_datos><grupo_datos seq=\"TRAMOS_HORARIOS\">"
    "<grupo_datos><dato>1</dato><dato>1\xC2\xAA hora</dato><dato>480</dato><dato>535</dato><dato>M</dato></grupo_datos>"
    "<grupo_datos><dato>2</dato><dato>2\xC2\xAA hora</dato><dato>535</dato><dato>590</dato><dato>M</dato></grupo_datos>"
    "</grupo_datos></BLOQUE_DATOS></SERVICIO>";

// The generation window caught in the middle of a run of a school of 45
// groups: once a third of its rings went through, the run waits inside the
// window's pump for as long as the window is shown, so the picture finds it
// working.
class GenerarEnMarcha : public TFormGenerar
{
public:
    using TFormGenerar::TFormGenerar;

    // Called by the run as its rings go through. The base class draws the progress first, so the
    // window already shows the 400th call when the wait begins.
    void MostrarProgreso(int sesion) override
    {
        TFormGenerar::MostrarProgreso(sesion);
        // The test is for exactly 400, so the wait is entered once. Inside it events are still
        // handled and the window keeps painting, with WaitForMoreEvents sleeping between them
        // instead of spinning. Hiding or closing the window ends the loop and lets the run go on.
        if (++m_anillos == 400)
            while (isVisible())
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

private:
    int m_anillos = 0;
};

std::unique_ptr<QWidget> generarEnMarcha()
{
    escuelaGrupos::crear(45);
    GenerationRun &run = RunGeneracion();
    run.ModoGeneracion = "PonerTodas";
    // The start value of the random numbers is fixed, which keeps one picture comparable with the
    // next.
    run.IniciarAzar(1);
    if (!run.prepararLanzamiento())
        return nullptr;
    auto ventana = std::make_unique<GenerarEnMarcha>(nullptr, run);
    TMainForm::TraducirForm(*ventana);
    // The click starts the whole run and does not come back while the run waits in
    // MostrarProgreso. Called directly here it would keep main from ever showing the window, so a
    // timer makes the click from the event loop instead.
    QTimer::singleShot(500, ventana.get(), &TFormGenerar::BGenerarClick);
    return ventana;
}

// The incidents list over a few rows, one of them long enough to wrap.
// The school of two groups placed whole by the program's run, hosted
// without a window, its last ring taken out again: the ring a change is
// shown for.
int escuelaColocada(HeadlessHost &host)
{
    // RunGeneracion gives access to a run shared by the whole program, which goes on using host
    // after this function returns. The host must therefore outlive the call, and both callers keep
    // theirs in a static variable.
    GenerationRun &run = RunGeneracion();
    run.setHost(host);
    escuelaGrupos::crear(2);
    Modificado = 0;
    run.ModoGeneracion = "PonerTodas";
    run.IniciarAzar(1);
    // A result of -1 tells the caller that the school could not be prepared or placed; any other
    // result is the number of a session whose ring is out of the timetable.
    if (!run.prepararLanzamiento() || !EmpezarPonerTodas(run))
        return -1;
    const int s = UltimaSesion;
    QuitarAnillo(s);
    return s;
}

// A hand change of that ring to the first hour where a ring of its group
// and another of its teacher stand, a cell its teacher would rather not
// have.
std::unique_ptr<QWidget> cambioDeMano()
{
    static HeadlessHost host;
    const int s = escuelaColocada(host);
    if (s < 0)
        return nullptr;
    GenerationRun &run = RunGeneracion();
    const Sesion &p = Sesiones[std::size_t(s)];
    // Steps of two cells look at the first half of each hour. The first hour is taken where both
    // the group and the teacher are busy and the two sessions belong to different rings, so that
    // the change has to push out two rings. One ring that held both would count as a single
    // displacement, hence MismoAnillo.
    int destino = -1;
    for (int x = 0; x < NumDias * 2 * NumHoras && destino < 0; x += 2) {
        const int delGrupo = OcupacionGrupos[std::size_t(p.Grupo)].celda(0, x);
        const int delProfesor = OcupacionProfes[std::size_t(p.Prof)].celda(0, x);
        if (delGrupo >= 0 && delProfesor >= 0 && !MismoAnillo(delGrupo, delProfesor))
            destino = x;
    }
    if (destino < 0)
        return nullptr;
    // The mark goes in after the search, as the cell is not known before. The run is then prepared
    // again and the timetable evaluated again, so that the change is compared with a state that
    // already includes the teacher's wish.
    Profes[std::size_t(p.Prof)].Cuad[destino] = 'p';
    run.prepararLanzamiento();
    EvaluarSolucion(run);
    LimpiarCombinaciones(run, 1);
    auto form = std::make_unique<TFormVerCambios>(nullptr);
    std::array<std::int32_t, MaxMover + 1> lista;
    lista.fill(-1);
    std::int32_t abortar = 0, avisar = 0;
    // A session is being moved and not a free text, so the free-text argument carries slot -1.
    // ComprobarCambio fills form->cambio, which Preparar then has to show; the order of the two
    // calls cannot be swapped. The abort and warning results are not looked at here.
    ComprobarCambio(run, form->cambio, s, TextoLibre{.Slot = -1}, destino, abortar, avisar,
                    ListaMover(lista.data(), MaxMover));
    form->Preparar(1);
    return form;
}

// The advanced search's combinations for that ring, as the preview shows
// them while the search waits.
std::unique_ptr<QWidget> combinacionesBusqueda()
{
    static HeadlessHost host;
    const int s = escuelaColocada(host);
    if (s < 0)
        return nullptr;
    GenerationRun &run = RunGeneracion();
    run.ajustes.GenAvanzada = 1;
    run.ajustes.MostrarCambios = 1;
    std::unique_ptr<TFormVerCambios> form;
    // The window is built inside the callback, while the search waits and its combinations are
    // still in place; after BuscarAvanzada returns they may be gone. The function returns null if
    // the search finds nothing to show and never calls back.
    host.alVerCambios = [&] {
        form = std::make_unique<TFormVerCambios>(nullptr);
        form->Preparar(2);
    };
    BuscarAvanzada(run, s, -1);
    return form;
}

std::unique_ptr<QWidget> incidencias()
{
    // The table has to exist before the sink writes its rows, and the rows have to be written
    // before the list opens the table.
    CrearIncidenciasSiFalta();
    SumideroIncidencias sumidero;
    sumidero.empezar();
    sumidero.anotar(3, "Compruebe si el profesor de la asignatura MAT 1A * es correcto.");
    sumidero.anotar(8, "No hay suficientes profesores para la conexi\xF3n 12.");
    // The literal is broken after each \xCD because the A that follows is itself a hex digit and
    // would be read as part of the escape.
    sumidero.anotar(11, "Compruebe si el profesor de la asignatura TECNOLOG\xCD" "A 2\xBA BACHILLERATO CIENCIAS "
                        "Y TECNOLOG\xCD" "A GRUPO DE TARDE CON DESDOBLE EN EL LABORATORIO DE INFORM\xC1TICA * es "
                        "correcto.");
    auto lista = std::make_unique<TFormIncidencias>(nullptr);
    TMainForm::TraducirForm(*lista);
    lista->AbrirTabla();
    return lista;
}

// The distribution grid of a connection of three class lines over four
// columns, in a window of its own: MAT in a two-hour and two one-hour
// sessions, LEN in two of two hours, EF in one of two hours beside a
// filler; the first two columns and the last two are taught together, the
// first column placed.
void escuelaConexion()
{
    const char *materias[][2] = {{"MAT", "Matem\xE1ticas"}, {"LEN", "Lengua"}, {"EF", "Educaci\xF3n f\xEDsica"}};
    const std::int32_t colores[][2] = {{0x60C0FF, 0x000000}, {0xFFC060, 0x000000}, {0x208020, 0xFFFFFF}};
    // NCON 3 ties the three class lines to one connection, and the same number picks its entry in
    // Conexiones and its grid in RejillasConex.
    for (int i = 0; i < 3; ++i) {
        NomAsg &n = NomAsgs[std::size_t(i)];
        n.ID = i;
        setField(n.ABREV, materias[i][0]);
        setField(n.NOMBRE, materias[i][1]);
        n.COLORFONDO = colores[i][0];
        n.COLORFUENT = colores[i][1];
        Asigs[std::size_t(i)].ID = i;
        Asigs[std::size_t(i)].NomAsg = i;
        Asigs[std::size_t(i)].NCON = 3;
    }
    NNomAsgs = NAsigs = 3;
    Conex &c = Conexiones[3];
    c.Filas = 3;
    c.Columnas = 4;
    // Sixteen cells are four rows of four columns: one row for each of the three class lines and a
    // last one, cells 12 to 15, that holds each column's unit.
    RejillasConex[3].assign(16, CeldaConex{Ninguno, 255, {}, -1, -1, 0, std::int16_t(Ninguno), std::int16_t(Ninguno), {-1, -1}});
    // Per row: each column's (piece, length) or a filler.
    const int piezas[3][4][2] = {{{0, 2}, {1, 2}, {0, 1}, {0, 1}},
                                 {{0, 2}, {1, 2}, {0, 2}, {1, 2}},
                                 {{0, 2}, {1, 2}, {-1, -1}, {-1, -1}}};
    // Starts at -1 because the loop raises it before use. Sessions are numbered row by row, so the
    // one at row fila and column col is fila * 4 + col, from 0 to 11. The session editor counts on
    // this order.
    UltimaSesion = -1;
    for (int fila = 0; fila < 3; ++fila)
        for (int col = 0; col < 4; ++col) {
            const bool relleno = piezas[fila][col][0] < 0;
            CeldaConex &celda = RejillasConex[3][std::size_t(fila * 4 + col)];
            // A filler has no class line and carries -1 as piece and length. For real cells the
            // length is the whole session and the piece its part: MAT's two-hour session covers
            // columns 0 and 1 as pieces 0 and 1 of length 2, and its one-hour sessions are piece 0
            // of length 1 in columns 2 and 3.
            celda.Asig = relleno ? Ninguno : fila;
            celda.Pieza = std::int16_t(piezas[fila][col][0]);
            celda.Longitud = std::int16_t(piezas[fila][col][1]);
            Sesion &s = Sesiones[std::size_t(++UltimaSesion)];
            s = SesionVacia();
            s.Asig = celda.Asig;
            s.NomAsg = relleno ? Ninguno : fila;
            s.NCON = 3;
            s.Fila = std::uint8_t(fila);
            s.Columna = std::uint8_t(col);
            s.Pieza = celda.Pieza;
            s.Unidades = celda.Longitud;
            // The whole first column starts at the same cell, as the lines of a connection are
            // taught at the same time; the other columns wait unplaced.
            s.Inicio = col == 0 ? 8 : -1;
        }
    // Columns with the same unit number are taught together: 0 and 1 get unit 1, 2 and 3 get unit
    // 2.
    for (int col = 0; col < 4; ++col)
        RejillasConex[3][std::size_t(12 + col)].Unidad = std::uint8_t(col < 2 ? 1 : 2);
}

std::unique_ptr<QWidget> rejillaConexion()
{
    escuelaConexion();
    auto ventana = std::make_unique<QWidget>();
    ventana->setObjectName(QStringLiteral("DGConex"));
    ventana->setWindowTitle(QStringLiteral("Distribuci\u00F3n de las sesiones"));
    auto *columna = new QVBoxLayout(ventana.get());
    columna->addWidget(new QLabel(QStringLiteral("Distribuci\u00F3n de las sesiones")));
    // Made without a parent; adding it to the layout makes it a child of the window, which then
    // owns it. The stretch below takes up spare height so that the grid stays under its label.
    auto *rejilla = new DGConex(VentanaSesion::InfoSesion);
    columna->addWidget(rejilla);
    columna->addStretch();
    rejilla->Preparar(4);
    ventana->resize(220, 110);
    return ventana;
}

// The session editor on LEN of 2B, the second line of the connection above,
// its class lines in the working table; or on its Texto libre page, opened
// on an empty cell of 2B with nothing stored.
std::unique_ptr<QWidget> editorSesion(bool textoLibre)
{
    escuelaConexion();
    const char *grupos[] = {"2A", "2B", "2C"};
    const char *profes[] = {"ANA", "BEA", "CAR"};
    // The group and teacher tables are empty at this point, so entidad gives row i to the i-th of
    // each, and one number can serve as class line, group and teacher below.
    for (int i = 0; i < 3; ++i) {
        entidad(Grupos, NGrupos, grupos[i], "");
        entidad(Profes, NProfes, profes[i], "");
        Asig &a = Asigs[std::size_t(i)];
        setField(a.ASIG, fieldBytes(NomAsgs[std::size_t(i)].ABREV));
        setField(a.GRUP, grupos[i]);
        setField(a.PROF, profes[i]);
        setField(a.NHORAS, i == 0 ? "4" : i == 1 ? "4" : "2");
        a.Grupo = a.Prof = i;
    }
    entidad(Aulas, NAulas, "A1", "");
    // Fillers have no class line and keep the empty values of SesionVacia. For the others the
    // number of the class line is also that of its group and teacher, while all of them share room
    // 0.
    for (int s = 0; s <= UltimaSesion; ++s)
        if (Sesion &p = Sesiones[std::size_t(s)]; p.Asig != Ninguno) {
            p.Grupo = p.Prof = p.Asig;
            p.Aula = 0;
            p.Duracion = 2;
        }
    Conexiones[3].COLORFONDO = 0x4080FF;
    Conexiones[3].COLORFUENT = 0xFFFFFF;
    // The lines are stored twice, in Asigs and in this table, and the two must agree. ID is the
    // position in Asigs and counts from 0, whereas N counts from 1.
    dbase::Table lineas(QStringLiteral("Zentos"), QStringLiteral("asig.DBF"));
    lineas.open();
    // The digits add up to the hours written for the same line: 211 and 22 make 4, 2 makes 2.
    const char *sesiones[] = {"211", "22", "2"};
    for (int i = 0; i < 3; ++i) {
        lineas.append();
        lineas.fieldByName("N").setInt(i + 1);
        lineas.fieldByName("ID").setInt(i);
        lineas.fieldByName("ASIG").setBytes(fieldBytes(NomAsgs[std::size_t(i)].ABREV));
        lineas.fieldByName("GRUP").setBytes(grupos[i]);
        lineas.fieldByName("PROF").setBytes(profes[i]);
        lineas.fieldByName("AULA0").setBytes("A1");
        lineas.fieldByName("NALUM").setBytes("25");
        lineas.fieldByName("NHORAS").setBytes(i == 2 ? "2" : "4");
        lineas.fieldByName("SESI").setBytes(sesiones[i]);
        lineas.fieldByName("TIPO").setBytes("G");
        lineas.fieldByName("NCON").setBytes("3");
        lineas.fieldByName("SESICON").setBytes("22");
        lineas.post();
    }
    lineas.close();

    auto editor = std::make_unique<TFormEditarSesion1>(nullptr);
    editor->TablaEntidad = &Grupos;
    // Row 1 of the groups is 2B, the group of the LEN line.
    editor->IndiceEntidad = 1;
    editor->DiaCelda = 2;
    editor->HoraCelda = 4;
    // LEN is row 1 of the grid and each row has four sessions, so its first column is session 1 *
    // 4 + 0 = 4. With -1 there is no session to edit and the editor opens for a free text.
    SesionEditada = textoLibre ? -1 : 4;
    TextoEditado = TextoActual = -1;
    TMainForm::TraducirForm(*editor);
    // Called by hand once the entity, the cell and the session are set, because it works from
    // them. The sample text is typed in afterwards, so nothing done on activation can overwrite
    // it.
    editor->FormActivate();
    if (textoLibre)
        editor->wwDBLookupComboDlgTexto[0]->setEditText(QStringLiteral("Reuni\u00F3n de tutores"));
    return editor;
}

} // namespace

int main(int argc, char *argv[])
{
    useQtEventLoop();
    QApplication app(argc, argv);
    // Without an argument the name stays empty, matches no window and leads to the usage message
    // at the end.
    const QString pedida = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    // Declared before the data module so that it is destroyed after it: the folder is deleted when
    // this object goes, and the tables in it should be done with by then.
    QTemporaryDir carpeta;
    TDataMod datos(carpeta.path());
    DataMod = &datos;
    // The builders write straight into rows of the tables in memory, so these must be reserved
    // before any of them runs. Exit code 1 stands for a failure here, 2 for an unknown window
    // name.
    if (!ReservarTablas())
        return 1;
    LeerConfig(ConfigDefecto, {});
    ReiniciarTablas(datos);
    // The owner of the dialogs that need the main window.
    TMainForm ventanaPrincipal;

    // The transfer tool's dialogs live over its main window.
    std::unique_ptr<TMForm> herramienta;
    // Kept in main and not in the builder, because the dialog receives the document by reference
    // and needs it for as long as it is shown.
    std::unique_ptr<DocumentoXml> marcos;
    // The three steps depend on each other: the exchange folder first, then the tool's window,
    // which makes that folder known, then the courses written into it. herramienta keeps the
    // window alive and the caller gets a plain pointer that it must not delete.
    const auto principal = [&] {
        carpetaIntercambio(carpeta.path());
        herramienta = std::make_unique<TMForm>(QStringList{}, carpeta.path(), nullptr);
        cursosDeEjemplo();
        return herramienta.get();
    };
    // The language dialogs live over the program's main window and work on
    // the language file the build put beside the program.
    std::unique_ptr<TMainForm> mainForm;
    // The folder is worked out from the current directory, so the directory the viewer is started
    // from matters. It must be set before the main form opens the language file. Several builders
    // below call this just for that effect and drop the pointer, which mainForm continues to own.
    const auto programa = [&] {
        CarpetaPrograma = CarpetaProgramaDe(QDir::currentPath());
        mainForm = std::make_unique<TMainForm>();
        mainForm->AbrirFicheroIdioma();
        return mainForm.get();
    };
    // The data-entry window docked in a main window, on the page
    // ZENTOS_PAGINA names, with its side tool.
    const auto marcoDatos = [&datos]() -> std::unique_ptr<QWidget> {
        // The switches for the optional pages are set before the window is created further down.
        VistaPrGrAs = ProfIndet = UsarConcierto = 1;
        escuelaPequena();
        // More subjects with their colours, their lines, one in a coloured connection.
        const char *mas[][2] = {{"LEN", "BEA"}, {"ING", "CAR"}, {"FIS", "ANA"}};
        const std::int32_t fondos[] = {0x80FFFF, 0xFFC080, 0xC0FFC0};
        entidad(Profes, NProfes, "BEA", "");
        entidad(Profes, NProfes, "CAR", "");
        // The small school leaves one subject behind, so NNomAsgs is 1, 2 and 3 in these rounds
        // and its value less one picks the colours 0, 1 and 2.
        for (const auto &m : mas) {
            NomAsg &nombre = NomAsgs[std::size_t(NNomAsgs)];
            nombre.ID = NNomAsgs;
            nombre.POND = 1;
            nombre.COLORFONDO = fondos[NNomAsgs - 1];
            setField(nombre.ABREV, m[0]);
            ++NNomAsgs;
            Asig &linea = Asigs[std::size_t(NAsigs)];
            // Copied from the MAT line to bring along its group, room, hours and conditions; the
            // number, subject and teacher's text are then replaced.
            linea = Asigs[0];
            linea.ID = NAsigs++;
            setField(linea.ASIG, m[0]);
            setField(linea.PROF, m[1]);
        }
        Asigs[1].NCON = 1;
        Conexiones[1].COLORFONDO = 0x4080FF;
        Conexiones[1].COLORFUENT = 0xFFFFFF;
        // A flexible connection of two levels.
        for (int i : {2, 3}) {
            Asigs[std::size_t(i)].NCONFLEX = 2;
            Asigs[std::size_t(i)].NIVELCON = std::int16_t(i - 1);
        }
        // On the connections page it has a third level, MAT of 1A.
        if (qEnvironmentVariable("ZENTOS_PAGINA") == QLatin1String("TabConex")) {
            Asigs[0].NCONFLEX = 2;
            Asigs[0].NIVELCON = 3;
            // ING has its four hours in two sessions of two, MAT and FIS in one of two hours and
            // two of one. Both spellings, 22 and 211, add up to the 4 hours that the lines were
            // copied with.
            for (int i : {0, 2, 3}) {
                setField(Asigs[std::size_t(i)].SESI, i == 2 ? "22" : "211");
                setField(Asigs[std::size_t(i)].SESICON, i == 2 ? "22" : "211");
            }
        }
        // A line whose teacher is to be chosen, shared by two teachers.
        Asig &estrella = Asigs[std::size_t(NAsigs)];
        estrella = Asigs[0];
        estrella.ID = NAsigs++;
        // An open teacher needs both marks: the asterisk in the text and Indeterminado as the row
        // number.
        setField(estrella.PROF, "*");
        estrella.Prof = Indeterminado;
        AsigProf &reparto = AsigProfs[0];
        reparto = AsigProfVacia();
        reparto.ID = reparto.NomAsg = 0;
        setField(reparto.ASIG, "MAT");
        setField(reparto.NIVEL, "ESO");
        setField(reparto.CURSO, "1");
        for (int k : {0, 1}) {
            setField(reparto.PR[k], k == 0 ? "BEA" : "CAR");
            // ANA is row 0 of the teachers and BEA and CAR were added after her, so k + 1 gives
            // rows 1 and 2. The group counts come out the same way, one for BEA and two for CAR.
            reparto.Prof[k] = k + 1;
            reparto.NGR[k] = std::uint8_t(k + 1);
        }
        NAsigProfs = 1;
        const char *tipos[][2] = {{"ORQ", "Orquesta"}, {"CAM", "M\xFAsica de c\xE1mara"}, {"CORO", "Coro"}};
        for (const auto &t : tipos) {
            Concierto &c = Conciertos[std::size_t(NConciertos)];
            c.ID = NConciertos++;
            setField(c.CODCONC, t[0]);
            setField(c.DESCCONC, t[1]);
        }
        setField(ComentarioSoluc[1], "Revisar aulas de m\xFAsica.\r\nHorario provisional del curso.\r\n");
        // Two departments, each with its teachers and planned rows.
        const char *departamentos[][4] = {{"Ciencias", "MAT", "ANA", "A"}, {"Ciencias", "FIS", "ANA", "B"},
                                          {"Lenguas", "LEN", "BEA", "A,B"}, {"Lenguas", "ING", "CAR", "A"}};
        // The department stored with each teacher has to match the planned rows below, where ANA
        // stands under Ciencias and the other two under Lenguas.
        for (int i = 0; i < 3; ++i)
            setField(Profes[std::size_t(i)].DEPART, i == 0 ? "Ciencias" : "Lenguas");
        for (const auto &f : departamentos) {
            AsigDepart &r = AsigDeparts[std::size_t(NAsigDeparts)];
            r = AsigDepartVacia();
            r.ID = NAsigDeparts++;
            r.MARCA = 1;
            setField(r.DEPART, f[0]);
            setField(r.ASIG, f[1]);
            setField(r.NIVEL, "ESO");
            setField(r.CURSO, "1");
            setField(r.NHORAS, "3\xBD");
            setField(r.SESI, "111\xBD");
            // Counts single letters parted by commas: "A" has length 1 and gives 1, "A,B" has
            // length 3 and gives 2. Longer group names would break this sum. The hours follow from
            // three and a half per group, with whole-number division, so two groups make 7 and one
            // makes 3.
            r.NGRUPOS = std::int32_t(std::strlen(f[3]) + 1) / 2;
            r.THORAS = 7 * r.NGRUPOS / 2;
            setField(r.GRUPOS, f[3]);
            setField(r.PR[0], f[2]);
            r.NGR[0] = r.NGRUPOS;
            setField(r.GR[0], f[3]);
        }
        datos.TablaDepart.open();
        for (const char *dep : {"Ciencias", "Lenguas"}) {
            datos.TablaDepart.append();
            datos.TablaDepart.fieldByName("DEP").setBytes(dep);
            datos.TablaDepart.post();
        }
        AsignaClav();
        InstalarVentanaDatos();
        auto marco = std::make_unique<TMainForm>();
        marco->resize(1200, 760);
        const char *filas[][3] = {{"MAT", "Matem\xE1ticas", "1"}, {"LEN", "Lengua castellana", "1"},
                                  {"ING", "Ingl\xE9s", "2"}, {"FIS", "F\xEDsica y qu\xEDmica", "1"}};
        datos.TablaNomAsg.open();
        datos.TablaAsig.open();
        // CargandoTablas is a counter, raised while rows are posted and lowered by the same amount
        // afterwards. An exit between the two would leave the tables marked as loading.
        ++datos.CargandoTablas;
        int n = 0;
        for (const auto &f : filas) {
            datos.TablaNomAsg.append();
            // N counts rows from 1 and ID from 0, so MAT gets N 1 and ID 0, its place in NomAsgs.
            datos.TablaNomAsg.fieldByName("N").setInt(++n);
            datos.TablaNomAsg.fieldByName("ID").setInt(n - 1);
            datos.TablaNomAsg.fieldByName("ABREV").setBytes(f[0]);
            datos.TablaNomAsg.fieldByName("NOMBRE").setBytes(f[1]);
            datos.TablaNomAsg.fieldByName("POND").setBytes(f[2]);
            datos.TablaNomAsg.post();
            datos.TablaAsig.append();
            datos.TablaAsig.fieldByName("N").setInt(n);
            datos.TablaAsig.fieldByName("ASIG").setBytes(f[0]);
            datos.TablaAsig.fieldByName("GRUP").setBytes("1A");
            datos.TablaAsig.fieldByName("PROF").setBytes("ANA");
            datos.TablaAsig.fieldByName("NHORAS").setBytes("3");
            datos.TablaAsig.post();
        }
        --datos.CargandoTablas;
        // Both tables are filled and closed before CrearMarcoDatos builds the window that works on
        // them.
        datos.TablaNomAsg.close();
        datos.TablaAsig.close();
        marco->CrearMarcoDatos(0);
        // On the page ZENTOS_PAGINA names (TabProfes, TabAsig, ...); the
        // lines sorted by teacher with two rows selected.
        auto *datosMarco = dynamic_cast<TMarcoDatos *>(MarcoDatos.data());
        // A variable that is unset or names no page matches nothing, and the window stays on the
        // page it opened with.
        for (int p = 0; datosMarco && p < NumPaginas; ++p)
            if (qEnvironmentVariable("ZENTOS_PAGINA") == QLatin1String(NombrePagina(PaginaMarco(p))))
                datosMarco->MostrarPagina(PaginaMarco(p));
        // The page's side tool docked; the summary computed for the teachers.
        if (datosMarco) {
            datosMarco->MostrarPref();
            if (datosMarco->PaginaEnVista() == PaginaMarco::TabResPref) {
                datosMarco->wwDBLookupComboDlgProfes1->setText(QStringLiteral("*"));
                datosMarco->BResPrefClick(3);
            }
        }
        // On the flexible connection.
        if (datosMarco && datosMarco->PaginaEnVista() == PaginaMarco::TabConex)
            if (auto *ultima = datosMarco->wwDBNavigatorConex->findChild<QToolButton *>(QStringLiteral("Last")))
                ultima->click();
        if (datosMarco && datosMarco->PaginaEnVista() == PaginaMarco::TabAsig) {
            // Sorting comes first, because the bookmarks below are taken by position and rows 1
            // and 2 should be those of the sorted list. Each position is checked against the row
            // count before it is used.
            datosMarco->DBGridTitleButtonClick("PROF");
            dbase::Table &lineas = *datosMarco->TablaActual;
            for (int fila : {1, 2})
                if (fila < lineas.recordCount())
                    datosMarco->Seleccion(datosMarco->GridActual).alternar(lineas.bookmarkAt(fila));
        }
        // The cross table's current cell holds two lines; the one it shows
        // shares its connection with the line of another cell.
        if (datosMarco && datosMarco->PaginaEnVista() == PaginaMarco::TabPGA) {
            Asigs[3].NCON = 1;
            datosMarco->OvcTablePGAActiveCellChanged(datosMarco->PGA.FilaPGA, datosMarco->PGA.ColumnaPGA);
        }
        return marco;
    };
    // Each name leads to a function, so just the window asked for is built and the sample data of
    // the others never mixes with its own. Names with a trailing 2 are further states of the same
    // window. Builders capture locals of main by reference, which is sound because the map is used
    // before main ends.
    const std::map<QString, std::function<std::unique_ptr<QWidget>()>> ventanas{
        {QStringLiteral("FormCambioIdioma"), [&] {
             auto terminos = std::make_unique<TFormCambioIdioma>(*programa());
             TMainForm::TraducirForm(*terminos);
             return terminos;
         }},
        {QStringLiteral("FormCambioIdioma2"), [&] {
             auto editor = std::make_unique<TFormCambioIdioma2>(*programa());
             TMainForm::TraducirForm(*editor);
             // Fills the form, including its list of sections, so it has to come before findText;
             // on an empty list the search would give -1.
             editor->FormCreate();
             const int menu = editor->ComboBoxSecciones->findText(QStringLiteral("Menu"));
             editor->ComboBoxSecciones->setCurrentIndex(menu);
             editor->ComboBoxSeccionesChange(menu);
             editor->ValueListEditor1->setCurrentCell(2, 1);
             return editor;
         }},
        // A school recorded by the installation.
        {QStringLiteral("FormAcercade"), [&] {
             // The file plays the part of a registry branch under the viewer's root folder. It
             // must be written and closed, and the root set, before the dialog is constructed and
             // looks up the school.
             QFile registro(carpeta.filePath(QStringLiteral("HKEY_LOCAL_MACHINE.ini")));
             if (registro.open(QIODevice::WriteOnly))
                 registro.write("[SOFTWARE\\Nolta17]\r\nNombreCentro=IES Ribera del Tajo\r\nIdCentroZC=28004512\r\n");
             registro.close();
             qputenv("ZENTOS_ROOT", QFile::encodeName(carpeta.path()));
             return std::make_unique<TFormAcercade>(nullptr);
         }},
        {QStringLiteral("MForm"), [&] {
             carpetaIntercambio(carpeta.path());
             return std::make_unique<TMForm>(QStringList{}, carpeta.path(), nullptr);
         }},
        {QStringLiteral("ControlCursos"), [&] { return std::make_unique<TControlCursos>(*principal()); }},
        {QStringLiteral("Plantillas"), [&] {
             marcos = DocumentoXml::cargar(DocumentoMarcos);
             return std::make_unique<TPlantillas>(*principal(), *marcos);
         }},
        {QStringLiteral("FormParaGen"), [] { return std::make_unique<TFormParaGen>(nullptr); }},
        {QStringLiteral("FormRespaldo"), [] { return std::make_unique<TFormRespaldo>(nullptr); }},
        {QStringLiteral("FormEstados"), [&ventanaPrincipal] { return std::make_unique<TFormEstados>(ventanaPrincipal); }},
        // Saving, with four files of the school in the store.
        {QStringLiteral("FormNube"),
         [&ventanaPrincipal] {
             // The store's settings are left empty, as nothing is fetched. The listing is instead
             // handed to ListarArchivos as text: a marker, then one line per file with date, time,
             // path and a line break tag.
             auto nube = std::make_unique<TFormNube>(ventanaPrincipal, ConfigNube{}, QByteArray("28004512"));
             nube->Tag = 1;
             TMainForm::TraducirForm(*nube);
             nube->setWindowTitle(QStringLiteral("Salvar horario en la nube"));
             QByteArray lista = "LISTA_NUBE";
             for (const char *fila : {"12/09/2025 08:31:02 --- nube/28004512/horario_2025_26.zip<br>\r\n",
                                      "03/10/2025 17:45:40 --- nube/28004512/horario_bachillerato.zip<br>\r\n",
                                      "21/01/2026 12:02:13 --- nube/28004512/s\xE3o_intercambio.zip<br>\r\n",
                                      "02/02/2026 09:15:55 --- nube/28004512/manana_y_tarde.zip<br>\r\n"})
                 lista += fila;
             nube->ListarArchivos(lista);
             nube->EdNombre->setText(QStringLiteral("Horario 2026"));
             return nube;
         }},
        {QStringLiteral("VistaPrevia"), [] { return std::make_unique<VistaPrevia>(); }},
        {QStringLiteral("FormPref"),
         [] {
             MacrosPref = 1;
             escuelaPequena();
             auto form = std::make_unique<TFormPref>(nullptr);
             form->resize(760, 640);
             // Shown already here because a widget in a hidden window cannot take the keyboard
             // focus given to the grid below. The later show in main has no effect on a window
             // that is visible.
             form->show();
             form->ActualizarPref(PaginaPref::Asig, 0);
             form->gridPrefProf->setCurrentIndex(form->gridPrefProf->model()->index(1, 2));
             form->gridPrefProf->setFocus();
             return form;
         }},
        {QStringLiteral("FormAsistenteFundirHorarios"),
         [] {
             auto asistente = std::make_unique<TFormAsistenteFundirHorarios>(nullptr);
             asistente->LHorario11->setText(QStringLiteral("/home/centro/horarios/MANANA.DAT"));
             asistente->LHorario12->setText(QStringLiteral("/home/centro/horarios/TARDE.DAT"));
             return asistente;
         }},
        // The start hours, for a school saved twice.
        {QStringLiteral("FormAsistenteFundirHorarios2"),
         [&carpeta] {
             escuelaPequena();
             const QString ruta = carpeta.filePath(QStringLiteral("MANANA.DAT"));
             QFile archivo(ruta);
             if (!archivo.open(QIODevice::WriteOnly) || !EscribirDocumento(archivo))
                 return std::unique_ptr<TFormAsistenteFundirHorarios>();
             // Closed before the wizard opens the same path, since part of the document might
             // otherwise still sit in the file's buffer. One file serves as both timetables to be
             // joined.
             archivo.close();
             auto asistente = std::make_unique<TFormAsistenteFundirHorarios>(nullptr);
             asistente->LHorario11->setText(ruta);
             asistente->LHorario12->setText(ruta);
             asistente->BSiguienteClick();
             return asistente;
         }},
        {QStringLiteral("FormAsistenteExportar"),
         [&carpeta] {
             CarpetaPrograma = carpeta.path();
             auto asistente = std::make_unique<TFormAsistenteExportar>(nullptr);
             TMainForm::TraducirForm(*asistente);
             asistente->ElegirItem(26);
             return asistente;
         }},
        {QStringLiteral("FormAsistenteImportarDatos"),
         [&carpeta] {
             CarpetaPrograma = carpeta.path();
             auto asistente = std::make_unique<TFormAsistenteImportarDatos>(nullptr);
             TMainForm::TraducirForm(*asistente);
             asistente->ElegirItem(25);
             return asistente;
         }},
        // Waiting on the second page with the transfer tool beside this
        // program embedded in it.
        {QStringLiteral("FormAsistenteImportarDatos2"),
         [] {
             CarpetaPrograma = CarpetaProgramaDe(QDir::currentPath());
             auto asistente = std::make_unique<TFormAsistenteImportarDatos>(nullptr);
             TMainForm::TraducirForm(*asistente);
             asistente->ElegirItem(25);
             // The step is taken after the window is on the screen, since the other program is to
             // be embedded in it. The plain pointer stays good after the return: the owner moves,
             // the object does not.
             QTimer::singleShot(500, asistente.get(), [a = asistente.get()] { a->BSiguienteClick(); });
             return asistente;
         }},
        // Three of six teachers marked.
        {QStringLiteral("FormExportarZentoControl"),
         [&datos] {
             // Writes three teachers and closes the table; the block below adds three rows to the
             // same file, which makes the six that the dialog lists.
             tablaProfes(datos);
             dbase::Table profes(datos.Database.name(), QStringLiteral("prof.dbf"));
             profes.open();
             const char *filas[][3] = {{"PEDRO", "Pedro P\xE9rez Le\xF3n", "Matem\xE1ticas"},
                                       {"ROSA", "Rosa Mart\xEDn Soto", "Lengua"},
                                       {"*", "Sin asignar", ""}};
             for (const auto &fila : filas) {
                 profes.append();
                 profes.fieldByName("ABREV").setBytes(fila[0]);
                 profes.fieldByName("NOMBRE").setBytes(fila[1]);
                 profes.fieldByName("DEPART").setBytes(fila[2]);
                 profes.post();
             }
             profes.close();
             auto dialogo = std::make_unique<TFormExportarZentoControl>(nullptr);
             TMainForm::TraducirForm(*dialogo);
             dialogo->FormCreate();
             // All marks are cleared first, so exactly the three rows clicked afterwards end up
             // marked.
             dialogo->BDesmarcarTodosClick();
             for (const int fila : {0, 2, 3})
                 dialogo->gridProfesMouseDown(dialogo->gridProfes->model()->index(fila, TFormExportarZentoControl::ColCheck));
             dialogo->EdCurso->setText(QStringLiteral("2026"));
             return dialogo;
         }},
        // Two of four teachers marked, a school's account set up; on the tab
        // ZENTOS_PAGINA names (TSEmailProfes, TSEmailAdmin, TSConfigEmail).
        {QStringLiteral("FormEnviarEmail"),
         [&datos] {
             tablaProfes(datos);
             dbase::Table profes(datos.Database.name(), QStringLiteral("prof.dbf"));
             profes.open();
             // One entry for each teacher that tablaProfes wrote, in the same order; the second
             // has no address. The loop takes one entry per row, so a teacher added there needs
             // one here as well.
             const char *correos[] = {"ana.ruiz@ies-norte.es", "", "marta.sanz@ies-norte.es"};
             int fila = 0;
             for (profes.first(); !profes.eof(); profes.next()) {
                 profes.edit();
                 profes.fieldByName("EMAIL").setBytes(correos[fila++]);
                 profes.post();
             }
             profes.append();
             profes.fieldByName("ABREV").setBytes("PEDRO");
             profes.fieldByName("NOMBRE").setBytes("Pedro P\xE9rez Le\xF3n");
             profes.fieldByName("DEPART").setBytes("Matem\xE1ticas");
             profes.fieldByName("EMAIL").setBytes("pperez@ies-norte.es");
             profes.post();
             profes.close();
             AjustesEmail ajustes;
             ajustes.asuntoProfes = QStringLiteral("Horario del curso 2026-2027");
             ajustes.textoProfes = QStringLiteral("Buenos d\u00edas:\r\nos enviamos el horario del curso.\r\n"
                                                  "Un saludo,\r\nJefatura de estudios\r\n");
             ajustes.asuntoAdmin = QStringLiteral("Horarios del centro");
             ajustes.emailAdmin = QStringLiteral("inspeccion@educa.es");
             ajustes.textoAdmin = QStringLiteral("Adjuntamos los horarios de profesores y grupos.\r\n");
             ajustes.emailCentro = QStringLiteral("jefatura@ies-norte.es");
             ajustes.smtp = QStringLiteral("smtp.ies-norte.es");
             ajustes.puerto = QStringLiteral("587");
             ajustes.usuario = QStringLiteral("jefatura");
             ajustes.clave = QStringLiteral("secreta");
             // The settings are stored before the dialog is built, so that it finds a school's
             // account already set up.
             GuardarAjustesEmail(ajustes, ConfigEmail);
             auto dialogo = std::make_unique<TFormEnviarEmail>(nullptr);
             TMainForm::TraducirForm(*dialogo);
             dialogo->FormCreate();
             for (const int marcada : {1, 3})
                 dialogo->wwDBGridProfesMouseDown(dialogo->wwDBGridProfes->model()->index(marcada, TFormEnviarEmail::ColCheck));
             for (QWidget *pagina : {dialogo->TSEmailProfes, dialogo->TSEmailAdmin, dialogo->TSConfigEmail})
                 if (qEnvironmentVariable("ZENTOS_PAGINA") == pagina->objectName())
                     dialogo->PageControl->setCurrentWidget(pagina);
             return dialogo;
         }},
        {QStringLiteral("FormPrefAsist"),
         [] {
             auto asistente = std::make_unique<TFormPrefAsist>(nullptr);
             asistente->EdMuestra->setText(QStringLiteral("x(0,1),Lo(2,3)"));
             asistente->CBMartes->click();
             asistente->CBJueves->click();
             return asistente;
         }},
        // Over the preference window, as "Pegar en" opens it for a teacher.
        {QStringLiteral("wwLookupDialogProfes"),
         [&datos] {
             MacrosPref = 1;
             escuelaPequena();
             tablaProfes(datos);
             auto form = std::make_unique<TFormPref>(nullptr);
             form->resize(760, 640);
             form->show();
             form->ActualizarPref(PaginaPref::Asig, 0);
             // The copy works on the grid last entered, so the teachers' grid is entered before
             // the copy button is pressed.
             form->gridPrefEnter(PrefProf);
             form->BCopiarClick();
             // Pressing "Pegar en" opens a second dialog over this one, so it waits for the event
             // loop, when this builder has returned and its window is in place.
             QTimer::singleShot(0, form.get(), &TFormPref::BPegarEnClick);
             return form;
         }},
        {QStringLiteral("MarcoPlanti"), [] { return std::make_unique<TMarcoPlanti>(nullptr); }},
        {QStringLiteral("FormConfGenAv2"),
         [&datos] {
             pesosGeneracion(datos);
             return std::make_unique<TFormConfGenAv2>(nullptr);
         }},
        {QStringLiteral("FormAsistenteGenerar"),
         [] {
             sesionesPequenas();
             return std::make_unique<TFormAsistenteGenerar>(nullptr, TFormAsistenteGenerar::Lanzador{});
         }},
        // Nothing placed yet: it opens on the strengths.
        {QStringLiteral("FormAsistenteGenerar2"),
         [] {
             sesionesPequenas();
             // Takes back the one placement that sesionesPequenas makes, so that all four sessions
             // are waiting.
             Sesiones[0].Inicio = -1;
             return std::make_unique<TFormAsistenteGenerar>(nullptr, TFormAsistenteGenerar::Lanzador{});
         }},
        // A floating solution window on the first teacher of a small school.
        {QStringLiteral("MarcoSoluc"),
         [&datos] {
             escuelaPequena();
             tablaProfes(datos);
             auto marco = std::make_unique<TMarcoSoluc>(nullptr);
             marco->FormActivate();
             return marco;
         }},
        {QStringLiteral("FormGenerar"), [&] {
             programa();
             return generarEnMarcha();
         }},
        {QStringLiteral("FormSelecAula"), [&] {
             programa();
             return selecAula(true);
         }},
        {QStringLiteral("FormSelecAula2"), [&] {
             programa();
             return selecAula(false);
         }},
        {QStringLiteral("FormVerCambios"), [&] {
             programa();
             return cambioDeMano();
         }},
        {QStringLiteral("FormVerCambios2"), [&] {
             programa();
             return combinacionesBusqueda();
         }},
        {QStringLiteral("FormIncidencias"), [&] {
             programa();
             return incidencias();
         }},
        // Docked in a main window with every optional page shown and a few
        // subject names and lines in its tables.
        {QStringLiteral("MarcoDatos"), marcoDatos},
        // Over the lines page, captioned after the subject column.
        {QStringLiteral("FormBuscar"),
         [&marcoDatos] {
             // Set before marcoDatos runs, because that function reads the variable both while it
             // builds the sample data and when it picks the page. A value given from outside is
             // replaced.
             qputenv("ZENTOS_PAGINA", "TabAsig");
             auto marco = marcoDatos();
             if (auto *datosMarco = dynamic_cast<TMarcoDatos *>(MarcoDatos.data())) {
                 datosMarco->MBuscarClick();
                 FormBuscar->TextoBuscar->setText(QStringLiteral("mat"));
             }
             return marco;
         }},
        {QStringLiteral("FormAsistenteEntrarDatos"),
         [&marcoDatos] {
             auto marco = marcoDatos();
             // Opened over the main window once it is on the screen, as the user opens it.
             QTimer::singleShot(300, marco.get(), [principal = marco.get()] {
                 // marcoDatos returns a plain QWidget pointer, though it builds a TMainForm; the
                 // cast recovers the type the wizard asks for.
                 AbrirAsistenteEntrarDatos(dynamic_cast<TMainForm &>(*principal), false);
             });
             return marco;
         }},
        {QStringLiteral("FormSelecImprimir"),
         [] {
             // A one-teacher model with two elements added to its header in
             // its free slots 7 and 9, the logo selected.
             ModeloCeldaDefecto(1, 0, ParteTodo);
             ModeloActual[0] = 0;
             auto seleccion = std::make_unique<TFormSelecImprimir>(nullptr, 1);
             seleccion->BLogo[1]->click();
             // The tool button chooses what to add and the mouse press on the cell panel says
             // where. The logo is placed first and so takes slot 7, the title slot 9.
             seleccion->SizeCtrl1MouseDown(seleccion->PanelCelda, {600, 2});
             seleccion->BTitulo->click();
             seleccion->SizeCtrl1MouseDown(seleccion->PanelCelda, {400, 60});
             // Press and release come at the same point, which makes a click that selects the logo
             // and not a drag that would move it.
             QMouseEvent pulsado(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                                 Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(seleccion->elemento(7), &pulsado);
             QMouseEvent soltado(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                                 Qt::NoButton, Qt::NoModifier);
             QCoreApplication::sendEvent(seleccion->elemento(7), &soltado);
             return seleccion;
         }},
        {QStringLiteral("FormConfImp"), [] { return std::make_unique<TFormConfImp>(nullptr); }},
        // The subject timetable of MAT previewed from its chooser: two teachers
        // at Tuesday's second hour, one on Thursday, one to be chosen.
        {QStringLiteral("FormHorarioPorAsig"),
         [] {
             report::showReportsOnScreen();
             const char *profes[] = {"Ana Mart\xEDnez", "Luis G\xF3mez"};
             for (int p = 0; p < 2; ++p) {
                 // Short names are built from the index: P1 and P2 for teachers, 1A and 1B for
                 // groups, A1 and A2 for rooms.
                 setField(Profes[std::size_t(p)].ABREV, QByteArray("P") + char('1' + p));
                 setField(Profes[std::size_t(p)].NOMBRE, profes[p]);
                 setField(Grupos[std::size_t(p)].ABREV, QByteArray("1") + char('A' + p));
                 setField(Aulas[std::size_t(p)].ABREV, QByteArray("A") + char('1' + p));
             }
             NProfes = NGrupos = NAulas = 2;
             setField(NomAsgs[0].ABREV, "MAT");
             setField(NomAsgs[0].NOMBRE, "Matem\xE1ticas");
             NNomAsgs = 1;
             // Days count from 0 and the second number counts half hours: (1, 2) is Tuesday's
             // second hour, (3, 0) Thursday's first and (4, 6) Friday's fourth. The first two
             // pieces share a time on purpose, so one cell of the report has to hold both.
             const struct { int prof, grupo, aula, inicio; } piezas[] = {
                 {0, 0, 0, IndiceSlot(1, 2)}, {1, 1, 1, IndiceSlot(1, 2)}, {0, 1, 0, IndiceSlot(3, 0)},
                 {Indeterminado, 0, 1, IndiceSlot(4, 6)}};
             for (const auto &p : piezas) {
                 Sesion &s = Sesiones[std::size_t(++UltimaSesion)];
                 s = SesionVacia();
                 s.NomAsg = 0;
                 s.Prof = p.prof;
                 s.Grupo = p.grupo;
                 s.Aula = p.aula;
                 s.Inicio = p.inicio;
             }
             auto dialogo = std::make_unique<TFormSelecAsig>(nullptr);
             dialogo->wwDBLookupComboDlgNomAsg->setText(QStringLiteral("MAT"));
             QTimer::singleShot(300, dialogo.get(), [d = dialogo.get()] { d->BOKClick(); });
             return dialogo;
         }},
        // The subject chooser with its list of subject names open below it.
        {QStringLiteral("FormSelecAsig"),
         [&datos] {
             datos.TablaNomAsg.open();
             ++datos.CargandoTablas;
             const std::pair<const char *, const char *> nombres[] = {
                 {"MAT", "Matem\xE1ticas"}, {"LEN", "Lengua castellana y literatura"}, {"ING", "Ingl\xE9s"}};
             for (const auto &[abrev, nombre] : nombres) {
                 datos.TablaNomAsg.append();
                 datos.TablaNomAsg.fieldByName("ABREV").setBytes(abrev);
                 datos.TablaNomAsg.fieldByName("NOMBRE").setBytes(nombre);
                 datos.TablaNomAsg.post();
             }
             --datos.CargandoTablas;
             auto dialogo = std::make_unique<TFormSelecAsig>(nullptr);
             TMainForm::TraducirForm(*dialogo);
             dialogo->wwDBLookupComboDlgNomAsg->setText(QStringLiteral("LEN"));
             QTimer::singleShot(300, dialogo.get(), [d = dialogo.get()] {
                 // Given the dialog as its parent, which therefore deletes it. It is placed at the
                 // dialog's lower left corner in screen coordinates, and these are settled after
                 // the dialog is shown, hence the timer.
                 auto *lista = new DialogoSelector(*d->ListaNomAsg, d);
                 lista->mostrarLista();
                 lista->buscar(d->wwDBLookupComboDlgNomAsg->text());
                 lista->move(d->mapToGlobal(QPoint(0, d->height())));
                 lista->show();
             });
             return dialogo;
         }},
        {QStringLiteral("DGConex"), [] { return rejillaConexion(); }},
        {QStringLiteral("FormBuscarSesion"),
         [&datos] {
             auto dialogo = std::make_unique<TFormBuscarSesion>(datos, nullptr);
             TMainForm::TraducirForm(*dialogo);
             return dialogo;
         }},
        {QStringLiteral("FormAnadirProfes"),
         [&datos] {
             tablaProfes(datos);
             tablaDepartamentos(datos);
             auto dialogo = std::make_unique<TFormAnadirProfes>(nullptr);
             TMainForm::TraducirForm(*dialogo);
             dialogo->wwDBLookupDepartProf->setEditText(QStringLiteral("Matem\u00E1ticas"));
             // Number and department are entered before the button that adds the block is pressed,
             // as that step takes them from the fields.
             dialogo->EdNumProf->setValue(3);
             dialogo->BAnadirBloqueClick();
             return dialogo;
         }},
        {QStringLiteral("FormAnadirAulas"),
         [] {
             auto dialogo = std::make_unique<TFormAnadirAulas>(nullptr);
             TMainForm::TraducirForm(*dialogo);
             dialogo->EdEdificio->setText(QStringLiteral("B"));
             dialogo->BAnadirBloqueClick();
             return dialogo;
         }},
        {QStringLiteral("FormAnadirGrupo"),
         [&carpeta] {
             // The template files are written before the dialog is constructed, so that its
             // courses are there to be found.
             plantillaESO(carpeta.path());
             auto dialogo = std::make_unique<TFormAnadirGrupo>(nullptr);
             TMainForm::TraducirForm(*dialogo);
             dialogo->EdGrupo->setText(QStringLiteral("A"));
             return dialogo;
         }},
        {QStringLiteral("FormColor"),
         [] {
             auto color = std::make_unique<TFormColor>(nullptr);
             color->ColorFondo = 0x80FFFF;
             color->EstiloFondo = 6;
             return color;
         }},
        // The subject-name colour panel on its own, showing a subject's colours.
        {QStringLiteral("FormColorNomAsg"),
         [&datos] {
             datos.TablaNomAsg.open();
             ++datos.CargandoTablas;
             datos.TablaNomAsg.append();
             datos.TablaNomAsg.fieldByName("ID").setInt(0);
             datos.TablaNomAsg.fieldByName("ABREV").setBytes("MAT");
             // Colours are stored as decimal digits: 0x80FFFF is written as 8454143 and 0x800000
             // as 8388608.
             datos.TablaNomAsg.fieldByName("COLORFONDO").setBytes(QByteArray::number(0x80FFFF));
             datos.TablaNomAsg.fieldByName("COLORFUENT").setBytes(QByteArray::number(0x800000));
             datos.TablaNomAsg.fieldByName("ESTILOFOND").setInt(5);
             datos.TablaNomAsg.post();
             --datos.CargandoTablas;
             // The panel receives a function that yields the table and asks it when needed; datos
             // lives in main and outlasts the panel.
             auto panel = std::make_unique<TFormColorNomAsg>(nullptr, [&datos] { return &datos.TablaNomAsg; });
             TMainForm::TraducirForm(*panel);
             panel->MostrarFila();
             return panel;
         }},
        // The clipboard copy's options on the teachers' tab, a range typed.
        {QStringLiteral("FormSelecClip"),
         [] {
             auto dialogo = std::make_unique<TFormSelecClip>(QStringLiteral("TabProfe"), nullptr);
             TMainForm::TraducirForm(*dialogo);
             dialogo->EdDesde->setText(QStringLiteral("3"));
             dialogo->EdHasta->setText(QStringLiteral("5"));
             return dialogo;
         }},
        // The folder dialog the departments page's export opens, over the page.
        {QStringLiteral("DialogoCarpetaDepart"),
         [&marcoDatos] {
             qputenv("ZENTOS_PAGINA", "TabDepart");
             // Switched on before the export button is pressed, since that press opens the folder
             // dialog.
             showFileDialogsOnScreen();
             auto marco = marcoDatos();
             // The dialog would hold up the builder, so the press waits until the page is on the
             // screen. The data window is looked up again inside the callback, in case it has gone
             // by then.
             QTimer::singleShot(300, marco.get(), [] {
                 if (auto *datosMarco = dynamic_cast<TMarcoDatos *>(MarcoDatos.data()))
                     datosMarco->BExportarDepartClick();
             });
             return marco;
         }},
        // The sessions a rebuild dropped, two of them.
        {QStringLiteral("FormQuitadas"),
         [] {
             auto lista = std::make_unique<TFormQuitadas>(nullptr);
             TMainForm::TraducirForm(*lista);
             lista->ListBoxQuitadas->addItems({QStringLiteral("MAT     1A     P1     A1     2     -"),
                                               QStringLiteral("LEN     1B     P2     A2     1     3")});
             return lista;
         }},
        // The cell-layout designer of the one-teacher view at zoom 2 with four
        // elements, two of them placed by hand, the last one selected.
        {QStringLiteral("FormConfCelda"),
         [] {
             NumHoras = 6;
             // The default model is written first and its cell size changed afterwards, or the
             // defaults would overwrite 200 by 48. All of it precedes the dialog, which is built
             // for this model.
             ModeloCeldaDefecto(1, 0, ParteTodo);
             ModeloActual[0] = 0;
             ModelosCelda[0][0].AnchoCelda = 200;
             ModelosCelda[0][0].AltoCelda = 48;
             auto dialogo = std::make_unique<TFormConfCelda>(nullptr, 1, 0);
             TMainForm::TraducirForm(*dialogo);
             dialogo->BitBtn1->click();
             const auto pulsar = [](QWidget *w, QPoint p) {
                 for (const QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                     // Qt reports the buttons still held down along with the event: the left one
                     // during the press, none at the release. The position is passed both in the
                     // widget's and in screen coordinates.
                     QMouseEvent evento(tipo, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::LeftButton,
                                        tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                        Qt::NoModifier);
                     QCoreApplication::sendEvent(w, &evento);
                 }
             };
             dialogo->botonElemento(15)->click();
             pulsar(dialogo->PanelCelda, {8, 46});
             dialogo->botonElemento(14)->click();
             pulsar(dialogo->PanelCelda, {180, 46});
             // The slot is read after the second element was placed, so the click lands on that
             // one and leaves it selected.
             pulsar(dialogo->elemento(dialogo->slotSeleccionado()), {2, 2});
             return dialogo;
         }},
        // The session editor on a connection's session, and on its Texto libre page.
        {QStringLiteral("FormEditarSesion1"), [] { return editorSesion(false); }},
        {QStringLiteral("FormEditarSesion1Texto"), [] { return editorSesion(true); }},
    };
    const auto it = ventanas.find(pedida);
    if (it == ventanas.end()) {
        std::fprintf(stderr, "usage: MostrarVentana <window>; windows:");
        // The map keeps its keys sorted, so the names are listed in alphabetical order.
        for (const auto &[n, crear] : ventanas)
            std::fprintf(stderr, " %s", qPrintable(n));
        std::fprintf(stderr, "\n");
        return 2;
    }
    // Declared after the data module and the main windows and so destroyed before them; the
    // dialogs refer to both while they exist.
    const std::unique_ptr<QWidget> ventana = it->second();
    ventana->show();
    ventana->activateWindow();
    // Runs until the last window is closed, and the single-shot timers set by the builders fire in
    // here. The tables are released once no more events can reach a window that reads them.
    const int resultado = app.exec();
    LiberarTablas();
    return resultado;
}
