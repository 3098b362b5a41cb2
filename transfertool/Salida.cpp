/*
 * Copies the tables of a run into memory, joins them through hashed keys and writes an XML
 * document in which a teacher's placed sessions are split into non-regular and regular ones.
 * BImportarClick drives it in a fixed order: choose and read the export document, let
 * PrologoImportacion check it, open the tables, load them into Filas, build the groups, save, and
 * tell the form. TablasAbiertas closes what it opened on a return or an exception as well as at a
 * normal end. A missing export file or PERIODOS.DBF is told through the form; other failures
 * travel as exceptions.
 */
#include "transfertool/Salida.h"

#include "platform/Conversion.h"
#include "platform/Cp1252.h"
#include "platform/FileError.h"
#include "platform/Mensaje.h"
#include "platform/Paths.h"
#include "platform/SaveFile.h"
#include "platform/dbase/Table.h"
#include "transfertool/Clipper.h"
#include "transfertool/PrologoImportacion.h"
#include "transfertool/RelojDeArena.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const QString CarpetaIntercambio = QStringLiteral("C:\\ZTEMP");

bool existeEnIntercambio(const QString &archivo)
{
    return QFileInfo(nativePath(CarpetaIntercambio + u'\\' + archivo)).isFile();
}

// A field's value as the outlet reads it: text, with a number in its
// shortest decimal form; numbers are kept to be read as integers.
struct Valor
{
    QByteArray texto;
    bool numerico = false;
    double numero = 0;

    // A number rounds half to even; a text must be an integer.
    int entero() const
    {
        // nearbyint follows the current rounding mode, to even by default: 2.5 gives 2 and 3.5
        // gives 4.
        if (numerico)
            return int(std::nearbyint(numero));
        return StrToInt(QString::fromLatin1(texto));
    }
};

// A table read once, every row in record order, the fields asked for only.
class Filas
{
public:
    Filas() = default;
    Filas(dbase::Table &tabla, const QList<QByteArray> &campos)
    {
        std::vector<dbase::Field *> fields;
        // Fields are looked up once, before the walk, and in the order of campos; column c of a
        // loaded row is therefore campos[c], which columna relies on.
        for (const QByteArray &c : campos)
            fields.push_back(&tabla.fieldByName(c));
        m_campos = campos;
        for (tabla.first(); !tabla.eof(); tabla.next()) {
            std::vector<Valor> fila;
            fila.reserve(fields.size());
            for (dbase::Field *f : fields) {
                Valor v;
                if (f->type() == dbase::FieldType::Numeric || f->type() == dbase::FieldType::Float) {
                    v.numerico = true;
                    // A null number keeps an empty text beside the value 0, so enBlanco sees it as
                    // blank while entero still gives 0. A stored 3.0 gets the text "3", which is
                    // what keys are built from.
                    v.numero = f->isNull() ? 0 : f->asDouble();
                    v.texto = f->isNull() ? QByteArray() : QByteArray::number(v.numero, 'g', QLocale::FloatingPointShortest);
                } else {
                    v.texto = f->asBytes();
                }
                fila.push_back(std::move(v));
            }
            m_filas.push_back(std::move(fila));
        }
    }

    int size() const { return int(m_filas.size()); }
    // campo must be one of the names given to the constructor and fila must be below size():
    // columna gives -1 for an unknown name, and neither subscript is checked.
    const Valor &valor(int fila, QByteArrayView campo) const { return m_filas[fila][columna(campo)]; }
    const QByteArray &texto(int fila, QByteArrayView campo) const { return valor(fila, campo).texto; }

    // The first row, in record order, whose fields hold the values: built once,
    // it answers what a scan or search from the first row finds.
    QHash<QByteArray, int> indice(const QList<QByteArray> &campos) const
    {
        QHash<QByteArray, int> primera;
        for (int f = 0; f < size(); ++f)
        {
            const QByteArray k = clave(f, campos);
            // Later duplicates are ignored: if rows 4 and 9 share a key, the index holds 4.
            // Inserting without this test would leave the last row instead.
            if (!primera.contains(k))
                primera.insert(k, f);
        }
        return primera;
    }

    // Joins the raw texts without trimming, in the order of campos. A lookup must pass its values
    // to unir in that same order or it will not match.
    QByteArray clave(int fila, const QList<QByteArray> &campos) const
    {
        QList<QByteArray> partes;
        for (const QByteArray &c : campos)
            partes.append(texto(fila, c));
        return unir(partes);
    }

    // The separator keeps the parts apart: without it {"1", "23"} and {"12", "3"} would both
    // become "123" and find the same row.
    static QByteArray unir(const QList<QByteArray> &partes) { return partes.join('\x1f'); }

private:
    // A few fields per table: a look along them costs less than hashing a name.
    int columna(QByteArrayView campo) const
    {
        for (int c = 0; c < m_campos.size(); ++c)
            if (m_campos[c] == campo)
                return c;
        return -1;
    }

    QList<QByteArray> m_campos;
    std::vector<std::vector<Valor>> m_filas;
};

// The value of field resultado in the first row found under the key; empty when none.
QByteArray buscar(const Filas &filas, const QHash<QByteArray, int> &indice, const QList<QByteArray> &claves,
                  const QByteArray &resultado)
{
    // indice must have been built from these same filas, because it holds their row numbers. A row
    // found with an empty field gives the same answer as no row, so callers test the result with
    // enBlanco and not whether the key exists.
    const auto it = indice.constFind(Filas::unir(claves));
    return it == indice.cend() ? QByteArray() : filas.texto(*it, resultado);
}

bool enBlanco(const QByteArray &texto)
{
    return AllTrim(texto).isEmpty();
}

// Opens the tables of a run in order (the form's own exclusively, as the form
// sets them) and closes every one it opened on every way out, which gives
// their locks back.
class TablasAbiertas
{
public:
    TablasAbiertas() = default;
    // Closes in the reverse of the opening order. The guard holds plain pointers and owns no
    // table, so the tables must outlive it.
    ~TablasAbiertas()
    {
        for (auto it = m_tablas.rbegin(); it != m_tablas.rend(); ++it)
            (*it)->close();
    }
    // A copy would hold the same pointers and close the tables a second time.
    TablasAbiertas(const TablasAbiertas &) = delete;
    TablasAbiertas &operator=(const TablasAbiertas &) = delete;

    dbase::Table &abrir(dbase::Table &tabla)
    {
        tabla.open();
        // Noted after open() has returned: a table whose opening throws is not in the list, while
        // those opened before it are still closed.
        m_tablas.push_back(&tabla);
        return tabla;
    }

private:
    std::vector<dbase::Table *> m_tablas;
};

// The import document as it grows: groups named by seq, values as dato.
class DocumentoImportacion
{
public:
    static pugi::xml_node grupo(pugi::xml_node padre, const QByteArray &seq)
    {
        pugi::xml_node g = padre.append_child("grupo_datos");
        g.append_attribute("seq") = seq.constData();
        return g;
    }
    static pugi::xml_node grupoConRegistros(pugi::xml_node padre, const QByteArray &seq)
    {
        pugi::xml_node g = grupo(padre, seq);
        // Created with "0" so that the attribute exists when registros() sets the real count; in
        // pugixml, assigning to an attribute that is not there does nothing.
        g.append_attribute("registros") = "0";
        return g;
    }
    static void registros(pugi::xml_node g, int n) { g.attribute("registros") = QByteArray::number(n).constData(); }
    // A value from the tables' Windows-1252 bytes.
    static void dato(pugi::xml_node padre, const char *nombre, const QByteArray &valor)
    {
        pugi::xml_node d = padre.append_child("dato");
        d.append_attribute("nombre_dato") = nombre;
        // An empty value still leaves its dato element with the name and no text, so the position
        // of the values after it does not shift.
        if (valor.isEmpty())
            return;
        // Most values are plain ASCII, the same bytes in UTF-8.
        const bool ascii = std::all_of(valor.begin(), valor.end(), [](char c) { return uchar(c) < 0x80; });
        // pugixml copies the string it is given, so the temporary from cp1252ToUtf8 may end with
        // this statement.
        d.append_child(pugi::node_pcdata).set_value(ascii ? valor.constData() : cp1252ToUtf8(valor).constData());
    }
};

} // namespace

QByteArray MomentoDocumento::fecha() const
{
    // The clock is read once: two readings around midnight could join the date of one day to the
    // time of the next.
    const QDateTime ahora = reloj();
    const QString texto = locale.toString(ahora.date(), QLocale::ShortFormat) + u' '
                        + locale.toString(ahora.time(), QLocale::LongFormat);
    return texto.toUtf8();
}

int MinutosDeHora(const QByteArray &texto)
{
    // The zero in front makes a short hour two digits wide: "8:30" becomes "08:30", and 60 * 8 +
    // 30 gives 510. An empty text becomes "0", which Left and Right both read as 0. The character
    // between hours and minutes is not looked at.
    const QByteArray hora = texto.size() < 5 ? '0' + texto : texto;
    return 60 * StrToInt(QString::fromLatin1(Left(hora, 2))) + StrToInt(QString::fromLatin1(Right(hora, 2)));
}

Salida::Salida(TMForm &form, MomentoDocumento momento) : m_form(form), m_momento(std::move(momento))
{
}

void Salida::BImportarClick()
{
    // A cancelled dialog keeps the name the form already had, so a file chosen earlier is used
    // again; with no earlier name the test below ends the run.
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
    const QByteArray bytes = original.readAll();

    // The export document gives the school year and everything outside its
    // root; it is checked, and so is the encoding the output will be written
    // in, before any table is opened.
    const std::unique_ptr<PrologoImportacion> salida = PrologoImportacion::leer(bytes);

    // Every table of the run is closed again before the run's end is told.
    {
        RelojDeArena reloj;
        // Declared before the guard that closes them.
        dbase::Table origenesC(CarpetaIntercambio, QStringLiteral("ORIGENES_C.DBF"));
        dbase::Table curNivC(CarpetaIntercambio, QStringLiteral("CUR_NIV_C.DBF"));
        dbase::Table autorizaC(CarpetaIntercambio, QStringLiteral("AUTORIZA_C.DBF"));
        // Locals are destroyed in reverse order, so the guard closes the catalogue tables above
        // while they still exist.
        TablasAbiertas abiertas;
        dbase::Table &soluc = abiertas.abrir(m_form.wwTableSoluc);
        dbase::Table &grupost = abiertas.abrir(m_form.wwTableGrupos);
        // Opened but not read here, like wwTableAulas below: being exclusive, they are held for
        // the length of the run.
        abiertas.abrir(m_form.wwTableCursos);
        dbase::Table &proft = abiertas.abrir(m_form.wwTableProfesor);
        abiertas.abrir(m_form.wwTableAulas);
        dbase::Table &asignomt = abiertas.abrir(m_form.wwTableNomAsg);
        dbase::Table &asignomt2 = abiertas.abrir(m_form.wwTableNomAsg_2);
        dbase::Table &diashorast = abiertas.abrir(m_form.wwTableTramos);
        dbase::Table &asigt = abiertas.abrir(m_form.wwTableAsig);

        // Left empty when there are no catalogues. Their indexes then come out empty as well, and
        // catalogos keeps the session loop from searching them.
        Filas origenes, curNiv, autoriza;
        bool catalogos = false;
        if (existeEnIntercambio(QStringLiteral("ORIGENES_C.DBF"))) {
            abiertas.abrir(origenesC);
            // The catalogues are optional. An ORIGENES_C without records counts as none, and the
            // other two tables are then not even opened.
            if (!origenesC.isEmpty()) {
                catalogos = true;
                curNiv = Filas(abiertas.abrir(curNivC), {"X_OFERTAMATRIG", "X_NIVCONPAGLEG"});
                autoriza = Filas(abiertas.abrir(autorizaC),
                                 {"X_ACTIVIDAD", "X_CATORIHOR", "X_NIVCONPAGLEG", "X_ORIHORACTETP"});
                origenes = Filas(origenesC, {"C_ORIHOR", "X_CATORIHOR"});
            }
        }

        // Unlike the catalogues, this table is required. The return passes through the guard, so
        // the tables opened so far are closed; nothing has been written and FinalizarTransferencia
        // is not reached.
        if (!existeEnIntercambio(QStringLiteral("PERIODOS.DBF"))) {
            m_form.MensajeTransferencia(
                QStringLiteral("ATENCI\u00d3N - PERIODOS.DBF No encontrado - Importe de nuevo XML de S\u00c9NECA."), MB_OK);
            return;
        }
        QByteArray inicio, fin;
        {
            dbase::Table periodos(CarpetaIntercambio, QStringLiteral("PERIODOS.DBF"));
            periodos.open();
            // The first record gives the dates for the whole document; with no record both stay
            // empty and F_INICIO and F_FIN are written without text.
            periodos.first();
            if (!periodos.eof()) {
                inicio = periodos.fieldByName("F_INICIO").asBytes();
                fin = periodos.fieldByName("F_FIN").asBytes();
            }
        }

        // From here on the work is done on these copies. A field used further down has to be named
        // in its list here.
        const Filas sesiones(soluc, {"PROF", "DIA", "HORA", "ASIG", "TAREA", "MARCO", "CODGRUPO", "AULA", "CCONCIERTO"});
        const Filas grupos(grupost, {"ABREV", "CLAVE", "CLAVECURSO"});
        const Filas profesores(proft, {"X_EMPLEADO", "F_TOMAPOS", "ABREV"});
        const Filas nombres(asignomt, {"COD", "CODTAREA", "R_UNI_MAT"});
        const Filas nombres2(asignomt2, {"COD", "OFERTAMATRI", "MATERIA"});
        const Filas tramos(diashorast, {"DIHO", "MARCO", "MINUTOS", "DIA", "CODDIHO", "HORADESDE", "HORAHASTA"});
        const Filas lineas(asigt, {"CASIG", "CGRUP", "CLAVE", "CLAVECURSO"});

        // Row numbers are added in record order, so a teacher's activities come out in the order
        // of SOLUC. The key is PROF byte for byte, as it is looked up by the teacher's ABREV.
        QHash<QByteArray, std::vector<int>> sesionesDe;
        for (int f = 0; f < sesiones.size(); ++f)
            sesionesDe[sesiones.texto(f, "PROF")].push_back(f);
        // The field order in these lists is the order in which the lookups below must give their
        // values. NomAsg is indexed twice: by COD to get a subject's task, and by CODTAREA to get
        // a task's flags.
        const auto indiceTramos = tramos.indice({"DIHO", "MARCO"});
        const auto indiceLineas = lineas.indice({"CASIG", "CGRUP"});
        const auto indiceTareaDe = nombres.indice({"COD"});
        const auto indiceTareas = nombres.indice({"CODTAREA"});
        const auto indiceGrupos = grupos.indice({"ABREV"});
        const auto indiceMaterias = nombres2.indice({"COD", "OFERTAMATRI"});
        const auto indiceNiveles = curNiv.indice({"X_OFERTAMATRIG"});
        const auto indiceOrigenes = origenes.indice({"C_ORIHOR"});
        const auto indiceAutorizaciones = autoriza.indice({"X_ACTIVIDAD", "X_CATORIHOR", "X_NIVCONPAGLEG"});

        // The slot row of a session: -1 when none.
        const auto tramoDe = [&](int s) {
            // DIA and HORA are written one after the other: DIA "1" and HORA 3 give "13", looked
            // up together with the first character of MARCO. HORA goes through entero so that its
            // decimals or padding do not reach the key.
            const QByteArray diho = sesiones.texto(s, "DIA") + QByteArray::number(sesiones.valor(s, "HORA").entero());
            return int(indiceTramos.value(Filas::unir({diho, Left(sesiones.texto(s, "MARCO"), 1)}), -1));
        };
        // A session whose DIA is 0 has no place in the timetable and goes into neither block. For
        // the others noRegular decides: a '#' at the start of ASIG sends them to the first block,
        // its absence to the second.
        const auto colocada = [&](int s) { return sesiones.valor(s, "DIA").entero() != 0; };
        const auto noRegular = [&](int s) { return sesiones.texto(s, "ASIG").startsWith('#'); };

        // Both blocks walk this one list, so number n in the group names means the same teacher in
        // each. Teachers without X_EMPLEADO are in neither.
        std::vector<int> docentes;
        for (int p = 0; p < profesores.size(); ++p)
            if (!enBlanco(profesores.texto(p, "X_EMPLEADO")))
                docentes.push_back(p);
        // Gives an empty list for a teacher without sessions, whose group is still written, with a
        // count of 0.
        const auto sesionesDocente = [&](int p) {
            return sesionesDe.value(profesores.texto(p, "ABREV"));
        };

        // The head in place of the export document's root.
        pugi::xml_node servicio = salida->documento().append_child("SERVICIO");
        servicio.append_attribute("modulo") = "HORARIOS";
        servicio.append_attribute("tipo") = "I";
        servicio.append_attribute("autor") = "ZENTOWIN";
        servicio.append_attribute("fecha") = m_momento.fecha().constData();
        pugi::xml_node datos = servicio.append_child("BLOQUE_DATOS");
        DocumentoImportacion::dato(DocumentoImportacion::grupo(datos, "ANNO_ACADEMICO"), "C_ANNO", salida->anno());

        pugi::xml_node noRegulares = DocumentoImportacion::grupoConRegistros(datos, "HORARIOS_NO_REGULARES");
        // The count can be set before the loop because each entry of docentes adds exactly one
        // group.
        DocumentoImportacion::registros(noRegulares, int(docentes.size()));
        int n = 1;
        for (int p : docentes) {
            pugi::xml_node docente =
                DocumentoImportacion::grupoConRegistros(noRegulares, "HORARIO_NO_REGULAR_PROFESOR_" + QByteArray::number(n++));
            DocumentoImportacion::dato(docente, "X_EMPLEADO", profesores.texto(p, "X_EMPLEADO"));
            DocumentoImportacion::dato(docente, "F_TOMAPOS", profesores.texto(p, "F_TOMAPOS"));
            int k = 0;
            for (int s : sesionesDocente(p)) {
                if (!colocada(s) || !noRegular(s))
                    continue;
                pugi::xml_node actividad = DocumentoImportacion::grupo(docente, "ACTIVIDAD_" + QByteArray::number(++k));
                // A copy, since the mark is cut from it: "#12" is written as "12". One '#' is
                // removed, not several.
                QByteArray tarea = sesiones.texto(s, "TAREA");
                if (tarea.startsWith('#'))
                    tarea.remove(0, 1);
                const int tramo = tramoDe(s);
                // A session without a slot row is still written, with 0 minutes.
                const int minutos = tramo < 0 ? 0 : tramos.valor(tramo, "MINUTOS").entero();
                DocumentoImportacion::dato(actividad, "X_ACTIVIDAD", tarea);
                DocumentoImportacion::dato(actividad, "N_MINSEN", QByteArray::number(minutos));
            }
            DocumentoImportacion::registros(docente, k);
        }

        pugi::xml_node regulares = DocumentoImportacion::grupoConRegistros(datos, "HORARIOS_REGULARES");
        DocumentoImportacion::registros(regulares, int(docentes.size()));
        // Numbering starts again so that the names match those of the first block.
        n = 1;
        for (int p : docentes) {
            pugi::xml_node docente =
                DocumentoImportacion::grupoConRegistros(regulares, "HORARIO_REGULAR_PROFESOR_" + QByteArray::number(n++));
            DocumentoImportacion::dato(docente, "X_EMPLEADO", profesores.texto(p, "X_EMPLEADO"));
            DocumentoImportacion::dato(docente, "F_TOMAPOS", profesores.texto(p, "F_TOMAPOS"));
            int k = 0;
            for (int s : sesionesDocente(p)) {
                if (!colocada(s) || noRegular(s))
                    continue;
                const QByteArray &asig = sesiones.texto(s, "ASIG");
                const QByteArray &grupo = sesiones.texto(s, "CODGRUPO");
                const QByteArray &tarea = sesiones.texto(s, "TAREA");
                // The line for this subject and group is the first source of materia and oferta;
                // what it leaves blank is filled in further down from the group and from NomAsg_2.
                const int linea = indiceLineas.value(Filas::unir({asig, grupo}), -1);
                QByteArray materia = linea < 0 ? QByteArray() : lineas.texto(linea, "CLAVE");
                QByteArray oferta = linea < 0 ? QByteArray() : lineas.texto(linea, "CLAVECURSO");
                // The session's own task comes first; if blank, the CODTAREA of the subject whose
                // COD is asig takes its place.
                QByteArray actividadCodigo = enBlanco(tarea) ? buscar(nombres, indiceTareaDe, {asig}, "CODTAREA") : tarea;
                const int tramo = tramoDe(s);
                const auto delTramo = [&](const QByteArray &campo) {
                    return tramo < 0 ? QByteArray() : tramos.texto(tramo, campo);
                };
                // Without a slot row delTramo gives an empty text, which MinutosDeHora turns into
                // 0, so the session is written with both times at 0.
                const int horaInicio = MinutosDeHora(delTramo("HORADESDE"));
                const int horaFin = MinutosDeHora(delTramo("HORAHASTA"));
                const QByteArray aula = enBlanco(sesiones.texto(s, "AULA")) ? QByteArray() : sesiones.texto(s, "AULA");
                const int filaGrupo = indiceGrupos.value(grupo, -1);
                const QByteArray unidad = filaGrupo < 0 ? QByteArray() : grupos.texto(filaGrupo, "CLAVE");
                // Has to come before the search for materia, which uses oferta as part of its key:
                // filled in later, that search would run with a blank course and miss.
                if (filaGrupo >= 0 && enBlanco(oferta))
                    oferta = grupos.texto(filaGrupo, "CLAVECURSO");
                if (enBlanco(materia))
                    materia = buscar(nombres2, indiceMaterias, {asig, oferta}, "MATERIA");
                // The flags are looked up by the session's own TAREA, not by the code taken from
                // the subject. Without a row for it no flag applies.
                const int filaTarea = indiceTareas.value(tarea, -1);
                if (filaTarea >= 0) {
                    const QByteArray banderas = nombres.texto(filaTarea, "R_UNI_MAT");
                    // The first character concerns the unit and the second the subject. With "SN"
                    // a session without unidad is dropped, and one that has it is written with an
                    // empty X_MATERIAOMG. Past the end of a short text mid gives an empty value,
                    // which matches no test.
                    const QByteArray banderaUnidad = banderas.mid(0, 1), banderaMateria = banderas.mid(1, 1);
                    if (banderaUnidad == "S" && enBlanco(unidad))
                        continue;
                    if (banderaMateria == "S" && enBlanco(materia))
                        continue;
                    if (banderaMateria == "N" && !enBlanco(materia))
                        materia.clear();
                }
                // k grows here, after the tests that drop a session, so the ACTIVIDAD numbers have
                // no gaps and the final k is the count.
                pugi::xml_node actividad = DocumentoImportacion::grupo(docente, "ACTIVIDAD_" + QByteArray::number(++k));
                DocumentoImportacion::dato(actividad, "N_DIASEMANA", delTramo("DIA"));
                DocumentoImportacion::dato(actividad, "X_TRAMO", delTramo("CODDIHO"));
                DocumentoImportacion::dato(actividad, "X_DEPENDENCIA", aula);
                DocumentoImportacion::dato(actividad, "X_UNIDAD", unidad);
                DocumentoImportacion::dato(actividad, "X_OFERTAMATRIG", oferta);
                DocumentoImportacion::dato(actividad, "X_MATERIAOMG", materia);
                DocumentoImportacion::dato(actividad, "F_INICIO", inicio);
                DocumentoImportacion::dato(actividad, "F_FIN", fin);
                DocumentoImportacion::dato(actividad, "N_HORINI", QByteArray::number(horaInicio));
                DocumentoImportacion::dato(actividad, "N_HORFIN", QByteArray::number(horaFin));
                // Filled in before the authorization search below, whose key then contains this
                // "1".
                if (enBlanco(actividadCodigo))
                    actividadCodigo = "1";
                DocumentoImportacion::dato(actividad, "X_ACTIVIDAD", actividadCodigo);
                // The activity is complete and counted by now: this and the later continues leave
                // out X_ORIHORACTETP alone.
                if (!catalogos)
                    continue;
                const QByteArray concierto = sesiones.texto(s, "CCONCIERTO");
                if (enBlanco(concierto) || enBlanco(oferta))
                    continue;
                // A chain of searches: oferta gives nivel, concierto gives categoria, and both
                // with the activity code give the authorization. With activity "1", categoria "4"
                // and nivel "20", the row sought holds those three in that order. A blank link
                // ends the chain.
                const QByteArray nivel = buscar(curNiv, indiceNiveles, {oferta}, "X_NIVCONPAGLEG");
                if (enBlanco(nivel))
                    continue;
                const QByteArray categoria = buscar(origenes, indiceOrigenes, {concierto}, "X_CATORIHOR");
                if (enBlanco(categoria))
                    continue;
                const QByteArray autorizacion =
                    buscar(autoriza, indiceAutorizaciones, {actividadCodigo, categoria, nivel}, "X_ORIHORACTETP");
                if (!enBlanco(autorizacion))
                    DocumentoImportacion::dato(actividad, "X_ORIHORACTETP", autorizacion);
            }
            // The count of the activities written: a dropped session takes none.
            DocumentoImportacion::registros(docente, k);
        }

        // The last separator of either kind: in C:\datos\exp.xml it is at 8, so left(9) is the
        // folder and the result is C:\datos\ResultadoZentosexp.xml. With no separator barra is -1,
        // the folder is empty and the whole name follows the prefix.
        const int barra = int(std::max(m_form.filenameXML.lastIndexOf(u'\\'), m_form.filenameXML.lastIndexOf(u'/')));
        const QString destino = nativePath(m_form.filenameXML.left(barra + 1) + QStringLiteral("ResultadoZentos")
                                           + m_form.filenameXML.mid(barra + 1));
        // The document is turned into bytes before the destination is opened, so an exception here
        // comes before SaveFile is involved.
        const QByteArray resultado = salida->guardar();
        SaveFile archivo(destino);
        if (!archivo.saveWhole(resultado))
            throw FileError(destino, archivo.errorString());
    }
    // Reached when the file has been saved and the block above has closed the tables. The call may
    // close the form, so nothing should follow it.
    m_form.FinalizarTransferencia();
}
