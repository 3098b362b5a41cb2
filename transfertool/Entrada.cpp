/*
 * Reads a school's XML document and turns it into dBASE tables in one exchange folder, each step
 * filling its own tables. The button handler passes a list of member-function steps to ejecutar,
 * which copies the file, parses it, checks the groups the steps will read and then runs the steps
 * in order. They share the parsed document, the form's tables and sets of given codes, and the
 * reservation that can put earlier tables back. Order matters: courses get their level before
 * units form group abbreviations, and subjects and groups must exist before the class lines join
 * them.
 */
#include "transfertool/Entrada.h"

#include "platform/Conversion.h"
#include "platform/Cp1252.h"
#include "platform/Cp1252Case.h"
#include "platform/FileError.h"
#include "platform/Paths.h"
#include "platform/SaveFile.h"
#include "platform/dbase/Database.h"
#include "platform/dbase/Table.h"
#include "transfertool/Clipper.h"
#include "transfertool/Cursos.h"
#include "platform/EjecutorDialogo.h"
#include "transfertool/ErrorEntrada.h"
#include "transfertool/Plantihoras.h"
#include "transfertool/RelojDeArena.h"
#include "transfertool/RevisionDocumento.h"
#include "transfertool/Salida.h"
#include "transfertool/TablasIntercambio.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

const QString CarpetaIntercambio = QStringLiteral("C:\\ZTEMP");

dbase::Database &carpeta()
{
    return dbase::Database::get(CarpetaIntercambio);
}

// The working copy beside the chosen file, with the original's bytes; an
// earlier copy is replaced only by a complete one.
void escribirCopia(const QString &ruta, const QByteArray &bytes)
{
    // For a chosen "datos.xml" the copy is "datos.xml-copia" in the same folder.
    const QString copia = ruta + QStringLiteral("-copia");
    SaveFile file(copia);
    // ejecutar calls this before it parses the document or starts a step, so a copy that cannot be
    // written ends the run with the exchange tables untouched.
    if (!file.saveWhole(bytes))
        throw FileError(copia, file.errorString());
}

} // namespace

Entrada::Entrada(TMForm &form) : m_form(form), m_reserva(carpeta())
{
}

namespace {

using Registros = GrupoLeido::Registros;

// The groups each step reads; a step with siHayRegistrosEn reads them only
// when that group has records.
struct LecturaPaso
{
    // A pointer to the step's method. revisar compares it with the steps of the run, so an entry
    // takes effect only when that very method is in the list.
    Entrada::Paso paso;
    QList<GrupoLeido> grupos;
    // Null means that the groups are checked whenever the step runs.
    const char *siHayRegistrosEn = nullptr;
};

// A step without an entry, such as ImportarPeriodos, starts without a check of its own. A new step
// that counts on a group being there needs a row here.
const LecturaPaso Lecturas[] = {
    {&Entrada::ImportarCursos, {{"CURSOS_DEL_CENTRO", 2}}},
    {&Entrada::ImportarMaterias, {{"MATERIAS", 3}}},
    {&Entrada::ImportarActividades, {{"ACTIVIDADES", 5}}},
    {&Entrada::ImportarEmpleados, {{"EMPLEADOS", 6}}},
    {&Entrada::ImportarDependencias, {{"DEPENDENCIAS", 2}}},
    {&Entrada::ImportarUnidades, {{"UNIDADES", 3}}},
    {&Entrada::ImportarAsignaciones, {{"MATERIAS", 3}}},
    {&Entrada::ImportarTramos,
     {{"JORNADAS_ESCOLARES", 1, Registros::Todos, true}, {"TRAMOS_HORARIOS", 5, Registros::Todos}}},
    {&Entrada::ImportarCatalogos,
     {{"ORIGENES", 3}, {"NIVELES", 3}, {"CURSOS_NIVELES", 2}, {"AUTORIZACIONES", 4}},
     "ORIGENES"},
};

// A reference read when the run has both the step that reads it and the one
// that writes what it names.
struct ReferenciaPasos
{
    // Both may be the same method, as for the time slots, where one step reads the slots and the
    // frames they name.
    Entrada::Paso lee, escribe;
    ReferenciaLeida referencia;
};

const ReferenciaPasos Referencias[] = {
    {&Entrada::ImportarUnidades, &Entrada::ImportarCursos, {"UNIDADES", 2, "CURSOS_DEL_CENTRO"}},
    {&Entrada::ImportarTramos, &Entrada::ImportarTramos, {"TRAMOS_HORARIOS", 4, "JORNADAS_ESCOLARES"}},
};

} // namespace

// Needs m_documento loaded, and has to run before the first step, because ImportarTramos takes the
// first frame without testing that there is one.
void Entrada::revisar(const QList<Paso> &pasos) const
{
    RevisionDocumento revision(*m_documento);
    // Groups are remembered by name alone. If two steps ask for the same group with different
    // requirements, only the entry that comes first in Lecturas counts, so keep such entries
    // equal.
    QSet<QByteArray> revisados;
    for (const LecturaPaso &lectura : Lecturas) {
        if (!pasos.contains(lectura.paso))
            continue;
        // Without origins ImportarCatalogos returns before it reads the other three groups, so
        // they need no check either.
        if (lectura.siHayRegistrosEn && m_documento->registros(lectura.siHayRegistrosEn).empty())
            continue;
        // Two steps read the subjects: one look is enough.
        for (const GrupoLeido &grupo : lectura.grupos) {
            if (revisados.contains(grupo.seq))
                continue;
            revisados.insert(grupo.seq);
            revision.revisar(grupo);
        }
    }
    // When only the reading step is in the run, what it refers to is not written by this run, and
    // the reference is left unchecked.
    for (const ReferenciaPasos &r : Referencias)
        if (pasos.contains(r.lee) && pasos.contains(r.escribe))
            revision.revisar(r.referencia);
}

// The earlier table is set apart before the new one is created in its place; the other way round,
// restaurar in ejecutar would have nothing to put back.
void Entrada::crearTabla(const QString &tabla)
{
    m_reserva.apartar(tabla);
    CrearTablaIntercambio(carpeta(), tabla);
}

void Entrada::BExportarClick()
{
    // The order is part of the contract. ImportarActividades appends to the table that
    // ImportarMaterias creates and then clears its sets; ImportarAsignaciones joins the subjects
    // with the groups that ImportarUnidades writes.
    ejecutar({&Entrada::ImportarPeriodos, &Entrada::ImportarCursos, &Entrada::ImportarMaterias,
              &Entrada::ImportarActividades, &Entrada::ImportarEmpleados, &Entrada::ImportarDependencias,
              &Entrada::ImportarUnidades, &Entrada::ImportarAsignaciones, &Entrada::ImportarTramos,
              &Entrada::ImportarCatalogos});
}

void Entrada::ejecutar(const QList<Paso> &pasos)
{
    // When the dialog gives no name, the one already in the form stays, and the run goes on with
    // that file.
    if (const std::optional<QString> elegido = m_form.OpenDialogXML())
        m_form.filenameXML = *elegido;
    const QString ruta = nativePath(m_form.filenameXML);
    if (m_form.filenameXML.isEmpty() || !QFileInfo(ruta).isFile()) {
        m_form.ArchivoNoExiste();
        return;
    }
    QFile original(ruta);
    if (!original.open(QIODevice::ReadOnly))
        throw FileError(ruta, original.errorString());
    // The bytes are read once. The working copy and the parsed document both come from them, and
    // elegirMarcos later compares the file on disk with them, so they must stay unchanged for the
    // whole run.
    m_bytes = original.readAll();
    escribirCopia(ruta, m_bytes);
    m_documento = DocumentoXml::cargar(m_bytes);
    revisar(pasos);
    {
        // The inner block ends this object's life before the form is closed or the transfer
        // finished, and also when a step throws.
        RelojDeArena reloj;
        try {
            for (const Paso paso : pasos) {
                (this->*paso)();
                // Set by ImportarCursos when its dialog was left by the forced exit. The remaining
                // steps are skipped, and restaurar is not called on this path.
                if (m_salidaForzada)
                    break;
            }
        } catch (const ConversionError &) {
            // These two handlers must stand before the general one: their errors leave the tables
            // as the steps left them, while any other exception first has the earlier tables
            // restored. The bare throw passes on the same exception object.
            throw;
        } catch (const ErrorEntrada &) {
            throw;
        } catch (...) {
            m_reserva.restaurar();
            throw;
        }
    }
    if (m_salidaForzada) {
        m_form.close();
        return;
    }
    // Reached only when every step has run to its end; a forced exit or an exception leaves
    // earlier.
    m_form.FinalizarTransferencia();
}

void Entrada::ImportarPeriodos()
{
    crearTabla(QStringLiteral("PERIODOS"));
    dbase::Table periodos(CarpetaIntercambio, QStringLiteral("PERIODOS.DBF"));
    periodos.open();
    // Declared outside the loop so that they keep the dates of the last group accepted, which the
    // code after the loop completes and writes.
    QByteArray inicio, fin;
    bool anadida = false;
    const std::vector<pugi::xml_node> grupos = m_documento->seleccionar("/SERVICIO/BLOQUE_DATOS/grupo_datos");
    // At most the first two groups are looked at. A group with fewer than two data still uses up
    // one of the two places.
    for (std::size_t g = 0; g < std::min<std::size_t>(grupos.size(), 2); ++g) {
        if (DocumentoXml::datos(grupos[g]).size() < 2)
            continue;
        periodos.append();
        periodos.fieldByName("CURSOANNO").setBytes(AllTrim(DocumentoXml::valor(grupos[g], 0)));
        inicio = AllTrim(DocumentoXml::valor(grupos[g], 1));
        fin = AllTrim(DocumentoXml::valor(grupos[g], 2));
        periodos.fieldByName("F_INICIO").setBytes(inicio);
        periodos.fieldByName("F_FIN").setBytes(fin);
        periodos.post();
        anadida = true;
    }
    // If either date is missing, both are taken from the first frame, so that start and end come
    // from the same record. Without a usable frame they stay as they are.
    if (inicio.isEmpty() || fin.isEmpty()) {
        const std::vector<pugi::xml_node> jornadas = m_documento->registros("JORNADAS_ESCOLARES");
        if (!jornadas.empty() && DocumentoXml::datos(jornadas.front()).size() > 1) {
            inicio = AllTrim(DocumentoXml::valor(jornadas.front(), 2));
            fin = AllTrim(DocumentoXml::valor(jornadas.front(), 3));
        }
    }
    // The dates go into the row appended last; a document without any gets
    // one with an empty year, so that the dates are kept all the same.
    if (anadida) {
        periodos.last();
        periodos.edit();
    } else {
        periodos.append();
    }
    periodos.fieldByName("F_INICIO").setBytes(inicio);
    periodos.fieldByName("F_FIN").setBytes(fin);
    periodos.post();
}

void Entrada::ImportarCursos()
{
    {
        // The block ends the life of this table object before the dialog opens CURSOST for the
        // user.
        crearTabla(QStringLiteral("CURSOST"));
        dbase::Table cursos(CarpetaIntercambio, QStringLiteral("CURSOST.DBF"));
        cursos.open();
        for (pugi::xml_node registro : m_documento->registros("CURSOS_DEL_CENTRO")) {
            if (DocumentoXml::datos(registro).size() < 2)
                continue;
            cursos.append();
            cursos.fieldByName("CLAVE").setBytes(AllTrim(DocumentoXml::valor(registro, 0)));
            cursos.fieldByName("ESTUD").setBytes(AllTrim(DocumentoXml::valor(registro, 1)));
            cursos.post();
        }
    }
    // A new dialog for as long as some course lacks its level or course.
    m_reserva.guardar(QStringLiteral("CURSOST2"));
    // The dialog object is built anew on each round, so its result flags start from their defaults
    // and nothing of the previous attempt is carried over except what is in the tables.
    for (;;) {
        TControlCursos dialogo(m_form);
        EjecutarDialogo(dialogo);
        // Must come before the flags are read: a dialog that closed on an error would otherwise
        // pass for one that was answered.
        dialogo.relanzarError();
        if (dialogo.result) {
            m_form.result = true;
            continue;
        }
        // Any other value of result2 lets the run go on with the next step.
        m_salidaForzada = dialogo.result2 == QLatin1String("fuera");
        return;
    }
}

namespace {

// Opens one of the tool's own tables for a step and closes it on every way
// out, so that the next run finds it closed.
class TablaAbierta
{
public:
    explicit TablaAbierta(dbase::Table &tabla) : m_tabla(tabla) { m_tabla.open(); }
    ~TablaAbierta() { m_tabla.close(); }
    // A copy would close the table at its own end while the first object still counts on it being
    // open.
    TablaAbierta(const TablaAbierta &) = delete;
    TablaAbierta &operator=(const TablaAbierta &) = delete;

private:
    // Borrowed, not owned: the table must outlive this object. The steps pass tables that belong
    // to the form.
    dbase::Table &m_tabla;
};

// A subject record: its course offer, the subject's name and its code in the
// administration system. Name and code come in either order and are told
// apart by the name of their value.
struct Materia
{
    QByteArray oferta, nombre, codigo;
};

Materia leerMateria(pugi::xml_node registro)
{
    const std::vector<pugi::xml_node> datos = DocumentoXml::datos(registro);
    // A position past the end gives an empty pugixml node instead of an access outside the vector,
    // since callers only make sure that there are two data.
    const auto dato = [&](std::size_t i) { return i < datos.size() ? datos[i] : pugi::xml_node(); };
    const auto valor = [&](std::size_t i) { return AllTrim(DocumentoXml::texto(dato(i))); };
    Materia materia;
    materia.oferta = valor(0);
    if (DocumentoXml::nombreDato(dato(2)).startsWith("X_MATERIAOMG"))
        materia.codigo = valor(2);
    else
        materia.nombre = valor(2);
    // Position 1 is decided last and so wins if both positions lead to the same member. With the
    // name at 1 and the code at 2, the first test sets codigo from 2 and this one nombre from 1;
    // in the reverse order both tests fail and the two else branches fill them. If nombre stays
    // empty, the callers skip the record.
    if (DocumentoXml::nombreDato(dato(1)).startsWith("D_MATERIAC"))
        materia.nombre = valor(1);
    else
        materia.codigo = valor(1);
    return materia;
}

// The code made from a subject's name: its capitals, after its first
// character when that is no capital; a single letter becomes the first
// letter and the initials of the other words, or the name's first six.
QByteArray codigoGenerado(const QByteArray &nombre)
{
    // The name must not be empty; ImportarMaterias drops nameless subjects before it calls this.
    const char primero = nombre.at(0);
    QByteArray codigo = primero >= 'A' && primero <= 'Z' ? QByteArray() : QByteArray(1, primero);
    codigo += Mayusculas(nombre);
    // "Lengua Castellana" has two capitals and keeps "LC". "Educación física" yields only "E" and
    // has a blank, so it becomes "Ef". "Biología" yields only "B" without a blank, so it becomes
    // "Biolog".
    if (codigo.size() == 1)
        codigo = nombre.contains(' ') ? primero + Iniciales(nombre) : Left(nombre, 6);
    return codigo;
}

// Leaves the new row unposted, so that the caller can still set logical and numeric fields, which
// this list of bytes cannot carry. Every caller has to post afterwards, or the row is not
// completed.
void ponerFila(dbase::Table &tabla, std::initializer_list<std::pair<const char *, QByteArray>> campos)
{
    tabla.append();
    for (const auto &[campo, valor] : campos)
        tabla.fieldByName(campo).setBytes(valor);
}

// The subject step's sets live from its start to the end of the activities.
void vaciarConjuntos(TMForm &form)
{
    form.CodigosDados.clear();
    form.CodigosLargosVistos.clear();
    form.NombresVistos.clear();
    form.CodigoLargoNombreVistos.clear();
}

// Abbreviations given in a step, told apart without regard to case.
class Abreviaturas
{
public:
    bool contiene(const QByteArray &abreviatura) const { return m_claves.contains(clave(abreviatura)); }
    void anadir(const QByteArray &abreviatura) { m_claves.insert(clave(abreviatura)); }

    // The start followed by the first number from 1 that makes it free.
    // Abbreviations are only ever added, so the search goes on from where
    // the last one for this start ended.
    QByteArray numerada(const QByteArray &inicio)
    {
        // A reference into the hash, so the position is kept between calls. The result is not
        // entered as given; the caller must do that with anadir. With "ABC" given, the first call
        // returns "ABC1"; once that is added, the next call finds it taken and returns "ABC2".
        int &n = m_siguiente[clave(inicio)];
        QByteArray abreviatura;
        for (n = std::max(n, 1);; ++n) {
            abreviatura = inicio + QByteArray::number(n);
            if (!contiene(abreviatura))
                return abreviatura;
        }
    }

private:
    static QByteArray clave(QByteArray texto)
    {
        // Works byte by byte on code page 1252 text, so accented letters are compared without
        // regard to case as well.
        for (char &c : texto)
            c = toUpperCp1252(c);
        return texto;
    }
    QSet<QByteArray> m_claves;
    QHash<QByteArray, int> m_siguiente;
};

} // namespace

// Returns the code itself when it is free, otherwise its start with a number, and records the
// result as given. Unlike Abreviaturas, the comparison here distinguishes capitals from small
// letters. The code must not be empty, because its last character is cut off.
QByteArray Entrada::codigoUnico(const QByteArray &codigo)
{
    std::set<QByteArray> &dados = m_form.CodigosDados;
    QByteArray unico = codigo;
    if (dados.contains(codigo)) {
        // The number stays whole and the code within its ten characters, so
        // that no code is given twice.
        const QByteArray base = codigo.chopped(1);
        // The number is kept for each base, not each code. A second "LC" has the base "L" and
        // becomes "L1"; a second "LM" shares that base, finds "L1" taken and becomes "L2".
        qint64 &n = m_siguienteNumero[base];
        for (n = std::max<qint64>(n, 1);; ++n) {
            const QByteArray numero = QByteArray::number(n);
            // The base gives way as the number grows: "ABCDEFGHIJ" has the base "ABCDEFGHI", which
            // with 9 gives "ABCDEFGHI9" and with 10 gives "ABCDEFGH10".
            unico = Left(base, int(std::max<qsizetype>(0, 10 - numero.size()))) + numero;
            if (!dados.contains(unico))
                break;
        }
    }
    dados.insert(unico);
    return unico;
}

void Entrada::ImportarMaterias()
{
    // The sets of an intake that ended early must not number this one's codes.
    vaciarConjuntos(m_form);
    // The counters belong to the sets just emptied; kept on, they would start the numbers where
    // the previous intake ended.
    m_siguienteNumero.clear();

    crearTabla(QStringLiteral("ASIGNOMT"));
    crearTabla(QStringLiteral("ASIGNOMT2"));
    dbase::Table &catalogo = m_form.wwTableSeneMaterias;
    TablaAbierta catalogoAbierto(catalogo);
    // A table without these fields is no catalogue: the layer's error names the missing one.
    for (const char *campo : {"NOMBRE", "COD", "CODLARGO"})
        catalogo.fieldByName(campo);
    // ASIGNOMT gets one row per subject, ASIGNOMT2 one per subject and course offer; the two are
    // tied together by the same COD.
    dbase::Table asignaturas(CarpetaIntercambio, QStringLiteral("ASIGNOMT.DBF"));
    dbase::Table materias(CarpetaIntercambio, QStringLiteral("ASIGNOMT2.DBF"));
    asignaturas.open();
    materias.open();

    for (pugi::xml_node registro : m_documento->registros("MATERIAS")) {
        if (DocumentoXml::datos(registro).size() < 2)
            continue;
        const Materia m = leerMateria(registro);
        // A nameless subject has nothing to make its code from, and no
        // class line could find it.
        if (m.nombre.isEmpty())
            continue;

        QByteArray codigo, largo;
        // The catalogue has precedence. A code or long code that is missing or blank there is made
        // from the name, each independently of the other.
        if (catalogo.locate(QStringLiteral("NOMBRE"), {m.nombre})) {
            codigo = catalogo.fieldByName("COD").asBytes();
            largo = catalogo.fieldByName("CODLARGO").asBytes();
        }
        if (AllTrim(codigo).isEmpty())
            codigo = codigoGenerado(m.nombre);
        // A code of up to four characters says little, so the long code is then the start of the
        // name: "LC" for "Lengua Castellana" gives "Lengua Cas". This happens before codigo is cut
        // to ten, so largo can be longer than ten characters.
        if (AllTrim(largo).isEmpty())
            largo = codigo.size() <= 4 ? Left(m.nombre, 10) : codigo;
        codigo = Left(codigo, 10);

        const QByteArray enMayusculas = MayusculasAZ(m.nombre);
        const QByteArray largoYNombre = largo + m.nombre;
        // All three must have been seen. The last set keeps the name as written, so a name that
        // differs only in its capitals counts as a new subject and gets a code of its own.
        if (m_form.NombresVistos.contains(enMayusculas) && m_form.CodigosLargosVistos.contains(largo)
            && m_form.CodigoLargoNombreVistos.contains(largoYNombre)) {
            // A subject already written: one more course offer of it.
            if (materias.locate(QStringLiteral("MATERIA;OFERTAMATRI"), {m.codigo, m.oferta}))
                continue;
            // Finds the row written for the first offer so that the new offer takes over its COD,
            // which may have been numbered. The values are cut to 10 and 80 characters because
            // largo and the name can be longer than what is compared.
            if (asignaturas.locate(QStringLiteral("CODLARGO;NOMBRE"), {Left(largo, 10), Left(m.nombre, 80)})) {
                ponerFila(materias, {{"COD", asignaturas.fieldByName("COD").asBytes()},
                                     {"CODLARGO", largo},
                                     {"NOMBRE", m.nombre},
                                     {"MATERIA", m.codigo},
                                     {"OFERTAMATRI", m.oferta}});
                materias.fieldByName("ESTAREA").setBool(false);
                materias.post();
            }
            continue;
        }
        m_form.NombresVistos.insert(enMayusculas);
        m_form.CodigosLargosVistos.insert(largo);
        m_form.CodigoLargoNombreVistos.insert(largoYNombre);
        // Only for subjects seen for the first time; further offers must not use up a number.
        codigo = codigoUnico(codigo);

        ponerFila(asignaturas, {{"COD", codigo}, {"CODLARGO", largo}, {"NOMBRE", m.nombre}});
        asignaturas.fieldByName("ESTAREA").setBool(false);
        asignaturas.post();
        ponerFila(materias, {{"COD", codigo},
                             {"CODLARGO", largo},
                             {"NOMBRE", m.nombre},
                             {"MATERIA", m.codigo},
                             {"OFERTAMATRI", m.oferta}});
        materias.fieldByName("ESTAREA").setBool(false);
        materias.post();
    }
}

void Entrada::ImportarActividades()
{
    // This step adds rows to the table the subject step filled, so the table is kept rather than
    // created again.
    m_reserva.guardar(QStringLiteral("ASIGNOMT"));
    dbase::Table asignaturas(CarpetaIntercambio, QStringLiteral("ASIGNOMT.DBF"));
    asignaturas.open();
    for (pugi::xml_node registro : m_documento->registros("ACTIVIDADES")) {
        const QList<QByteArray> v = DocumentoXml::valores(registro);
        if (v.size() < 2)
            continue;
        // Data missing at the end of the record count as empty.
        const auto valor = [&](qsizetype i) { return i < v.size() ? AllTrim(v[i]) : QByteArray(); };
        // Activities that are not regular ones are marked in their code.
        const QByteArray codigo = valor(0) == "N" ? '#' + valor(1) : valor(1);
        const QByteArray nombre = valor(2);
        ponerFila(asignaturas, {{"COD", codigo},
                                {"CODLARGO", Left(nombre, 10)},
                                {"NOMBRE", nombre},
                                {"CODTAREA", codigo},
                                {"R_UNI_MAT", valor(3) + valor(4)}});
        // Tells activities from subjects in the shared table: the subject step writes false.
        asignaturas.fieldByName("ESTAREA").setBool(true);
        asignaturas.post();
    }
    asignaturas.close();
    // Nothing after this step uses the sets; ImportarMaterias clears them again at its start
    // because a run may end before this point.
    vaciarConjuntos(m_form);
}

void Entrada::ImportarEmpleados()
{
    crearTabla(QStringLiteral("PROFT"));
    dbase::Table profesores(CarpetaIntercambio, QStringLiteral("PROFT.DBF"));
    profesores.open();
    Abreviaturas dadas;
    for (pugi::xml_node registro : m_documento->registros("EMPLEADOS")) {
        const QList<QByteArray> v = DocumentoXml::valores(registro);
        if (v.size() < 2)
            continue;
        const auto valor = [&](qsizetype i) { return i < v.size() ? AllTrim(v[i]) : QByteArray(); };
        // One character from each of the three name parts; an empty part adds none. The first
        // employee with the initials "AGR" keeps them, the next ones become "AGR1" and "AGR2".
        const QByteArray iniciales = Left(valor(3), 1) + Left(valor(4), 1) + Left(valor(5), 1);
        const QByteArray abreviatura = dadas.contiene(iniciales) ? dadas.numerada(iniciales) : iniciales;
        // Numbered abbreviations are entered too, so that a later employee cannot be given the
        // same one.
        dadas.anadir(abreviatura);
        ponerFila(profesores, {{"ABREV", abreviatura},
                               {"NOMBRE", valor(3) + ' ' + valor(4) + ' ' + valor(5)},
                               {"DEPART", valor(2)},
                               {"X_EMPLEADO", valor(0)},
                               {"F_TOMAPOS", valor(1)}});
        profesores.post();
    }
}

void Entrada::ImportarDependencias()
{
    crearTabla(QStringLiteral("AULAT"));
    dbase::Table aulas(CarpetaIntercambio, QStringLiteral("AULAT.DBF"));
    aulas.open();
    for (pugi::xml_node registro : m_documento->registros("DEPENDENCIAS")) {
        const QList<QByteArray> v = DocumentoXml::valores(registro);
        if (v.size() < 2)
            continue;
        const QByteArray codigo = AllTrim(v[0]);
        // The abbreviation is cut to ten characters, while DEPCENTRO receives the whole code.
        ponerFila(aulas, {{"ABREV", Left(codigo, 10)}, {"NOMBRE", AllTrim(v[1])}, {"DEPCENTRO", codigo}});
        aulas.post();
    }
}

void Entrada::ImportarUnidades()
{
    struct Curso
    {
        QByteArray nivel, curso, estudios;
    };
    // The first course of each code, as a scan from the first row finds it.
    QHash<QByteArray, Curso> cursos;
    {
        dbase::Table &tabla = m_form.wwTableCursos;
        // The lookup is complete when this block ends and the form's table is closed again; the
        // loop over the units works from memory alone.
        TablaAbierta abierta(tabla);
        for (tabla.first(); !tabla.eof(); tabla.next()) {
            const QByteArray clave = tabla.fieldByName("CLAVE").asBytes();
            if (!cursos.contains(clave))
                cursos.insert(clave, {tabla.fieldByName("NIVEL").asBytes(), tabla.fieldByName("CURSO").asBytes(),
                                      tabla.fieldByName("ESTUD").asBytes()});
        }
    }

    crearTabla(QStringLiteral("GRUPOST"));
    dbase::Table grupos(CarpetaIntercambio, QStringLiteral("GRUPOST.DBF"));
    grupos.open();
    Abreviaturas dadas;
    for (pugi::xml_node registro : m_documento->registros("UNIDADES")) {
        const QList<QByteArray> v = DocumentoXml::valores(registro);
        if (v.size() < 2)
            continue;
        const auto valor = [&](qsizetype i) { return i < v.size() ? AllTrim(v[i]) : QByteArray(); };
        const QByteArray oferta = valor(2);
        // An offer without a course gives empty fields. The unit is still written, with "NIV" as
        // its level and an abbreviation that consists of the letter alone.
        const Curso curso = cursos.value(oferta);
        // Level "ESO" and course "1" give "ESO1", and the units that share it become "ESO1A",
        // "ESO1B" and so on.
        const QByteArray inicio = Left(curso.nivel, 5) + Left(curso.curso, 1);
        // The groups of one level and course are lettered A, B, C and on
        // through the code page; a text holds no character past its end.
        QByteArray abreviatura = inicio + 'A';
        // The first pass only writes 'A' again; the second moves on to 'B'. Since the comparison
        // ignores case, 'a' is found taken once 'A' is, and small letters are passed over after
        // the capitals run out.
        for (int letra = 'A'; dadas.contiene(abreviatura); ++letra) {
            // The value 256 no longer fits in one byte and would start the characters over from
            // zero, so the step stops with an error.
            if (letra > 255)
                throw ErrorEntrada(QStringLiteral("Demasiados grupos para formar la abreviatura ") + fromCp1252(inicio));
            abreviatura.back() = char(letra);
        }
        dadas.anadir(abreviatura);
        ponerFila(grupos, {{"ABREV", abreviatura},
                           {"NIVEL", curso.nivel.isEmpty() ? QByteArray("NIV") : curso.nivel},
                           {"CURSO", curso.curso},
                           {"GRUPO", abreviatura.right(1)},
                           {"CLAVE", valor(0)},
                           {"CLAVECURSO", oferta},
                           {"DESCRIP", curso.estudios},
                           {"MARCO", "0"}});
        grupos.post();
    }
}

void Entrada::ImportarAsignaciones()
{
    crearTabla(QStringLiteral("ASIGT"));
    dbase::Table lineas(CarpetaIntercambio, QStringLiteral("ASIGT.DBF"));
    lineas.open();

    // The first subject of each name (capitals a to z, no end blanks), as a
    // scan from the first row finds it.
    QHash<QByteArray, QByteArray> codigos;
    {
        dbase::Table &tabla = m_form.wwTableNomAsg;
        TablaAbierta abierta(tabla);
        for (tabla.first(); !tabla.eof(); tabla.next()) {
            // The key must be built the same way here and in the lookup below; otherwise subjects
            // would silently get no class lines.
            const QByteArray nombre = AllTrim(MayusculasAZ(tabla.fieldByName("NOMBRE").asBytes()));
            if (!codigos.contains(nombre))
                codigos.insert(nombre, tabla.fieldByName("COD").asBytes());
        }
    }
    struct Grupo
    {
        QByteArray abreviatura, nivel, curso, grupo, clave;
    };
    // The groups of each course offer, in the table's order.
    QHash<QByteArray, QList<Grupo>> grupos;
    {
        dbase::Table &tabla = m_form.wwTableGrupos;
        TablaAbierta abierta(tabla);
        for (tabla.first(); !tabla.eof(); tabla.next())
            grupos[tabla.fieldByName("CLAVECURSO").asBytes()].append(
                {tabla.fieldByName("ABREV").asBytes(), tabla.fieldByName("NIVEL").asBytes(),
                 tabla.fieldByName("CURSO").asBytes(), tabla.fieldByName("GRUPO").asBytes(),
                 tabla.fieldByName("CLAVE").asBytes()});
    }

    for (pugi::xml_node registro : m_documento->registros("MATERIAS")) {
        if (DocumentoXml::datos(registro).size() < 2)
            continue;
        const Materia m = leerMateria(registro);
        if (m.nombre.isEmpty())
            continue;
        // Cut to 80 characters first, as in the subject step's own lookup, so that a longer name
        // still meets its stored form.
        const QByteArray codigo = codigos.value(AllTrim(MayusculasAZ(Left(m.nombre, 80))));
        // Covers both a name that is not in the table and a row whose code is empty.
        if (codigo.isEmpty())
            continue;
        const auto deLaOferta = grupos.constFind(m.oferta);
        if (deLaOferta == grupos.cend())
            continue;
        // One line for each group of the offer: a subject offered to a course with "ESO1A" and
        // "ESO1B" gives two rows that differ in their group fields.
        for (const Grupo &g : *deLaOferta) {
            // Every class line starts as four weekly sessions of one hour.
            ponerFila(lineas, {{"CASIG", codigo},
                               {"CGRUP", g.abreviatura},
                               {"NIVEL", g.nivel},
                               {"CURSO", g.curso},
                               {"GRUPO", g.grupo},
                               {"SESIONES", "1111"},
                               {"CLAVE", m.codigo},
                               {"CLAVECURSO", m.oferta},
                               {"CLAVEGRUPO", g.clave},
                               {"CTAREA", "1"}});
            // Has to agree with SESIONES above, where "1111" adds up to four hours.
            lineas.fieldByName("HORAS").setDouble(4);
            lineas.post();
        }
    }
}

namespace {

// Minutes after midnight as a time of day: 510 gives 08:30.
QByteArray horaDelDia(int minutos)
{
    // Both parts are padded to two digits, so 65 gives 01:05. The hours are not wrapped at
    // midnight: 1440 gives 24:00.
    return QByteArray::number(minutos / 60).rightJustified(2, '0') + ':'
         + QByteArray::number(minutos % 60).rightJustified(2, '0');
}

// Frame codes compare on their first 10 characters.
QByteArray codigoMarco(QByteArrayView texto)
{
    // Blanks go first, so that leading ones do not take up any of the ten characters.
    return Left(AllTrim(texto), 10);
}

struct Tramo
{
    QByteArray codigo, nombre, marco;
    // Minutes after midnight, as the document gives them.
    int desde = 0, hasta = 0;
};

} // namespace

// Returns the code of the only frame, or what the dialog chose: one code or two, in ten characters
// each. The list must not be empty.
QByteArray Entrada::elegirMarcos(const std::vector<pugi::xml_node> &jornadas)
{
    if (jornadas.size() < 2)
        return AllTrim(DocumentoXml::valor(jornadas.front(), 0));
    // The dialog reads the chosen file itself; it must still be the one the
    // working copy was made from.
    QFile archivo(nativePath(m_form.filenameXML));
    if (!archivo.open(QIODevice::ReadOnly))
        throw XmlError(QStringLiteral("%1: %2").arg(m_form.filenameXML, archivo.errorString()), 0);
    const QByteArray bytes = archivo.readAll();
    if (bytes != m_bytes)
        throw XmlError(QStringLiteral("%1 ha cambiado despu\u00e9s de hacer su copia de trabajo").arg(m_form.filenameXML), 0);
    // Lives outside the loop so that each new dialog works on the same parsed document, which
    // outlasts them all.
    const std::unique_ptr<DocumentoXml> documento = DocumentoXml::cargar(bytes);
    for (;;) {
        TPlantillas dialogo(m_form, *documento);
        EjecutarDialogo(dialogo);
        dialogo.relanzarError();
        // Only this flag ends the loop with a choice; without it the form is marked and the dialog
        // is shown again.
        if (dialogo.resultMH)
            return dialogo.resultado;
        m_form.result = true;
    }
}

void Entrada::ImportarTramos()
{
    // The check of the document saw at least one frame.
    const std::vector<pugi::xml_node> jornadas = m_documento->registros("JORNADAS_ESCOLARES");
    const QByteArray elegido = elegirMarcos(jornadas);
    const QByteArray marco1 = codigoMarco(elegido.left(10));
    // Exactly 20 characters mean two frames: "101" padded to ten followed by "102" padded to ten
    // gives marco1 "101" and marco2 "102". Any other length counts as a single frame.
    const QByteArray marco2 = elegido.size() == 20 ? codigoMarco(elegido.mid(10)) : QByteArray();

    // Everything is read and converted before the table goes: an error
    // leaves the earlier DIASHORAST whole.
    std::vector<Tramo> tramos;
    for (pugi::xml_node registro : m_documento->registros("TRAMOS_HORARIOS")) {
        const QByteArray marco = codigoMarco(DocumentoXml::valor(registro, 4));
        // A slot without a frame is left out, and so is one whose frame was not chosen. The test
        // for an empty marco2 keeps a single choice from being compared with nothing.
        if (marco.isEmpty() || (marco != marco1 && (marco2.isEmpty() || marco != marco2)))
            continue;
        tramos.push_back({AllTrim(DocumentoXml::valor(registro, 0)), AllTrim(DocumentoXml::valor(registro, 1)), marco,
                          StrToInt(fromCp1252(AllTrim(DocumentoXml::valor(registro, 2)))),
                          StrToInt(fromCp1252(AllTrim(DocumentoXml::valor(registro, 3))))});
    }

    // The frame whose first slot starts earlier is Zentowin's frame "0"; on
    // equal starts the one chosen first.
    const auto primerInicio = [&](const QByteArray &marco, int ninguno) {
        // The first slot is the first in document order, not the earliest by time.
        for (const Tramo &t : tramos)
            if (t.marco == marco)
                return t.desde;
        return ninguno;
    };
    // Starts at 870 and 480 make the comparison false, so the second frame gets "0" and the first
    // "1". With a single frame marco2 matches no slot and counts as 1440, so a frame that starts
    // within the day gets "0".
    const bool primeroAntes = primerInicio(marco1, 0) <= primerInicio(marco2, 24 * 60);
    const QByteArray digito1 = primeroAntes ? "0" : "1";
    const QByteArray digito2 = primeroAntes ? "1" : "0";

    crearTabla(QStringLiteral("DIASHORAST"));
    dbase::Table tabla(CarpetaIntercambio, QStringLiteral("DIASHORAST.DBF"));
    tabla.open();
    // Every day of the week receives the same slots; the document's list is repeated seven times.
    for (int dia = 1; dia <= 7; ++dia) {
        // Each frame has its own count, started again every day, so both number their hours from 1
        // even when their slots are mixed in the document.
        int cuenta1 = 0, cuenta2 = 0;
        for (const Tramo &t : tramos) {
            const bool primero = t.marco == marco1;
            const int hora = primero ? ++cuenta1 : ++cuenta2;
            tabla.append();
            // Day and hour are joined without padding: day 3, hour 2 gives "32", and day 1, hour
            // 10 gives "110". Two frames can produce the same value on one day; MARCO tells the
            // rows apart.
            tabla.fieldByName("DIHO").setBytes(QByteArray::number(dia) + QByteArray::number(hora));
            tabla.fieldByName("CODDIHO").setBytes(t.codigo);
            tabla.fieldByName("DIA").setBytes(QByteArray::number(dia));
            tabla.fieldByName("HORA").setBytes(QByteArray::number(hora));
            tabla.fieldByName("TEXTOHOR").setBytes(t.nombre);
            tabla.fieldByName("HORADESDE").setBytes(horaDelDia(t.desde));
            tabla.fieldByName("HORAHASTA").setBytes(horaDelDia(t.hasta));
            tabla.fieldByName("MINUTOS").setBytes(QByteArray::number(t.hasta - t.desde));
            tabla.fieldByName("MARCO").setBytes(primero ? digito1 : digito2);
            tabla.fieldByName("MARCOXML").setBytes(t.marco);
            tabla.post();
        }
    }
}

void Entrada::ImportarCatalogos()
{
    // Done even when the document brings no origins, so that the table of an earlier intake does
    // not remain as if it belonged to this one. In that case the other three tables are not
    // touched.
    m_reserva.apartar(QStringLiteral("ORIGENES_C"));
    BorrarTablaIntercambio(carpeta(), QStringLiteral("ORIGENES_C"));
    const std::vector<pugi::xml_node> origenes = m_documento->registros("ORIGENES");
    if (origenes.empty())
        return;
    llenarTabla(QStringLiteral("ORIGENES_C"), origenes);
    llenarTabla(QStringLiteral("NIVELES_C"), m_documento->registros("NIVELES"));
    llenarTabla(QStringLiteral("CUR_NIV_C"), m_documento->registros("CURSOS_NIVELES"));
    llenarTabla(QStringLiteral("AUTORIZA_C"), m_documento->registros("AUTORIZACIONES"));
}

void Entrada::llenarTabla(const QString &nombre, const std::vector<pugi::xml_node> &registros)
{
    crearTabla(nombre);
    dbase::Table tabla(CarpetaIntercambio, nombre + QStringLiteral(".DBF"));
    tabla.open();
    for (pugi::xml_node registro : registros) {
        if (DocumentoXml::datos(registro).size() < 2)
            continue;
        tabla.append();
        // Datum i goes into field i, so the table's structure must list its fields in the order of
        // the document's data. Data beyond the last field are ignored.
        for (int i = 0; i < tabla.fieldCount(); ++i) {
            const QByteArray valor = AllTrim(DocumentoXml::valor(registro, i));
            dbase::Field &campo = tabla.field(i);
            // The field's type decides the conversion; other types take the text as it is.
            if (campo.type() == dbase::FieldType::Numeric)
                campo.setInt(StrToInt(fromCp1252(valor)));
            else
                campo.setBytes(valor);
        }
        tabla.post();
    }
}

void TransferenciasRaices::Entrada(TMForm &form)
{
    ::Entrada(form).BExportarClick();
}

void TransferenciasRaices::Salida(TMForm &form)
{
    ::Salida(form).BImportarClick();
}
