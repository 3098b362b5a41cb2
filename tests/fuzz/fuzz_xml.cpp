// The XML loader and the record reading on arbitrary bytes, and the outlet's
// reading of an export document with the saving of an import document built
// in it: refuse or read, never touch memory outside the document nor walk
// for ever.

#include "platform/Xml.h"
#include "transfertool/PrologoImportacion.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

void leerRegistros(const QByteArray &bytes)
{
    std::unique_ptr<DocumentoXml> documento;
    try {
        documento = DocumentoXml::cargar(bytes);
    } catch (const XmlError &) {
        return;
    }
    // What the intake reads: the first groups' own values and every record's values and names.
    for (pugi::xml_node grupo : documento->seleccionar("/SERVICIO/BLOQUE_DATOS/grupo_datos")) {
        DocumentoXml::texto(grupo);
        for (const char *seq : {"MATERIAS", "JORNADAS_ESCOLARES", "ORIGENES"})
            for (pugi::xml_node registro : documento->registros(seq))
                for (std::size_t i = 0; i <= DocumentoXml::datos(registro).size(); ++i) {
                    DocumentoXml::valor(registro, int(i));
                    if (i < DocumentoXml::datos(registro).size())
                        DocumentoXml::nombreDato(DocumentoXml::datos(registro)[i]);
                }
    }
}

void escribirImportacion(const QByteArray &bytes)
{
    std::unique_ptr<PrologoImportacion> prologo;
    try {
        prologo = PrologoImportacion::leer(bytes);
    } catch (const XmlError &) {
        return;
    }
    // A root as the outlet writes it, with a value outside ASCII, saved in
    // the encoding the export document declared.
    pugi::xml_node servicio = prologo->documento().append_child("SERVICIO");
    servicio.append_attribute("modulo") = "HORARIOS";
    pugi::xml_node dato = servicio.append_child("BLOQUE_DATOS").append_child("dato");
    dato.append_attribute("nombre_dato") = "C_ANNO";
    dato.append_child(pugi::node_pcdata).set_value(prologo->anno().constData());
    servicio.append_child("dato").append_child(pugi::node_pcdata).set_value("G\xC3\xB3mez \xE2\x82\xAC");
    prologo->guardar();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *datos, std::size_t tam)
{
    const QByteArray bytes(reinterpret_cast<const char *>(datos), qsizetype(tam));
    leerRegistros(bytes);
    escribirImportacion(bytes);
    return 0;
}
