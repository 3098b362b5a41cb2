// The XML loader and the record reading on arbitrary bytes: refuse or read,
// never touch memory outside the document nor walk for ever.

#include "platform/Xml.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *datos, std::size_t tam)
{
    std::unique_ptr<DocumentoXml> documento;
    try {
        documento = DocumentoXml::cargar(QByteArray(reinterpret_cast<const char *>(datos), qsizetype(tam)));
    } catch (const XmlError &) {
        return 0;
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
    return 0;
}
