/*
 * Reads the settings of the cloud store, parses its list reply, makes and checks file names, and
 * sends the requests to the web host. Each request of ServicioNube except Conectar goes through
 * post, which builds the script's address from the centre code and, where there is one, the file
 * name. The FTP client is built from the same settings and handed out by Ftp(); the requests here
 * do not use it, so the caller has to pair each transfer with its request.
 */
#include "shell/Nube.h"

#include "core/Centro.h"
#include "core/Programa.h"

#include "platform/Cp1252.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace {

// A missing or non-numeric port reads as 0 and so takes the default, as does one out of range such
// as 70000.
ServidorRed leerServidor(const IniFile &ini, QByteArrayView seccion, int puertoDefecto)
{
    ServidorRed servidor;
    servidor.host = ini.readString(seccion, "Servidor", "");
    servidor.puerto = ini.readString(seccion, "Puerto", "").toInt();
    if (servidor.puerto <= 0 || servidor.puerto > 65535)
        servidor.puerto = puertoDefecto;
    servidor.usuario = ini.readString(seccion, "Usuario", "");
    servidor.clave = ini.readString(seccion, "Clave", "");
    return servidor;
}

// Also reads the bytes per second. Missing, non-numeric, zero and negative values give the
// default.
long leerSegundos(const IniFile &ini, QByteArrayView clave, long defecto)
{
    bool ok = false;
    const long valor = ini.readString("Limites", clave, "").toLong(&ok);
    return ok && valor > 0 ? valor : defecto;
}

} // namespace

QString RutaConfigNube()
{
    return CarpetaPrograma + QStringLiteral("/Nube.ini");
}

ConfigNube LeerConfigNube(const QString &archivo)
{
    const IniFile ini(archivo);
    ConfigNube config;
    config.web = leerServidor(ini, "Web", 80);
    config.ftp = leerServidor(ini, "FTP", 21);
    // A default-built LimitesRed supplies the fallback for each limit.
    const LimitesRed defecto;
    config.limites.segundosConexion = leerSegundos(ini, "SegundosConexion", defecto.segundosConexion);
    config.limites.bytesPorSegundo = leerSegundos(ini, "BytesPorSegundo", defecto.bytesPorSegundo);
    config.limites.segundosLentos = leerSegundos(ini, "SegundosLentos", defecto.segundosLentos);
    return config;
}

QByteArray IdCentroNube()
{
    ClavesCentro claves;
    claves.clave = "SOFTWARE\\Nolta18";
    claves.claveWow = "SOFTWARE\\Wow6432Node\\Nolta18";
    claves.valorId = "IdCentro";
    return IdCentroZentoControl(claves);
}

QString CarpetaNube()
{
    return CarpetaPrograma + QStringLiteral("/nube");
}

std::vector<ArchivoNube> ListaNube(QByteArrayView respuesta)
{
    // Offsets count from 0: the first row starts at 10, with its date in 10 to 28 and its path
    // from 34. If "<br" is found at 60, the next row starts at 66.
    constexpr qsizetype Inicio = 10;
    constexpr qsizetype LargoFecha = 19;
    constexpr qsizetype InicioRuta = 24;
    constexpr qsizetype SaltoFila = 6;
    std::vector<ArchivoNube> filas;
    qsizetype fila = Inicio;
    while (filas.size() < std::size_t(MaxArchivosNube)) {
        // Compared unsigned, since a byte above 0x7F could be negative as a char and would end the
        // list.
        if (fila >= respuesta.size() || static_cast<unsigned char>(respuesta[fila]) < '0')
            break;
        const qsizetype ruta = fila + InicioRuta;
        // Past this test the row has at least 24 bytes, so the 19 of the date can be sliced
        // without running over the end.
        if (ruta > respuesta.size())
            break;
        const qsizetype fin = respuesta.indexOf(QByteArrayView("<br"), ruta);
        if (fin < 0)
            break;
        const QString camino = fromCp1252(respuesta.sliced(ruta, fin - ruta));
        filas.push_back({respuesta.sliced(fila, LargoFecha).toByteArray(), toCp1252(splitPath(camino).name)});
        fila = fin + SaltoFila;
    }
    return filas;
}

QByteArray NombreNube(QByteArrayView texto)
{
    // Lower case is taken on the decoded text, not on the bytes: "Mi Horario" becomes
    // "mi_horario".
    return toCp1252(fromCp1252(texto).toLower().replace(u' ', u'_'));
}

std::optional<QByteArray> BaseNube(QByteArrayView nombre)
{
    // The checks run on the extracted base, the very value returned, and not on the text received.
    const QByteArray base = toCp1252(splitPath(fromCp1252(nombre)).name);
    if (base.isEmpty() || base == "." || base == ".." || base.contains('\\'))
        return std::nullopt;
    for (const char c : base)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return std::nullopt;
    return base;
}

// m_ftp is built from m_config because config has been moved from by then; m_config must therefore
// stay declared before m_ftp.
ServicioNube::ServicioNube(ConfigNube config, QByteArray idCentro)
    : m_config(std::move(config))
    , m_idCentro(std::move(idCentro))
    , m_ftp(m_config.ftp, m_config.limites)
{
}

ResultadoRed ServicioNube::Conectar() const
{
    return ConectarHttp(m_config.web, m_config.limites);
}

ResultadoRed ServicioNube::Listar() const
{
    return post("lista_nube", {});
}

ResultadoRed ServicioNube::Registrar(QByteArrayView fichero) const
{
    return post("sube", fichero);
}

ResultadoRed ServicioNube::AnunciarDescarga(QByteArrayView fichero) const
{
    return post("baja", fichero);
}

ResultadoRed ServicioNube::Quitar(QByteArrayView fichero) const
{
    return post("borra", fichero);
}

ResultadoRed ServicioNube::post(const char *script, QByteArrayView fichero) const
{
    // Every value percent-encoded: an '&' of the centre code stays in it.
    QByteArray ruta = QByteArray("/srv18/nube/") + script + ".php?cod_centro=" + m_idCentro.toPercentEncoding();
    // Null, not empty, means no file: Listar passes a null view and sends no fichero, while an
    // empty but non-null name would still send "&fichero=".
    if (!fichero.isNull())
        ruta += "&fichero=" + fichero.toByteArray().toPercentEncoding();
    return PostHttp(m_config.web, m_config.limites, ruta, "Agente");
}
