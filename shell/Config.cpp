#include "shell/Config.h"

#include "document/ServiciosDocumento.h"

#include "core/Ajustes.h"
#include "core/Estructura.h"
#include "core/Programa.h"
#include "core/Tablas.h"
#include "platform/BinaryStream.h"
#include "platform/Cp1252.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/SaveFile.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

char NombreRespaldo[256] = "RESPALDO";
double IntervaloRespaldo = 10;
char UltimaCarpeta[81] = {};
char NombreIdioma[41] = "Castellano";
FuenteGuardada FuenteGeneral = FuenteDefecto;
std::int32_t AnchoPanelInfo = 5;
std::int32_t AltoPanelSol = 5;
std::int32_t AltoPanelSolGuardado = 5;
std::uint8_t Sincro = 1;
char Historia[NumHistoria][265] = {};
std::int32_t IndiceEstilo = 0;

namespace {

// Kept as read and written back; nothing uses it.
std::int16_t ReservadoConfig = 0;

constexpr char Cabecera[20] = "ZENTOS-VU.00E";
// Older versions of the program wrote the same layout under these heads.
constexpr const char *CabecerasAceptadas[] = {"ZENTOS-VU", "ZENTOS-VT", "ZENTOS-VS"};
constexpr int LongCabeceraComparada = 9;

// The order of the model blocks in a file, for each model number.
constexpr int VistasEnArchivo[NumVistas] = {2, 5, 1, 4, 3, 6};
// The order of the fonts after each model.
constexpr int FuentesEnArchivo[] = {32, 33, 34, 35, 0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  11, 12, 13,
                                    14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
static_assert(std::size(FuentesEnArchivo) == 34);
// ModeloActual of the view kinds in file order.
constexpr int VistasModeloActual[NumVistas] = {1, 2, 3, 5, 4, 6};

// A history entry takes this much of the file.
constexpr int TamHistoriaArchivo = 260;

bool cabeceraAceptada(const QByteArray &cabecera)
{
    const QByteArray inicio = cabecera.left(LongCabeceraComparada);
    return std::ranges::any_of(CabecerasAceptadas, [&](const char *c) { return inicio == c; });
}

// Readers that change nothing unless the whole field could be read, so that
// a short file leaves the fields past its end as they were.

template <RecordScalar T>
bool leerValor(BinaryReader &in, T &valor)
{
    T leido{};
    if (!in.read(leido))
        return false;
    valor = leido;
    return true;
}

// Into an int global that the file keeps in 16 bits.
bool leerCorto(BinaryReader &in, std::int32_t &valor)
{
    std::uint16_t leido = 0;
    if (!in.read(leido))
        return false;
    valor = leido;
    return true;
}

bool leerTexto(BinaryReader &in, char *campo, std::size_t tam)
{
    QByteArray leido(qsizetype(tam), '\0');
    if (!in.readBytes(leido.data(), tam))
        return false;
    leido[qsizetype(tam) - 1] = '\0';
    std::memcpy(campo, leido.constData(), tam);
    return true;
}

template <std::size_t N>
bool leerTexto(BinaryReader &in, char (&campo)[N])
{
    return leerTexto(in, campo, N);
}

template <Registro R>
bool leerRegistro(BinaryReader &in, R &registro)
{
    R leido{};
    if (!LeerRegistro(in, leido))
        return false;
    registro = leido;
    return true;
}

void escribirCorto(BinaryWriter &out, std::int32_t valor)
{
    out.write(static_cast<std::int16_t>(valor));
}

template <std::size_t N>
void acotarTexto(char (&campo)[N])
{
    campo[N - 1] = '\0';
}

void acotar(std::int32_t &valor, std::int32_t minimo, std::int32_t maximo)
{
    valor = std::clamp(valor, minimo, maximo);
}

void acotarFuente(FuenteGuardada &fuente)
{
    acotarTexto(fuente.Nombre);
    fuente.Estilo &= EstilosFuente;
    std::ranges::fill(fuente.pad61, '\0');
}

void LeerModeloCelda(BinaryReader &in, ModeloCelda &modelo, FuentesModelo &fuentes)
{
    if (!leerRegistro(in, modelo))
        return;
    for (auto &codigo : modelo.ElementoCelda)
        acotarTexto(codigo);
    for (auto &codigo : modelo.ElementoPagina)
        acotarTexto(codigo);
    acotar(modelo.NumLineas, 1, 10);
    if (modelo.Papel < 0 || modelo.Papel >= NumPapeles)
        modelo.Papel = PapelA4;

    // Colour 0 marks a slot stored without a font of its own: it gets a
    // new font, not a black one.
    for (int slot : FuentesEnArchivo) {
        FuenteGuardada leida{};
        if (!LeerRegistro(in, leida))
            return;
        fuentes[slot] = FuenteDefecto;
        if (leida.Color != 0) {
            acotarFuente(leida);
            fuentes[slot] = leida;
        }
    }
}

void SalvarModeloCelda(BinaryWriter &out, const ModeloCelda &modelo, const FuentesModelo &fuentes)
{
    EscribirRegistro(out, modelo);
    for (int slot : FuentesEnArchivo) {
        FuenteGuardada fuente = fuentes[slot];
        std::ranges::fill(fuente.pad61, '\0');
        EscribirRegistro(out, fuente);
    }
}

// "1", "1\xBD", "2", ... with the start and length of each half hour:
// frame 1 starts on the hour, frame 2 half an hour later.
void marcosPorDefecto()
{
    for (int marco = 0; marco < NumMarcos; ++marco) {
        for (int fila = 0; fila < FilasMarco; ++fila) {
            const int hora = fila / 2;
            const bool media = fila % 2 != 0;
            FilaMarco &f = MarcosHorarios[marco][fila];
            f = {};
            std::snprintf(f.N, sizeof f.N, media ? "%d\xBD" : "%d", hora + 1);
            const char *minutos = marco == 0 ? (media ? "30" : "00") : (media ? "45" : "30");
            char texto[16];
            std::snprintf(texto, sizeof texto, "%02d:%s", hora, minutos);
            f.LongHora = 5;
            std::memcpy(f.HORA, texto, 5);
            f.LongDura = 2;
            std::memcpy(f.DURA, media ? "30" : "60", 2);
        }
    }
    for (auto &marco : DiasHoras)
        for (int dia = 0; dia < MaxDias; ++dia)
            for (int fila = 0; fila < FilasMarco; ++fila)
                std::snprintf(marco[dia][fila], sizeof marco[dia][fila], fila % 2 ? "%d-%d\xBD" : "%d-%d",
                              dia + 1, fila / 2 + 1);
}

} // namespace

void TerminosYMarcosPorDefecto()
{
    setField(TerminoHorario, "HORARIO");
    setField(TerminoProfe, "PROFESOR");
    setField(TerminoGrupo, "GRUPO");
    setField(TerminoAula, "AULA");
    const char *dias[MaxDias] = {"LUNES", "MARTES", "MIERCOLES", "JUEVES", "VIERNES", "SABADO", "DOMINGO"};
    for (int d = 0; d < MaxDias; ++d)
        setField(NombresDias[d], dias[d]);
    marcosPorDefecto();
}

namespace {

// The template name, the general font, the e-mail settings and the style
// are left as they are.
void configPorDefecto()
{
    EstructuraPorDefecto();
    Sincro = 1;
    ReorganizarAuto = 1;
    setField(UltimaCarpeta, toCp1252(QDir::currentPath() + u'/'));
    TerminosYMarcosPorDefecto();
    AnchoPanelInfo = 5;
    AltoPanelSol = 5;
    AltoPanelSolGuardado = 5;
    ReservadoConfig = 0;
    PosSplitNomAsgPl = 450;
    PosSplitCursosPl = 540;
    std::ranges::copy(PesosIniciales, PesosGeneracion);
    std::ranges::fill(ModeloActual, 0);
    for (int modelo = 0; modelo < ModelosPorVista; ++modelo)
        for (int vista = 1; vista <= NumVistas; ++vista)
            ModeloCeldaDefecto(vista, modelo, ParteTodo);
    setField(NombreRespaldo, "RESPALDO");
    IntervaloRespaldo = 10;
    setField(NombreIdioma, "Castellano");
    for (auto &entrada : Historia)
        std::ranges::fill(entrada, '\0');
}

// Entry 5 is the document in hand when the file was written; it drops out
// of the older entries, which move down one place over the gaps they leave,
// and repeated entries are emptied.
void ordenarHistoria()
{
    const char *actual = Historia[5];
    // Exactly: two spellings of a path name two files.
    for (int j = 0; j < 5; ++j)
        if (Historia[j][0] && std::strcmp(Historia[j], actual) == 0)
            Historia[j][0] = '\0';
    for (int j = 0; j < 5; ++j)
        if (Historia[j + 1][0])
            std::memcpy(Historia[j], Historia[j + 1], sizeof Historia[j]);
    for (int j = 0; j < 5; ++j)
        for (int k = 0; k < 5; ++k)
            if (j != k && std::strcmp(Historia[j], Historia[k]) == 0)
                Historia[k][0] = '\0';
}

void acotarLeido()
{
    acotar(NumDias, 1, MaxDias);
    acotar(NumHoras, 1, MaxHoras);
    for (std::int32_t &corte : Cortes)
        acotar(corte, 0, MaxHoras);
    for (std::int32_t &modelo : ModeloActual)
        if (modelo < 0 || modelo >= ModelosPorVista)
            modelo = 0;
}

void leerArchivo(BinaryReader &in, int modo)
{
    for (int modelo = 0; modelo < ModelosPorVista; ++modelo)
        for (int vista : VistasEnArchivo)
            LeerModeloCelda(in, ModelosCelda[vista - 1][modelo], FuentesModelos[vista - 1][modelo]);

    if (leerTexto(in, NombreRespaldo) && NombreRespaldo[0] == '\0')
        setField(NombreRespaldo, "RESPALDO");
    std::uint64_t bitsIntervalo = 0;
    if (leerValor(in, bitsIntervalo)) {
        // Also a NaN becomes 1.
        const double intervalo = std::bit_cast<double>(bitsIntervalo);
        IntervaloRespaldo = !(intervalo >= 1) ? 1 : std::min(intervalo, 100000.0);
    }

    leerCorto(in, NumDias);
    leerCorto(in, NumHoras);
    for (std::int32_t &corte : Cortes)
        leerCorto(in, corte);
    leerCorto(in, MaxHorasDia);
    leerCorto(in, MinHorasDia);
    for (int vista : VistasModeloActual)
        leerCorto(in, ModeloActual[vista - 1]);

    char carpeta[sizeof UltimaCarpeta];
    if (leerTexto(in, carpeta) && modo == ConfigPrograma)
        std::memcpy(UltimaCarpeta, carpeta, sizeof carpeta);
    leerTexto(in, TerminoHorario);
    leerTexto(in, TerminoProfe);
    leerTexto(in, TerminoGrupo);
    leerTexto(in, TerminoAula);
    char idioma[sizeof NombreIdioma];
    if (leerTexto(in, idioma) && modo == ConfigPrograma)
        std::memcpy(NombreIdioma, idioma, sizeof idioma);
    leerTexto(in, NombrePlantilla);
    for (auto &dia : NombresDias)
        leerTexto(in, dia);
    for (auto &marco : MarcosHorarios) {
        for (FilaMarco &fila : marco) {
            FilaMarco leida{};
            if (!LeerRegistro(in, leida))
                break;
            acotarTexto(leida.N);
            acotarTexto(leida.TEXTO);
            // HORA and DURA may fill their ten bytes: their length byte
            // bounds them.
            leida.LongHora = std::min<std::uint8_t>(leida.LongHora, sizeof leida.HORA);
            leida.LongDura = std::min<std::uint8_t>(leida.LongDura, sizeof leida.DURA);
            fila = leida;
        }
    }
    for (auto &marco : DiasHoras)
        for (auto &dia : marco)
            for (auto &texto : dia)
                leerTexto(in, texto);

    FuenteGuardada general{};
    if (LeerRegistro(in, general)) {
        acotarFuente(general);
        FuenteGeneral = general;
    }
    std::uint16_t reorganizar = 0;
    if (leerValor(in, reorganizar))
        ReorganizarAuto = (reorganizar & 0xFF) != 0;
    leerCorto(in, AnchoPanelInfo);
    if (leerCorto(in, AltoPanelSol))
        AltoPanelSolGuardado = AltoPanelSol;
    leerValor(in, ReservadoConfig);
    leerCorto(in, PosSplitNomAsgPl);
    leerCorto(in, PosSplitCursosPl);
    for (std::int32_t &peso : PesosGeneracion)
        leerCorto(in, peso);
    std::uint8_t sincro[2] = {};
    if (in.read(sincro))
        Sincro = sincro[0] != 0;

    if (modo == ConfigPrograma) {
        for (auto &entrada : Historia) {
            char leida[TamHistoriaArchivo];
            if (leerTexto(in, leida)) {
                std::ranges::fill(entrada, '\0');
                std::memcpy(entrada, leida, sizeof leida);
            }
        }
        ordenarHistoria();
        ConfiguracionEmail email{};
        if (LeerRegistro(in, email)) {
            forEachField(email, [](auto &texto) { acotarTexto(texto); });
            ConfigEmail = email;
        }
        // The window checks it against what it offers, style sheets included.
        std::int32_t estilo = IndiceEstilo;
        if (leerCorto(in, estilo))
            IndiceEstilo = estilo;
    }
}

void escribirArchivo(BinaryWriter &out, int modo)
{
    out.write(Cabecera);
    for (int modelo = 0; modelo < ModelosPorVista; ++modelo)
        for (int vista : VistasEnArchivo)
            SalvarModeloCelda(out, ModelosCelda[vista - 1][modelo], FuentesModelos[vista - 1][modelo]);

    out.write(NombreRespaldo);
    out.write(std::bit_cast<std::uint64_t>(IntervaloRespaldo));
    escribirCorto(out, NumDias);
    escribirCorto(out, NumHoras);
    for (std::int32_t corte : Cortes)
        escribirCorto(out, corte);
    escribirCorto(out, MaxHorasDia);
    escribirCorto(out, MinHorasDia);
    for (int vista : VistasModeloActual)
        escribirCorto(out, ModeloActual[vista - 1]);

    out.write(UltimaCarpeta);
    out.write(TerminoHorario);
    out.write(TerminoProfe);
    out.write(TerminoGrupo);
    out.write(TerminoAula);
    out.write(NombreIdioma);
    out.write(NombrePlantilla);
    for (const auto &dia : NombresDias)
        out.write(dia);
    for (const auto &marco : MarcosHorarios)
        for (const FilaMarco &fila : marco)
            EscribirRegistro(out, fila);
    for (const auto &marco : DiasHoras)
        for (const auto &dia : marco)
            for (const auto &texto : dia)
                out.write(texto);

    FuenteGuardada general = FuenteGeneral;
    std::ranges::fill(general.pad61, '\0');
    EscribirRegistro(out, general);
    escribirCorto(out, ReorganizarAuto);
    escribirCorto(out, AnchoPanelInfo);
    escribirCorto(out, AltoPanelSol);
    out.write(ReservadoConfig);
    escribirCorto(out, PosSplitNomAsgPl);
    escribirCorto(out, PosSplitCursosPl);
    for (std::int32_t peso : PesosGeneracion)
        escribirCorto(out, peso);
    const std::uint8_t sincro[2] = {std::uint8_t(Sincro != 0), 0};
    out.write(sincro);

    if (modo == ConfigPrograma) {
        for (const auto &entrada : Historia)
            out.writeBytes(entrada, TamHistoriaArchivo);
        EscribirRegistro(out, ConfigEmail);
        escribirCorto(out, IndiceEstilo);
    }
}

QString rutaDeModo(int modo, const QString &rutaArchivo)
{
    return modo == ConfigPrograma ? RutaConfigPrograma() : RutaConfigHorario(rutaArchivo);
}

} // namespace

QString RutaConfigPrograma()
{
    return nativePath(CarpetaPrograma + QStringLiteral("/ZENTOWIN.CFG"));
}

QString RutaConfigHorario(const QString &rutaArchivo)
{
    const PathParts partes = splitPath(rutaArchivo);
    return nativePath(partes.drive + partes.dir + partes.name + QStringLiteral(".CFG"));
}

namespace {

void leerConfig(int modo, const QString &rutaArchivo)
{
    if (modo == ConfigHorario) {
        QFile sonda(RutaConfigHorario(rutaArchivo));
        if (!sonda.open(QIODevice::ReadOnly))
            return;
        if (!cabeceraAceptada(sonda.read(sizeof Cabecera))) {
            sonda.close();
            sonda.remove();
            modo = ConfigDefecto;
        }
    }
    if (modo != ConfigHorario)
        configPorDefecto();
    if (modo == ConfigDefecto)
        return;

    QFile archivo(rutaDeModo(modo, rutaArchivo));
    if (!archivo.open(QIODevice::ReadOnly))
        return;
    if (!cabeceraAceptada(archivo.read(sizeof Cabecera))) {
        archivo.close();
        archivo.remove();
        return;
    }
    BinaryReader in(archivo);
    leerArchivo(in, modo);
    acotarLeido();
}

} // namespace

void LeerConfig(int modo, const QString &rutaArchivo)
{
    leerConfig(modo, rutaArchivo);
    serviciosDocumento().ConfigLeida();
}

QByteArray ContenidoConfig(int modo)
{
    serviciosDocumento().ConfigASalvar();
    QByteArray bytes;
    BinaryWriter out(bytes);
    escribirArchivo(out, modo);
    return bytes;
}

bool SalvarConfig(int modo, const QString &rutaArchivo)
{
    return SaveFile(rutaDeModo(modo, rutaArchivo)).saveWhole(ContenidoConfig(modo));
}

void AjustarPaneles(int anchoVentana, int altoVentana)
{
    if (AnchoPanelInfo <= 0 || AnchoPanelInfo >= anchoVentana)
        AnchoPanelInfo = std::max(anchoVentana - 500, 0);
    if (AltoPanelSol <= 0 || AltoPanelSol >= altoVentana) {
        AltoPanelSol = altoVentana / 2;
        AltoPanelSolGuardado = AltoPanelSol;
    }
}

QString RutaIniPrograma()
{
    return nativePath(CarpetaPrograma + QStringLiteral("/Zentowin.ini"));
}

void LeerUltimaCarpeta()
{
    const IniFile ini(RutaIniPrograma());
    setField(UltimaCarpeta, ini.readString("Path", "Path", toCp1252(CarpetaPrograma)));
}

bool GuardarUltimaCarpeta()
{
    return writeIniString(RutaIniPrograma(), "Path", "Path", fieldBytes(UltimaCarpeta));
}

int LeerTransformado()
{
    // As the profile functions read a number: leading blanks, a sign and
    // the digits after it; whatever follows them is ignored.
    const QByteArray valor = IniFile(RutaIniPrograma()).readString("Transformadores", "Transformado", "0");
    qsizetype fin = 0;
    while (fin < valor.size() && (valor[fin] == ' ' || valor[fin] == '\t'))
        ++fin;
    const qsizetype inicio = fin;
    if (fin < valor.size() && (valor[fin] == '-' || valor[fin] == '+'))
        ++fin;
    while (fin < valor.size() && valor[fin] >= '0' && valor[fin] <= '9')
        ++fin;
    return valor.mid(inicio, fin - inicio).toInt();
}

bool EscribirTransformado(int valor)
{
    return writeIniString(RutaIniPrograma(), "Transformadores", "Transformado", QByteArray::number(valor));
}
