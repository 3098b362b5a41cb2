// What the data-entry window's commands cost on a full school, each against
// the plain commit of the same rows in the same run.
//
//   bench_datos ordenar
//   bench_datos filas
//   bench_datos anadir
//   bench_datos reparto
//   bench_datos departamentos
//   bench_datos reconstruir
//   bench_datos buscar
//   bench_datos zentosdep
//   bench_datos cruzada
//   bench_datos conexion
//
// The program started offscreen in a folder of its own, escuela(1000) carried
// into the working tables. A title sort of the 10,000 lines (the sort, the
// renumbering and the copy into the core) against the lines page's commit
// (AsigsAMemoria and ComprobarAsig); the teachers' "Abrev" sort button on
// 1,000 teachers against ProfesAMemoria. Output lines: name, seconds, and
// the ratio to its commit. Exit 0 when each ratio is at most 3, else 1.
//
// filas: escuela(1000) less 1,000 lines. 1,000 copied lines pasted on the
// lines page, and one line replicated in every teacher, each against
// appending and posting the same 1,000 rows to asig.dbf through the table
// layer alone, in the same run.
//
// anadir: escuela(100); OK of the teachers' bulk-add dialog after 900
// teachers added in blocks of 99 (and one of 9) against ProfesAMemoria of the
// 1,000 teachers then there (ratio at most 3). Then escuela(996), 9,960 lines:
// "3 - Crear grupo" of a group of 40 template subjects with the commit after
// the dialog, against GruposAMemoria plus AsigsAMemoria (ratio at most 2).
// reparto: escuela(1000) with every line's teacher still to be chosen, ten
// levels of groups: showing "Asig. de prof." (1,000 distribution rows made
// and written to the table) and the list of 999 connections, each against
// AsigATabla of the 10,000 lines (ratio at most 1); one teacher named in
// every distribution row listed on the teachers page, against a tenth of it.
// departamentos: escuela(1000) with 1,000 lines, a hundred levels of ten
// groups: the "Crear Asignaturas" button on 1,000 department rows of nine
// groups each (9,000 lines, the page's commit, the checks and the refill of
// the lines) against AsigATabla of the lines then there (ratio at most 3).
// reconstruir: escuela(1000), ten levels of a hundred groups: the 10,000
// lines sent to a department (1,000 rows), and one department rebuilt from
// its teachers' lines, each against AsigATabla of the lines (ratio at most 3).
// buscar: escuela(1000) on the lines page: a Find of a subject no line has,
// walking the 10,000 lines to the last, against a plain walk of the same
// table through the table layer; "Reemplazar todo" of the hours "2" by "3"
// over the 10,000 lines against the page's AsigsAMemoria (ratios at most 3).
// zentosdep: escuela(1000), a department of 100 teachers and 1,000 active
// rows: "Exportar hacia ZentosDep" (100,000 planning rows) and "Importar
// desde ZentosDep" of the folder it wrote, each against appending and
// posting the same 100,000 rows to a table of the same fields through the
// table layer alone, its .MDX written at the close (ratios at most 3).
// cruzada: escuela(1000) with 4,000 subject names: the page "Pr/Gr/As" shown
// (its three lists, teachers x groups laid out) and turned to subjects x
// groups (4,000 x 1,000 cells filled from the lines) and painted, against
// AsigATabla of the 10,000 lines (ratio at most 1).

#include "EscuelaBench.h"

#include "dataentry/AnadirEntidades.h"
#include "dataentry/AnadirGrupo.h"
#include "dataentry/Datos.h"
#include "dataentry/FabricaDatos.h"
#include "dataentry/FormBuscar.h"
#include "dataentry/IntercambioDepart.h"
#include "dataentry/FormDistriConex.h"

#include "core/Conexiones.h"

#include "solution/FabricaSoluc.h"

#include "shell/Main.h"
#include "shell/MarcosTrabajo.h"

#include "database/Comprobar.h"
#include "database/DataMod.h"

#include "core/Colocacion.h"
#include "core/CompletarAsigProf.h"

#include "platform/DialogoArchivo.h"
#include "platform/EjecutorDialogo.h"
#include "platform/EventLoop.h"
#include "platform/MemoryReuse.h"
#include "platform/Mensaje.h"
#include "platform/dbase/TableModel.h"

#include "../tests/support/PlantillaCursos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <unordered_set>

namespace {

class FabricaPrograma : public FabricaDatos
{
public:
    QWidget *CrearMarcoSoluc(QWidget &principal) override { return NuevoMarcoSoluc(principal); }
};

double segundos(const std::function<void()> &f)
{
    QElapsedTimer reloj;
    reloj.start();
    f();
    return double(reloj.nsecsElapsed()) / 1e9;
}

bool informar(const char *nombre, double medido, const char *base, double referencia, double limite = 3)
{
    const double razon = referencia > 0 ? medido / referencia : 0;
    std::printf("%s_seconds %.3f\n%s_seconds %.3f\n%s_ratio %.2f\n", nombre, medido, base, referencia, nombre, razon);
    return razon <= limite;
}

// escuela(1000) with only its first lineas lines, the others' records and
// pieces taken out again.
void escuelaConLineas(int lineas)
{
    escuela(1000);
    for (int i = lineas; i < 10000; ++i)
        Asigs[std::size_t(i)] = AsigVacia();
    for (int i = 2 * lineas; i <= UltimaSesion; i += 2)
        QuitarAnillo(i);
    NAsigs = lineas;
    UltimaSesion = 2 * lineas - 1;
}

TMarcoDatos *paginaLineas(TMainForm &principal)
{
    principal.CrearMarcoDatos(0);
    QCoreApplication::processEvents();
    auto *marco = dynamic_cast<TMarcoDatos *>(MarcoDatos.data());
    if (marco)
        marco->MostrarPagina(PaginaMarco::TabAsig);
    return marco;
}

// The title sort and the sort button against their commits.
int ordenar(TMainForm &principal)
{
    escuela(1000);
    TMarcoDatos *marco = paginaLineas(principal);
    if (!marco)
        return 2;
    const double commitLineas = segundos([&] {
        marco->AsigsAMemoria();
        ComprobarAsig();
    });
    const double ordenLineas = segundos([&] { marco->DBGridTitleButtonClick("GRUP"); });

    marco->MostrarPagina(PaginaMarco::TabProfes);
    const double commitProfes = segundos([&] { marco->ProfesAMemoria(); });
    const double ordenProfes = segundos([&] { marco->BOrdenarProfClick(2); });

    const bool lineas = informar("title_sort_lines", ordenLineas, "lines_commit", commitLineas);
    const bool profes = informar("sort_button_teachers", ordenProfes, "teachers_commit", commitProfes);
    principal.CerrarVentanas();
    return lineas && profes ? 0 : 1;
}

// The row commands on a school with 1,000 free line records.
int filas(TMainForm &principal)
{
    escuelaConLineas(9000);
    TMarcoDatos *marco = paginaLineas(principal);
    if (!marco)
        return 2;
    dbase::Table &asig = DataMod->TablaAsig;
    const double replicar = segundos([&] { marco->ReplicarLinea(1); });
    principal.CerrarVentanas();

    escuelaConLineas(9000);
    marco = paginaLineas(principal);
    if (!marco)
        return 2;
    SeleccionFilas &seleccion = marco->Seleccion(marco->DBGridAsig);
    asig.first();
    for (int i = 0; i < 1000 && !asig.eof(); ++i, asig.next())
        seleccion.alternar(asig.bookmark());
    marco->Copiar();
    const double pegar = segundos([&] { marco->Pegar(); });

    // The window's tables on asig.dbf closed: the layer alone writes.
    asig.close();
    DataMod->TablaAsigEstruct.close();
    dbase::Table destino(asig.databaseName(), asig.tableName());
    destino.open();
    dbase::Table &deposito = *marco->TablaDeposito;
    const double anadir = segundos([&] {
        for (deposito.first(); !deposito.eof(); deposito.next()) {
            destino.append();
            CopiarCampos(deposito, destino);
            destino.post();
        }
    });
    destino.close();
    const bool pegadas = informar("paste_1000_lines", pegar, "append_1000_rows", anadir);
    const bool replicadas = informar("replicate_in_1000_teachers", replicar, "append_1000_rows", anadir);
    principal.CerrarVentanas();
    return pegadas && replicadas ? 0 : 1;
}

// The bulk-add dialog of marco's button worked by en while it is open.
template <class D>
void conDialogo(TMarcoDatos &marco, void (TMarcoDatos::*boton)(), const std::function<void(D &)> &en)
{
    const EjecutorDialogo anterior = setEjecutorDialogo([&](QDialog &dialogo) {
        if (auto *d = dynamic_cast<D *>(&dialogo))
            en(*d);
        return int(QDialog::Accepted);
    });
    (marco.*boton)();
    setEjecutorDialogo(anterior);
}

int anadir(TMainForm &principal)
{
    escuela(100);
    TMarcoDatos *marco = paginaLineas(principal);
    if (!marco)
        return 2;
    marco->MostrarPagina(PaginaMarco::TabProfes);
    double ok = 0;
    conDialogo<TFormAnadirProfes>(*marco, &TMarcoDatos::BAnadirProfesClick, [&](TFormAnadirProfes &d) {
        for (int resto = 900; resto > 0; resto -= 99) {
            d.EdNumProf->setValue(std::min(resto, 99));
            d.BAnadirBloqueClick();
        }
        ok = segundos([&] { d.BOKClick(); });
    });
    const double commitProfes = segundos([&] { marco->ProfesAMemoria(); });
    if (NProfes != 1000)
        return 2;
    principal.CerrarVentanas();

    escuela(996);
    std::vector<QByteArray> abreviaturas;
    for (int i = 0; i < 40; ++i)
        abreviaturas.push_back("S" + QByteArray::number(i));
    EscribirPlantilla(DataMod->Database.folder(), QStringLiteral("general"), {{"ESO", "1"}}, {}, {});
    {
        dbase::Database plantilla(QStringLiteral("PlantillaBench"),
                                  DataMod->Database.folder() + QStringLiteral("/plantillas/general"));
        dbase::Table t(plantilla.name(), QStringLiteral("AsigCurPl.DBF"));
        t.open();
        for (const QByteArray &abrev : abreviaturas) {
            t.append();
            t.fieldByName("NIVCUR").setBytes("ESO1");
            t.fieldByName("ABREV").setBytes(abrev);
            t.fieldByName("BLOQUE").setBytes("C");
            t.fieldByName("NHORAS").setBytes("2");
            t.fieldByName("SESIONES").setBytes("2");
            t.post();
        }
    }
    marco = paginaLineas(principal);
    if (!marco)
        return 2;
    marco->MostrarPagina(PaginaMarco::TabGrupos);
    double crear = 0;
    double abierto = 0;
    const double todo = segundos([&] {
        conDialogo<TFormAnadirGrupo>(*marco, &TMarcoDatos::BAnadirGrupoClick, [&](TFormAnadirGrupo &d) {
            abierto = segundos([&] {
                d.wwDBLookupComboNivCur->setCurrentText(QStringLiteral("ESO1"));
                d.EdGrupo->setText(QStringLiteral("Z"));
                crear = segundos([&] { d.BCrearGrupoClick(); });
            });
        });
    });
    if (NAsigs != 10000)
        return 2;
    const double commit = segundos([&] {
        marco->GruposAMemoria();
        marco->AsigsAMemoria();
    });
    principal.CerrarVentanas();
    const bool profes = informar("ok_900_teachers", ok, "teachers_commit", commitProfes);
    // Creating the group, with the opening and closing of the dialog and the commit after it.
    const bool grupo = informar("create_group_40_lines", crear + (todo - abierto), "groups_and_lines_commit", commit, 2);
    return profes && grupo ? 0 : 1;
}

// The teacher distribution and connection pages against the lines' fill.
int reparto(TMainForm &principal)
{
    escuela(1000);
    ProfIndet = 1;
    for (int g = 0; g < NGrupos; ++g) {
        setField(Grupos[std::size_t(g)].DatosGrupo.NIVEL, "N" + QByteArray::number(g / 10 % 10));
        setField(Grupos[std::size_t(g)].DatosGrupo.CURSO, "A");
    }
    for (int i = 0; i < NAsigs; ++i)
        setField(Asigs[std::size_t(i)].PROF, "*");
    // Connections 1 .. 999, one line each, built by the key assignments of the window.
    for (int n = 1; n < MaxConexiones; ++n)
        Asigs[std::size_t(n)].NCON = std::int16_t(n);
    principal.CrearMarcoDatos(0);
    QCoreApplication::processEvents();
    auto *marco = dynamic_cast<TMarcoDatos *>(MarcoDatos.data());
    if (!marco)
        return 2;
    const double lineas = segundos([&] { marco->AsigATabla(); });
    const double mostrar = segundos([&] {
        CompletarAsigProf();
        marco->MostrarPagina(PaginaMarco::TabAsigProf);
    });
    const double conexiones = segundos([&] { marco->ConexATabla(); });
    if (NAsigProfs != MaxAsigProfs || DataMod->TablaAsigProf.recordCount() != MaxAsigProfs
        || DataMod->TablaConex.recordCount() != MaxConexiones - 1) {
        std::fprintf(stderr, "bench_datos: %d distribution records, %d rows, %d connections\n", NAsigProfs,
                     DataMod->TablaAsigProf.recordCount(), DataMod->TablaConex.recordCount());
        return 2;
    }
    for (int i = 0; i < NAsigProfs; ++i) {
        setField(AsigProfs[std::size_t(i)].PR[0], "P0");
        AsigProfs[std::size_t(i)].Prof[0] = 0;
        AsigProfs[std::size_t(i)].NGR[0] = 1;
    }
    marco->MostrarPagina(PaginaMarco::TabProfes);
    DataMod->TablaProf.first();
    const double listar = segundos([&] { marco->ListarAsigProfDeProfesor(); });
    const bool pagina = informar("show_distribution_page", mostrar, "lines_fill", lineas, 1);
    const bool lista = informar("connections_list_999", conexiones, "lines_fill", lineas, 1);
    const bool profesor = informar("list_teacher_distribution", listar, "lines_fill", lineas, 0.1);
    principal.CerrarVentanas();
    return pagina && lista && profesor ? 0 : 1;
}

// The data-entry window over the core, the departments table holding nombres.
TMarcoDatos *conDepartamentos(TMainForm &principal, std::initializer_list<const char *> nombres)
{
    principal.CrearMarcoDatos(0);
    QCoreApplication::processEvents();
    auto *marco = dynamic_cast<TMarcoDatos *>(MarcoDatos.data());
    dbase::Table &depart = DataMod->TablaDepart;
    for (const char *dep : nombres) {
        depart.append();
        depart.fieldByName("DEP").setBytes(dep);
        depart.post();
    }
    return marco;
}

// Record id an active row of department "D" of subject record nomAsg, in two sessions.
AsigDepart &filaDepart(int id, int nomAsg, const QByteArray &nivel, const QByteArray &curso, const char *nhoras)
{
    AsigDepart &r = AsigDeparts[std::size_t(id)];
    r = AsigDepartVacia();
    r.ID = id;
    r.MARCA = 1;
    setField(r.DEPART, "D");
    r.NomAsg = nomAsg;
    setField(r.ASIG, NomAsgs[std::size_t(nomAsg)].ABREV);
    setField(r.NIVEL, nivel);
    setField(r.CURSO, curso);
    setField(r.NHORAS, nhoras);
    setField(r.SESI, "2");
    return r;
}

// Class lines from department rows against the lines' fill.
int departamentos(TMainForm &principal)
{
    escuelaConLineas(1000);
    // A hundred levels of ten groups, A to J.
    for (int g = 0; g < NGrupos; ++g) {
        CamposGrupo &c = Grupos[std::size_t(g)].DatosGrupo;
        setField(c.NIVEL, "N" + QByteArray::number(g / 10));
        setField(c.CURSO, "A");
        setField(c.GRUPO, QByteArray(1, char('A' + g % 10)));
    }
    // Ten subjects of every level, nine groups each, one teacher for them.
    for (int id = 0; id < MaxAsigDeparts; ++id) {
        AsigDepart &r = filaDepart(id, 50 + id % 10, "N" + QByteArray::number(id / 10), "A", "2");
        r.NGRUPOS = 9;
        setField(r.GRUPOS, "A,B,C,D,E,F,G,H,I");
        r.Prof[0] = id;
        setField(r.PR[0], Profes[std::size_t(id)].ABREV);
        r.NGR[0] = 9;
    }
    NAsigDeparts = MaxAsigDeparts;
    TMarcoDatos *marco = conDepartamentos(principal, {"D"});
    if (!marco)
        return 2;
    marco->MostrarPagina(PaginaMarco::TabDepart);
    ScriptedMessages fin;
    fin.answer(IDOK);
    const double crear = segundos([&] { marco->BCrearAsignaturasClick(); });
    int lineas = 0;
    for (int i = 0; i < NAsigs; ++i)
        lineas += Asigs[std::size_t(i)].ID != Ninguno;
    if (lineas < 9000 || fin.shown().size() != 1) {
        std::fprintf(stderr, "bench_datos: %d lines, %zu messages\n", lineas, fin.shown().size());
        return 2;
    }
    const double fill = segundos([&] { marco->AsigATabla(); });
    const bool bien = informar("lines_from_department_rows", crear, "lines_fill", fill);
    principal.CerrarVentanas();
    return bien ? 0 : 1;
}

// Department rows gathered from 10,000 lines against the lines' fill.
int reconstruir(TMainForm &principal)
{
    escuela(1000);
    // Ten levels of a hundred groups: every subject meets ten groups of a
    // level, each with its own letter and teacher.
    for (int g = 0; g < NGrupos; ++g) {
        CamposGrupo &c = Grupos[std::size_t(g)].DatosGrupo;
        setField(c.NIVEL, "N" + QByteArray::number(g / 100));
        setField(c.CURSO, "A");
        setField(c.GRUPO, QByteArray(1, char('A' + g / 10 % 10)));
    }
    for (int p = 0; p < NProfes; ++p)
        setField(Profes[std::size_t(p)].DEPART, "D");
    TMarcoDatos *marco = conDepartamentos(principal, {"D", "S"});
    if (!marco)
        return 2;
    const double fill = segundos([&] { marco->AsigATabla(); });
    std::unordered_set<int> seleccion;
    for (int i = 0; i < NAsigs; ++i)
        seleccion.insert(i);
    const double enviar = segundos([&] { marco->ReconstruirDepart("S", &seleccion); });
    const int enviadas = NAsigDeparts;
    std::fill(AsigDeparts.begin(), AsigDeparts.end(), AsigDepartVacia());
    NAsigDeparts = 0;
    const double reconstruir = segundos([&] { marco->ReconstruirDepart("D"); });
    if (enviadas != MaxAsigDeparts || NAsigDeparts != MaxAsigDeparts) {
        std::fprintf(stderr, "bench_datos: %d rows sent, %d rebuilt\n", enviadas, NAsigDeparts);
        return 2;
    }
    const bool envio = informar("send_10000_lines", enviar, "lines_fill", fill);
    const bool reconstruccion = informar("rebuild_department", reconstruir, "lines_fill", fill);
    principal.CerrarVentanas();
    return envio && reconstruccion ? 0 : 1;
}

// The find window on the lines page against a plain walk and the page's commit.
int buscar(TMainForm &principal)
{
    escuela(1000);
    TMarcoDatos *marco = paginaLineas(principal);
    if (!marco)
        return 2;
    dbase::Table &lineas = DataMod->TablaAsig;
    const auto columna = [marco](const char *campo) {
        QTableView *grid = marco->DBGridAsig;
        const auto *modelo = qobject_cast<dbase::TableModel *>(grid->model());
        for (int c = 0; modelo && c < modelo->columnCount(); ++c)
            if (modelo->fieldAt(c).name() == campo)
                grid->setCurrentIndex(modelo->index(0, c));
    };
    int vacias = 0;
    const double paseo = segundos([&] {
        lineas.disableControls();
        const dbase::Field &asig = lineas.fieldByName("ASIG");
        for (lineas.first(); !lineas.eof(); lineas.next())
            vacias += asig.asBytes().trimmed().isEmpty();
        lineas.enableControls();
    });
    columna("ASIG");
    lineas.first();
    marco->MBuscarClick();
    if (!FormBuscar)
        return 2;
    FormBuscar->TextoBuscar->setText(QStringLiteral("ZZZZ"));
    bool hallado = true;
    const double busqueda = segundos([&] { hallado = FormBuscar->BuscarSiguiente(); });

    columna("NHORAS");
    lineas.first();
    FormBuscar->TextoBuscar->setText(QStringLiteral("2"));
    FormBuscar->CBPalabraCompleta->setChecked(true);
    FormBuscar->TextoReemplazar->setText(QStringLiteral("3"));
    const double reemplazo = segundos([&] { FormBuscar->ReemplazaTodo0Click(); });
    int tres = 0;
    const dbase::Field &horas = lineas.fieldByName("NHORAS");
    for (lineas.first(); !lineas.eof(); lineas.next())
        tres += horas.asBytes().trimmed() == "3";
    const double commit = segundos([&] { marco->AsigsAMemoria(); });
    // The Find starts past the row it stands on: every line but the first.
    if (hallado || vacias != 0 || tres != lineas.recordCount() - 1) {
        std::fprintf(stderr, "bench_datos: found %d, %d empty subjects, %d of %d lines replaced\n", int(hallado),
                     vacias, tres, lineas.recordCount());
        return 2;
    }
    const bool encontrar = informar("find_10000_lines", busqueda, "plain_walk", paseo);
    const bool reemplazar = informar("replace_all_10000_lines", reemplazo, "lines_commit", commit);
    principal.CerrarVentanas();
    return encontrar && reemplazar ? 0 : 1;
}

// The exchange with the departments program against the table layer's own appends.
int zentosdep(TMainForm &principal)
{
    escuela(1000);
    for (int p = 0; p < 100; ++p)
        setField(Profes[std::size_t(p)].DEPART, "D");
    for (int id = 0; id < MaxAsigDeparts; ++id)
        filaDepart(id, id % 100, "N" + QByteArray::number(id / 100), QByteArray::number(id % 10), "3\xBD").NGRUPOS = 2;
    NAsigDeparts = MaxAsigDeparts;
    TMarcoDatos *marco = conDepartamentos(principal, {"D"});
    if (!marco)
        return 2;
    marco->MostrarPagina(PaginaMarco::TabDepart);
    const QString destino = DataMod->Database.folder() + QStringLiteral("/ZentosDep");
    QDir().mkpath(destino);

    ScriptedFileDialogs carpetas;
    ScriptedMessages avisos;
    carpetas.choose(destino);
    avisos.answer(IDOK);
    const double exportar = segundos([&] { marco->BExportarDepartClick(); });
    carpetas.choose(destino);
    avisos.answer(IDOK);
    const double importar = segundos([&] { marco->BImportarDepartClick(); });

    const TablaIntercambioDepart &planes = TablasDepart().back();
    const QString solas = DataMod->Database.folder() + QStringLiteral("/SoloTablas");
    QDir().mkpath(solas);
    dbase::Database capa(QStringLiteral("BenchZentosDep"), solas);
    int filas = 0;
    const double anadir = segundos([&] {
        capa.createTable(QString::fromLatin1(planes.nombre), planes.def);
        dbase::Table t(capa.name(), QString::fromLatin1(planes.nombre));
        t.open();
        for (int p = 0; p < 100; ++p)
            for (int l = 0; l < MaxAsigDeparts; ++l, ++filas) {
                const AsigDepart &r = AsigDeparts[std::size_t(l)];
                t.append();
                t.fieldByName("PROF").setBytes(Profes[std::size_t(p)].ABREV);
                t.fieldByName("ASIG").setBytes(r.ASIG);
                t.fieldByName("ASIGTEXT").setBytes(fieldBytes(r.ASIG) + " (" + fieldBytes(r.NIVEL) + " - "
                                                   + fieldBytes(r.CURSO) + " )");
                t.fieldByName("NIVEL").setBytes(r.NIVEL);
                t.fieldByName("CURSO").setBytes(r.CURSO);
                t.fieldByName("NGRUPOSPROF").setInt(0);
                t.fieldByName("THORASPROF").setInt(0);
                t.fieldByName("NGRUPOSSIN").setInt(0);
                t.post();
            }
    });
    dbase::Table escritas(DataMod->DatabaseDepart.name(), QStringLiteral("AsigDeProf"));
    escritas.open();
    if (escritas.recordCount() != filas || avisos.shown().size() != 2
        || avisos.shown().back().text != QStringLiteral("Proceso terminado")) {
        std::fprintf(stderr, "bench_datos: %d planning rows of %d, %zu messages\n", escritas.recordCount(), filas,
                     avisos.shown().size());
        return 2;
    }
    const bool salida = informar("export_100000_planning_rows", exportar, "table_append", anadir);
    const bool entrada = informar("import_100000_planning_rows", importar, "table_append", anadir);
    principal.CerrarVentanas();
    return salida && entrada ? 0 : 1;
}

// The connection-distribution tool on a flexible connection of 12 levels over
// 60 columns of the full school: loading it against a plain walk of the
// 20,000 pieces, and every press of "Otra combinación por nivel" until the
// history is full against that load, each press the fastest of five walks;
// then the same for 10,000 presses on the level hemmed in by placed pieces.
int conexion()
{
    escuela(1000);
    constexpr int C = 999, Niveles = 12, PorNivel = 5;
    conexionPorNiveles(C, Niveles, PorNivel);
    TFormDistriConex herramienta(nullptr);
    // The fastest of a few runs of each, the machine's noise aside.
    const auto mejor = [](const std::function<void()> &f) {
        double t = segundos(f);
        for (int i = 0; i < 4; ++i)
            t = std::min(t, segundos(f));
        return t;
    };
    long long visto = 0;
    const double paseo = mejor([&] {
        for (int s = 0; s <= UltimaSesion; ++s)
            visto += Sesiones[std::size_t(s)].NCONFLEX == C || Sesiones[std::size_t(s)].NCON == C;
    });
    const double carga = mejor([&] { herramienta.CargarConex(C); });
    if (herramienta.Estado().ColumnasUsadas != Niveles * PorNivel || visto != 0) {
        std::fprintf(stderr, "bench_datos: %d columns used\n", herramienta.Estado().ColumnasUsadas);
        return 2;
    }
    // The presses walk the same arrangements from the same grid every time:
    // each press is timed as the fastest of a few runs of the whole walk, up
    // to the history full or maximo presses. Prints the figures under
    // nombre; the slowest press, or a negative time when the runs differ.
    const auto pulsar = [&](const char *nombre, int maximo) {
        const std::vector<CeldaConex> inicial = RejillasConex[C];
        std::vector<double> tiempos;
        for (int vuelta = 0; vuelta < 5; ++vuelta) {
            RejillasConex[C] = inicial;
            herramienta.CargarConex(C);
            herramienta.Estado().NivelActual = Niveles - 1;
            std::size_t p = 0;
            for (; herramienta.Estado().Historial().Entradas() < HistorialConex::Capacidad && int(p) < maximo; ++p) {
                const double t = segundos([&] { herramienta.BOtra2Click(); });
                if (vuelta == 0)
                    tiempos.push_back(t);
                else if (p < tiempos.size())
                    tiempos[p] = std::min(tiempos[p], t);
            }
            if (p != tiempos.size() || tiempos.empty()) {
                std::fprintf(stderr, "bench_datos: %zu presses, %zu in the first run\n", p, tiempos.size());
                return -1.0;
            }
        }
        const double peor = *std::ranges::max_element(tiempos);
        std::ranges::sort(tiempos);
        std::printf("%s_presses %zu\n%s_median_seconds %.6f\n%s_p99_seconds %.6f\n%s_slowest_seconds %.6f\n", nombre,
                    tiempos.size(), nombre, tiempos[tiempos.size() / 2], nombre, tiempos[tiempos.size() * 99 / 100],
                    nombre, peor);
        return peor;
    };
    std::printf("load_connection_best_seconds %.6f\n", carga);
    const double peor = pulsar("level_press", 100000);
    const bool llena = herramienta.Estado().Historial().Entradas() == HistorialConex::Capacidad;
    // The same level hemmed in: every column from the seventh on marked as
    // holding a placed piece in the first level, so that most pairs are
    // refused and a press walks many of them.
    for (int x = 6; x < Conexiones[C].Columnas; ++x)
        ObtenerCeldaConex(C, 0, x)->Reservado[0] = 0;
    const double peorCercado = pulsar("hemmed_level_press", 10000);
    const bool cargar = informar("load_connection", carga, "sessions_walk", paseo);
    const bool pulsado = peor >= 0 && informar("slowest_level_press", peor, "load_connection", carga);
    const bool cercado = peorCercado >= 0 && informar("slowest_hemmed_level_press", peorCercado, "load_connection", carga);
    return cargar && pulsado && cercado && llena ? 0 : 1;
}

} // namespace

// The cross table of 4,000 subjects by 1,000 groups against the lines' fill.
int cruzada(TMainForm &principal)
{
    escuela(1000);
    for (int i = NNomAsgs; i < MaxNomAsgs; ++i) {
        NomAsgs[std::size_t(i)].ID = i;
        setField(NomAsgs[std::size_t(i)].ABREV, "S" + QByteArray::number(i));
    }
    NNomAsgs = MaxNomAsgs;
    VistaPrGrAs = 1;
    principal.CrearMarcoDatos(0);
    QCoreApplication::processEvents();
    auto *marco = dynamic_cast<TMarcoDatos *>(MarcoDatos.data());
    if (!marco)
        return 2;
    const double lineas = segundos([&] { marco->AsigATabla(); });
    marco->MostrarPagina(PaginaMarco::TabAsig);
    const double cuadro = segundos([&] {
        marco->MostrarPagina(PaginaMarco::TabPGA);
        marco->BFilasPGAClick(3);
        marco->OvcTablePGA->viewport()->repaint();
    });
    const int filas = marco->OvcTablePGA->model()->rowCount(), columnas = marco->OvcTablePGA->model()->columnCount();
    if (filas != MaxNomAsgs || columnas != 1000) {
        std::fprintf(stderr, "bench_datos: the cross table has %d x %d cells\n", filas, columnas);
        return 2;
    }
    const bool bien = informar("cross_table_subjects_groups", cuadro, "lines_fill", lineas, 1);
    principal.CerrarVentanas();
    return bien ? 0 : 1;
}

int main(int argc, char **argv)
{
    keepFreedMemoryForReuse();
    useQtEventLoop();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QStringList modos{QStringLiteral("ordenar"), QStringLiteral("filas"),
                            QStringLiteral("anadir"), QStringLiteral("reparto"),
                            QStringLiteral("departamentos"), QStringLiteral("reconstruir"),
                            QStringLiteral("buscar"), QStringLiteral("zentosdep"),
                            QStringLiteral("cruzada"), QStringLiteral("conexion")};
    if (args.isEmpty() || !modos.contains(args[0])) {
        std::fprintf(stderr, "usage: bench_datos "
                             "ordenar|filas|anadir|reparto|departamentos|reconstruir|buscar|zentosdep|cruzada|conexion\n");
        return 2;
    }
    QTemporaryDir raiz;
    if (!raiz.isValid())
        return 2;
    qputenv("ZENTOS_ROOT", QDir(raiz.path()).filePath(QStringLiteral("unidades")).toLocal8Bit());
    const QString carpeta = raiz.path() + QStringLiteral("/Escuela");
    QDir().mkpath(carpeta);
    QDir::setCurrent(carpeta);
    ScriptedMessages mensajes;
    CamposOrdenIniciales();
    FabricaPrograma fabrica;
    InstalarVentanasSoluc();
    setFabricaMarcos(&fabrica);
    int salida = 2;
    {
        VentanasPrograma ventanas;
        if (!ventanas.creadas())
            return 2;
        TMainForm &principal = ventanas.principal();
        ConectarOrdenesDatos(principal);
        principal.resize(1100, 750);
        principal.show();
        principal.CerrarVentanas();
        if (args[0] == QLatin1String("filas"))
            salida = filas(principal);
        else if (args[0] == QLatin1String("anadir"))
            salida = anadir(principal);
        else if (args[0] == QLatin1String("reparto"))
            salida = reparto(principal);
        else if (args[0] == QLatin1String("departamentos"))
            salida = departamentos(principal);
        else if (args[0] == QLatin1String("reconstruir"))
            salida = reconstruir(principal);
        else if (args[0] == QLatin1String("buscar"))
            salida = buscar(principal);
        else if (args[0] == QLatin1String("zentosdep"))
            salida = zentosdep(principal);
        else if (args[0] == QLatin1String("cruzada"))
            salida = cruzada(principal);
        else if (args[0] == QLatin1String("conexion"))
            salida = conexion();
        else
            salida = ordenar(principal);
    }
    setFabricaMarcos(nullptr);
    return salida;
}
