/*
 * Turns the timetable into an XML document and sends it to a web service. DocumentoZentoControl
 * builds a pugixml tree, first the teachers with their groups and subjects from the ContenidoZC it
 * is given, then the placed sessions from the global tables, and returns it as Latin-1 bytes.
 * EnviarZentoControl uploads a file by FTP and afterwards posts to the script, with a path such as
 * RutaAnuncioZC makes. AvisoEnviadosZC puts the script's answer into the closing message.
 */
#include "exchange/ExportacionZentoControl.h"

#include "core/Estructura.h"
#include "core/Programa.h"
#include "core/Tablas.h"
#include "core/Textos.h"

#include "platform/Cp1252.h"
#include "platform/IniFile.h"

#include <QHash>

#include <pugixml.hpp>

#include <algorithm>

namespace {

// The initial password every teacher gets at the service.
constexpr char ClaveInicial[] = "80926";

// pugixml holds UTF-8; most values are plain ASCII, the same bytes.
QByteArray utf8(QByteArrayView cp1252)
{
    // The cast matters where char is signed: an accented byte would be negative there, pass as
    // ASCII and reach pugixml unconverted.
    const bool ascii = std::all_of(cp1252.begin(), cp1252.end(), [](char c) { return uchar(c) < 0x80; });
    return ascii ? cp1252.toByteArray() : cp1252ToUtf8(cp1252);
}

// An element holding valor; one with nothing in it when valor is empty.
void elemento(pugi::xml_node padre, const char *nombre, QByteArrayView valor)
{
    pugi::xml_node e = padre.append_child(nombre);
    if (!valor.isEmpty())
        e.append_child(pugi::node_pcdata).set_value(utf8(valor).constData());
}

QByteArray abrev(const std::vector<Entidad> &tabla, std::int32_t i)
{
    return i == Ninguno ? QByteArray() : fieldBytes(tabla[std::size_t(i)].ABREV);
}

bool NombraAsignatura(std::int32_t i)
{
    // The index tests come first because they guard the access to NomAsgs in the last one.
    return IndiceValido(i) && std::size_t(i) < NomAsgs.size() && NomAsgs[std::size_t(i)].ID < Ninguno;
}

void profesores(pugi::xml_node raiz, const ContenidoZC &contenido)
{
    // Each teacher's lines in table order, found once for all teachers.
    QHash<QByteArray, std::vector<const LineaZC *>> lineasDe;
    // Lines without a group are left out. The map holds pointers into contenido.lineas, which must
    // not change while it is in use.
    for (const LineaZC &l : contenido.lineas)
        if (!l.grup.isEmpty())
            lineasDe[l.prof].push_back(&l);
    const IndiceAbreviaturas asignaturas(NomAsgs);
    const QByteArray ndias = QByteArray::number(NumDias);
    const QByteArray nhoras = QByteArray::number(NumHoras);
    for (const ProfesorZC &p : contenido.profesores) {
        pugi::xml_node profe = raiz.append_child("profe");
        elemento(profe, "idprof", p.abrev);
        elemento(profe, "nombre", p.nombre);
        elemento(profe, "clave", ClaveInicial);
        elemento(profe, "ndias", ndias);
        elemento(profe, "nhoras", nhoras);
        elemento(profe, "curso", contenido.curso);
        const auto lineas = lineasDe.constFind(p.abrev);
        // A teacher without lines keeps the profe element with its data and has no asigprof in it.
        if (lineas == lineasDe.cend())
            continue;
        for (const LineaZC *l : *lineas) {
            pugi::xml_node asigprof = profe.append_child("asigprof");
            elemento(asigprof, "idgrup", l->grup);
            elemento(asigprof, "idasig", l->asig);
            const int nombre = asignaturas.primera(l->asig, -1);
            // An abbreviation missing from the subject table serves as its own text.
            elemento(asigprof, "texto", nombre == Ninguno ? l->asig : fieldBytes(NomAsgs[std::size_t(nombre)].NOMBRE));
        }
    }
}

void sesiones(pugi::xml_node raiz, const QLocale &locale)
{
    // Inicio and Duracion count half hours of the timetable, hence twice NumHoras for a day. With
    // 6 hours a day has 12 halves: Inicio 15 is day 15 / 12 + 1 = 2 and hour (3 + 2) / 2 = 2.5,
    // and Duracion 3 is 1.5. Days and hours start at 1.
    const int porDia = 2 * NumHoras;
    // The locale sets the decimal sign, so 2.5 is written "2,5" where a comma is used.
    const auto numero = [&locale](double valor) { return locale.toString(valor, 'g', 6).toLatin1(); };
    for (int i = 0; i <= UltimaSesion; ++i) {
        const Sesion *p = ObtenerSesion(i);
        // Connection fillers and pieces of a subject no longer there are no classes.
        if (!p || !PiezaReal(*p) || p->Inicio < 0 || !NombraAsignatura(p->NomAsg))
            continue;
        const std::int32_t prof = ProfEfectivo(*p);
        // A session needs a teacher to be exported; without a group or a room it is kept, with
        // that element empty.
        if (prof == Ninguno)
            continue;
        pugi::xml_node sesion = raiz.append_child("sesion");
        elemento(sesion, "idprof", abrev(Profes, prof));
        elemento(sesion, "idgrup", abrev(Grupos, GrupoEfectivo(*p)));
        elemento(sesion, "idasig", fieldBytes(NomAsgs[std::size_t(p->NomAsg)].ABREV));
        elemento(sesion, "idaula", abrev(Aulas, AulaEfectiva(*p)));
        elemento(sesion, "dia", QByteArray::number(p->Inicio / porDia + 1));
        elemento(sesion, "hora", numero((p->Inicio % porDia + 2) / 2.0));
        elemento(sesion, "dura", numero(p->Duracion / 2.0));
    }
}

} // namespace

QString RutaConfigZentoControl()
{
    return CarpetaPrograma + QStringLiteral("/ZentoControl.ini");
}

ConfigZentoControl LeerConfigZentoControl(const QString &archivo)
{
    return {LeerConfigNube(archivo), IniFile(archivo).readString("Web", "Script", "/srv17/zcexporta.php")};
}

QByteArray DocumentoZentoControl(const ContenidoZC &contenido, const QLocale &locale)
{
    pugi::xml_document documento;
    pugi::xml_node declaracion = documento.append_child(pugi::node_declaration);
    declaracion.append_attribute("version") = "1.0";
    // Has to agree with the encoding given to save below, as pugixml writes this declaration as it
    // stands.
    declaracion.append_attribute("encoding") = "iso-8859-1";
    pugi::xml_node raiz = documento.append_child("zcexport");
    profesores(raiz, contenido);
    sesiones(raiz, locale);

    struct Escritor : pugi::xml_writer
    {
        QByteArray bytes;
        // pugixml may deliver the document in several pieces, so each call appends.
        void write(const void *data, size_t size) override { bytes.append(static_cast<const char *>(data), qsizetype(size)); }
    } escritor;
    // The UTF-8 of the tree becomes Latin-1 here, and a character Latin-1 lacks, such as the euro
    // sign, comes out as "?". Empty elements are written with an opening and a closing tag.
    documento.save(escritor, "", pugi::format_raw | pugi::format_no_empty_element_tags, pugi::encoding_latin1);
    return escritor.bytes;
}

bool IdCentroZCUtilizable(QByteArrayView idCentro)
{
    // The id becomes part of the local and the remote file name, where a separator would lead to
    // another folder. The cast lets accented bytes through.
    return std::none_of(idCentro.begin(), idCentro.end(),
                        [](char c) { return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20; });
}

QString RutaExportacionZC(QByteArrayView idCentro)
{
    return CarpetaPrograma + u'/' + fromCp1252(NombreRemotoZC(idCentro));
}

QByteArray NombreRemotoZC(QByteArrayView idCentro)
{
    // Id "123" gives "fiexport123.xml", the name used on the server and in the program folder
    // alike.
    return "fiexport" + idCentro.toByteArray() + ".xml";
}

QByteArray RutaAnuncioZC(QByteArrayView script, QByteArrayView idCentro, QByteArrayView curso, bool borrar)
{
    // Id and course are percent-encoded so that they cannot break the query: "2023/24" becomes
    // "2023%2F24" and "&" becomes "%26". The script path goes in unchanged.
    return script.toByteArray() + "?idcentrozc=" + idCentro.toByteArray().toPercentEncoding()
         + "&curso=" + curso.toByteArray().toPercentEncoding() + "&borrar=" + (borrar ? "si" : "no");
}

ResultadoRed EnviarZentoControl(const ConfigZentoControl &config, const QString &archivo, QByteArrayView remoto,
                                QByteArrayView ruta)
{
    ClienteFtp ftp(config.red.ftp, config.red.limites);
    // Each step runs after the one before has succeeded, so the script is never told of a file
    // whose upload failed. The first error is returned as it came.
    if (ResultadoRed conexion = ftp.Conectar(); !conexion.ok)
        return conexion;
    if (ResultadoRed subida = ftp.Subir(archivo, "html/" + remoto.toByteArray()); !subida.ok)
        return subida;
    ftp.Desconectar();
    return PostHttp(config.red.web, config.red.limites, ruta, "Agente");
}

QByteArray AvisoEnviadosZC(int profesores, QByteArrayView respuesta)
{
    // Trims spaces and control characters at both ends: " 12\r\n" gives "12". An answer of blanks
    // alone ends with inicio equal to fin and adds nothing to the message.
    const auto blanco = [](char c) { return uchar(c) <= ' '; };
    qsizetype inicio = 0;
    qsizetype fin = respuesta.size();
    while (inicio < fin && blanco(respuesta[inicio]))
        ++inicio;
    while (fin > inicio && blanco(respuesta[fin - 1]))
        --fin;
    return "Se han enviado " + QByteArray::number(profesores) + " profesores.\nSe han modificado "
         + respuesta.sliced(inicio, fin - inicio).toByteArray();
}
