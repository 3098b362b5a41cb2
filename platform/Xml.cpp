#include "platform/Xml.h"

#include "platform/Cp1252.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <cstring>

XmlError::XmlError(const QString &reason, qint64 offset)
    : std::runtime_error("invalid XML document"),
      m_message(QStringLiteral("El archivo XML no es v\u00e1lido.\n%1 (posici\u00f3n %2)").arg(reason).arg(offset))
{
}

namespace {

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

// The encoding named by the declaration at the start, lower case; empty when none.
QByteArray declaredEncoding(const QByteArray &bytes)
{
    static const QRegularExpression declaration(
        QStringLiteral(R"(^\s*<\?xml[^>]*?encoding\s*=\s*["']([A-Za-z0-9._:-]+)["'])"));
    const QRegularExpressionMatch match = declaration.match(QString::fromLatin1(bytes.left(200)));
    return match.hasMatch() ? match.captured(1).toLower().toLatin1() : QByteArray();
}

bool isEightBit(const QByteArray &encoding)
{
    return encoding == "iso-8859-1" || encoding == "iso8859-1" || encoding == "latin1" || encoding == "latin-1"
        || encoding == "windows-1252" || encoding == "cp1252";
}

// The document as UTF-8 for the parser, by the rule of DocumentoXml.
QByteArray asUtf8(const QByteArray &bytes)
{
    if (startsWith(bytes, {0xEF, 0xBB, 0xBF}))
        return bytes.mid(3);
    const bool littleEndian = startsWith(bytes, {0xFF, 0xFE});
    if (littleEndian || startsWith(bytes, {0xFE, 0xFF})) {
        QStringDecoder decoder(littleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                               QStringConverter::Flag::Stateless);
        const QString text = decoder.decode(QByteArrayView(bytes).sliced(2));
        if (decoder.hasError() || bytes.size() % 2 != 0)
            throw XmlError(QStringLiteral("invalid UTF-16 text"), 0);
        return text.toUtf8();
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return bytes;
    if (isEightBit(declaredEncoding(bytes)))
        return fromCp1252(bytes).toUtf8();
    QString marked = text;
    marked.replace(QChar::ReplacementCharacter, u'?');
    return marked.toUtf8();
}

QByteArray cp1252Of(const pugi::char_t *utf8)
{
    return toCp1252(QString::fromUtf8(utf8));
}

} // namespace

std::unique_ptr<DocumentoXml> DocumentoXml::cargar(const QByteArray &bytes)
{
    const QByteArray utf8 = asUtf8(bytes);
    std::unique_ptr<DocumentoXml> documento(new DocumentoXml);
    // The default parse leaves a DOCTYPE unread and expands no entity but
    // the five of XML itself: nothing outside the document is ever read.
    const pugi::xml_parse_result result =
        documento->m_document.load_buffer(utf8.constData(), std::size_t(utf8.size()), pugi::parse_default, pugi::encoding_utf8);
    if (!result)
        throw XmlError(QString::fromUtf8(result.description()), result.offset);
    if (!documento->m_document.child("SERVICIO").child("BLOQUE_DATOS"))
        throw XmlError(QStringLiteral("the document has no SERVICIO/BLOQUE_DATOS"), 0);
    return documento;
}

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

QByteArray DocumentoXml::valor(pugi::xml_node registro, int i)
{
    int n = 0;
    for (pugi::xml_node dato : registro.children("dato"))
        if (n++ == i)
            return texto(dato);
    return {};
}

QByteArray DocumentoXml::texto(pugi::xml_node node)
{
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
        if (current.type() != pugi::node_element && current.type() != pugi::node_document)
            continue;
        for (pugi::xml_node child = current.last_child(); child; child = child.previous_sibling())
            pending.push_back(child);
    }
    return cp1252Of(joined.c_str());
}

QByteArray DocumentoXml::nombreDato(pugi::xml_node dato)
{
    return cp1252Of(dato.attribute("nombre_dato").value());
}
