#include "shell/Documento.h"

#include "shell/Config.h"
#include "shell/TextosIdioma.h"

#include "document/EscritorDocumento.h"
#include "document/LectorAntiguo.h"
#include "document/LectorDocumento.h"
#include "document/ServiciosDocumento.h"

#include "database/DataMod.h"
#include "database/Error.h"

#include "core/Estructura.h"
#include "core/Idioma.h"
#include "core/Regenerar.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"
#include "platform/MainWindowServices.h"
#include "platform/Mensaje.h"
#include "platform/Paths.h"
#include "platform/SaveFile.h"
#include "platform/dbase/Table.h"

#include <QFile>
#include <QSet>

#include <optional>

QString RutaArchivo;
QString RutaSolucion;

namespace {

QByteArray tituloAtencion()
{
    return TextoTraducido("SAtencion", "Atenci\xF3n");
}

void avisar(const char *clave, const char *defecto)
{
    Mensaje(TextoTraducido(clave, defecto), tituloAtencion(), MB_OK | MB_ICONSTOP);
}

void imposibleAbrir()
{
    avisar("SImposibleAbrir", "Imposible abrir archivo.");
}

// A file that could not be written, named with the system's reason on a
// second line.
void imposibleEscribir(const QString &causa)
{
    Mensaje(TextoTraducido("SImposibleAbrir", "Imposible abrir archivo.") + '\n' + toCp1252(causa), tituloAtencion(),
            MB_OK | MB_ICONSTOP);
}

// What the file at ruta holds, or nothing when there is none.
std::optional<QByteArray> contenidoDe(const QString &ruta)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return std::nullopt;
    return archivo.readAll();
}

// The document goes to destino and its settings to config together or not
// at all: both are written whole beside their places first, and a settings
// file already put in place gets its old contents back should the document
// then not follow. Empty when written, else the file that failed and why.
QString escribirConAjustes(const QString &destino, const QString &config, const QByteArray &ajustes)
{
    SaveFile documento(nativePath(destino));
    SaveFile configuracion(config);
    const SaveFile *fallido = nullptr;
    if (!documento.openForWriting() || !EscribirDocumento(documento) || !documento.flush())
        fallido = &documento;
    else if (!configuracion.openForWriting() || configuracion.write(ajustes) != ajustes.size()
             || !configuracion.flush())
        fallido = &configuracion;
    else {
        const std::optional<QByteArray> anterior = contenidoDe(config);
        if (!configuracion.commit())
            fallido = &configuracion;
        else if (!documento.commit()) {
            fallido = &documento;
            if (anterior)
                SaveFile(config).saveWhole(*anterior);
            else
                QFile::remove(config);
        }
    }
    return fallido ? QStringLiteral("%1: %2").arg(fallido->fileName(), fallido->errorString()) : QString();
}

// Busy with a file: the status panel names it and the cursor waits, until
// the end of the scope.
QByteArray trabajandoCon(const QString &ruta)
{
    return TextoTraducido("STrabajando", " - Trabajando . . .") + ": " + toCp1252(ruta);
}

bool confirmarAnonimo(const QString &ruta)
{
    const PathParts partes = splitPath(ruta);
    if ((partes.name + partes.ext).toLower() != QStringLiteral("anonimo.dat"))
        return true;
    const QByteArray pregunta = TextoTraducido(
        "SGuardaAnonimo", "Es recomendable guardar el archivo con un nombre distinto de ANONIMO. \xBFSalvar?");
    return Mensaje(pregunta, TextoTraducido("SAdvertencia", "Advertencia"), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// The entity comments that older versions kept beside the document, in a
// file of the same name with the extension .ZOM; empty when there is none.
QByteArray comentariosAntiguos(const QString &ruta)
{
    const PathParts partes = splitPath(ruta);
    QFile zom(nativePath(partes.drive + partes.dir + partes.name + QStringLiteral(".ZOM")));
    if (!zom.exists() || !zom.open(QIODevice::ReadOnly))
        return {};
    return zom.readAll();
}

// Appends to the column campo of tabla each of textos it does not hold yet.
// A text is compared as the column keeps it, cut to its width, so that a
// longer one is not added again on every document; a text met again is not
// looked for again.
void anotarSinRepetir(dbase::Table &tabla, QByteArrayView campo, const std::vector<QByteArray> &textos)
{
    dbase::Field &columna = tabla.fieldByName(campo);
    const QString nombre = QString::fromLatin1(campo);
    QSet<QByteArray> vistos;
    for (const QByteArray &texto : textos) {
        const QByteArray guardado = texto.left(columna.size());
        if (vistos.contains(guardado))
            continue;
        vistos.insert(guardado);
        if (tabla.locate(nombre, {guardado}))
            continue;
        tabla.append();
        columna.setBytes(guardado);
        tabla.post();
    }
}

// The departments of the teachers in use, each already non-empty; a table
// that is still empty then gets the department "-".
void anotarDepartamentos(dbase::Table &tabla)
{
    std::vector<QByteArray> departamentos;
    for (int i = 0; i < NProfes; ++i)
        if (Profes[std::size_t(i)].ID != Ninguno)
            departamentos.push_back(fieldBytes(Profes[std::size_t(i)].DEPART));
    tabla.open();
    anotarSinRepetir(tabla, "DEP", departamentos);
    if (tabla.isEmpty())
        anotarSinRepetir(tabla, "DEP", {QByteArray("-")});
    tabla.close();
}

// The lines of the free texts in the timetable, offered again when the
// user writes into a cell.
void anotarTextosCelda(dbase::Table &tabla)
{
    std::vector<QByteArray> lineas;
    for (const TextoLibre &t : TextosLibres) {
        if (t.Slot == -1)
            continue;
        for (const auto &linea : t.Lineas)
            if (!fieldBytes(linea).isEmpty())
                lineas.push_back(fieldBytes(linea));
    }
    tabla.open();
    anotarSinRepetir(tabla, "TEXTO", lineas);
    tabla.close();
}

} // namespace

void AnotarTablasDeTrabajo()
{
    anotarDepartamentos(DataMod->TablaDepart);
    anotarTextosCelda(DataMod->TablaTextosCelda);
}

QString CarpetaDe(const QString &ruta)
{
    const PathParts partes = splitPath(ruta);
    QString carpeta = partes.drive + partes.dir;
    if (carpeta.endsWith(QLatin1Char('\\')) || carpeta.endsWith(QLatin1Char('/')))
        carpeta.chop(1);
    return carpeta;
}

bool SalvarArchivo(const QString &ruta)
{
    const QString destino = ruta.isEmpty() ? RutaArchivo : ruta;
    if (!confirmarAnonimo(destino))
        return false;
    // The settings belong to the document in hand, also when a copy of it
    // is written elsewhere.
    const QByteArray ajustes = ContenidoConfig(ConfigHorario);
    QString fallo;
    {
        const BusyStatus trabajando(trabajandoCon(destino));
        fallo = escribirConAjustes(destino, RutaConfigHorario(RutaArchivo), ajustes);
    }
    if (!fallo.isEmpty()) {
        imposibleEscribir(fallo);
        return false;
    }
    // A copy elsewhere (the backup, a saved state) is not the document: its
    // changes still wait to be saved.
    if (ruta.isEmpty() || nativePath(ruta) == nativePath(RutaArchivo)) {
        Modificado = 0;
        ArchivoModificado = 0;
    }
    serviciosDocumento().ActualizarHistoria();
    return true;
}

bool LeerArchivo(const QString &ruta)
{
    if (!ruta.isEmpty())
        RutaArchivo = ruta;
    LeerConfig(ConfigHorario, RutaArchivo);
    QFile archivo(nativePath(RutaArchivo));
    if (!archivo.open(QIODevice::ReadOnly)) {
        imposibleAbrir();
        return false;
    }
    const unsigned char letra = LetraDeDocumento(archivo);
    // The error list spoke of the document before.
    HayErrores = 0;
    serviciosDocumento().ActualizarHistoria();

    LecturaDocumento resultado = LecturaDocumento::Incompatible;
    {
        const BusyStatus trabajando(trabajandoCon(RutaArchivo));
        resultado = LeerDocumento(archivo, comentariosAntiguos(RutaArchivo));
    }
    archivo.close();
    if (resultado == LecturaDocumento::NoCabe) {
        avisar("SArchivNoCabe", "Este archivo no cabe en la memoria.");
        return false;
    }
    if (resultado != LecturaDocumento::Leido) {
        avisar("SArchivNoComp", "Archivo incompatible.");
        return false;
    }
    LetraVersion = char(letra);
    AnotarTablasDeTrabajo();
    setField(UltimaCarpeta, toCp1252(CarpetaDe(RutaArchivo)));
    serviciosDocumento().PonerTitulo();
    return true;
}

bool PreguntarSalvar(unsigned botones, const std::function<bool()> &salvar)
{
    if (!ArchivoModificado && !Modificado)
        return true;
    char pregunta[TamTextoIdioma];
    FormatoIdioma(pregunta, "SArchivActModif", "Archivo actual (%s) ha sido modificado. \xBFSalvar?",
                  toCp1252(splitPath(RutaArchivo).name).constData());
    switch (Mensaje(pregunta, TituloAdvertencia, botones | MB_ICONQUESTION)) {
    case IDYES:
        // A save that failed has told the user why.
        return salvar ? salvar() : SalvarArchivo();
    case IDNO:
        return true;
    default:
        return false;
    }
}

namespace {

// The free-text file beside an old solution file: the first letter of its
// extension becomes 'T' ('L' for an 'S'), found in any case.
QString rutaTextosAntiguos(const QString &solucion)
{
    const PathParts partes = splitPath(solucion);
    if (partes.ext.size() < 2)
        return {};
    const QChar primera = partes.ext[1].toUpper() == QLatin1Char('S') ? QLatin1Char('L') : QLatin1Char('T');
    return partes.drive + partes.dir + partes.name + QLatin1Char('.') + primera + partes.ext.mid(2);
}

} // namespace

bool LeerSolucion(const QString &ruta)
{
    if (!ruta.isEmpty())
        RutaSolucion = ruta;
    QFile archivo(nativePath(RutaSolucion));
    if (!archivo.open(QIODevice::ReadOnly)) {
        imposibleAbrir();
        return false;
    }
    const QByteArray datos = archivo.readAll();
    archivo.close();

    LecturaDocumento resultado = LecturaDocumento::Incompatible;
    {
        const BusyStatus trabajando(trabajandoCon(RutaSolucion));
        resultado = LeerSolucionAntigua(datos);
    }
    if (resultado == LecturaDocumento::NoCabe) {
        avisar("SArchivNoCabe", "Este archivo no cabe en la memoria.");
        return false;
    }
    if (resultado != LecturaDocumento::Leido) {
        avisar("SArchivNoComp", "Archivo incompatible.");
        return false;
    }
    QFile textos(nativePath(rutaTextosAntiguos(RutaSolucion)));
    if (textos.exists()) {
        if (!textos.open(QIODevice::ReadOnly)) {
            imposibleAbrir();
            return false;
        }
        LeerTextosAntiguos(textos.readAll());
        anotarTextosCelda(DataMod->TablaTextosCelda);
    }
    // Before 'E' a piece stood for a whole session, a length no current
    // document may hold: a copy saved so would not open again. The sessions
    // are built from the data at once and take the old placements over.
    if (LetraVersion < 'E')
        Regenerar();
    serviciosDocumento().PonerTitulo();
    return true;
}

bool AbrirSolucionAntigua(const QString &elegida)
{
    const PathParts partes = splitPath(elegida);
    if (partes.name.compare(splitPath(RutaArchivo).name, Qt::CaseInsensitive) != 0) {
        avisar("SIgualNombre", "El nombre del fichero 'soluci\xF3n', debe ser el mismo que el del fichero 'datos'.");
        return false;
    }
    if (!partes.ext.startsWith(QStringLiteral(".R"), Qt::CaseInsensitive)) {
        avisar("SPriLetraR", "La primera letra de la extensi\xF3n debe ser 'R'");
        return false;
    }
    return LeerSolucion(elegida);
}
