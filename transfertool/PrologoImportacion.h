#pragma once

#include <QByteArray>

#include <pugixml.hpp>

#include <memory>

// What the outlet takes from the administration system's export document:
// the school year, and everything outside the document's root (its
// declaration above all), in which the import document is then built and
// saved in the encoding the declaration names.
class PrologoImportacion
{
public:
    enum class Codificacion { Utf8, Utf16, Latin1, Windows1252 };

    // Throws XmlError for bytes that are no export document (not XML, or
    // nothing under /SERVICIO/BLOQUE_DATOS) and for a declared encoding the
    // output could not be written in, named as the reason.
    static std::unique_ptr<PrologoImportacion> leer(const QByteArray &bytes);

    // The first four characters of the text of BLOQUE_DATOS' first child.
    const QByteArray &anno() const { return m_anno; }
    Codificacion codificacion() const { return m_codificacion; }

    // The export document without its root: the import document's root goes in here.
    pugi::xml_document &documento() { return m_documento; }

    // The document as it is now, raw, in the declared encoding ("?" for
    // what that cannot hold), with no declaration beyond the kept one.
    QByteArray guardar() const;

private:
    PrologoImportacion() = default;

    QByteArray m_anno;
    pugi::xml_document m_documento;
    Codificacion m_codificacion = Codificacion::Utf8;
};
