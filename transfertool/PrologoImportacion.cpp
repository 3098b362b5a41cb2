/*
 * Takes from an export document its year text, its encoding and the nodes outside its root, and
 * writes the refilled document in that encoding. leer first checks the bytes as an export
 * document, then parses them again for the surrounding nodes; the new root goes into documento()
 * before guardar is called.
 */
#include "transfertool/PrologoImportacion.h"

#include "platform/Cp1252.h"
#include "platform/Xml.h"

namespace {

using Codificacion = PrologoImportacion::Codificacion;

// pugixml gives empty text for a missing node or attribute, so a document without a declaration or
// encoding name counts as UTF-8. Case does not matter: "ISO-8859-1" is Latin1, while "iso-8859-15"
// throws with that name as its message.
Codificacion codificacionDeclarada(const pugi::xml_document &prologo)
{
    const pugi::xml_node declaracion = prologo.first_child().type() == pugi::node_declaration
                                           ? prologo.first_child()
                                           : pugi::xml_node();
    const QByteArray nombre = QByteArray(declaracion.attribute("encoding").value()).toLower();
    if (nombre.isEmpty() || nombre == "utf-8")
        return Codificacion::Utf8;
    if (nombre == "utf-16")
        return Codificacion::Utf16;
    if (nombre == "iso-8859-1")
        return Codificacion::Latin1;
    if (nombre == "windows-1252")
        return Codificacion::Windows1252;
    throw XmlError(QString::fromLatin1(declaracion.attribute("encoding").value()), 0);
}

} // namespace

std::unique_ptr<PrologoImportacion> PrologoImportacion::leer(const QByteArray &bytes)
{
    const std::unique_ptr<DocumentoXml> exportado = DocumentoXml::cargar(bytes);
    const std::vector<pugi::xml_node> bloque = exportado->seleccionar("/SERVICIO/BLOQUE_DATOS");
    if (bloque.empty() || !bloque.front().first_child())
        throw XmlError(QStringLiteral("the document has nothing under BLOQUE_DATOS"), 0);
    std::unique_ptr<PrologoImportacion> prologo(new PrologoImportacion);
    prologo->m_anno = DocumentoXml::texto(bloque.front().first_child()).left(4);
    // By default pugixml drops the declaration, comments and processing instructions; these flags
    // keep them for the import document.
    prologo->m_documento.load_buffer(bytes.constData(), size_t(bytes.size()),
                                     pugi::parse_default | pugi::parse_declaration | pugi::parse_comments
                                         | pugi::parse_pi);
    prologo->m_codificacion = codificacionDeclarada(prologo->m_documento);
    prologo->m_documento.remove_child(prologo->m_documento.document_element());
    return prologo;
}

QByteArray PrologoImportacion::guardar() const
{
    struct Escritor : pugi::xml_writer
    {
        QByteArray bytes;
        void write(const void *data, size_t size) override { bytes.append(static_cast<const char *>(data), qsizetype(size)); }
    } escritor;
    // format_no_declaration only stops pugixml from adding a declaration of its own; the kept one
    // is a node and is still written.
    const unsigned formato = pugi::format_raw | pugi::format_no_declaration;
    switch (m_codificacion) {
    case Codificacion::Utf8:
        m_documento.save(escritor, "", formato, pugi::encoding_utf8);
        return escritor.bytes;
    case Codificacion::Utf16:
        m_documento.save(escritor, "", formato | pugi::format_write_bom, pugi::encoding_utf16_le);
        return escritor.bytes;
    case Codificacion::Latin1:
        m_documento.save(escritor, "", formato, pugi::encoding_latin1);
        return escritor.bytes;
    case Codificacion::Windows1252:
        // pugixml cannot write Windows-1252, so the text is made as UTF-8 and then converted.
        m_documento.save(escritor, "", formato, pugi::encoding_utf8);
        return utf8ToCp1252(escritor.bytes);
    }
    return {};
}
