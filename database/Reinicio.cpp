#include "database/Reinicio.h"

#include "database/Catalogo.h"
#include "database/DataMod.h"
#include "database/EscrituraAplazada.h"
#include "database/Plantillas.h"
#include "platform/Paths.h"
#include "platform/SaveFile.h"
#include "platform/dbase/DbError.h"
#include "platform/dbase/IndexCatalog.h"
#include "platform/dbase/ProductionIndex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Aliases of our own for folders the module does not name.
const QString AliasReferencia = QStringLiteral("ZentosDBRefer");
const QString AliasImport = QStringLiteral("ZentosImport");
const QString AliasPlantilla = QStringLiteral("ZentosPlantillaVacia");

QString carpetaReferencia(const QString &carpetaPrograma)
{
    return nativePath(carpetaPrograma + QStringLiteral("/DBRefer"));
}

// A fresh installation has no reference copies: the catalogue makes the
// missing ones. The reset is silent: a copy that cannot be made (a folder the
// user cannot write) leaves that working table as it was.
void CompletarReferencias(const QString &carpetaPrograma)
{
    const QString carpeta = carpetaReferencia(carpetaPrograma);
    makeFolder(carpeta);
    dbase::Database referencia(AliasReferencia, carpeta);
    for (const ArchivoCatalogo &archivo : CatalogoTrabajo()) {
        try {
            if (archivo.enReferencia && !referencia.tableExists(archivo.nombre))
                referencia.createTable(archivo.nombre, archivo.definicion);
        } catch (const dbase::DatabaseError &) {
            // Nothing is lost: the document lives in the core, and each page empties its table before it fills it.
        }
    }
}

// The weight sets of the generation are the user's: made empty only when missing.
void CompletarConfGen(dbase::Database &trabajo)
{
    const ArchivoCatalogo *confgen = ArchivoDeTrabajo(QStringLiteral("confgen.DBF"));
    try {
        if (!trabajo.tableExists(confgen->nombre))
            trabajo.createTable(confgen->nombre, confgen->definicion);
    } catch (const dbase::DatabaseError &) {
        // Nothing is lost: no weight set existed, and saving one later reports its own failure.
    }
}

// The base set of the templates and the template "general" ship empty.
// Files the user has filled stay as they are.
void CompletarPlantillas(const QString &carpetaPrograma)
{
    const QString base = CarpetaPlantillas(carpetaPrograma);
    for (const QString &carpeta : {base, nativePath(base + QStringLiteral("/general"))}) {
        makeFolder(carpeta);
        dbase::Database plantilla(AliasPlantilla, carpeta);
        for (const ArchivoCatalogo &archivo : CatalogoPlantilla()) {
            try {
                if (!plantilla.tableExists(archivo.nombre))
                    plantilla.createTable(archivo.nombre, archivo.definicion);
            } catch (const dbase::DatabaseError &) {
                // Nothing is lost: the file did not exist, and the templates window reports the table it cannot open.
            }
        }
    }
}

// The imports from administration systems start from these tables; files
// already in the Import folder are the user's and stay.
void CompletarImport(const QString &carpetaPrograma)
{
    const QString import = nativePath(carpetaPrograma + QStringLiteral("/Import"));
    makeFolder(import);
    for (const char *base : {"nomasg", "prof", "grup", "aula", "asig"}) {
        const QString tabla = nativePath(carpetaPrograma + u'/' + QLatin1String(base) + QStringLiteral(".dbf"));
        for (const QString &origen : {tabla, dbase::indexCatalogPath(tabla)}) {
            if (!QFileInfo::exists(origen))
                continue;
            const QString destino = nativePath(import + u'/' + QFileInfo(origen).fileName());
            if (!QFileInfo::exists(destino))
                CopiarArchivo(destino, origen);
        }
    }

    // The import's class lines carry the connection type TIPOCON; a table
    // without it, or one that cannot be read, is made again empty.
    dbase::Database carpetaImport(AliasImport, import);
    bool valida = false;
    try {
        dbase::Table asig(AliasImport, QStringLiteral("Asig"));
        asig.open();
        valida = asig.findField("TIPOCON") != nullptr;
    } catch (const dbase::DatabaseError &) {
        // An unreadable table holds nothing an import could take: it is made again below.
    }
    try {
        if (!valida)
            carpetaImport.createTable(QStringLiteral("Asig"), DefinicionAsigImport());
    } catch (const dbase::DatabaseError &) {
        // Nothing is lost: the table would hold no import yet, and an import that opens it gets the error.
    }
}

// A file read straight from the system, in whole blocks: comparing two
// small files takes a few calls, with no buffer or size query of Qt's.
class LecturaDirecta
{
public:
    explicit LecturaDirecta(const QString &ruta) : m_fd(::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC)) {}
    ~LecturaDirecta()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    LecturaDirecta(const LecturaDirecta &) = delete;
    LecturaDirecta &operator=(const LecturaDirecta &) = delete;

    bool abierta() const { return m_fd >= 0; }
    // Fills bloque up to its size, less only at the end of the file; -1
    // when the file cannot be read.
    qint64 leer(char *bloque, qint64 tamano)
    {
        qint64 leidos = 0;
        while (leidos < tamano) {
            const ssize_t n = ::read(m_fd, bloque + leidos, std::size_t(tamano - leidos));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return -1;
            if (n == 0)
                break;
            leidos += n;
        }
        return leidos;
    }

private:
    int m_fd;
};

// The size of the file at ruta; -1 when it cannot be looked at.
qint64 tamanoDe(const QString &ruta)
{
    struct stat info;
    return ::stat(QFile::encodeName(ruta).constData(), &info) == 0 ? qint64(info.st_size) : -1;
}

// The file at ruta holds the bytes of the file at origen.
bool mismosBytes(const QString &ruta, const QString &origen)
{
    const QString deOrigen = nativePath(origen), deRuta = nativePath(ruta);
    const qint64 tamano = tamanoDe(deOrigen);
    if (tamano < 0 || tamanoDe(deRuta) != tamano)
        return false;
    LecturaDirecta entrada(deOrigen), copia(deRuta);
    if (!entrada.abierta() || !copia.abierta())
        return false;
    constexpr qint64 Bloque = 64 * 1024;
    char a[Bloque], b[Bloque];
    for (;;) {
        const qint64 n = entrada.leer(a, Bloque);
        if (n < 0 || copia.leer(b, Bloque) != n || std::memcmp(a, b, std::size_t(n)) != 0)
            return false;
        if (n == 0)
            return true;
    }
}

// A copy already in place is not written again. A working copy is made
// again at every reset, the first at every start: it needs no wait for the
// disk.
void copiarSiDistinto(const QString &destino, const QString &origen)
{
    if (mismosBytes(destino, origen))
        return;
    QFile entrada(nativePath(origen));
    if (!entrada.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = entrada.readAll();
    if (entrada.error() == QFileDevice::NoError)
        replaceFileUnsynced(nativePath(destino), bytes);
}

} // namespace

void CopiarTabla(const QString &carpetaDestino, const QString &origen)
{
    const QFileInfo info(origen);
    const QString destino = nativePath(carpetaDestino + u'/' + info.fileName());
    copiarSiDistinto(destino, origen);
    const auto acompanar = [&](QString (*ruta)(const QString &)) {
        const QString deOrigen = ruta(origen);
        if (QFileInfo::exists(deOrigen))
            copiarSiDistinto(ruta(destino), deOrigen);
        else
            removeFile(ruta(destino));
    };
    acompanar(&dbase::indexCatalogPath);
    acompanar(&dbase::productionIndexPath);
}

int CopiarArchivo(const QString &destino, const QString &origen)
{
    QFile entrada(nativePath(origen));
    if (!entrada.open(QIODevice::ReadOnly))
        return 0;
    char bloque[64 * 1024];
    SaveFile salida(nativePath(destino));
    if (!salida.openForWriting(sizeof bloque))
        return 0;
    for (;;) {
        const qint64 leidos = entrada.read(bloque, sizeof bloque);
        if (leidos < 0)
            return 0;
        if (leidos == 0)
            break;
        if (salida.write(bloque, leidos) != leidos)
            return 0;
    }
    return salida.commit() ? 1 : 0;
}

void ReiniciarTablas(TDataMod &datos)
{
    // Every table is looked for in folders that nothing else writes meanwhile.
    const FolderListings listados;
    for (dbase::Table *tabla : datos.Tablas())
        tabla->close();

    const QString carpetaPrograma = datos.Database.folder();
    CompletarReferencias(carpetaPrograma);
    const QDir referencia(carpetaReferencia(carpetaPrograma));
    for (const QString &nombre : referencia.entryList({QStringLiteral("*.dbf")}, QDir::Files)) {
        // Older starts left a copy of the weight sets there, which would wipe the user's.
        const ArchivoCatalogo *archivo = ArchivoDeTrabajo(nombre);
        if (!archivo || archivo->enReferencia)
            CopiarTabla(carpetaPrograma, referencia.filePath(nombre));
    }
    CompletarConfGen(datos.Database);

    CompletarImport(carpetaPrograma);
    CompletarPlantillas(carpetaPrograma);
}

void CrearTablaAsig(TDataMod &datos)
{
    const QString tabla = QStringLiteral("Asig");
    // Rows held for a later write belong to the table that goes.
    EscrituraAplazada::descartar(datos.Database, tabla);
    if (datos.Database.tableExists(tabla))
        datos.Database.deleteTable(tabla);
    datos.Database.createTable(tabla, ArchivoDeTrabajo(QStringLiteral("asig.dbf"))->definicion);
}
