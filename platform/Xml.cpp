/*
 * Turns the bytes of an XML file into a pugixml tree and gives its text back as Windows-1252.
 * Loading settles the encoding first, then parses, then requires SERVICIO/BLOQUE_DATOS; a failure
 * at any of these steps leaves as an XmlError, so a caller never holds a half-loaded document. The
 * nodes handed out are light handles into the tree that the DocumentoXml owns, and must not be
 * used after it is gone. Text stays UTF-8 inside the tree and is converted when it is read.
 */
#include "platform/Xml.h"

#include "platform/Cp1252.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <cstdint>
#include <cstring>

// what() stays a fixed short text; the reason and the offset are in message().
XmlError::XmlError(const QString &reason, qint64 offset)
    : std::runtime_error("invalid XML document"),
      m_message(QStringLiteral("El archivo XML no es v\u00e1lido.\n%1 (posici\u00f3n %2)").arg(reason).arg(offset))
{
}

namespace {

// The bytes are compared as unsigned: where char is signed, a stored 0xEF is -17 and would never
// equal 239.
bool startsWith(const QByteArray &bytes, std::initializer_list<unsigned char> mark)
{
    if (bytes.size() < qsizetype(mark.size()))
        return false;
    qsizetype i = 0;
    for (unsigned char c : mark)
        if (static_cast<unsigned char>(bytes[i++]) != c)
            return false;
    return true;
}

// The encoding named by the declaration at the start, as written, and where
// the name starts; an empty name when there is no declaration.
struct Declaration
{
    QString name;
    qint64 offset = 0;
    QByteArray lower() const { return name.toLower().toLatin1(); }
};

// Latin-1 makes one character of each byte, so the match position is also a byte offset in the
// document. The name and its closing quote must lie within the first 200 bytes, or the document
// counts as having no declaration.
Declaration declaredEncoding(const QByteArray &bytes)
{
    static const QRegularExpression declaration(
        QStringLiteral(R"(^\s*<\?xml[^>]*?encoding\s*=\s*["']([^"']*)["'])"));
    const QRegularExpressionMatch match = declaration.match(QString::fromLatin1(bytes.left(200)));
    if (!match.hasMatch())
        return {};
    return {match.captured(1), match.capturedStart(1)};
}

// Expects the name in lower case, as Declaration::lower gives it. An empty name matches nothing,
// so a document without a declaration is not taken for 8-bit text.
bool isEightBit(const QByteArray &encoding)
{
    return encoding == "iso-8859-1" || encoding == "iso8859-1" || encoding == "latin1" || encoding == "latin-1"
        || encoding == "windows-1252" || encoding == "cp1252";
}

// What the reader decodes: the Unicode forms, plain ASCII and the 8-bit code
// page. Any other name would read the letters outside ASCII wrong.
bool isKnown(const QByteArray &encoding)
{
    return isEightBit(encoding) || encoding == "utf-8" || encoding == "utf8" || encoding == "utf-16"
        || encoding == "utf-16le" || encoding == "utf-16be" || encoding == "us-ascii" || encoding == "ascii";
}

// Strict UTF-8: no overlong form, no surrogate, nothing past U+10FFFF.
bool validUtf8(QByteArrayView bytes)
{
    const auto *s = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        // Eight plain ASCII bytes at a time: most of a document.
        std::uint64_t eight;
        // ASCII bytes have the top bit clear, so one mask tests all eight. memcpy reads them at
        // any alignment, and the bound keeps the read inside the view.
        if (i + 8 <= n && (std::memcpy(&eight, s + i, 8), (eight & 0x8080808080808080ull) == 0)) {
            i += 8;
            continue;
        }
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        char32_t code = 0;
        // The lead bytes 0xC0 and 0xC1 could only start overlong forms, and those from 0xF5 on
        // only codes past U+10FFFF; they fall to the last branch, as does a continuation byte
        // without a lead.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            code = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the bytes is refused before its missing bytes are read.
        if (i + length > n)
            return false;
        for (int k = 1; k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC, the euro
            // sign.
            code = code << 6 | (s[i + k] & 0x3F);
        }
        // The lead byte alone does not rule these out: E0 80 80 gives 0, an overlong form; ED A0
        // 80 gives 0xD800, a surrogate; F4 90 80 80 gives 0x110000, past the last code.
        if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF)))
            || (length == 4 && (code < 0x10000 || code > 0x10FFFF)))
            return false;
        i += length;
    }
    return true;
}

// The document's bytes for the parser and the encoding to read them in, by
// the rule of DocumentoXml.
struct Source
{
    QByteArray bytes;
    // Text already converted to UTF-8 keeps this default; only Latin-1 bytes passed on as they are
    // set another.
    pugi::xml_encoding encoding = pugi::encoding_utf8;
};

// Only from 0x80 to 0x9F do the two code pages differ: 0x80 is the euro sign in Windows-1252 and a
// control code in ISO-8859-1.
bool hasWindowsSpecials(const QByteArray &bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x80 && byte < 0xA0;
    });
}

// The order of the tests is the rule: a byte-order mark settles the encoding before the
// declaration is looked at, and a valid UTF-8 reading comes before the 8-bit one.
Source sourceOf(const QByteArray &bytes)
{
    if (startsWith(bytes, {0xEF, 0xBB, 0xBF}))
        return {bytes.mid(3)};
    const bool littleEndian = startsWith(bytes, {0xFF, 0xFE});
    if (littleEndian || startsWith(bytes, {0xFE, 0xFF})) {
        QStringDecoder decoder(littleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                               QStringConverter::Flag::Stateless);
        const QString text = decoder.decode(QByteArrayView(bytes).sliced(2));
        // An odd size leaves half a code unit at the end, which is refused too.
        if (decoder.hasError() || bytes.size() % 2 != 0)
            throw XmlError(QStringLiteral("invalid UTF-16 text"), 0);
        return {text.toUtf8()};
    }
    const Declaration declared = declaredEncoding(bytes);
    // This comes before the UTF-8 test, so without a mark an unknown name is refused even when all
    // the bytes are ASCII.
    if (!declared.name.isEmpty() && !isKnown(declared.lower()))
        throw XmlError(QStringLiteral("Codificaci\u00f3n desconocida \"%1\"").arg(declared.name), declared.offset);
    if (validUtf8(bytes))
        return {bytes};
    // Without the bytes where Windows-1252 differs from ISO-8859-1 the parser
    // reads the 8-bit text itself.
    if (isEightBit(declared.lower()))
        return hasWindowsSpecials(bytes) ? Source{cp1252ToUtf8(bytes)} : Source{bytes, pugi::encoding_latin1};
    // What is left is invalid UTF-8 under no 8-bit name. The decoder puts U+FFFD where it cannot
    // read, and that becomes "?".
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString marked = utf8.decode(bytes);
    marked.replace(QChar::ReplacementCharacter, u'?');
    return {marked.toUtf8()};
}

// The parser gives UTF-8; values are Windows-1252.
// The parser's own descriptions are English; the user reads why in Spanish.
QString motivo(pugi::xml_parse_status status)
{
    // There is no default label, so a compiler that checks switches can point out a status not
    // handled; such a value gets the general text at the end.
    switch (status) {
    case pugi::status_ok:
        break;
    case pugi::status_file_not_found:
        return QStringLiteral("No se encuentra el archivo");
    case pugi::status_io_error:
        return QStringLiteral("No se puede leer el archivo");
    case pugi::status_out_of_memory:
        return QStringLiteral("No hay memoria suficiente");
    case pugi::status_internal_error:
        return QStringLiteral("Error interno del lector");
    case pugi::status_unrecognized_tag:
        return QStringLiteral("Etiqueta no reconocida");
    case pugi::status_bad_pi:
        return QStringLiteral("Instrucci\u00f3n de proceso o declaraci\u00f3n mal formada");
    case pugi::status_bad_comment:
        return QStringLiteral("Comentario mal formado");
    case pugi::status_bad_cdata:
        return QStringLiteral("Secci\u00f3n CDATA mal formada");
    case pugi::status_bad_doctype:
        return QStringLiteral("Declaraci\u00f3n DOCTYPE mal formada");
    case pugi::status_bad_pcdata:
        return QStringLiteral("Texto mal formado");
    case pugi::status_bad_start_element:
        return QStringLiteral("Etiqueta de apertura mal formada");
    case pugi::status_bad_attribute:
        return QStringLiteral("Atributo mal formado");
    case pugi::status_bad_end_element:
        return QStringLiteral("Etiqueta de cierre mal formada");
    case pugi::status_end_element_mismatch:
        return QStringLiteral("La etiqueta de cierre no corresponde a la abierta");
    case pugi::status_append_invalid_root:
        return QStringLiteral("Ra\u00edz no v\u00e1lida");
    case pugi::status_no_document_element:
        return QStringLiteral("El documento no tiene ning\u00fan elemento");
    }
    return QStringLiteral("Documento mal formado");
}

// pugixml gives an empty string, not null, for a missing value, so strlen can take it as it comes.
QByteArray cp1252Of(const pugi::char_t *utf8)
{
    return utf8ToCp1252(QByteArrayView(utf8, qsizetype(std::strlen(utf8))));
}

} // namespace

std::unique_ptr<DocumentoXml> DocumentoXml::cargar(const QByteArray &bytes)
{
    const Source source = sourceOf(bytes);
    // make_unique cannot reach the private constructor. load_buffer copies the bytes, so source
    // may go at the end of this function.
    std::unique_ptr<DocumentoXml> documento(new DocumentoXml);
    // The default parse leaves a DOCTYPE unread and expands no entity but
    // the five of XML itself: nothing outside the document is ever read.
    const pugi::xml_parse_result result = documento->m_document.load_buffer(
        source.bytes.constData(), std::size_t(source.bytes.size()), pugi::parse_default, source.encoding);
    // The offset counts in the bytes given to the parser: with a UTF-8 mark cut off, it is three
    // less than in the file.
    if (!result)
        throw XmlError(motivo(result.status), result.offset);
    // A missing child is a null node, whose own children are null too, so one test covers both
    // levels.
    if (!documento->m_document.child("SERVICIO").child("BLOQUE_DATOS"))
        throw XmlError(QStringLiteral("Falta SERVICIO/BLOQUE_DATOS"), 0);
    return documento;
}

// An XPath that selects attributes gives null nodes here, since node() is empty for an attribute.
std::vector<pugi::xml_node> DocumentoXml::seleccionar(const char *xpath) const
{
    std::vector<pugi::xml_node> nodes;
    for (const pugi::xpath_node &node : m_document.select_nodes(xpath))
        nodes.push_back(node.node());
    return nodes;
}

std::vector<pugi::xml_node> DocumentoXml::registros(const char *seq) const
{
    // The group's name goes in as a variable, never spliced into the path.
    pugi::xpath_variable_set variables;
    // The variable must be set before the query is built, because pugixml resolves its name and
    // type when it compiles the path.
    variables.set("seq", seq);
    const pugi::xpath_query query("/SERVICIO/BLOQUE_DATOS/grupo_datos[@seq=$seq]/grupo_datos", &variables);
    std::vector<pugi::xml_node> nodes;
    for (const pugi::xpath_node &node : query.evaluate_node_set(m_document))
        nodes.push_back(node.node());
    return nodes;
}

std::vector<pugi::xml_node> DocumentoXml::datos(pugi::xml_node registro)
{
    std::vector<pugi::xml_node> nodes;
    for (pugi::xml_node dato : registro.children("dato"))
        nodes.push_back(dato);
    return nodes;
}

// Counts dato children only, from 0, so other elements between them do not shift i. A negative i
// matches none. Each call walks from the first child; valores is cheaper for reading several.
QByteArray DocumentoXml::valor(pugi::xml_node registro, int i)
{
    int n = 0;
    for (pugi::xml_node dato : registro.children("dato"))
        if (n++ == i)
            return texto(dato);
    return {};
}

QList<QByteArray> DocumentoXml::valores(pugi::xml_node registro)
{
    QList<QByteArray> textos;
    // Only a starting capacity; a record with more dato children makes the list grow.
    textos.reserve(8);
    for (pugi::xml_node dato : registro.children("dato"))
        textos.append(texto(dato));
    return textos;
}

QByteArray DocumentoXml::texto(pugi::xml_node node)
{
    // The usual case, a single run of plain text, needs no joining and is converted straight from
    // the tree.
    const pugi::xml_node only = node.first_child();
    if (only && !only.next_sibling() && only.type() == pugi::node_pcdata)
        return cp1252Of(only.value());
    // Without recursion: a document may nest as deep as it likes.
    std::string joined;
    std::vector<pugi::xml_node> pending{node};
    while (!pending.empty()) {
        const pugi::xml_node current = pending.back();
        pending.pop_back();
        if (current.type() == pugi::node_pcdata || current.type() == pugi::node_cdata) {
            joined += current.value();
            continue;
        }
        // Comments and processing instructions add nothing to the text.
        if (current.type() != pugi::node_element && current.type() != pugi::node_document)
            continue;
        // Children go on the stack last to first so that they come off in document order: for
        // x<b>y</b>z the stack gives x, then b, whose y goes on top, then z, which joins as "xyz".
        for (pugi::xml_node child = current.last_child(); child; child = child.previous_sibling())
            pending.push_back(child);
    }
    return cp1252Of(joined.c_str());
}

// A dato without the attribute gives an empty name.
QByteArray DocumentoXml::nombreDato(pugi::xml_node dato)
{
    return cp1252Of(dato.attribute("nombre_dato").value());
}
