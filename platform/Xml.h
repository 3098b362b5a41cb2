#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <pugixml.hpp>

#include <memory>
#include <stdexcept>
#include <vector>

// A document that cannot be read as XML, or lacks what every reader needs.
// The message is the fixed "El archivo XML no es válido." and, on a second
// line, the parser's reason and the offset where it stopped.
class XmlError : public std::runtime_error
{
public:
    XmlError(const QString &reason, qint64 offset);
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// The administration system's XML documents, read with pugixml. Loading picks
// the encoding: a byte-order mark first; else bytes that are valid UTF-8 are
// UTF-8 whatever the declaration says; else the 8-bit code page the
// declaration names (ISO-8859-1 and windows-1252 read as Windows-1252), and
// with none named each invalid sequence reads as "?". No DTD and no outside
// entity is ever read. Values come back as Windows-1252 bytes, "?" where that
// code page has no character.
class DocumentoXml
{
public:
    // Throws XmlError for bytes that are no XML document with the root
    // SERVICIO holding BLOQUE_DATOS.
    static std::unique_ptr<DocumentoXml> cargar(const QByteArray &bytes);

    // The nodes an XPath gives from the document, in document order.
    std::vector<pugi::xml_node> seleccionar(const char *xpath) const;
    // The records of the group seq: /SERVICIO/BLOQUE_DATOS/grupo_datos[@seq="seq"]/grupo_datos.
    std::vector<pugi::xml_node> registros(const char *seq) const;

    // The dato children of a record, in document order.
    static std::vector<pugi::xml_node> datos(pugi::xml_node registro);
    // The text of dato i of a record; empty when the record has no dato i.
    static QByteArray valor(pugi::xml_node registro, int i);
    // The texts of all dato children of a record, in one pass.
    static QList<QByteArray> valores(pugi::xml_node registro);
    // The text of a node and of everything inside it, joined.
    static QByteArray texto(pugi::xml_node node);
    // The attribute nombre_dato of a dato.
    static QByteArray nombreDato(pugi::xml_node dato);

private:
    DocumentoXml() = default;
    pugi::xml_document m_document;
};
