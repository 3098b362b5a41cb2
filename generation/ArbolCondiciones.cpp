/*
 * Builds the tree of conditions from built-in tables or from a file's bytes, writes it back, and
 * puts its texts in the current language. CargarArbolCondiciones runs the whole path: Cargar reads
 * a bounded file, Leer accepts all of it or nothing, Incorporado steps in when there is no result,
 * and Traducir runs last. The table in nivelesIncorporados serves both Incorporado and Traducir,
 * which pairs it with a node's levels by position. Anything that changes the number or order of
 * levels must therefore keep that table and NumNivelesCondicion in step.
 */
#include "generation/ArbolCondiciones.h"

#include "core/Idioma.h"
#include "core/Programa.h"

#include "platform/Cp1252.h"
#include "platform/Paths.h"

#include <QFile>

#include <algorithm>
#include <array>

namespace {

// A tree file is a few hundred bytes; anything far larger is not one.
constexpr qint64 TamMaximoArchivo = 64 * 1024;

// Leer and Escribir share these two words, so changing one makes files already written unreadable.
const QByteArray PalabraCondicion = QByteArrayLiteral("condicion");
const QByteArray PalabraNivel = QByteArrayLiteral("nivel");

// A key for TextoTraducido with the text handed over beside it; traducido converts the result from
// cp1252 to a QString.
struct Texto
{
    const char *clave;
    const char *defecto; // cp1252
};

// The translated text of each node, in the order of Condicion.
constexpr std::array<Texto, NumCondiciones> TextosNodo = {{
    {"SGenParPonder", "Ponderaci\xF3n"},
    {"SGenParAltern", "Alternancia"},
    {"SGenParContig", "Contig\xFCidad"},
    {"SGenParPrefer", "Preferencias"},
    {"SGenParProhib", "Prohibiciones"},
    {"SGenParMostrCamb", "Mostrar Cambios"},
    {"SGenParAsigPondeAlta", "Asig. con ponderaci\xF3n alta"},
    {"SGenParSesionMitadHora", "Sesiones en mitad de una hora"},
    {"SGenParCambioEdifCortes", "Cambio de edificio solo en cortes"},
    {"SGenMinSesProf", "M\xEDnimo de sesiones por profesor"},
}};

// NivelIncorporado points at these by address, which works because they live as long as the
// program.
constexpr Texto No = {"SNo", "No"};
constexpr Texto Si = {"SSi", "Si"};
constexpr Texto Obligatoria = {"SObl", "Obligatoria"};
constexpr Texto Principio = {"SPrincipio", "Principio"};
constexpr Texto Final = {"SFinal", "Final"};
constexpr Texto Alternas = {"SAlternas", "Alternas"};

struct NivelIncorporado
{
    const char *texto; // cp1252
    int imagen;
    const Texto *traduccion; // null: the level keeps its text
};

// The order is part of the contract: a level's index here is the index Traducir uses in the node.
std::vector<NivelIncorporado> nivelesIncorporados(Condicion c)
{
    switch (c) {
    case Condicion::Ponderacion:
    case Condicion::Contiguidad:
    case Condicion::Preferencias:
        return {{"No", ImagenNo, &No}, {"Si", ImagenSi, &Si}, {"Obligatoria", ImagenObligatoria, &Obligatoria}};
    case Condicion::Alternancia:
        return {{"No", ImagenNo, nullptr},
                {"Si", ImagenSi, nullptr},
                {"Obligatoria", ImagenObligatoria, nullptr},
                {"Absoluta", ImagenAbsoluta, nullptr}};
    case Condicion::AsigPonderacionAlta:
        return {{"?", ImagenInterrogacion, nullptr},
                {"Principio", ImagenPrincipio, &Principio},
                {"Final", ImagenFinal, &Final},
                {"Alternas", ImagenAlternas, &Alternas}};
    case Condicion::Prohibiciones:
    case Condicion::MostrarCambios:
    case Condicion::SesionesEnMitadHora:
    case Condicion::EdificioSoloCortes:
    case Condicion::MinimoSesionesProf:
        break;
    }
    // The two-level conditions leave the switch by break and share this answer.
    return {{"No", ImagenNo, &No}, {"Si", ImagenSi, &Si}};
}

QString traducido(const Texto &texto)
{
    return fromCp1252(TextoTraducido(texto.clave, texto.defecto));
}

// Accepts whole numbers from 0 to NumImagenesArbol - 1, so "7" passes while "8", "-1" and an empty
// field give none.
std::optional<int> imagen(const QByteArray &campo)
{
    bool ok = false;
    const int valor = campo.toInt(&ok);
    if (!ok || valor < 0 || valor >= NumImagenesArbol)
        return std::nullopt;
    return valor;
}

// A text as a field of the file: tabs and line breaks would split it.
QByteArray campo(const QString &texto)
{
    QString limpio = texto;
    for (QChar &c : limpio)
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    return limpio.toUtf8();
}

constexpr std::array<Condicion, 5> Avanzadas = {
    Condicion::MostrarCambios, Condicion::AsigPonderacionAlta, Condicion::SesionesEnMitadHora,
    Condicion::EdificioSoloCortes, Condicion::MinimoSesionesProf,
};

} // namespace

ArbolCondiciones ArbolCondiciones::Incorporado()
{
    ArbolCondiciones arbol;
    // The enum's values run from 0 in the order of the settings, and TextosNodo is indexed by the
    // same number.
    for (int i = 0; i < NumCondiciones; ++i) {
        const auto c = Condicion(i);
        NodoArbol nodo{c, fromCp1252(NombreCondicion(c)), ImagenNo, {}};
        for (const NivelIncorporado &nivel : nivelesIncorporados(c))
            nodo.niveles.push_back({fromCp1252(nivel.texto), nivel.imagen});
        arbol.m_nodos.push_back(std::move(nodo));
    }
    return arbol;
}

std::optional<ArbolCondiciones> ArbolCondiciones::Leer(QByteArrayView bytes)
{
    ArbolCondiciones arbol;
    for (QByteArrayView linea : bytes.toByteArray().split('\n')) {
        // A file with CRLF line ends leaves a '\r' here, which would otherwise stay attached to
        // the last field.
        if (linea.endsWith('\r'))
            linea.chop(1);
        // Trimming serves this test alone. A line with spaces before its keyword or before '#' is
        // still taken as it stands and makes the whole file fail.
        if (linea.trimmed().isEmpty() || linea.startsWith('#'))
            continue;
        // Empty fields are kept, so a level with an empty text still has three fields, while one
        // stray tab changes the count and rejects the file.
        const QList<QByteArray> campos = linea.toByteArray().split('\t');
        if (campos.first() == PalabraCondicion && campos.size() == 4) {
            // The file is UTF-8 but condition names are compared in cp1252, hence the conversion
            // before the lookup.
            const auto condicion = CondicionPorNombre(utf8ToCp1252(campos[1]));
            const auto img = imagen(campos[3]);
            if (!condicion || !img || arbol.contiene(*condicion))
                return std::nullopt;
            arbol.m_nodos.push_back({*condicion, QString::fromUtf8(campos[2]), *img, {}});
        } else if (campos.first() == PalabraNivel && campos.size() == 3) {
            const auto img = imagen(campos[2]);
            if (arbol.m_nodos.empty() || !img)
                return std::nullopt;
            NodoArbol &nodo = arbol.m_nodos.back();
            // Checked before adding, so a node cannot outgrow its condition; Traducir indexes the
            // built-in levels by position and relies on this limit.
            if (int(nodo.niveles.size()) == NumNivelesCondicion(nodo.condicion))
                return std::nullopt;
            nodo.niveles.push_back({QString::fromUtf8(campos[1]), *img});
        } else {
            return std::nullopt;
        }
    }
    // A node is stored before its levels are read, so a condition without any can be told only
    // once all lines are done.
    const bool sinNiveles =
        std::ranges::any_of(arbol.m_nodos, [](const NodoArbol &n) { return n.niveles.empty(); });
    if (arbol.m_nodos.empty() || sinNiveles)
        return std::nullopt;
    return arbol;
}

std::optional<ArbolCondiciones> ArbolCondiciones::Cargar(const QString &ruta)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly) || archivo.size() > TamMaximoArchivo)
        return std::nullopt;
    // Asks for one byte more than allowed, so content longer than the size reported above still
    // shows: 65537 bytes read means too large.
    const QByteArray bytes = archivo.read(TamMaximoArchivo + 1);
    if (bytes.size() > TamMaximoArchivo)
        return std::nullopt;
    return Leer(bytes);
}

// The name comes from the condition and not from the shown text, so a translated tree still reads
// back. Tabs and line breaks inside texts return as spaces, and a tree without nodes gives just
// the heading, which Leer refuses.
QByteArray ArbolCondiciones::Escribir() const
{
    QByteArray salida = QByteArrayLiteral("# Condiciones de la generaci\xC3\xB3n y sus niveles\n");
    for (const NodoArbol &nodo : m_nodos) {
        salida += PalabraCondicion + '\t' + cp1252ToUtf8(nodo.nombre()) + '\t' + campo(nodo.texto) + '\t'
                + QByteArray::number(nodo.imagen) + '\n';
        for (const NivelArbol &nivel : nodo.niveles)
            salida += PalabraNivel + '\t' + campo(nivel.texto) + '\t' + QByteArray::number(nivel.imagen) + '\n';
    }
    return salida;
}

// Walks this tree rather than the list, so a condition repeated in condiciones is not doubled and
// one the tree lacks is passed over. The result may be empty.
ArbolCondiciones ArbolCondiciones::Solo(std::span<const Condicion> condiciones) const
{
    ArbolCondiciones arbol;
    for (const NodoArbol &nodo : m_nodos)
        if (std::ranges::find(condiciones, nodo.condicion) != condiciones.end())
            arbol.m_nodos.push_back(nodo);
    return arbol;
}

// A node's text is replaced whatever the file said. A level's text is replaced by position: the
// first level of Ponderacion becomes the translated "No" even if the file called it something
// else. Needs nodes with no more levels than nivelesIncorporados lists.
void ArbolCondiciones::Traducir()
{
    for (NodoArbol &nodo : m_nodos) {
        nodo.texto = traducido(TextosNodo[std::size_t(nodo.condicion)]);
        const std::vector<NivelIncorporado> niveles = nivelesIncorporados(nodo.condicion);
        for (std::size_t i = 0; i < nodo.niveles.size(); ++i)
            if (niveles[i].traduccion)
                nodo.niveles[i].texto = traducido(*niveles[i].traduccion);
    }
}

// The pointer leads into m_nodos, so it is good until the tree is changed or destroyed.
const NodoArbol *ArbolCondiciones::nodo(Condicion condicion) const
{
    const auto n = std::ranges::find(m_nodos, condicion, &NodoArbol::condicion);
    return n == m_nodos.end() ? nullptr : &*n;
}

void ArbolCondiciones::MarcarExistentes(EstadoVentanaGenerar &ventana) const
{
    // Writes both true and false, so marks left by a previously loaded tree are cleared too.
    for (int i = 0; i < NumCondiciones; ++i)
        ventana.nodos[std::size_t(i)].existe = contiene(Condicion(i));
}

std::span<const Condicion> CondicionesAvanzadas()
{
    // The span refers to a constant array, so callers may keep it.
    return Avanzadas;
}

QString ArchivoArbolCondiciones(bool avanzada)
{
    return nativePath(CarpetaPrograma + (avanzada ? QStringLiteral("/nodos2.tvw") : QStringLiteral("/nodos1.tvw")));
}

ArbolCondiciones CargarArbolCondiciones(bool avanzada)
{
    ArbolCondiciones arbol =
        ArbolCondiciones::Cargar(ArchivoArbolCondiciones(avanzada)).value_or(ArbolCondiciones::Incorporado());
    arbol.Traducir();
    return arbol;
}

int ImagenDeNodo(Condicion condicion, int nivel)
{
    // The images of this condition's levels start at ImagenInterrogacion, which is 3: child 1,
    // "Principio", gives 4, ImagenPrincipio.
    return condicion == Condicion::AsigPonderacionAlta ? nivel + 3 : nivel;
}
